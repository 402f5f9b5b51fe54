// SCOP: a plain model of the key generator and the keystream written here, round trips for
// every key length, and the keystream's course across calls and coding runs.
#include <gtest/gtest.h>

#include <array>

#include "PlainCipherModel.h"
#include "crypto/ciphers/Scop.h"

namespace keplo {
namespace {

using namespace test;

// The generator state as the algorithm describes it: starting i, j, t and the table v.
struct PlainScop {
    uint32_t i0 = 0, j0 = 0, t0 = 0;
    std::array<uint32_t, 384> v{};

    explicit PlainScop(const Bytes& Key) {
        const std::size_t Size = std::min<std::size_t>(Key.size(), 48);
        std::array<uint8_t, 48> K{};
        for (std::size_t n = 0; n < Size; ++n) K[n] = Key[n];
        for (std::size_t n = Size; n < 48; ++n) {
            const std::size_t Second = n - Size + 1;
            K[n] = uint8_t(K[n - Size] + (Second < 48 ? K[Second] : 0));
        }
        uint8_t c = 1;
        for (int n = 0; n < 32; ++n)
            if (K[n] == 0) K[n] = c++;

        std::vector<uint32_t> Words; // words 3.. of the state: t, then v
        uint32_t o[4];
        for (int n = 0; n < 8; ++n) Step(K, o);
        for (int Run = 0; Run < 12; ++Run) {
            for (int n = 0; n < 8; ++n) {
                Step(K, o);
                Words.insert(Words.end(), o, o + 4);
            }
            Step(K, o);
        }
        Step(K, o);
        const uint32_t x = o[3];
        Words.push_back(0); // v[383]
        Words[x & 127] |= 1;
        t0 = Words[0];
        for (int n = 0; n < 384; ++n) v[n] = Words[1 + n];
        i0 = (x >> 24) & 0xFF;
        j0 = (x >> 16) & 0xFF;
    }

    // Polynomials in Horner form; the state X sits in K[32..47], read before it is written.
    static void Step(std::array<uint8_t, 48>& K, uint32_t* o) {
        uint32_t X[4], u[4];
        for (int h = 0; h < 4; ++h)
            X[h] = uint32_t(K[32 + 4 * h]) | uint32_t(K[33 + 4 * h]) << 8 |
                   uint32_t(K[34 + 4 * h]) << 16 | uint32_t(K[35 + 4 * h]) << 24;
        for (int h = 0; h < 4; ++h) {
            const int c = 2 * h;
            const uint32_t a = X[h] >> 16, b = X[h] & 0xFFFF;
            const uint32_t y1 =
                (((K[4 * c] * a + K[4 * c + 1]) * a + K[4 * c + 2]) * a + K[4 * c + 3]) * a + 1;
            const uint32_t y2 =
                (((K[4 * c + 4] * b + K[4 * c + 9]) * b + K[4 * c + 14]) * b + K[4 * c + 19]) * b +
                1;
            o[h] = (y1 & 0xFFFF) << 16 | (y2 & 0xFFFF);
            u[h] = (y1 >> 16) << 16 | (y2 >> 16);
        }
        const uint32_t NewX[4] = {u[3] << 16 | u[0] >> 16, u[0] << 16 | u[1] >> 16,
                                  u[1] << 16 | u[2] >> 16, u[2] << 16 | u[3] >> 16};
        for (int h = 0; h < 4; ++h)
            for (int n = 0; n < 4; ++n) K[32 + 4 * h + n] = uint8_t(NewX[h] >> 8 * n);
    }

    // One 128-byte block: each word gets y + t1 added (or subtracted).
    void Code(uint8_t* Block, bool Decoding) {
        uint32_t i = i0, j = j0, t = t0;
        for (int w = 0; w < 32; ++w) {
            const uint32_t t1 = v[128 + j];
            j = (j + t) % 256;
            const uint32_t x = v[i], y = v[128 + j];
            i = (i + 1) % 256;
            t = x + y;
            v[128 + j] = t;
            j = (j + y) % 256;
            uint32_t Word = 0;
            for (int n = 3; n >= 0; --n) Word = Word << 8 | Block[4 * w + n];
            Word = Decoding ? Word - (y + t1) : Word + (y + t1);
            for (int n = 0; n < 4; ++n) Block[4 * w + n] = uint8_t(Word >> 8 * n);
        }
    }
};

Bytes Coded(TCipher& Cipher, Bytes Data, bool Decoding) {
    if (Decoding)
        Cipher.DecodeData(Data.data(), Data.data(), static_cast<int32_t>(Data.size()));
    else
        Cipher.EncodeData(Data.data(), Data.data(), static_cast<int32_t>(Data.size()));
    return Data;
}

TEST(ScopTest, BlocksMatchThePlainModelForEveryKeyLength) {
    for (int KeySize = 0; KeySize <= 49; ++KeySize) {
        const Bytes Key = SampleBytes(static_cast<std::size_t>(KeySize), KeySize);
        PlainScop Model(Key);
        TCipher_SCOP Cipher;
        Cipher.Init(Key.data(), KeySize, nullptr);
        // The vector without one given: the first block of keystream over 0xFF bytes.
        Bytes Vector(128, 0xFF);
        Model.Code(Vector.data(), false);
        EXPECT_EQ(Bytes(Cipher.InitVector(), Cipher.InitVector() + 128), Vector) << KeySize;
        for (uint32_t n = 0; n < 3; ++n) {
            Bytes Block = SampleBytes(128, n), Expected = Block;
            Model.Code(Expected.data(), false);
            Cipher.EncodeBlock(Block.data());
            EXPECT_EQ(Block, Expected) << KeySize << " block " << n;
        }
    }
}

TEST(ScopTest, EveryKeyLengthDecodesBack) {
    for (int KeySize = 0; KeySize <= 48; ++KeySize)
        for (TCipherMode Mode : {cmCTS, cmCBC, cmECB, cmCFB, cmOFB}) {
            const Bytes Key = SampleBytes(static_cast<std::size_t>(KeySize), 100 + KeySize);
            TCipher_SCOP Cipher;
            Cipher.Mode = Mode;
            Cipher.Init(Key.data(), KeySize, nullptr);
            const Bytes Plain = SampleBytes(Mode == cmCFB || Mode == cmOFB ? 40 : 300, KeySize);
            const Bytes Encoded = Coded(Cipher, Plain, false);
            EXPECT_NE(Encoded, Plain);
            Cipher.ResetFeedback();
            EXPECT_EQ(Coded(Cipher, Encoded, true), Plain) << KeySize << " mode " << int(Mode);
        }
}

TEST(ScopTest, KnownAnswerIsTheTailRuleOverTheModel) {
    const Bytes Key = ClassNameKey(&TCipher_SCOP::ClassInfo);
    ASSERT_EQ(Key.size(), 12u);
    PlainScop Model(Key);
    const Bytes Expected =
        ModelKnownAnswer(128, [&Model](uint8_t* Block) { Model.Code(Block, false); });
    EXPECT_EQ(ToHex(StoredKnownAnswer(&TCipher_SCOP::ClassInfo)), ToHex(Expected));

    TCipher_SCOP Cipher;
    Cipher.Init(Key.data(), 12, nullptr);
    EXPECT_EQ(Coded(Cipher, PlainTestBlock(), false), Expected);
}

TEST(ScopTest, KeystreamContinuesAcrossCallsAndRestartsWithEachRun) {
    const Bytes Key = SampleBytes(20, 5);
    const Bytes Plain(512, 0x5A);
    TCipher_SCOP Cipher;
    Cipher.Mode = cmECB;
    Cipher.Init(Key.data(), 20, nullptr);

    // Equal blocks give different ciphertexts: the generator moves with every block.
    const Bytes Whole = Coded(Cipher, Plain, false);
    EXPECT_NE(Bytes(Whole.begin(), Whole.begin() + 128),
              Bytes(Whole.begin() + 128, Whole.begin() + 256));

    // Two calls in a row continue the keystream where the first stopped.
    Cipher.ResetFeedback();
    Bytes Split = Coded(Cipher, Bytes(Plain.begin(), Plain.begin() + 256), false);
    const Bytes Rest = Coded(Cipher, Bytes(Plain.begin() + 256, Plain.end()), false);
    Split.insert(Split.end(), Rest.begin(), Rest.end());
    EXPECT_EQ(Split, Whole);

    // Without a reset the next call goes on (other bytes); a reset starts it afresh.
    EXPECT_NE(Coded(Cipher, Plain, false), Whole);
    Cipher.ResetFeedback();
    EXPECT_EQ(Coded(Cipher, Plain, false), Whole);

    // Every coding run begins and ends with a reset: two runs over the same data agree, and
    // decoding in the same order gives the data back.
    Bytes First = Plain, Second = Plain;
    Cipher.ProcessBuffer(First.data(), 512, caEncode);
    Cipher.ProcessBuffer(Second.data(), 512, caEncode);
    EXPECT_EQ(First, Whole);
    EXPECT_EQ(Second, Whole);
    Cipher.ProcessBuffer(First.data(), 512, caDecode);
    EXPECT_EQ(First, Plain);
}

TEST(ScopTest, KeyExtensionRules) {
    // A 48-byte key skips the extension; a 1-byte key repeats its byte over all 48; zero
    // coefficient bytes become 1, 2, 3 ... in order. Checked through the model's agreement
    // with the class on keys built to hit each rule.
    const Bytes Keys[] = {SampleBytes(48, 1),      Bytes{0x37},    Bytes{0x00}, Bytes(48, 0x00),
                          Bytes{0x00, 0x01, 0x00}, Bytes(47, 0x80)};
    for (const Bytes& Key : Keys) {
        PlainScop Model(Key);
        TCipher_SCOP Cipher;
        Cipher.Init(Key.data(), static_cast<int32_t>(Key.size()), nullptr);
        Bytes Expected(128, 0xFF);
        Model.Code(Expected.data(), false);
        EXPECT_EQ(Bytes(Cipher.InitVector(), Cipher.InitVector() + 128), Expected) << ToHex(Key);
    }
}

} // namespace
} // namespace keplo
