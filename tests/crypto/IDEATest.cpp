#include "crypto/ciphers/IDEA.h"
#include "crypto/ciphers/IDEACore.h"

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "BlockVectors.h"

using namespace keplo;

namespace {
uint32_t PlainMul(uint32_t A, uint32_t B) { // 0 stands for 65536
    const uint64_t X = A ? A : 65536, Y = B ? B : 65536;
    return uint32_t(X * Y % 65537) & 0xFFFF;
}
} // namespace

TEST(IDEAMath, ProductAndInverseModulo65537) {
    std::mt19937 Rng(5);
    for (uint32_t A = 0; A < 65536; A += 1 + (A & 7))
        for (uint32_t B : {0u, 1u, 2u, 0x8000u, 0xFFFFu, uint32_t(Rng() & 0xFFFF)})
            ASSERT_EQ(idea::Mul(A, B), PlainMul(A, B)) << A << " " << B;
    EXPECT_EQ(idea::MulInv(0), 0);
    EXPECT_EQ(idea::MulInv(1), 1);
    for (uint32_t X = 0; X < 65536; ++X) ASSERT_EQ(PlainMul(X, idea::MulInv(uint16_t(X))), 1u) << X;
}

TEST(IDEAMath, PublishedVectorBothDirections) {
    const uint8_t Key[16] = {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8};
    uint8_t Block[8] = {0, 0, 0, 1, 0, 2, 0, 3};
    const uint8_t Plain[8] = {0, 0, 0, 1, 0, 2, 0, 3};
    const uint8_t Cipher[8] = {0x11, 0xfb, 0xed, 0x2b, 0x01, 0x98, 0x6d, 0xe5};
    uint16_t Z[idea::kSubkeys], DK[idea::kSubkeys];
    idea::ExpandKey(Key, Z);
    idea::InvertKey(Z, DK);
    // The first eight subkeys are the key words; the ninth starts 25 bits into the key.
    EXPECT_EQ(Z[0], 1);
    EXPECT_EQ(Z[7], 8);
    EXPECT_EQ(Z[8], 0x0400);
    idea::Code(Z, Block);
    EXPECT_EQ(0, std::memcmp(Block, Cipher, 8));
    idea::Code(DK, Block);
    EXPECT_EQ(0, std::memcmp(Block, Plain, 8));
}

TEST(IDEA, PublishedVectorsThroughTheClass) {
    test::ExpectPublishedBlockVectors<TCipher_IDEA>();
}

// An all-zero key makes every subkey 0, so every multiplication is by 65536.
TEST(IDEA, ZeroAndShortKeys) {
    const uint8_t Zero[16] = {};
    TCipher_IDEA Idea;
    Idea.Init(Zero, 16, nullptr);
    for (int I = 0; I < 104; ++I) ASSERT_EQ(Idea.KeyScheduleAs<uint16_t>()[I], 0) << I;
    // A key of no bytes builds the same schedule (the base then leaves the cipher without a
    // key; the block routines run on the schedule regardless).
    TCipher_IDEA Empty;
    Empty.Init(Zero, 0, nullptr);
    EXPECT_EQ(0, std::memcmp(Empty.KeySchedule(), Idea.KeySchedule(), 208));
    std::mt19937 Rng(19);
    for (int N = 0; N < 100; ++N) {
        uint8_t Block[8], Copy[8];
        for (auto& B : Block) B = uint8_t(Rng());
        std::memcpy(Copy, Block, 8);
        Idea.EncodeBlock(Block);
        Idea.DecodeBlock(Block);
        ASSERT_EQ(0, std::memcmp(Block, Copy, 8));
    }
    // A 5-byte key is the same as that key padded with zeros; a 20-byte key is cut to 16.
    uint8_t Key[20], Padded[16] = {};
    for (int I = 0; I < 20; ++I) Key[I] = uint8_t(I * 37 + 1);
    std::memcpy(Padded, Key, 5);
    TCipher_IDEA A, B;
    A.Init(Key, 5, nullptr);
    B.Init(Padded, 16, nullptr);
    EXPECT_EQ(0, std::memcmp(A.KeySchedule(), B.KeySchedule(), 208));
    A.Init(Key, 20, nullptr);
    B.Init(Key, 16, nullptr);
    EXPECT_EQ(0, std::memcmp(A.KeySchedule(), B.KeySchedule(), 208));
}

TEST(IDEA, DecodeBlockInvertsEncodeBlock) {
    std::mt19937 Rng(23);
    TCipher_IDEA Idea;
    for (int N = 0; N < 50; ++N) {
        uint8_t Key[16], Block[8], Copy[8];
        for (auto& B : Key) B = uint8_t(Rng() % 3 ? Rng() : 0); // zero words now and then
        for (auto& B : Block) B = uint8_t(Rng());
        std::memcpy(Copy, Block, 8);
        Idea.Init(Key, 16, nullptr);
        Idea.EncodeBlock(Block);
        Idea.DecodeBlock(Block);
        ASSERT_EQ(0, std::memcmp(Block, Copy, 8));
    }
}
