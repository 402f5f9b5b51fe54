// THash_Square against a plain second implementation: the Square cipher byte by byte and the
// hash exactly as defined (including its dependence on the split, which the class mends).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Feedings.h"
#include "TestBytes.h"
#include "Vectors.h"
#include "crypto/ciphers/SquareTables.h"
#include "crypto/hashes/SquareHash.h"

namespace keplo {
namespace {

using Block = std::array<uint8_t, 16>;
using test::DigestBehindEmptyUpdates;
using test::DigestBytesOf;
using test::DigestOfPieces;
using test::FeedPieces;
using test::RandomBytes;
using test::TBytes;
using test::ToBytes;
using test::ToHex;

// ---- A plain Square, one byte at a time ----
// The state is four rows of four bytes: row j is block bytes 4j..4j + 3.

uint8_t GfMul(uint8_t A, uint8_t B) {
    int Product = 0, X = A;
    for (int Bit = 0; Bit < 8; ++Bit) {
        if (B >> Bit & 1) Product ^= X;
        X <<= 1;
        if (X & 0x100) X ^= 0x1F5;
    }
    return uint8_t(Product);
}

using Row = std::array<uint8_t, 4>;
using State = std::array<Row, 4>;

// theta on one row: the row as a polynomial times c(x) = 2 + x + x^2 + 3x^3 modulo x^4 + 1.
Row ThetaRow(const Row& A) {
    const uint8_t C[4] = {2, 1, 1, 3};
    Row Out{};
    for (int K = 0; K < 4; ++K)
        for (int J = 0; J < 4; ++J) Out[K] ^= GfMul(C[(K - J + 4) % 4], A[J]);
    return Out;
}

State ToState(const uint8_t* TBytes16) {
    State S;
    for (int J = 0; J < 4; ++J)
        for (int I = 0; I < 4; ++I) S[J][I] = TBytes16[4 * J + I];
    return S;
}

// Round keys 0..8 for encryption: the evolved keys, all but the last passed through theta.
std::array<State, 9> EncryptionKeys(const uint8_t* Key) {
    std::array<State, 9> K;
    K[0] = ToState(Key);
    for (int T = 1; T <= 8; ++T) {
        const State& P = K[T - 1];
        State& N = K[T];
        for (int I = 0; I < 4; ++I) N[0][I] = P[0][I] ^ P[3][(I + 1) % 4]; // row 3 turned right 8
        N[0][0] ^= uint8_t(1 << (T - 1));
        for (int J = 1; J < 4; ++J)
            for (int I = 0; I < 4; ++I) N[J][I] = P[J][I] ^ N[J - 1][I];
    }
    for (int T = 0; T < 8; ++T)
        for (auto& R : K[T]) R = ThetaRow(R);
    return K;
}

void AddKey(State& S, const State& K) {
    for (int J = 0; J < 4; ++J)
        for (int I = 0; I < 4; ++I) S[J][I] ^= K[J][I];
}

// Substitution and transposition: new row i is the S-boxed column i.
State GammaPi(const State& S) {
    State Out;
    for (int I = 0; I < 4; ++I)
        for (int J = 0; J < 4; ++J) Out[I][J] = square::S[S[J][I]];
    return Out;
}

Block PlainEncrypt(const uint8_t* Key, const uint8_t* Plain) {
    const auto K = EncryptionKeys(Key);
    State S = ToState(Plain);
    AddKey(S, K[0]);
    for (int R = 1; R <= 7; ++R) {
        S = GammaPi(S);
        for (auto& Row : S) Row = ThetaRow(Row);
        AddKey(S, K[R]);
    }
    S = GammaPi(S);
    AddKey(S, K[8]);
    Block Out;
    for (int J = 0; J < 4; ++J)
        for (int I = 0; I < 4; ++I) Out[4 * J + I] = S[J][I];
    return Out;
}

// ---- The hash exactly as defined, with the plain cipher ----

struct LiteralSquareHash {
    LiteralSquareHash() {
        const uint32_t Start[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
        for (int J = 0; J < 4; ++J)
            for (int I = 0; I < 4; ++I) Digest[4 * J + I] = uint8_t(Start[J] >> (8 * I));
    }

    // Cipher output word j XORed with buffer byte j (into its low byte).
    void Compress(const uint8_t* X) {
        Block Out = PlainEncrypt(Digest.data(), X);
        for (int J = 0; J < 4; ++J) Out[4 * J] ^= Buffer[J];
        Digest = Out;
    }

    void Update(const TBytes& Data) {
        std::size_t At = 0, N = Data.size();
        const std::size_t Fill = Count % 16;
        Count += N;
        if (Fill) {
            if (N < 16 - Fill) {
                std::copy(Data.begin(), Data.end(), Buffer.begin() + long(Fill));
                return;
            }
            std::copy(Data.begin(), Data.begin() + long(16 - Fill), Buffer.begin() + long(Fill));
            Compress(Buffer.data());
            At = 16 - Fill;
        }
        for (; N - At >= 16; At += 16) Compress(&Data[At]);
        std::copy(Data.begin() + long(At), Data.end(), Buffer.begin());
    }

    Block Finish() {
        std::size_t I = Count % 16;
        Buffer[I++] = 0x80;
        if (I > 8) {
            std::fill(Buffer.begin() + long(I), Buffer.end(), 0);
            Compress(Buffer.data());
            I = 0;
        }
        std::fill(Buffer.begin() + long(I), Buffer.end(), 0);
        for (int K = 0; K < 8; ++K) Buffer[8 + K] = uint8_t((Count * 8) >> (8 * K));
        Compress(Buffer.data());
        Buffer.fill(0);
        return Digest;
    }

    Block Buffer{}, Digest{};
    uint64_t Count = 0;
};

Block LiteralDigest(const TBytes& Data) {
    LiteralSquareHash Literal;
    Literal.Update(Data);
    return Literal.Finish();
}

// ---- The class ----

class SquareProbe : public THash_Square {
public:
    using THash_Square::THash_Square;
    void SetByteCount(uint64_t Count) { ByteCount = Count; }
};

TBytes ClassDigest(const TBytes& Data, const std::vector<std::size_t>& Pieces = {}) {
    THash_Square Hash;
    return DigestOfPieces(Hash, Data, Pieces);
}

TEST(SquareHashTest, BlockFunctionIsThePublishedSquare) {
    // The hash's block function is the Square cipher: its published vectors apply to the plain
    // cipher here and to the shared routines that the hash compresses with.
    const auto Vectors = test::PublishedVectors("TCipher_Square");
    ASSERT_FALSE(Vectors.empty());
    for (const auto& V : Vectors) {
        const auto KeyAt = V.Input.find("key="), BlockAt = V.Input.find("block=");
        const std::string Key = test::FromHex(V.Input.substr(KeyAt + 4, BlockAt - KeyAt - 5));
        const std::string Plain = test::FromHex(V.Input.substr(BlockAt + 6));
        ASSERT_EQ(Key.size(), 16u);
        ASSERT_EQ(Plain.size(), 16u);
        const Block Cipher = PlainEncrypt(reinterpret_cast<const uint8_t*>(Key.data()),
                                          reinterpret_cast<const uint8_t*>(Plain.data()));
        EXPECT_EQ(ToHex(Cipher), test::ToHex(V.Expected)) << V.Source;

        uint32_t KeyWords[4], In[4], Out[4];
        std::memcpy(KeyWords, Key.data(), 16);
        std::memcpy(In, Plain.data(), 16);
        square::TRoundKeys Keys;
        square::ExpandKey(KeyWords, Keys, nullptr);
        square::Encrypt(Keys, In, Out);
        EXPECT_EQ(ToHex(reinterpret_cast<const uint8_t*>(Out), 16), test::ToHex(V.Expected));
    }
}

TEST(SquareHashTest, Digests) {
    EXPECT_EQ(ToHex(ClassDigest({})), "4322dbc535c7ccec45bec9480f4b32fc");
    EXPECT_EQ(ToHex(ClassDigest(ToBytes("abc"))), "06f9002a0587311b04cd59833e9cc9df");
    EXPECT_EQ(ToHex(LiteralDigest({})), "4322dbc535c7ccec45bec9480f4b32fc");
}

TEST(SquareHashTest, MessageInOneCallGivesTheDefinedDigest) {
    for (std::size_t Size : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 100, 1000, 4096, 4101}) {
        const TBytes Data = RandomBytes(Size, uint32_t(Size));
        EXPECT_EQ(ToHex(ClassDigest(Data)), ToHex(LiteralDigest(Data))) << Size << " bytes";
    }
}

TEST(SquareHashTest, DigestDoesNotDependOnHowTheMessageIsSplit) {
    TBytes Counting(32);
    for (int I = 0; I < 32; ++I) Counting[I] = uint8_t(I);
    const std::string Whole = ToHex(ClassDigest(Counting));
    EXPECT_EQ(ToHex(ClassDigest(Counting, {8})), Whole);
    EXPECT_EQ(ToHex(ClassDigest(Counting, {16})), Whole);
    EXPECT_EQ(ToHex(ClassDigest(Counting, std::vector<std::size_t>(31, 1))), Whole);

    // Taken literally the definition gives 8 + 24 another digest: that is what is mended.
    LiteralSquareHash Split;
    Split.Update(TBytes(Counting.begin(), Counting.begin() + 8));
    Split.Update(TBytes(Counting.begin() + 8, Counting.end()));
    EXPECT_NE(ToHex(Split.Finish()), Whole);

    // Longer messages, also a chunked feed as the coding drivers do it.
    const TBytes Data = RandomBytes(10000, 11);
    const std::string Long = ToHex(ClassDigest(Data));
    for (const auto& Pieces : std::vector<std::vector<std::size_t>>{
             {4096, 4096}, {1, 4096}, {5, 3, 16, 100, 7}, {15, 17, 33}, {0, 9999}})
        EXPECT_EQ(ToHex(ClassDigest(Data, Pieces)), Long);
}

TEST(SquareHashTest, UpdateAfterFinishContinuesAsDefined) {
    // Finish clears the waiting bytes and keeps the count; a continuation fed in one call is
    // the defined one, whatever was left waiting, and its split does not matter either.
    for (std::size_t FirstSize : {0, 2, 3, 5, 16, 18, 29}) {
        const TBytes First = RandomBytes(FirstSize, 20), Second = RandomBytes(70, 21);
        LiteralSquareHash Literal;
        Literal.Update(First);
        Literal.Finish();
        Literal.Update(Second);
        const std::string Expected = ToHex(Literal.Finish());

        for (const auto& Pieces : std::vector<std::vector<std::size_t>>{{}, {1, 1}, {9, 20}}) {
            auto Hash = std::make_shared<THash_Square>();
            Hash->Reset();
            Hash->Update(First.data(), int32_t(First.size()));
            Hash->Finish();
            FeedPieces(*Hash, Second, Pieces);
            Hash->Finish();
            EXPECT_EQ(ToHex(DigestBytesOf(*Hash)), Expected) << FirstSize << " bytes first";
        }
    }
}

TEST(SquareHashTest, AbsorbingItsOwnDigest) {
    // The coding actions feed the hash its own digest storage.
    auto Hash = std::make_shared<THash_Square>();
    LiteralSquareHash Literal;
    Hash->Reset();
    for (int Round = 0; Round < 3; ++Round) {
        Literal.Update(TBytes(Literal.Digest.begin(), Literal.Digest.end()));
        Literal.Finish();
        Hash->Update(Hash->DigestBytes(), 16);
        Hash->Finish();
        EXPECT_EQ(ToHex(DigestBytesOf(*Hash)), ToHex(Literal.Digest));
    }
}

TEST(SquareHashTest, UpdateOfNothingAbsorbsNothing) {
    THash_Square Hash;
    const TBytes Data = ToBytes("abc");
    EXPECT_EQ(ToHex(DigestBehindEmptyUpdates(Hash, Data, -16)), "06f9002a0587311b04cd59833e9cc9df");
}

TEST(SquareHashTest, LengthFieldHoldsByteCountsBeyond32Bits) {
    const TBytes Tail = RandomBytes(21, 30);
    const uint64_t Count = (uint64_t(1) << 35) + 16;
    auto Hash = std::make_shared<SquareProbe>();
    Hash->Reset();
    Hash->SetByteCount(Count);
    Hash->Update(Tail.data(), int32_t(Tail.size()));
    Hash->Finish();
    LiteralSquareHash Literal;
    Literal.Count = Count;
    Literal.Update(Tail);
    EXPECT_EQ(ToHex(DigestBytesOf(*Hash)), ToHex(Literal.Finish()));
}

TEST(SquareHashTest, KnownAnswerIsTheDigestOfTestBlock) {
    ASSERT_EQ(THash_Square::ClassInfo.DigestSize, 16);
    EXPECT_EQ(ToHex(THash_Square::ClassInfo.KnownAnswerDigest, 16),
              ToHex(LiteralDigest(ToBytes("0123456789ABCDEFGHIJKLMNOPQRSTUV"))));
}

} // namespace
} // namespace keplo
