#include "crypto/ciphers/SharkCore.h"

#include <cstring>
#include <random>

#include <gtest/gtest.h>

using namespace keplo;

namespace {

uint8_t PlainMul(uint8_t A, uint8_t B) {
    unsigned R = 0;
    for (int Bit = 7; Bit >= 0; --Bit) {
        R <<= 1;
        if (R & 0x100) R ^= 0x1F5;
        if (B >> Bit & 1) R ^= A;
    }
    return uint8_t(R);
}

} // namespace

TEST(SharkTables, MatricesAreInverse) {
    for (int I = 0; I < 8; ++I)
        for (int J = 0; J < 8; ++J) {
            uint8_t V = 0;
            for (int K = 0; K < 8; ++K) V ^= PlainMul(shark::G[I][K], shark::GInv[K][J]);
            EXPECT_EQ(V, I == J ? 1 : 0) << I << "," << J;
        }
}

// A zero key and a zero block give the published 214BCF4E7716420A: with all key bytes zero the
// key word order cannot show, and the value is the same 64-bit word however it is stored.
TEST(SharkTables, PublishedZeroVector) {
    const uint64_t T[7] = {};
    shark::TKeys Enc, Dec;
    shark::ExpandKey(T, Enc, Dec);
    EXPECT_EQ(shark::Encode(Enc, 0), 0x214BCF4E7716420Aull);
    EXPECT_EQ(shark::Decode(Dec, 0x214BCF4E7716420Aull), 0u);
}

TEST(SharkTables, DecodeInvertsEncode) {
    std::mt19937_64 Rng(11);
    for (int N = 0; N < 200; ++N) {
        uint64_t T[7];
        for (auto& W : T) W = Rng();
        shark::TKeys Enc, Dec;
        shark::ExpandKey(T, Enc, Dec);
        for (int M = 0; M < 20; ++M) {
            const uint64_t X = Rng();
            ASSERT_EQ(shark::Decode(Dec, shark::Encode(Enc, X)), X);
        }
    }
}
