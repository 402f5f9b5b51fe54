#include "crypto/ciphers/GostCore.h"

#include <cstring>
#include <random>

#include <gtest/gtest.h>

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

// GOST R 34.11-94 Annex A: key K1, block 0 -> 42ABBCCE 32BC0B1B (N2 then N1 as numbers).
TEST(GostTables, PublishedWorkedExample) {
    const uint32_t K[8] = {0x33206D54, 0x326C6568, 0x20657369, 0x626E7373,
                           0x79676120, 0x74746769, 0x65686573, 0x733D2C20};
    uint32_t N1 = 0, N2 = 0;
    gost::Encrypt(K, N1, N2);
    EXPECT_EQ(N2, 0x32BC0B1Bu); // the first output word
    EXPECT_EQ(N1, 0x42ABBCCEu);
    // Decoding takes the output words in their stored order.
    uint32_t D1 = N2, D2 = N1;
    gost::Decrypt(K, D1, D2);
    EXPECT_EQ(D1, 0u);
    EXPECT_EQ(D2, 0u);
}
