// Twofish: a plain model written here (q0 and q1 expanded from their nibble tables, h and the
// RS product computed per use) reproduces the published vectors in its published form; the
// class follows the model's library form, whose odd subkeys take B >> 1 in place of 2B, and so
// does not give the published ciphertexts.
#include <gtest/gtest.h>

#include <array>

#include "PlainCipherModel.h"
#include "crypto/ciphers/Twofish.h"

namespace keplo {
namespace {

using namespace test;

// t0..t3 of q0, then of q1 (Twofish paper, section 4.3.5).
constexpr uint8_t kNibbles[2][4][16] = {{{8, 1, 7, 13, 6, 15, 3, 2, 0, 11, 5, 9, 14, 12, 10, 4},
                                         {14, 12, 11, 8, 1, 2, 3, 5, 15, 4, 10, 6, 7, 0, 9, 13},
                                         {11, 10, 5, 14, 6, 13, 9, 0, 12, 8, 15, 3, 2, 4, 7, 1},
                                         {13, 7, 15, 4, 1, 2, 6, 14, 9, 11, 3, 0, 8, 5, 12, 10}},
                                        {{2, 8, 11, 13, 15, 7, 6, 14, 3, 1, 9, 4, 0, 10, 12, 5},
                                         {1, 14, 2, 11, 4, 12, 3, 7, 6, 13, 10, 5, 15, 9, 0, 8},
                                         {4, 12, 7, 5, 1, 6, 9, 10, 0, 14, 13, 8, 2, 11, 3, 15},
                                         {11, 9, 5, 1, 12, 3, 13, 14, 6, 4, 7, 15, 2, 0, 8, 10}}};

// Builds q0 (Which 0) or q1 (Which 1) from its nibble tables: the byte splits into nibbles a and
// b, which are mixed, looked up in t0 and t1, mixed again and looked up in t2 and t3. Ror4 turns a
// nibble right by one bit, so Ror4(1) is 8, and (8 * a) & 15 keeps only a's lowest bit, moved to
// bit 3.
uint8_t Q(int Which, uint8_t x) {
    const auto& t = kNibbles[Which];
    const auto Ror4 = [](uint8_t v) { return uint8_t(((v >> 1) | (v << 3)) & 15); };
    uint8_t a = x >> 4, b = x & 15;
    uint8_t a1 = a ^ b, b1 = (a ^ Ror4(b) ^ (8 * a)) & 15;
    uint8_t a2 = t[0][a1], b2 = t[1][b1];
    uint8_t a3 = a2 ^ b2, b3 = (a2 ^ Ror4(b2) ^ (8 * a2)) & 15;
    return uint8_t(16 * t[3][b3] + t[2][a3]);
}

// Shift-and-add product: r collects the shifted copies of a for each set bit of b. Whenever a
// shift carries into bit 8, XOR with Poly clears that bit again, which needs Poly to hold 0x100,
// as both values passed here do.
uint8_t Mul(uint8_t a, uint8_t b, unsigned Poly) {
    unsigned r = 0, x = a;
    for (int i = 0; i < 8; ++i) {
        if (b >> i & 1) r ^= x;
        x <<= 1;
        if (x & 0x100) x ^= Poly;
    }
    return uint8_t(r);
}

// A shift count of 0 is kept apart because x >> 32 is undefined for a 32-bit value.
uint32_t Rotl(uint32_t x, int s) {
    return s == 0 ? x : x << s | x >> (32 - s);
}
uint32_t Byte(uint32_t x, int i) {
    return x >> (8 * i) & 0xFF;
}

// h(X, L) for k = L.size() key words, straight from the figure of h.
uint32_t H(uint32_t X, const std::vector<uint32_t>& L) {
    // Row s tells, per byte lane, whether stage s uses q0 or q1; row 4 is the final unkeyed stage.
    static constexpr int Order[5][4] = {
        {1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 0}};
    static constexpr uint8_t MDS[4][4] = {{0x01, 0xef, 0x5b, 0x5b},
                                          {0x5b, 0xef, 0xef, 0x01},
                                          {0xef, 0x5b, 0x01, 0xef},
                                          {0xef, 0x01, 0xef, 0x5b}};
    const int k = static_cast<int>(L.size());
    uint8_t y[4];
    for (int j = 0; j < 4; ++j) {
        y[j] = uint8_t(Byte(X, j));
        // With k = 2 the loop starts at stage 2, so L[1] keys stage 2 and L[0] keys stage 3.
        for (int Stage = 4 - k; Stage < 4; ++Stage) // stage s is keyed with L[3 - s]
            y[j] = uint8_t(Q(Order[Stage][j], y[j]) ^ Byte(L[3 - Stage], j));
        y[j] = Q(Order[4][j], y[j]);
    }
    uint32_t Z = 0;
    // Output byte i is row i of MDS times the column y, with the products XORed together, and it
    // lands at bits 8i to 8i + 7.
    for (int i = 0; i < 4; ++i) {
        uint8_t z = 0;
        for (int j = 0; j < 4; ++j) z ^= Mul(MDS[i][j], y[j], 0x169);
        Z |= uint32_t(z) << (8 * i);
    }
    return Z;
}

enum class Form { Library, Published };

// K holds the subkeys: 0 to 3 whiten the input, 4 to 7 the output, and round r uses 2r + 8 and 2r
// + 9.
struct PlainTwofish {
    std::array<uint32_t, 40> K{};
    std::vector<uint32_t> S;

    PlainTwofish(TBytes Key, Form F) {
        static constexpr uint8_t RS[4][8] = {{0x01, 0xa4, 0x55, 0x87, 0x5a, 0x58, 0xdb, 0x9e},
                                             {0xa4, 0x56, 0x82, 0xf3, 0x1e, 0xc6, 0x68, 0xe5},
                                             {0x02, 0xa1, 0xfc, 0xc1, 0x47, 0xae, 0x3d, 0x19},
                                             {0xa4, 0x55, 0x87, 0x5a, 0x58, 0xdb, 0x9e, 0x03}};
        // Short keys are zero-padded and keys longer than 32 bytes are cut to 32, so k is 2, 3 or
        // 4; a 17-byte key becomes 24 bytes with k = 3.
        Key.resize(Key.size() <= 16 ? 16 : Key.size() <= 24 ? 24 : 32, 0);
        const std::size_t k = Key.size() / 8;
        const auto Word = [&](std::size_t i) {
            return uint32_t(Key[4 * i]) | uint32_t(Key[4 * i + 1]) << 8 |
                   uint32_t(Key[4 * i + 2]) << 16 | uint32_t(Key[4 * i + 3]) << 24;
        };
        std::vector<uint32_t> Me, Mo;
        for (std::size_t i = 0; i < k; ++i) {
            Me.push_back(Word(2 * i));
            Mo.push_back(Word(2 * i + 1));
            uint32_t s = 0;
            for (int r = 0; r < 4; ++r) {
                uint8_t v = 0;
                for (int c = 0; c < 8; ++c) v ^= Mul(RS[r][c], Key[8 * i + c], 0x14D);
                s |= uint32_t(v) << (8 * r);
            }
            // Inserting at the front leaves the last group's word in S[0], which H applies at its
            // last keyed stage.
            S.insert(S.begin(), s); // (S_{k-1}, ..., S_0)
        }
        // 2i * 0x01010101 repeats byte 2i in all four bytes: for i = 1, A is h(0x02020202, Me) and
        // B is h(0x03030303, Mo) turned left by 8.
        for (uint32_t i = 0; i < 20; ++i) {
            const uint32_t A = H(2 * i * 0x01010101u, Me);
            const uint32_t B = Rotl(H((2 * i + 1) * 0x01010101u, Mo), 8);
            K[2 * i] = A + B;
            K[2 * i + 1] = Rotl(F == Form::Published ? A + 2 * B : A + (B >> 1), 9);
        }
    }

    uint32_t G(uint32_t X) const { return H(X, S); }

    TBytes Encrypt(const TBytes& Block) const {
        uint32_t R[4];
        for (int i = 0; i < 4; ++i) {
            R[i] = uint32_t(Block[4 * i]) | uint32_t(Block[4 * i + 1]) << 8 |
                   uint32_t(Block[4 * i + 2]) << 16 | uint32_t(Block[4 * i + 3]) << 24;
            R[i] ^= K[i];
        }
        // Each round combines g(R[0]) and g(R[1] turned left by 8) as T0 + T1 and T0 + 2T1 plus
        // the two round subkeys. It folds the first into R[2], then turns R[2] right by one bit
        // (Rotl by 31), folds the second into R[3] after turning R[3] left by one bit, and swaps
        // the halves.
        for (int r = 0; r < 16; ++r) {
            const uint32_t T0 = G(R[0]), T1 = G(Rotl(R[1], 8));
            const uint32_t F0 = T0 + T1 + K[2 * r + 8], F1 = T0 + 2 * T1 + K[2 * r + 9];
            const uint32_t N2 = Rotl(R[2] ^ F0, 31), N3 = Rotl(R[3], 1) ^ F1;
            R[2] = R[0], R[3] = R[1], R[0] = N2, R[1] = N3;
        }
        // Taking R[2] and R[3] first undoes the last round's swap before the output whitening.
        const uint32_t Out[4] = {R[2] ^ K[4], R[3] ^ K[5], R[0] ^ K[6], R[1] ^ K[7]};
        TBytes B(16);
        for (int i = 0; i < 16; ++i) B[i] = uint8_t(Out[i / 4] >> (8 * (i % 4)));
        return B;
    }
};

struct PublishedVector {
    const char* Key;
    const char* Cipher;
};
// Twofish paper, appendix (ECB_IVAL): the zero block under these keys.
const PublishedVector kPublished[] = {
    {"00000000000000000000000000000000", "9f589f5cf6122c32b6bfec2f2ae8c35a"},
    {"0123456789abcdeffedcba98765432100011223344556677", "cfd1d2e5a9be9cdf501f13b892bd2248"},
    {"0123456789abcdeffedcba987654321000112233445566778899aabbccddeeff",
     "37527be0052334b89f0cfccae87cfa20"},
};

TEST(TwofishTest, ModelReproducesThePublishedVectorsButTheClassDoesNot) {
    const TBytes Zero(16, 0);
    for (const auto& V : kPublished) {
        const TBytes Key = HexBytes(V.Key);
        EXPECT_EQ(ToHex(PlainTwofish(Key, Form::Published).Encrypt(Zero)), V.Cipher);
        const TBytes Ours = EncodeOne(*KeyedCipher<TCipher_Twofish>(Key), Zero);
        EXPECT_NE(ToHex(Ours), V.Cipher);
        EXPECT_EQ(Ours, PlainTwofish(Key, Form::Library).Encrypt(Zero));
    }
}

TEST(TwofishTest, BlocksMatchThePlainModelForEveryKeyLength) {
    // Size 0, size 40 and the sizes between the standard lengths test padding and cutting; the
    // model gets at most 32 bytes, so at 40 the class must ignore the last 8.
    for (int KeySize : {0, 1, 15, 16, 17, 24, 25, 31, 32, 40}) {
        const TBytes Key = RandomBytes(static_cast<std::size_t>(KeySize), KeySize);
        const PlainTwofish Model(TBytes(Key.begin(), Key.begin() + std::min(KeySize, 32)),
                                 Form::Library);
        const auto Cipher = KeyedCipher<TCipher_Twofish>(Key);
        for (uint32_t Seed = 0; Seed < 3; ++Seed) {
            const TBytes Block = RandomBytes(16, Seed);
            const TBytes Expected = Model.Encrypt(Block);
            EXPECT_EQ(EncodeOne(*Cipher, Block), Expected) << KeySize;
            EXPECT_EQ(DecodeOne(*Cipher, Expected), Block);
        }
    }
}

TEST(TwofishTest, KeyLengthsRoundUpToSixteenTwentyFourOrThirtyTwoZeroPaddedBytes) {
    const struct {
        int Size, Used;
    } Cases[] = {{0, 16}, {15, 16}, {16, 16}, {17, 24}, {24, 24}, {25, 32}, {32, 32}};
    const TBytes Block = RandomBytes(16, 77);
    for (const auto& Case : Cases) {
        // Used is the length the class must pad a Size-byte key to, and the model receives the key
        // already zero-padded to it.
        const TBytes Key = RandomBytes(static_cast<std::size_t>(Case.Size), 5);
        TBytes Padded = Key;
        Padded.resize(static_cast<std::size_t>(Case.Used), 0);
        EXPECT_EQ(EncodeOne(*KeyedCipher<TCipher_Twofish>(Key), Block),
                  PlainTwofish(Padded, Form::Library).Encrypt(Block))
            << Case.Size;
    }
}

TEST(TwofishTest, EcbGroupsMatchSingleBlocks) {
    for (int KeySize : {16, 24, 32})
        ExpectEcbMatchesSingleBlocks(*KeyedCipher<TCipher_Twofish>(RandomBytes(KeySize, 6)));
}

TEST(TwofishTest, KnownAnswerMatchesThePlainModel) {
    // The class-name key has 15 bytes, which the model pads to 16.
    const TBytes Key = ClassNameKey(&TCipher_Twofish::ClassInfo);
    ASSERT_EQ(Key.size(), 15u);
    const PlainTwofish Model(Key, Form::Library);
    const TBytes Expected = ModelKnownAnswer(16, [&Model](uint8_t* Block) {
        // Encrypt returns a new vector, so its result is copied back over the caller's block.
        const TBytes Out = Model.Encrypt(TBytes(Block, Block + 16));
        std::memcpy(Block, Out.data(), 16);
    });
    EXPECT_EQ(ToHex(StoredKnownAnswer(&TCipher_Twofish::ClassInfo)), ToHex(Expected));
    TBytes Data = PlainTestBlock();
    // Data is 32 bytes, so the equality needs Expected to cover both of its blocks.
    KeyedCipher<TCipher_Twofish>(Key)->EncodeData(Data.data(), Data.data(), 32);
    EXPECT_EQ(Data, Expected);
}

} // namespace
} // namespace keplo
