// TEA and "TEA extended": the library's own round expressions against a plain model written
// here, and the proof that the published TEA and XTEA expressions give other results.
#include <gtest/gtest.h>

#include <array>

#include "PlainCipherModel.h"
#include "crypto/ciphers/TEA.h"

namespace keplo {
namespace {

using namespace test;

// Both forms add it to sum once per cycle, so after n cycles sum is n times it, modulo 2^32.
constexpr uint32_t kDelta = 0x9E3779B9;

// The block's two 32-bit halves: y from bytes 0 to 3, z from bytes 4 to 7.
struct Words {
    uint32_t y, z;
};

Words ToWords(const TBytes& Block) {
    Words W{};
    // Both halves are read little-endian in one loop, from byte 3 down to byte 0, so bytes 01 00
    // 00 00 give y = 1.
    for (int i = 3; i >= 0; --i) W.y = W.y << 8 | Block[i], W.z = W.z << 8 | Block[4 + i];
    return W;
}
TBytes FromWords(Words W) {
    TBytes Out(8);
    // Inverse of ToWords: each word goes out least significant byte first.
    for (int i = 0; i < 4; ++i) Out[i] = uint8_t(W.y >> 8 * i), Out[4 + i] = uint8_t(W.z >> 8 * i);
    return Out;
}

std::array<uint32_t, 4> KeyWords(TBytes Key) {
    // Pads short keys with zeros and cuts longer ones to 16 bytes; 01 02 03 04 05 gives the words
    // 0x04030201, 0x05, 0, 0.
    Key.resize(16, 0);
    std::array<uint32_t, 4> K{};
    for (int n = 0; n < 4; ++n)
        K[n] = ToWords({Key[4 * n], Key[4 * n + 1], Key[4 * n + 2], Key[4 * n + 3], 0, 0, 0, 0}).y;
    return K;
}

// Library picks the expressions the library's classes are checked against; Published picks those
// of the published algorithms.
enum class Form { Library, Published };

// TEA: the library's form xors z into the first term and adds sum after that.
Words Tea(Words W, const std::array<uint32_t, 4>& K, int Cycles, Form F) {
    // Raised before each cycle's two halves, so the first cycle already uses one delta.
    uint32_t sum = 0;
    for (int n = 0; n < Cycles; ++n) {
        sum += kDelta;
        if (F == Form::Library) {
            // z is updated from the new y, so the order of these two lines matters.
            W.y += ((((W.z << 4) + K[0]) ^ W.z) + sum) ^ ((W.z >> 5) + K[1]);
            W.z += ((((W.y << 4) + K[2]) ^ W.y) + sum) ^ ((W.y >> 5) + K[3]);
        } else {
            W.y += ((W.z << 4) + K[0]) ^ (W.z + sum) ^ ((W.z >> 5) + K[1]);
            W.z += ((W.y << 4) + K[2]) ^ (W.y + sum) ^ ((W.y >> 5) + K[3]);
        }
    }
    return W;
}

// The extended form: the library's adds the three terms, XTEA mixes them with an xor.
Words Tean(Words W, const std::array<uint32_t, 4>& K, int Cycles, Form F) {
    uint32_t sum = 0;
    for (int n = 0; n < Cycles; ++n) {
        if (F == Form::Library)
            W.y += ((W.z << 4) ^ (W.z >> 5)) + (W.z ^ sum) + K[sum & 3];
        else
            W.y += (((W.z << 4) ^ (W.z >> 5)) + W.z) ^ (sum + K[sum & 3]);
        // Raised between the halves: y's key word comes from the low two bits of the old sum, z's
        // from bits 11 and 12 of the new sum.
        sum += kDelta;
        if (F == Form::Library)
            W.z += ((W.y << 4) ^ (W.y >> 5)) + (W.y ^ sum) + K[(sum >> 11) & 3];
        else
            W.z += (((W.y << 4) ^ (W.y >> 5)) + W.y) ^ (sum + K[(sum >> 11) & 3]);
    }
    return W;
}

using ModelFn = Words (*)(Words, const std::array<uint32_t, 4>&, int, Form);

// A class with its factory and its model, so each test runs both classes through one loop.
struct ClassCase {
    TCipherClass Class;
    std::shared_ptr<TCipher_TEA> (*Make)();
    ModelFn Model;
};
// Returned as the base TCipher_TEA so both classes fit one factory type.
template <class T> std::shared_ptr<TCipher_TEA> Make() {
    return std::make_shared<T>();
}
const ClassCase kClasses[] = {
    {&TCipher_TEA::ClassInfo, &Make<TCipher_TEA>, &Tea},
    {&TCipher_TEAN::ClassInfo, &Make<TCipher_TEAN>, &Tean},
};

TEST(TEATest, BlocksMatchThePlainModel) {
    for (const auto& Case : kClasses) {
        SCOPED_TRACE(std::string(Case.Class->ClassName));
        // Cycle counts that Init keeps, with empty, short, odd and full key sizes.
        for (int Cycles : {16, 17, 20, 32})
            for (int KeySize : {0, 1, 7, 16}) {
                // The seeds depend on the case, so each pair of cycles and key size gets its own
                // key and block.
                const TBytes Key = RandomBytes(static_cast<std::size_t>(KeySize), Cycles + KeySize);
                const auto Cipher = Case.Make();
                // Set before Init, which forces it into 16 to 32 as a later test shows.
                Cipher->Rounds = Cycles;
                Cipher->Init(Key.data(), KeySize, nullptr);
                const TBytes Block = RandomBytes(8, Cycles * 3 + KeySize);
                const TBytes Expected =
                    FromWords(Case.Model(ToWords(Block), KeyWords(Key), Cycles, Form::Library));
                // Encoding must give the model's words, and decoding them must give the block
                // back.
                EXPECT_EQ(EncodeOne(*Cipher, Block), Expected) << Cycles << " " << KeySize;
                EXPECT_EQ(DecodeOne(*Cipher, Expected), Block);
            }
    }
}

TEST(TEATest, PublishedFormsOfTheModelGiveThePublishedValues) {
    // The zero key and block, 32 cycles, as words y z: the published values of TEA and XTEA,
    // so the comparison below is with the real published algorithms.
    const std::array<uint32_t, 4> Zero{};
    const Words Tea32 = Tea({0, 0}, Zero, 32, Form::Published);
    EXPECT_EQ(Tea32.y, 0x41ea3a0au);
    EXPECT_EQ(Tea32.z, 0x94baa940u);
    const Words Xtea32 = Tean({0, 0}, Zero, 32, Form::Published);
    EXPECT_EQ(Xtea32.y, 0xdee9d4d8u);
    EXPECT_EQ(Xtea32.z, 0xf7131ed9u);
    // The classes with the same key, block and cycles give other values.
    for (const auto& Case : kClasses) {
        const auto Cipher = Case.Make();
        Cipher->Rounds = 32;
        // A 16-byte zero key and 32 cycles, the input the published values are for.
        Cipher->Init(TBytes(16, 0).data(), 16, nullptr);
        const TBytes Published = FromWords(Case.Model({0, 0}, Zero, 32, Form::Published));
        // The class differs from the published form yet equals the library form of the same model.
        EXPECT_NE(EncodeOne(*Cipher, TBytes(8, 0)), Published);
        EXPECT_EQ(EncodeOne(*Cipher, TBytes(8, 0)),
                  FromWords(Case.Model({0, 0}, Zero, 32, Form::Library)));
    }
}

TEST(TEATest, KnownAnswersMatchThePlainModelAndNotThePublishedForms) {
    for (const auto& Case : kClasses) {
        SCOPED_TRACE(std::string(Case.Class->ClassName));
        // The key is the class name's bytes, and the assertion shows none were cut to the 16-byte
        // limit.
        const TBytes Key = ClassNameKey(Case.Class);
        ASSERT_EQ(Key.size(), Case.Class->ClassName.size()); // 11 and 12 bytes, uncut
        // Runs ModelKnownAnswer with the model, in the given form and cycle count, in place of the
        // cipher's block coding.
        const auto Model = [&](Form F, int Cycles) {
            return ModelKnownAnswer(8, [&](uint8_t* Block) {
                const TBytes Out = FromWords(
                    Case.Model(ToWords(TBytes(Block, Block + 8)), KeyWords(Key), Cycles, F));
                std::memcpy(Block, Out.data(), 8);
            });
        };
        // Hex text shows which bytes differ when this fails.
        EXPECT_EQ(ToHex(StoredKnownAnswer(Case.Class)), ToHex(Model(Form::Library, 16)));
        // Neither published form, at 16 or at 32 cycles, gives the stored answer.
        EXPECT_NE(StoredKnownAnswer(Case.Class), Model(Form::Published, 16));
        EXPECT_NE(StoredKnownAnswer(Case.Class), Model(Form::Published, 32));

        const auto Cipher = Case.Make();
        Cipher->Init(Key.data(), static_cast<int32_t>(Key.size()), nullptr);
        TBytes Data = PlainTestBlock();
        // Rounds is left unset here, and encoding the 32-byte plain block in place must still give
        // the stored answer.
        Cipher->EncodeData(Data.data(), Data.data(), 32);
        EXPECT_EQ(Data, StoredKnownAnswer(Case.Class));
    }
}

TEST(TEATest, EcbGroupsMatchSingleBlocks) {
    for (const auto& Case : kClasses)
        for (int Cycles : {16, 23, 32}) {
            const auto Cipher = Case.Make();
            Cipher->Rounds = Cycles;
            const TBytes Key = RandomBytes(16, Cycles);
            Cipher->Init(Key.data(), 16, nullptr);
            ExpectEcbMatchesSingleBlocks(*Cipher);
        }
}

TEST(TEATest, InitForcesTheCyclesIntoSixteenToThirtyTwo) {
    const struct {
        int Set, Expected;
    } Cases[] = {{0, 16}, {15, 16}, {-4, 16}, {16, 16}, {20, 20}, {32, 32}, {33, 32}};
    for (const auto& Case : Cases) {
        TCipher_TEAN Cipher;
        Cipher.Rounds = Case.Set;
        const TBytes Key = RandomBytes(16, 1);
        Cipher.Init(Key.data(), 16, nullptr);
        EXPECT_EQ(Cipher.Rounds, Case.Expected) << Case.Set;
        // A later Init keeps the count.
        Cipher.Init(Key.data(), 16, nullptr);
        EXPECT_EQ(Cipher.Rounds, Case.Expected);
    }
}

TEST(TEATest, ShortKeysAreZeroPaddedAndWordsAreLittleEndian) {
    const TBytes Short = HexBytes("0102030405");
    const auto A = KeyedCipher<TCipher_TEA>(Short);
    const auto B = KeyedCipher<TCipher_TEA>(HexBytes("01020304050000000000000000000000"));
    const TBytes Block = HexBytes("0100000000000000"); // y = 1, z = 0
    // A five-byte key and the same key zero-padded to 16 bytes give the same block.
    EXPECT_EQ(EncodeOne(*A, Block), EncodeOne(*B, Block));
    // Bytes 01 02 03 04 05 make key words 0x04030201 and 0x05, then two zeros.
    EXPECT_EQ(EncodeOne(*A, Block),
              FromWords(Tea({1, 0}, {0x04030201, 0x05, 0, 0}, 16, Form::Library)));
    // The longest key is 16 bytes: a 17th byte changes nothing.
    TBytes Long = RandomBytes(17, 3);
    TBytes Cut(Long.begin(), Long.begin() + 16);
    // Seventeen bytes and their first sixteen give the same output.
    EXPECT_EQ(EncodeOne(*KeyedCipher<TCipher_TEAN>(Long), Block),
              EncodeOne(*KeyedCipher<TCipher_TEAN>(Cut), Block));
}

} // namespace
} // namespace keplo

namespace keplo {
namespace {

TEST(TEATest, RegistryFindsBothByDisplayAndShortClassName) {
    // The display name is matched without regard to case, and the short class name also finds the
    // class.
    EXPECT_EQ(CipherClassByName("TEA extended"), &TCipher_TEAN::ClassInfo);
    EXPECT_EQ(CipherClassByName("tea EXTENDED"), &TCipher_TEAN::ClassInfo);
    EXPECT_EQ(CipherClassByName("TEAN"), &TCipher_TEAN::ClassInfo);
    EXPECT_EQ(CipherClassByName("TEA"), &TCipher_TEA::ClassInfo);
    EXPECT_EQ(CipherDisplayName(&TCipher_TEAN::ClassInfo), "TEA extended");
}

} // namespace
} // namespace keplo
