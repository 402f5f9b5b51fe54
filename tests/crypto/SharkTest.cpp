#include "crypto/ciphers/Shark.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/SharkCore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>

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

// The class, held to a second, plain SHARK written from the library's definition.

namespace {

// Straight from the definition, without the combined tables: the state is a vector of eight
// bytes v[0..7], v[0] the most significant byte of the block word (so v[i] = block byte 7-i).
struct PlainShark {
    using Vec = std::array<uint8_t, 8>;
    Vec Enc[7], Dec[7];

    static Vec Times(const uint8_t (&M)[8][8], const Vec& V) {
        Vec R{};
        for (int I = 0; I < 8; ++I)
            for (int J = 0; J < 8; ++J) R[I] ^= PlainMul(M[I][J], V[J]);
        return R;
    }
    static Vec Xor(Vec A, const Vec& B) {
        for (int I = 0; I < 8; ++I) A[I] ^= B[I];
        return A;
    }
    static Vec Sub(Vec V, const uint8_t* Box) {
        for (auto& B : V) B = Box[B];
        return V;
    }
    static Vec Run(const Vec (&K)[7], Vec X, const uint8_t (&M)[8][8], const uint8_t* Box) {
        for (int R = 0; R < 5; ++R) X = Times(M, Sub(Xor(X, K[R]), Box));
        return Xor(Sub(Xor(X, K[5]), Box), K[6]);
    }

    // KeyStart is the key byte that starts the key words: 1 in this library.
    PlainShark(const uint8_t* Key, int Size, int KeyStart = 1) {
        uint8_t Kb[16] = {};
        for (int I = 0; I < std::min(Size, 16); ++I) Kb[I] = Key[I];
        Vec S[7];
        for (int I = 0; I < 7; ++I) { // E[0][i]: column 0 of G times S[i]
            for (int Row = 0; Row < 8; ++Row) S[I][Row] = PlainMul(shark::G[Row][0], square::S[I]);
        }
        S[6] = Times(shark::GInv, S[6]);
        Vec T[7];
        for (int N = 0; N < 7; ++N)
            for (int M = 0; M < 8; ++M) T[N][M] = Kb[(8 * N + KeyStart + M) % 16];
        Vec X = Run(S, Vec{}, shark::G, square::S);
        Enc[0] = Xor(T[0], X);
        for (int I = 1; I < 7; ++I) {
            X = Run(S, Enc[I - 1], shark::G, square::S);
            Enc[I] = Xor(T[I], X);
        }
        Enc[6] = Times(shark::GInv, Enc[6]);
        Dec[0] = Enc[6];
        for (int I = 1; I < 6; ++I) Dec[I] = Times(shark::GInv, Enc[6 - I]);
        Dec[6] = Enc[0];
    }
    static Vec FromBlock(const uint8_t* B) {
        Vec V;
        for (int I = 0; I < 8; ++I) V[I] = B[7 - I];
        return V;
    }
    static void ToBlock(const Vec& V, uint8_t* B) {
        for (int I = 0; I < 8; ++I) B[7 - I] = V[I];
    }
    void Encode(uint8_t* B) const { ToBlock(Run(Enc, FromBlock(B), shark::G, square::S), B); }
    void Decode(uint8_t* B) const { ToBlock(Run(Dec, FromBlock(B), shark::GInv, square::SInv), B); }

    // The known-answer recipe: vector E(8 x FF), then cmCTS over TestBlock.
    std::array<uint8_t, 32> KnownAnswer() const {
        uint8_t F[8];
        std::memset(F, 0xFF, 8);
        Encode(F);
        std::array<uint8_t, 32> Out;
        std::memcpy(Out.data(), "0123456789ABCDEFGHIJKLMNOPQRSTUV", 32);
        for (int O = 0; O < 32; O += 8) {
            for (int I = 0; I < 8; ++I) Out[O + I] ^= F[I];
            Encode(&Out[O]);
            for (int I = 0; I < 8; ++I) F[I] ^= Out[O + I];
        }
        return Out;
    }
};

} // namespace

TEST(Shark, ClassEqualsPlainDefinition) {
    std::mt19937 Rng(13);
    for (int Size : {0, 1, 7, 13, 15, 16, 20}) {
        for (int N = 0; N < 10; ++N) {
            uint8_t Key[20];
            for (auto& B : Key) B = uint8_t(Rng());
            const PlainShark Plain(Key, Size);
            TCipher_Shark Cipher;
            Cipher.Init(Key, Size, nullptr);
            for (int M = 0; M < 10; ++M) {
                uint8_t Block[8], Expected[8];
                for (auto& B : Block) B = uint8_t(Rng());
                std::memcpy(Expected, Block, 8);
                Plain.Encode(Expected);
                Cipher.EncodeBlock(Block);
                ASSERT_EQ(0, std::memcmp(Block, Expected, 8)) << "key size " << Size;
                Plain.Decode(Expected);
                Cipher.DecodeBlock(Block);
                ASSERT_EQ(0, std::memcmp(Block, Expected, 8));
            }
        }
    }
}

TEST(Shark, PlainDefinitionIsConsistent) {
    // The plain model's decoding undoes its encoding, and with a zero key it gives the
    // published zero-key value, stored least significant byte first.
    const uint8_t Zero[16] = {};
    const PlainShark Plain(Zero, 16);
    uint8_t Block[8] = {};
    Plain.Encode(Block);
    const uint8_t Published[8] = {0x0A, 0x42, 0x16, 0x77, 0x4E, 0xCF, 0x4B, 0x21};
    EXPECT_EQ(0, std::memcmp(Block, Published, 8));
    Plain.Decode(Block);
    EXPECT_EQ(0, std::memcmp(Block, Zero, 8));
}

TEST(Shark, KnownAnswerFollowsTheKeyWordOrder) {
    const std::string Name = "TCipher_Shark"; // 13 key bytes
    const auto* Key = reinterpret_cast<const uint8_t*>(Name.data());
    const auto Expected = PlainShark(Key, int(Name.size())).KnownAnswer();
    EXPECT_EQ(0, std::memcmp(TCipher_Shark::ClassInfo.KnownAnswerBlock, Expected.data(), 32));

    TCipher_Shark Cipher;
    Cipher.Init(Key, int32_t(Name.size()), nullptr);
    uint8_t Data[32];
    std::memcpy(Data, TestBlock, 32);
    Cipher.EncodeData(Data, Data, 32);
    EXPECT_EQ(0, std::memcmp(Data, Expected.data(), 32));

    // Key words starting at the first key byte, as in the published key schedule, give
    // another value.
    const auto Moved = PlainShark(Key, int(Name.size()), 0).KnownAnswer();
    EXPECT_NE(0, std::memcmp(Moved.data(), Expected.data(), 32));
}

TEST(Shark, ShortKeysAreZeroPaddedAndLongOnesCut) {
    uint8_t Key[20];
    for (int I = 0; I < 20; ++I) Key[I] = uint8_t(0x30 + I);
    uint8_t Padded[16] = {};
    std::memcpy(Padded, Key, 5);
    TCipher_Shark Short, Full, Long, Cut;
    Short.Init(Key, 5, nullptr);
    Full.Init(Padded, 16, nullptr);
    Long.Init(Key, 20, nullptr);
    Cut.Init(Key, 16, nullptr);
    EXPECT_EQ(0, std::memcmp(Short.KeySchedule(), Full.KeySchedule(), 112));
    EXPECT_EQ(0, std::memcmp(Long.KeySchedule(), Cut.KeySchedule(), 112));
    // A key of no bytes is the zero key.
    const uint8_t Zero[16] = {};
    Short.Init(Key, 0, nullptr);
    Full.Init(Zero, 16, nullptr);
    EXPECT_EQ(0, std::memcmp(Short.KeySchedule(), Full.KeySchedule(), 112));
}
