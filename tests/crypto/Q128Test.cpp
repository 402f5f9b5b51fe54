// Q128: the table's origin (Blowfish's pi words), and the class against a plain model of the
// key schedule and the rounds written here.
#include <gtest/gtest.h>

#include <array>

#include "PlainCipherModel.h"
#include "crypto/ciphers/Q128.h"

namespace keplo {
namespace {

using namespace test;

// Rotates left; s must lie in 1..31 because a shift by 32 is undefined, and every call here passes
// 10.
uint32_t Rotl(uint32_t x, int s) {
    return x << s | x >> (32 - s);
}
uint32_t Rotr(uint32_t x, int s) {
    return x >> s | x << (32 - s);
}

// Plain model of the cipher: the key becomes four little-endian words, 19 schedule steps stir them
// through the table and the last 16 snapshots become the round keys, and Encrypt runs those 16
// rounds over the block's four words.
struct PlainQ128 {
    const uint32_t* Q = TCipher_Q128::Table();
    std::array<std::array<uint32_t, 4>, 16> RoundKeys{};

    explicit PlainQ128(TBytes Key) {
        Key.resize(16, 0); // callers pass at most 16 bytes
        uint32_t X[4];
        for (int n = 0; n < 4; ++n)
            X[n] = uint32_t(Key[4 * n]) | uint32_t(Key[4 * n + 1]) << 8 |
                   uint32_t(Key[4 * n + 2]) << 16 | uint32_t(Key[4 * n + 3]) << 24;
        for (int Step = 0; Step < 19; ++Step) {
            for (int n = 0; n < 4; ++n) {
                // Each word indexes the 1024-word table by its low 10 bits and xors the entry into
                // the next word (word 3 feeds word 0), then is rotated right by 10 so the next
                // step looks at other bits.
                X[(n + 1) % 4] ^= Q[X[n] % 1024];
                X[n] = Rotr(X[n], 10);
            }
            // Steps 0 to 2 only mix; steps 3 to 18 fill RoundKeys[0] to RoundKeys[15], exactly its
            // 16 entries.
            if (Step >= 3)
                for (int n = 0; n < 4; ++n) RoundKeys[Step - 3][n] = X[n];
        }
    }

    void Encrypt(uint8_t* Block) const {
        uint32_t B[4];
        std::memcpy(B, Block, 16); // little-endian host
        for (const auto& k : RoundKeys)
            for (int n = 0; n < 4; ++n) {
                // Same chain as the schedule, but the round key word is added to the table entry
                // and the word rotates left instead of right.
                B[(n + 1) % 4] ^= Q[B[n] % 1024] + k[n];
                B[n] = Rotl(B[n], 10);
            }
        std::memcpy(Block, B, 16);
    }
};

TEST(Q128Test, TableIsBlowfishsPiWords) {
    // S0[0], S1[0], S2[0], S3[0] and S3[255] of Blowfish's initial S-boxes.
    const uint32_t* Q = TCipher_Q128::Table();
    EXPECT_EQ(Q[0], 0xD1310BA6u);
    EXPECT_EQ(Q[256], 0x4B7A70E9u);
    EXPECT_EQ(Q[512], 0xE93D5A68u);
    EXPECT_EQ(Q[768], 0x3A39CE37u);
    EXPECT_EQ(Q[1023], 0x3AC372E6u);
}

TEST(Q128Test, BlocksMatchThePlainModel) {
    // The model gets at most the first 16 key bytes, so the 20-byte case agrees only if the class
    // ignores key bytes past 16.
    for (int KeySize : {0, 1, 5, 12, 16, 20}) {
        const TBytes Key = RandomBytes(static_cast<std::size_t>(KeySize), KeySize);
        const PlainQ128 Model(TBytes(Key.begin(), Key.begin() + std::min(KeySize, 16)));
        const auto Cipher = KeyedCipher<TCipher_Q128>(Key);
        for (uint32_t Seed = 0; Seed < 4; ++Seed) {
            const TBytes Block = RandomBytes(16, Seed);
            TBytes Expected = Block;
            Model.Encrypt(Expected.data());
            EXPECT_EQ(EncodeOne(*Cipher, Block), Expected) << KeySize;
            // Decoding the expected block must return the original, so each case checks both
            // directions.
            EXPECT_EQ(DecodeOne(*Cipher, Expected), Block);
        }
    }
}

TEST(Q128Test, ShortKeysAreZeroPadded) {
    const TBytes Key = HexBytes("00112233445566");
    TBytes Padded = Key;
    Padded.resize(16, 0);
    const TBytes Block = RandomBytes(16, 8);
    EXPECT_EQ(EncodeOne(*KeyedCipher<TCipher_Q128>(Key), Block),
              EncodeOne(*KeyedCipher<TCipher_Q128>(Padded), Block));
}

TEST(Q128Test, EcbMatchesSingleBlocks) {
    ExpectEcbMatchesSingleBlocks(*KeyedCipher<TCipher_Q128>(RandomBytes(16, 2)));
}

// The key is the 12-byte one derived from the class name; both the stored known answer and a fresh
// in-place EncodeData over 32 bytes of the test block must equal the model's answer.
TEST(Q128Test, KnownAnswerMatchesThePlainModel) {
    const TBytes Key = ClassNameKey(&TCipher_Q128::ClassInfo);
    ASSERT_EQ(Key.size(), 12u);
    const PlainQ128 Model(Key);
    const TBytes Expected =
        ModelKnownAnswer(16, [&Model](uint8_t* Block) { Model.Encrypt(Block); });
    EXPECT_EQ(ToHex(StoredKnownAnswer(&TCipher_Q128::ClassInfo)), ToHex(Expected));
    TBytes Data = PlainTestBlock();
    KeyedCipher<TCipher_Q128>(Key)->EncodeData(Data.data(), Data.data(), 32);
    EXPECT_EQ(Data, Expected);
}

} // namespace
} // namespace keplo
