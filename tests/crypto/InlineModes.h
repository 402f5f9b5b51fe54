#pragma once
// A class that overrides CodeData with its block routine inlined must code exactly as the
// base's modes over EncodeBlock/DecodeBlock: same output, same Feedback and WorkBlock after
// every call, in every mode and direction, for lengths around the block and group sizes and
// for data cut into two calls.
#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "crypto/Cipher.h"

namespace keplo::test {

// The class T with the base's modes in place of its own.
template <class T> class TBaseModes : public T {
public:
    TBaseModes() : T(&T::ClassInfo, nullptr) {}

protected:
    void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) override {
        TCipher::CodeData(Source, Dest, Size, Decoding);
    }
};

template <class T> void ExpectInlineModesEqualBase() {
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
                TBaseModes<T> Base;
                Ours.Init(Key.data(), int32_t(Key.size()), nullptr);
                Base.Init(Key.data(), int32_t(Key.size()), nullptr);
                Ours.Mode = Base.Mode = TCipherMode(M);
                std::vector<uint8_t> Data(size_t(Length) + 1);
                for (auto& B : Data) B = uint8_t(Rng());
                std::vector<uint8_t> A = Data, B = Data;
                // In place, cut into two calls, the first cut at a random place.
                const int32_t Cut = Length ? int32_t(Rng() % uint32_t(Length + 1)) : 0;
                for (auto [Offset, Size] : {std::pair{0, Cut}, std::pair{Cut, Length - Cut}}) {
                    if (Decoding) {
                        Ours.DecodeData(A.data() + Offset, A.data() + Offset, Size);
                        Base.DecodeData(B.data() + Offset, B.data() + Offset, Size);
                    } else {
                        Ours.EncodeData(A.data() + Offset, A.data() + Offset, Size);
                        Base.EncodeData(B.data() + Offset, B.data() + Offset, Size);
                    }
                    const auto Bs = size_t(T::ClassInfo.BlockSize);
                    ASSERT_EQ(A, B) << "mode " << M << " length " << Length << " cut " << Cut;
                    ASSERT_EQ(0, std::memcmp(Ours.Feedback(), Base.Feedback(), Bs))
                        << "mode " << M << " length " << Length;
                    ASSERT_EQ(0, std::memcmp(Ours.WorkBlock(), Base.WorkBlock(), Bs))
                        << "mode " << M << " length " << Length;
                }
                // Out of place from the original data.
                std::vector<uint8_t> OutA(Data.size()), OutB(Data.size());
                Ours.Init(Key.data(), int32_t(Key.size()), nullptr);
                Base.Init(Key.data(), int32_t(Key.size()), nullptr);
                if (Decoding) {
                    Ours.DecodeData(Data.data(), OutA.data(), Length);
                    Base.DecodeData(Data.data(), OutB.data(), Length);
                } else {
                    Ours.EncodeData(Data.data(), OutA.data(), Length);
                    Base.EncodeData(Data.data(), OutB.data(), Length);
                }
                ASSERT_EQ(OutA, OutB) << "mode " << M << " length " << Length;
            }
}

// The same over the roads data take to the block routines: one call, one call per block, byte
// by byte, uneven pieces (which cross the group boundaries of the multi-block paths at every
// phase), each in place and at odd addresses out of place; in every mode and direction.
template <class T> void ExpectFeedingsEqualBase() {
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
                    TBaseModes<T> Base;
                    Ours.Init(Key.data(), int32_t(Key.size()), nullptr);
                    Base.Init(Key.data(), int32_t(Key.size()), nullptr);
                    Ours.Mode = Base.Mode = TCipherMode(M);
                    // In place at offset 1, or from offset 1 to offset 3.
                    std::vector<uint8_t> SA(Data.size() + 4), SB, DA(Data.size() + 4), DB;
                    std::copy(Data.begin(), Data.end(), SA.begin() + 1);
                    SB = SA, DB = DA;
                    const uint8_t* FromA = SA.data() + 1;
                    const uint8_t* FromB = SB.data() + 1;
                    uint8_t* ToA = InPlace ? SA.data() + 1 : DA.data() + 3;
                    uint8_t* ToB = InPlace ? SB.data() + 1 : DB.data() + 3;
                    int32_t Offset = 0;
                    for (int32_t Size : Sizes) {
                        if (Decoding) {
                            Ours.DecodeData(FromA + Offset, ToA + Offset, Size);
                            Base.DecodeData(FromB + Offset, ToB + Offset, Size);
                        } else {
                            Ours.EncodeData(FromA + Offset, ToA + Offset, Size);
                            Base.EncodeData(FromB + Offset, ToB + Offset, Size);
                        }
                        Offset += Size;
                    }
                    const auto Where = ::testing::Message()
                                       << "mode " << M << (Decoding ? " decoding " : " encoding ")
                                       << Name << (InPlace ? " in place" : " out of place");
                    ASSERT_EQ(SA, SB) << Where;
                    ASSERT_EQ(DA, DB) << Where;
                    ASSERT_EQ(0, std::memcmp(Ours.Feedback(), Base.Feedback(), size_t(Bs)))
                        << Where;
                    ASSERT_EQ(0, std::memcmp(Ours.WorkBlock(), Base.WorkBlock(), size_t(Bs)))
                        << Where;
                }
}

} // namespace keplo::test
