#pragma once
// A class's modes (crypto/BlockModes.h over its block operations, with its multi-block paths)
// must code exactly as the plain model of the modes over its EncodeBlock/DecodeBlock: same
// output, same Feedback and WorkBlock after every call, in every mode and direction, for
// lengths around the block and group sizes and for data cut into calls.
#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CipherModel.h"
#include "crypto/Cipher.h"

namespace keplo::test {

// One call of the class's EncodeData or DecodeData beside the model's coding of the same call:
// the data from From to To (equal or disjoint, each Size bytes), then the output, Feedback and
// WorkBlock compared. The model runs first; it leaves the key schedule as it found it.
inline void ExpectCallMatchesModel(TCipher& Cipher, TModeModel& Model, bool Decoding,
                                   const uint8_t* From, uint8_t* To, int32_t Size,
                                   const ::testing::Message& Where) {
    const auto N = static_cast<std::size_t>(std::max(Size, 0));
    const auto B = static_cast<std::size_t>(Cipher.BlockSize());
    const TBytes Expected =
        Model.Code(Cipher.Mode, Decoding, TBytes(From, From + N), TBytes(To, To + N));
    if (Decoding)
        Cipher.DecodeData(From, To, Size);
    else
        Cipher.EncodeData(From, To, Size);
    ASSERT_EQ(TBytes(To, To + N), Expected) << Where;
    ASSERT_EQ(TBytes(Cipher.Feedback(), Cipher.Feedback() + B), Model.Feedback()) << Where;
    ASSERT_EQ(TBytes(Cipher.WorkBlock(), Cipher.WorkBlock() + B), Model.WorkBlock()) << Where;
}

template <class T> void ExpectInlineModesMatchModel() {
    std::mt19937 Rng(31);
    std::vector<uint8_t> Key(size_t(T::ClassInfo.KeySize));
    for (auto& B : Key) B = uint8_t(Rng());
    std::vector<int32_t> Lengths;
    for (int32_t L = 0; L <= 33; ++L) Lengths.push_back(L);
    for (int32_t L : {47, 48, 63, 64, 65, 127, 128, 129, 200, 4097}) Lengths.push_back(L);

    for (int M = cmCTS; M <= cmCFBMAC; ++M)
        for (bool Decoding : {false, true})
            for (int32_t Length : Lengths) {
                T Ours;
                Ours.Init(Key.data(), int32_t(Key.size()), nullptr);
                Ours.Mode = TCipherMode(M);
                TModeModel Model(Ours);
                std::vector<uint8_t> Data(size_t(Length) + 1);
                for (auto& B : Data) B = uint8_t(Rng());
                std::vector<uint8_t> A = Data;
                // In place, cut into two calls, the first cut at a random place.
                const int32_t Cut = Length ? int32_t(Rng() % uint32_t(Length + 1)) : 0;
                for (auto [Offset, Size] : {std::pair{0, Cut}, std::pair{Cut, Length - Cut}})
                    ExpectCallMatchesModel(Ours, Model, Decoding, A.data() + Offset,
                                           A.data() + Offset, Size,
                                           ::testing::Message() << "mode " << M << " length "
                                                                << Length << " cut " << Cut);
                // Out of place from the original data.
                std::vector<uint8_t> Out(Data.size());
                Ours.Init(Key.data(), int32_t(Key.size()), nullptr);
                TModeModel Fresh(Ours);
                ExpectCallMatchesModel(Ours, Fresh, Decoding, Data.data(), Out.data(), Length,
                                       ::testing::Message()
                                           << "mode " << M << " length " << Length);
            }
}

// The same over the roads data take to the block routines: one call, one call per block, byte
// by byte, uneven pieces (which cross the group boundaries of the multi-block paths at every
// phase), each in place and at odd addresses out of place; in every mode and direction.
template <class T> void ExpectFeedingsMatchModel() {
    std::mt19937 Rng(47);
    std::vector<uint8_t> Key(size_t(T::ClassInfo.KeySize));
    for (auto& B : Key) B = uint8_t(Rng());
    const int32_t Bs = T::ClassInfo.BlockSize;
    const int32_t Length = 37 * Bs + 5; // a few groups of up to sixteen blocks, and a tail
    std::vector<uint8_t> Data(static_cast<std::size_t>(Length));
    for (auto& B : Data) B = uint8_t(Rng());

    std::vector<std::pair<const char*, std::vector<int32_t>>> Feedings;
    Feedings.push_back({"one call", {Length}});
    std::vector<int32_t> Pieces;
    for (int32_t Left = Length; Left > 0; Left -= Bs) Pieces.push_back(std::min(Bs, Left));
    Feedings.push_back({"per block", Pieces});
    Feedings.push_back({"byte by byte", std::vector<int32_t>(size_t(Length), 1)});
    Pieces.clear();
    for (int32_t Left = Length, k = 0; Left > 0; ++k) {
        const int32_t Piece = std::min(Left, (k % 2 ? Bs * (3 + k) : 1 + 3 * k));
        Pieces.push_back(Piece);
        Left -= Piece;
    }
    Feedings.push_back({"uneven pieces", Pieces});

    for (int M = cmCTS; M <= cmCFBMAC; ++M)
        for (bool Decoding : {false, true})
            for (const auto& [Name, Sizes] : Feedings)
                for (bool InPlace : {true, false}) {
                    T Ours;
                    Ours.Init(Key.data(), int32_t(Key.size()), nullptr);
                    Ours.Mode = TCipherMode(M);
                    TModeModel Model(Ours);
                    // In place at offset 1, or from offset 1 to offset 3.
                    std::vector<uint8_t> Source(Data.size() + 4), Dest(Data.size() + 4);
                    std::copy(Data.begin(), Data.end(), Source.begin() + 1);
                    const uint8_t* From = Source.data() + 1;
                    uint8_t* To = InPlace ? Source.data() + 1 : Dest.data() + 3;
                    const auto Where = ::testing::Message()
                                       << "mode " << M << (Decoding ? " decoding " : " encoding ")
                                       << Name << (InPlace ? " in place" : " out of place");
                    int32_t Offset = 0;
                    for (int32_t Size : Sizes) {
                        ExpectCallMatchesModel(Ours, Model, Decoding, From + Offset, To + Offset,
                                               Size, Where);
                        if (::testing::Test::HasFatalFailure()) return;
                        Offset += Size;
                    }
                    // Nothing around the data is written.
                    const std::size_t End = std::size_t(Length) + (InPlace ? 1 : 3);
                    std::vector<uint8_t>& Written = InPlace ? Source : Dest;
                    EXPECT_TRUE(std::all_of(Written.begin(), Written.begin() + (InPlace ? 1 : 3),
                                            [](uint8_t X) { return X == 0; }))
                        << Where;
                    EXPECT_TRUE(std::all_of(Written.begin() + std::ptrdiff_t(End), Written.end(),
                                            [](uint8_t X) { return X == 0; }))
                        << Where;
                    if (!InPlace) {
                        EXPECT_TRUE(std::equal(Data.begin(), Data.end(), Source.begin() + 1))
                            << Where;
                    }
                }
}

// ProcessBuffer with caCalculate codes the buffer in place as one call of EncodeData would, in
// every mode (the MAC modes write nothing), and continues the chain from where it stood.
template <class T> void ExpectCalculateEncodesInPlace() {
    std::mt19937 Rng(53);
    std::vector<uint8_t> Key(size_t(T::ClassInfo.KeySize));
    for (auto& B : Key) B = uint8_t(Rng());
    for (TCipherMode Mode : kAllModes)
        for (int32_t Length : {1, T::ClassInfo.BlockSize, 9 * T::ClassInfo.BlockSize + 3}) {
            T Ours;
            Ours.Init(Key.data(), int32_t(Key.size()), nullptr);
            Ours.Mode = Mode;
            TBytes Lead(7, 0x3C); // a first run, so the chain does not stand at the vector
            Ours.ProcessBuffer(Lead.data(), 7, caCalculate);
            TBytes Data(static_cast<std::size_t>(Length));
            for (auto& B : Data) B = uint8_t(Rng());
            TModeModel Model(Ours);
            const TBytes Expected = Model.Code(Mode, false, Data, Data);
            Ours.ProcessBuffer(Data.data(), Length, caCalculate);
            ASSERT_EQ(Data, Expected) << ModeName(Mode) << " length " << Length;
            ASSERT_EQ(TBytes(Ours.Feedback(), Ours.Feedback() + T::ClassInfo.BlockSize),
                      Model.Feedback())
                << ModeName(Mode) << " length " << Length;
        }
}

} // namespace keplo::test
