#include "crypto/ciphers/Square.h"
#include "crypto/ciphers/SquareTables.h"

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "BlockVectors.h"
#include "PlainCipherModel.h"

using namespace keplo;

namespace {

uint8_t PlainMul(uint8_t A, uint8_t B) { // shift-and-add modulo 0x1F5, written apart from Mul
    unsigned R = 0;
    for (int Bit = 7; Bit >= 0; --Bit) {
        R <<= 1;
        if (R & 0x100) R ^= 0x1F5;
        if (B >> Bit & 1) R ^= A;
    }
    return uint8_t(R);
}

void Words(const uint8_t* Bytes, uint32_t W[4]) {
    std::memcpy(W, Bytes, 16);
}

} // namespace

TEST(SquareTables, SBoxFollowsItsConstruction) {
    // Inversion modulo 0x1F5, then the affine map with rows 01 03 05 0F 1F 3D 7B D6 and B1.
    constexpr uint8_t Rows[8] = {0x01, 0x03, 0x05, 0x0F, 0x1F, 0x3D, 0x7B, 0xD6};
    for (unsigned X = 0; X < 256; ++X) {
        uint8_t Inv = 0;
        for (unsigned Y = 1; Y < 256 && X; ++Y)
            if (PlainMul(uint8_t(X), uint8_t(Y)) == 1) Inv = uint8_t(Y);
        uint8_t Out = 0;
        for (int I = 0; I < 8; ++I) Out |= uint8_t((__builtin_popcount(Rows[I] & Inv) & 1) << I);
        EXPECT_EQ(square::S[X], Out ^ 0xB1) << X;
        EXPECT_EQ(square::SInv[square::S[X]], X);
    }
}

TEST(SquareTables, FieldProductAndThetaInverse) {
    for (unsigned A = 0; A < 256; ++A)
        for (unsigned B = 0; B < 256; B += 7)
            ASSERT_EQ(square::Mul(uint8_t(A), uint8_t(B)), PlainMul(uint8_t(A), uint8_t(B)));
    // U without its S-box is theta's inverse: theta^-1(theta(w)) = w on random words.
    std::mt19937 Rng(7);
    for (int N = 0; N < 1000; ++N) {
        const uint32_t W = Rng();
        const uint32_t V = square::Theta(W);
        uint32_t Back = 0;
        for (unsigned J = 0; J < 4; ++J) Back ^= square::U[J][square::S[square::Byte(V, J)]];
        ASSERT_EQ(Back, W);
    }
}

// The reference code's test: key and block 00 01 .. 0F, as four little-endian words.
TEST(SquareTables, PublishedVectorAndInverse) {
    uint8_t Bytes[16], Expected[16];
    for (int I = 0; I < 16; ++I) Bytes[I] = uint8_t(I);
    const uint8_t Cipher[16] = {0x7c, 0x34, 0x91, 0xd9, 0x49, 0x94, 0xe7, 0x0f,
                                0x0e, 0xc2, 0xe7, 0xa5, 0xcc, 0xb5, 0xa1, 0x4f};
    uint32_t Key[4], W[4];
    Words(Bytes, Key);
    Words(Bytes, W);
    square::TRoundKeys Enc, Dec;
    square::ExpandKey(Key, Enc, &Dec);
    square::Encrypt(Enc, W, W);
    std::memcpy(Expected, W, 16);
    EXPECT_EQ(0, std::memcmp(Expected, Cipher, 16));
    square::Decrypt(Dec, W, W);
    EXPECT_EQ(0, std::memcmp(W, Bytes, 16));

    // Expanding without decryption keys gives the same encryption keys.
    square::TRoundKeys Enc2;
    square::ExpandKey(Key, Enc2, nullptr);
    EXPECT_EQ(0, std::memcmp(Enc, Enc2, sizeof Enc));
}

TEST(Square, PublishedVectorsThroughTheClass) {
    test::ExpectPublishedBlockVectors<TCipher_Square>();
}

TEST(Square, ShortKeysAreZeroPaddedAndLongOnesCut) {
    uint8_t Key[20], Padded[16] = {};
    for (int I = 0; I < 20; ++I) Key[I] = uint8_t(I * 11 + 3);
    std::memcpy(Padded, Key, 14);
    TCipher_Square A, B;
    A.Init(Key, 14, nullptr);
    B.Init(Padded, 16, nullptr);
    EXPECT_EQ(0, std::memcmp(A.KeySchedule(), B.KeySchedule(), 288));
    A.Init(Key, 20, nullptr);
    B.Init(Key, 16, nullptr);
    EXPECT_EQ(0, std::memcmp(A.KeySchedule(), B.KeySchedule(), 288));
    // A key of no bytes is the zero key.
    const uint8_t Zero[16] = {};
    A.Init(Key, 0, nullptr);
    B.Init(Zero, 16, nullptr);
    EXPECT_EQ(0, std::memcmp(A.KeySchedule(), B.KeySchedule(), 288));
}

TEST(Square, DecodeBlockInvertsEncodeBlock) {
    std::mt19937 Rng(29);
    TCipher_Square Sq;
    for (int N = 0; N < 50; ++N) {
        uint8_t Key[16], Block[16], Copy[16];
        for (auto& B : Key) B = uint8_t(Rng());
        for (auto& B : Block) B = uint8_t(Rng());
        std::memcpy(Copy, Block, 16);
        Sq.Init(Key, int32_t(Rng() % 17), nullptr);
        Sq.EncodeBlock(Block);
        EXPECT_NE(0, std::memcmp(Block, Copy, 16));
        Sq.DecodeBlock(Block);
        ASSERT_EQ(0, std::memcmp(Block, Copy, 16));
    }
}

// Two blocks side by side where blocks do not chain (cmECB both ways; the decoding of cmCTS
// and cmCBC is held to the plain model in InlineModesTest): each block as EncodeBlock alone.
TEST(Square, EcbGroupsMatchSingleBlocks) {
    for (uint32_t Seed : {1u, 2u})
        test::ExpectEcbMatchesSingleBlocks(
            *test::KeyedCipher<TCipher_Square>(test::RandomBytes(16, Seed)));
}
