#pragma once
// A class that overrides CodeData with its block routine inlined must code exactly as the
// base's modes over EncodeBlock/DecodeBlock: same output, same Feedback and WorkBlock after
// every call, in every mode and direction, for lengths around the block and group sizes and
// for data cut into two calls.
#include <cstring>
#include <random>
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

} // namespace keplo::test
