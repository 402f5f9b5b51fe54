#include "crypto/ciphers/IDEA.h"
#include "crypto/ciphers/IDEACore.h"

#include <algorithm>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "BlockVectors.h"
#include "InlineModes.h"
#include "PlainCipherModel.h"

using namespace keplo;

namespace {
uint32_t PlainMul(uint32_t A, uint32_t B) { // 0 stands for 65536
    const uint64_t X = A ? A : 65536, Y = B ? B : 65536;
    return uint32_t(X * Y % 65537) & 0xFFFF;
}

// IDEA written from its description: the 128-bit key rotated left by 25 bits after every eight
// subkeys, the rounds over PlainMul.
struct PlainIdea {
    uint16_t Z[52];
    explicit PlainIdea(const uint8_t Key[16]) {
        uint8_t K[16];
        std::memcpy(K, Key, 16);
        for (int N = 0; N < 52; ++N) {
            if (N > 0 && N % 8 == 0) {
                uint8_t R[16]; // 25 bits: three bytes and one bit
                for (int I = 0; I < 16; ++I)
                    R[I] = uint8_t(K[(I + 3) % 16] << 1 | K[(I + 4) % 16] >> 7);
                std::memcpy(K, R, 16);
            }
            Z[N] = uint16_t(K[2 * (N % 8)] << 8 | K[2 * (N % 8) + 1]);
        }
    }
    void Encrypt(uint8_t* B) const {
        uint32_t X[4];
        for (int I = 0; I < 4; ++I) X[I] = uint32_t(B[2 * I] << 8 | B[2 * I + 1]);
        for (int R = 0; R < 8; ++R) {
            const uint16_t* K = Z + 6 * R;
            const uint32_t A = PlainMul(X[0], K[0]), Bw = (X[1] + K[1]) & 0xFFFF,
                           C = (X[2] + K[2]) & 0xFFFF, D = PlainMul(X[3], K[3]);
            const uint32_t E = PlainMul(A ^ C, K[4]);
            const uint32_t F = PlainMul((E + (Bw ^ D)) & 0xFFFF, K[5]);
            const uint32_t G = (E + F) & 0xFFFF;
            X[0] = A ^ F, X[1] = C ^ F, X[2] = Bw ^ G, X[3] = D ^ G;
        }
        const uint16_t* K = Z + 48;
        const uint32_t Y[4] = {PlainMul(X[0], K[0]), (X[2] + K[1]) & 0xFFFF, (X[1] + K[2]) & 0xFFFF,
                               PlainMul(X[3], K[3])};
        for (int I = 0; I < 4; ++I) B[2 * I] = uint8_t(Y[I] >> 8), B[2 * I + 1] = uint8_t(Y[I]);
    }
};

// Keys and blocks whose words are now and then one of the multiplication's edge operands.
uint16_t EdgeWord(std::mt19937& Rng) {
    static constexpr uint16_t Edges[] = {0, 1, 2, 0x8000, 0xFFFF, 0xFFFE};
    return Rng() % 3 ? uint16_t(Rng()) : Edges[Rng() % 6];
}
void FillWords(uint8_t* Bytes, int Words, std::mt19937& Rng) {
    for (int I = 0; I < Words; ++I) {
        const uint16_t W = EdgeWord(Rng);
        Bytes[2 * I] = uint8_t(W >> 8), Bytes[2 * I + 1] = uint8_t(W);
    }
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

// The fold of the product (an x86 form where there is one) against the portable fold and the
// plain product, with an addend, for every A and the edge operands of B and of the addend.
TEST(IDEAMath, FoldsAndProductWithAddendAgreeWithThePlainProduct) {
    std::mt19937 Rng(11);
    const uint32_t Bs[] = {0, 1, 2, 0x8000, 0xFFFF, 0xFFFE, uint32_t(Rng() & 0xFFFF)};
    const uint32_t Ws[] = {0, 1, 0x8000, 0xFFFF, uint32_t(Rng() & 0xFFFF)};
    for (uint32_t A = 0; A < 65536; ++A)
        for (uint32_t B : Bs) {
            const uint32_t Expected = PlainMul(A, B);
            ASSERT_EQ(idea::Mul(A, B), Expected) << A << " " << B;
            ASSERT_EQ(idea::Mul(B, A), Expected) << B << " " << A;
            if (A * B != 0) {
                ASSERT_EQ(idea::Fold(A * B), Expected) << A << " " << B;
                ASSERT_EQ(idea::FoldPortable(A * B, 0), Expected) << A << " " << B;
            }
            for (uint32_t W : Ws) {
                ASSERT_EQ(idea::MulAdd(A, B, W), (Expected + W) & 0xFFFF) << A << " " << B;
                if (A * B != 0) {
                    ASSERT_EQ(idea::Fold(A * B, W), idea::FoldPortable(A * B, W)) << A << " " << B;
                }
            }
        }
}

// The block function against the plain IDEA, keys and blocks full of edge words.
TEST(IDEAMath, BlockFunctionMatchesThePlainModel) {
    std::mt19937 Rng(13);
    for (int N = 0; N < 300; ++N) {
        uint8_t Key[16], Block[8], Expected[8];
        FillWords(Key, 8, Rng);
        FillWords(Block, 4, Rng);
        if (N == 0) std::memset(Key, 0, 16); // every subkey 0
        std::memcpy(Expected, Block, 8);
        PlainIdea(Key).Encrypt(Expected);
        uint16_t Z[idea::kSubkeys];
        idea::ExpandKey(Key, Z);
        ASSERT_EQ(0, std::memcmp(PlainIdea(Key).Z, Z, sizeof Z)) << N;
        idea::Code(Z, Block);
        ASSERT_EQ(0, std::memcmp(Block, Expected, 8)) << N;
    }
}

// The chained encodings keep the block as four words from block to block (IDEA.cpp): against
// the plain model on every feeding, with an ordinary key, one full of edge words and the zero key.
TEST(IDEA, ChainedEncodingsMatchThePlainModel) {
    std::mt19937 Rng(17);
    for (int N = 0; N < 3; ++N) {
        uint8_t Key[16];
        FillWords(Key, 8, Rng);
        if (N == 1)
            for (int I = 0; I < 8; ++I) Key[2 * I] = Key[2 * I + 1] = I % 2 ? 0 : 0xFF;
        if (N == 2) std::memset(Key, 0, 16);
        const PlainIdea Model(Key);
        test::ExpectChainedEncodingsMatchModel(
            [&] {
                auto Cipher = std::make_shared<TCipher_IDEA>();
                Cipher->Init(Key, 16, nullptr);
                return std::shared_ptr<TCipher>(Cipher);
            },
            8, [&](uint8_t* Block) { Model.Encrypt(Block); });
    }
}

// Where blocks do not chain (cmECB both ways, the decodings of cmCTS and cmCBC) eight blocks
// are coded at once with vector instructions, the rest one by one: against the plain model of
// the modes over the class's single blocks, for every length up to 200 bytes (the groups and
// the block left over at each count), in place and at odd addresses, in one call and in pieces
// that start the groups at other blocks, with a key of edge words and the zero key (every
// multiplication by 65536).
TEST(IDEA, GroupedRoadsMatchThePlainModelAcrossTheGroups) {
    struct TRoad {
        TCipherMode Mode;
        bool Decoding;
    };
    static constexpr TRoad Roads[] = {{cmECB, false}, {cmECB, true},  {cmCTS, true},
                                      {cmCBC, true},  {cmCTS, false}, {cmCBC, false}};
    struct TFeeding {
        const char* Name;
        int32_t Piece; // bytes a call, 0 for one call
    };
    static constexpr TFeeding Feedings[] = {{"one call", 0},
                                            {"per block", 8},
                                            {"three blocks a call", 24},
                                            {"nine blocks a call", 72},
                                            {"13 bytes a call", 13}};
    std::mt19937 Rng(29);
    uint8_t EdgeKey[16], ZeroKey[16] = {};
    FillWords(EdgeKey, 8, Rng);
    const uint8_t* const Keys[] = {EdgeKey, ZeroKey};
    for (const uint8_t* Key : Keys)
        for (const TRoad& Road : Roads)
            for (const TFeeding& Feeding : Feedings)
                for (bool InPlace : {true, false})
                    for (int32_t Length = 0; Length <= 200; ++Length) {
                        TCipher_IDEA Idea;
                        Idea.Init(Key, 16, nullptr);
                        Idea.Mode = Road.Mode;
                        test::TModeModel Model(Idea);
                        test::TBytes Source(size_t(Length) + 4), Dest(size_t(Length) + 4);
                        FillWords(Source.data() + 1, (Length + 1) / 2, Rng); // edge words too
                        const uint8_t* From = Source.data() + 1;
                        uint8_t* To = InPlace ? Source.data() + 1 : Dest.data() + 3;
                        const auto Where =
                            ::testing::Message()
                            << test::ModeName(Road.Mode)
                            << (Road.Decoding ? " decoding " : " encoding ") << Feeding.Name
                            << (InPlace ? " in place" : " out of place")
                            << (Key == ZeroKey ? " zero key" : " edge key") << " length " << Length;
                        int32_t Offset = 0;
                        do { // one call of no bytes for the length 0
                            const int32_t Size =
                                Feeding.Piece ? std::min(Feeding.Piece, Length - Offset) : Length;
                            test::ExpectCallMatchesModel(Idea, Model, Road.Decoding, From + Offset,
                                                         To + Offset, Size, Where);
                            if (::testing::Test::HasFatalFailure()) return;
                            Offset += Size;
                        } while (Offset < Length);
                    }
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
