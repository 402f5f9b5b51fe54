#include "crypto/ciphers/Gost.h"
#include "crypto/ciphers/CipherForms.h"
#include "crypto/ciphers/GostCore.h"

#include <array>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "BlockVectors.h"

using namespace keplo;

TEST(GostTables, RoundTablesAreSubstitutionThenRotation) {
    EXPECT_EQ(gost::SBox[0][0], 4);
    EXPECT_EQ(gost::SBox[0][1], 10);
    std::mt19937 Rng(3);
    for (int N = 0; N < 10000; ++N) {
        const uint32_t X = Rng();
        uint32_t S = 0;
        for (int K = 0; K < 8; ++K) S |= uint32_t(gost::SBox[K][(X >> (4 * K)) & 15]) << (4 * K);
        ASSERT_EQ(gost::Round(X), S << 11 | S >> 21);
    }
}

// The wide words of the single-block road: the half on top, its low byte times eight below;
// a wide round is the round on the halves, whichever way it takes the bytes apart.
TEST(GostTables, WideRoundIsTheRoundOnTheHighHalf) {
    std::mt19937 Rng(5);
    for (unsigned T = 0; T < 4; ++T)
        for (unsigned V = 0; V < 256; ++V) {
            const uint64_t W = gost::WideF.T[T][V];
            ASSERT_EQ(uint32_t(W >> 32), gost::F[T][V]);
            ASSERT_EQ(W & 0xFFFFFFFF, uint64_t(gost::F[T][V] & 0xFF) * 8);
        }
    for (int N = 0; N < 10000; ++N) {
        const uint32_t N2 = Rng(), N1 = Rng(), K = Rng();
        const uint32_t Expected = N2 ^ gost::Round(N1 + K);
        ASSERT_EQ(gost::TMix{}(N2, N1 + K), Expected);
        const uint64_t X = gost::Widen(N1) + gost::Widen(K);
        ASSERT_EQ(X >> 32, N1 + K); // the low bits never carry into the half
        const uint64_t Plain = gost::TWideMix<TPlainBytes>{}(gost::Widen(N2), X);
        ASSERT_EQ(Plain, gost::Widen(Expected));
#if KEPLO_X86_FORMS
        if (FastestForm<TCipherForm>() >= TCipherForm::Bmi) {
            ASSERT_EQ(gost::TWideMix<TBmiBytes>{}(gost::Widen(N2), X), Plain);
        }
#endif
    }
}

// Every key word and block through the single-block road of each form and the portable
// routine on halves, in both directions.
TEST(GostTables, WideBlocksCodeAsHalves) {
    std::mt19937 Rng(9);
    for (int N = 0; N < 200; ++N) {
        uint32_t K[8];
        uint64_t Wide[8];
        for (int I = 0; I < 8; ++I) K[I] = Rng(), Wide[I] = gost::Widen(K[I]);
        for (bool Decoding : {false, true}) {
            const uint32_t In1 = Rng(), In2 = Rng();
            uint32_t N1 = In1, N2 = In2;
            uint64_t W1 = gost::Widen(In1), W2 = gost::Widen(In2);
            if (Decoding) {
                gost::Decrypt(K, &N1, &N2);
                gost::Decrypt(Wide, &W1, &W2, gost::TWideMix<TPlainBytes>{});
            } else {
                gost::Encrypt(K, &N1, &N2);
                gost::Encrypt(Wide, &W1, &W2, gost::TWideMix<TPlainBytes>{});
            }
            ASSERT_EQ(W1, gost::Widen(N1));
            ASSERT_EQ(W2, gost::Widen(N2));
#if KEPLO_X86_FORMS
            if (FastestForm<TCipherForm>() >= TCipherForm::Bmi) {
                uint64_t B1 = gost::Widen(In1), B2 = gost::Widen(In2);
                if (Decoding)
                    gost::Decrypt(Wide, &B1, &B2, gost::TWideMix<TBmiBytes>{});
                else
                    gost::Encrypt(Wide, &B1, &B2, gost::TWideMix<TBmiBytes>{});
                ASSERT_EQ(B1, W1);
                ASSERT_EQ(B2, W2);
            }
#endif
        }
    }
}

// GOST R 34.11-94 Annex A: key K1, block 0 -> 42ABBCCE 32BC0B1B (N2 then N1 as numbers).
TEST(GostTables, PublishedWorkedExample) {
    const uint32_t K[8] = {0x33206D54, 0x326C6568, 0x20657369, 0x626E7373,
                           0x79676120, 0x74746769, 0x65686573, 0x733D2C20};
    uint32_t N1 = 0, N2 = 0;
    gost::Encrypt(K, &N1, &N2);
    EXPECT_EQ(N2, 0x32BC0B1Bu); // the first output word
    EXPECT_EQ(N1, 0x42ABBCCEu);
    // Decoding takes the output words in their stored order.
    uint32_t D1 = N2, D2 = N1;
    gost::Decrypt(K, &D1, &D2);
    EXPECT_EQ(D1, 0u);
    EXPECT_EQ(D2, 0u);
}

TEST(Gost, PublishedVectorsThroughTheClass) {
    test::ExpectPublishedBlockVectors<TCipher_Gost>();
}

TEST(Gost, KeyIsPaddedCutAndReplaced) {
    uint8_t Key[40];
    for (int I = 0; I < 40; ++I) Key[I] = uint8_t(0xA0 + I);
    TCipher_Gost Gost;
    Gost.Init(Key, 12, nullptr); // K0..K2 from the key, K3..K7 zero
    const uint32_t* K = Gost.KeyScheduleAs<uint32_t>();
    EXPECT_EQ(K[0], 0xA3A2A1A0u);
    EXPECT_EQ(K[2], 0xABAAA9A8u);
    for (int I = 3; I < 8; ++I) EXPECT_EQ(K[I], 0u) << I;

    Gost.Init(Key, 40, nullptr); // cut to 32 bytes
    EXPECT_EQ(0, std::memcmp(Gost.KeySchedule(), Key, 32));

    // A later, shorter key replaces the whole schedule.
    Gost.Init(Key + 1, 4, nullptr);
    EXPECT_EQ(K[0], 0xA4A3A2A1u);
    for (int I = 1; I < 8; ++I) EXPECT_EQ(K[I], 0u) << I;
}

TEST(Gost, DecodeBlockInvertsEncodeBlock) {
    std::mt19937 Rng(17);
    TCipher_Gost Gost;
    for (int N = 0; N < 50; ++N) {
        uint8_t Key[32], Block[8], Copy[8];
        for (auto& B : Key) B = uint8_t(Rng());
        for (auto& B : Block) B = uint8_t(Rng());
        std::memcpy(Copy, Block, 8);
        Gost.Init(Key, int32_t(Rng() % 33), nullptr);
        Gost.EncodeBlock(Block);
        EXPECT_NE(0, std::memcmp(Block, Copy, 8));
        Gost.DecodeBlock(Block);
        ASSERT_EQ(0, std::memcmp(Block, Copy, 8));
    }
}
