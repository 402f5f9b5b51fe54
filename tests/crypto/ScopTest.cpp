// SCOP: a plain model of the key generator and the keystream written here, round trips for
// every key length, and the keystream's course across calls and coding runs.
#include <gtest/gtest.h>

#include <algorithm>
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

    explicit PlainScop(const TBytes& Key) {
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

TBytes Coded(TCipher& Cipher, TBytes Data, bool Decoding) {
    if (Decoding)
        Cipher.DecodeData(Data.data(), Data.data(), static_cast<int32_t>(Data.size()));
    else
        Cipher.EncodeData(Data.data(), Data.data(), static_cast<int32_t>(Data.size()));
    return Data;
}

// The class's working generator state (the first half of KeySchedule) equals the model's.
void ExpectStateOfModel(TCipher_SCOP& Cipher, const PlainScop& Model) {
    const uint32_t* State = Cipher.KeyScheduleAs<uint32_t>();
    EXPECT_EQ(State[0] & 0xFF, Model.i0);
    EXPECT_EQ(State[1] & 0xFF, Model.j0);
    EXPECT_EQ(State[3], Model.t0);
    EXPECT_TRUE(std::equal(Model.v.begin(), Model.v.end(), State + 4));
}

TEST(ScopTest, BlocksMatchThePlainModelForEveryKeyLength) {
    for (int KeySize = 0; KeySize <= 49; ++KeySize) {
        SCOPED_TRACE("key size " + std::to_string(KeySize));
        const TBytes Key = RandomBytes(static_cast<std::size_t>(KeySize), KeySize);
        PlainScop Model(Key);
        TCipher_SCOP Cipher;
        Cipher.Init(Key.data(), KeySize, nullptr);
        // The vector without one given: the first block of keystream over 0xFF bytes.
        TBytes Vector(128, 0xFF);
        Model.Code(Vector.data(), false);
        EXPECT_EQ(TBytes(Cipher.InitVector(), Cipher.InitVector() + 128), Vector);
        ExpectStateOfModel(Cipher, Model);
        for (uint32_t n = 0; n < 3; ++n) {
            TBytes Block = RandomBytes(128, n), Expected = Block;
            Model.Code(Expected.data(), false);
            Cipher.EncodeBlock(Block.data());
            EXPECT_EQ(Block, Expected) << "block " << n;
        }
    }
}

TEST(ScopTest, EmptyKeyExtendsWithAZeroByte) {
    // The extension of no key bytes reaches one byte past the 48-byte buffer for its last
    // byte; that byte counts as 0 (so all 48 stay 0 and the coefficients become 1..32).
    TCipher_SCOP Cipher;
    Cipher.Init(nullptr, 0, nullptr);
    ASSERT_TRUE(Cipher.Initialized());
    PlainScop Model(TBytes{});
    TBytes Vector(128, 0xFF);
    Model.Code(Vector.data(), false);
    EXPECT_EQ(TBytes(Cipher.InitVector(), Cipher.InitVector() + 128), Vector);
    ExpectStateOfModel(Cipher, Model);
}

TEST(ScopTest, EveryKeyLengthDecodesBack) {
    for (int KeySize = 0; KeySize <= 48; ++KeySize)
        for (TCipherMode Mode : {cmCTS, cmCBC, cmECB, cmCFB, cmOFB}) {
            SCOPED_TRACE("key size " + std::to_string(KeySize) + ", " + ModeName(Mode));
            const TBytes Key = RandomBytes(static_cast<std::size_t>(KeySize), 100 + KeySize);
            TCipher_SCOP Cipher;
            Cipher.Mode = Mode;
            Cipher.Init(Key.data(), KeySize, nullptr);
            const TBytes Plain = RandomBytes(Mode == cmCFB || Mode == cmOFB ? 40 : 300, KeySize);
            const TBytes Encoded = Coded(Cipher, Plain, false);
            EXPECT_NE(Encoded, Plain);
            Cipher.ResetFeedback();
            EXPECT_EQ(Coded(Cipher, Encoded, true), Plain);
        }
}

TEST(ScopTest, KnownAnswerIsTheTailRuleOverTheModel) {
    const TBytes Key = ClassNameKey(&TCipher_SCOP::ClassInfo);
    ASSERT_EQ(Key.size(), 12u);
    PlainScop Model(Key);
    const TBytes Expected =
        ModelKnownAnswer(128, [&Model](uint8_t* Block) { Model.Code(Block, false); });
    EXPECT_EQ(ToHex(StoredKnownAnswer(&TCipher_SCOP::ClassInfo)), ToHex(Expected));

    TCipher_SCOP Cipher;
    Cipher.Init(Key.data(), 12, nullptr);
    EXPECT_EQ(Coded(Cipher, PlainTestBlock(), false), Expected);
}

TEST(ScopTest, KeystreamContinuesAcrossCallsAndRestartsWithEachRun) {
    const TBytes Key = RandomBytes(20, 5);
    const TBytes Plain(512, 0x5A);
    TCipher_SCOP Cipher;
    Cipher.Mode = cmECB;
    Cipher.Init(Key.data(), 20, nullptr);

    // Equal blocks give different ciphertexts: the generator moves with every block.
    const TBytes Whole = Coded(Cipher, Plain, false);
    EXPECT_NE(TBytes(Whole.begin(), Whole.begin() + 128),
              TBytes(Whole.begin() + 128, Whole.begin() + 256));

    // Two calls in a row continue the keystream where the first stopped.
    Cipher.ResetFeedback();
    TBytes Split = Coded(Cipher, TBytes(Plain.begin(), Plain.begin() + 256), false);
    const TBytes Rest = Coded(Cipher, TBytes(Plain.begin() + 256, Plain.end()), false);
    Split.insert(Split.end(), Rest.begin(), Rest.end());
    EXPECT_EQ(Split, Whole);

    // Without a reset the next call goes on (other bytes); a reset starts it afresh.
    EXPECT_NE(Coded(Cipher, Plain, false), Whole);
    Cipher.ResetFeedback();
    EXPECT_EQ(Coded(Cipher, Plain, false), Whole);

    // Every coding run begins and ends with a reset: two runs over the same data agree, and
    // decoding in the same order gives the data back.
    TBytes First = Plain, Second = Plain;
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
    const TBytes Keys[] = {
        RandomBytes(48, 1),       TBytes{0x37},    TBytes{0x00}, TBytes(48, 0x00),
        TBytes{0x00, 0x01, 0x00}, TBytes(47, 0x80)};
    for (const TBytes& Key : Keys) {
        PlainScop Model(Key);
        TCipher_SCOP Cipher;
        Cipher.Init(Key.data(), static_cast<int32_t>(Key.size()), nullptr);
        TBytes Expected(128, 0xFF);
        Model.Code(Expected.data(), false);
        EXPECT_EQ(TBytes(Cipher.InitVector(), Cipher.InitVector() + 128), Expected) << ToHex(Key);
    }
    // The rules directly: a key and the 48 bytes it extends to (with the zero bytes among the
    // first 32 already replaced) key the generator alike.
    const auto VectorOf = [](const TBytes& Key) {
        const auto Cipher = KeyedCipher<TCipher_SCOP>(Key);
        return TBytes(Cipher->InitVector(), Cipher->InitVector() + 128);
    };
    EXPECT_EQ(VectorOf({0x37}), VectorOf(TBytes(48, 0x37)));
    TBytes Counted(48, 0);
    for (int n = 0; n < 32; ++n) Counted[n] = static_cast<uint8_t>(n + 1);
    EXPECT_EQ(VectorOf({0x00}), VectorOf(Counted));
    // Two bytes a, b extend as a, b, a + b, a + 2b, 2a + 3b ... (each the sum of the two bytes
    // Size places and Size - 1 places before it).
    TBytes Fibonacci = {1, 1};
    while (Fibonacci.size() < 48)
        Fibonacci.push_back(uint8_t(Fibonacci[Fibonacci.size() - 2] + Fibonacci.back()));
    EXPECT_EQ(VectorOf({1, 1}), VectorOf(Fibonacci));
}

} // namespace
} // namespace keplo
