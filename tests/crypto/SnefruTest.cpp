// THash_Snefru against a plain second implementation written from the algorithm's definition
// (this library's form and, to check the shared S-box table, the published form).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Feedings.h"
#include "TestBytes.h"
#include "Vectors.h"
#include "crypto/hashes/Snefru.h"
#include "crypto/hashes/SnefruSBox.h"

namespace keplo {
namespace {

using namespace test;

// ---- The plain second implementation ----

enum class Form { Library, Published };

uint32_t Rotr(uint32_t V, int N) {
    return (V >> N) | (V << (32 - N));
}

// 8 passes of 4 rounds over the 16-word array.
void Transform(uint32_t (&W)[16]) {
    const int Shifts[4] = {16, 8, 16, 24};
    for (int Pass = 0; Pass < 8; ++Pass)
        for (int Round = 0; Round < 4; ++Round) {
            for (int I = 0; I < 16; ++I) {
                const uint32_t X = snefru::SBox[2 * Pass + (I / 2) % 2][W[I] & 0xFF];
                W[(I + 1) % 16] ^= X;
                W[(I + 15) % 16] ^= X;
            }
            for (int I = 0; I < 16; ++I) W[I] = Rotr(W[I], Shifts[Round]);
        }
}

uint32_t ReadWord(const uint8_t* P, Form F) {
    if (F == Form::Library) return P[0] | P[1] << 8 | P[2] << 16 | uint32_t(P[3]) << 24;
    return uint32_t(P[0]) << 24 | P[1] << 16 | P[2] << 8 | P[3];
}

void Compress(std::array<uint32_t, 8>& Chain, const uint8_t* Block, Form F) {
    uint32_t W[16];
    for (int I = 0; I < 8; ++I) W[I] = Chain[I];
    for (int I = 0; I < 8; ++I) W[8 + I] = ReadWord(Block + 4 * I, F);
    Transform(W);
    for (int I = 0; I < 8; ++I)
        Chain[I] = F == Form::Library ? W[I] ^ W[15 - I]      // the library's fold
                                      : Chain[I] ^ W[15 - I]; // published: input fed forward
}

// The message padded as the form wants it: the library puts the 64-bit length into the last
// 8 bytes of the block that holds the tail when at most 24 bytes wait; the published form
// always pads with zeros to a whole block and appends a length block.
TBytes Padded(TBytes Data, uint64_t BitLength, Form F) {
    if (F == Form::Library) {
        if (Data.size() % 32 >= 24) Data.resize((Data.size() / 32 + 1) * 32, 0);
        while (Data.size() % 32 != 24) Data.push_back(0);
        for (int I = 0; I < 8; ++I) Data.push_back(uint8_t(BitLength >> (8 * I)));
    } else {
        while (Data.size() % 32 != 0) Data.push_back(0);
        for (int I = 0; I < 24; ++I) Data.push_back(0);
        for (int I = 7; I >= 0; --I) Data.push_back(uint8_t(BitLength >> (8 * I)));
    }
    return Data;
}

TBytes Output(const std::array<uint32_t, 8>& Chain, Form F) {
    TBytes Out;
    for (uint32_t W : Chain)
        for (int I = 0; I < 4; ++I)
            Out.push_back(uint8_t(F == Form::Library ? W >> (8 * I) : W >> (24 - 8 * I)));
    return Out;
}

// Digest from a chaining value over Data with a length field of BitLength; also gives the
// number of compressions.
TBytes PlainSnefru(const TBytes& Data, Form F = Form::Library, std::array<uint32_t, 8> Chain = {},
                   uint64_t BitLength = UINT64_MAX, int* Compressions = nullptr) {
    if (BitLength == UINT64_MAX) BitLength = uint64_t(Data.size()) * 8;
    const TBytes Message = Padded(Data, BitLength, F);
    for (std::size_t At = 0; At < Message.size(); At += 32) Compress(Chain, &Message[At], F);
    if (Compressions) *Compressions = int(Message.size() / 32);
    return Output(Chain, F);
}

// ---- The class ----

class SnefruProbe : public THash_Snefru {
public:
    using THash_Snefru::THash_Snefru;
    void SetByteCount(uint64_t Count) { ByteCount = Count; }
};

TBytes ClassDigest(const TBytes& Data, const std::vector<std::size_t>& Pieces = {}) {
    THash_Snefru Hash;
    return DigestOfPieces(Hash, Data, Pieces);
}

TEST(SnefruTest, ReferenceReproducesThePublishedDigestWithTheSameSBoxes) {
    // Snefru-256, 8 passes, empty message (Merkle's reference code): the table is right.
    EXPECT_EQ(ToHex(PlainSnefru({}, Form::Published)),
              "8617f366566a011837f4fb4ba5bedea2b892f3ed8b894023d16ae344b2be5881");
}

TEST(SnefruTest, DigestsOfTheLibrarysForm) {
    EXPECT_EQ(ToHex(ClassDigest({})),
              "91cd14298b62a551b788eb8266fbbe7e5e5fa925784c732ee4c5ae9c090a9013");
    EXPECT_EQ(ToHex(ClassDigest(ToBytes("abc"))),
              "ff2a50147dd8748df3d1d3272ae2348fe6c99efeda7f89ae8c84add392911ab2");
    EXPECT_EQ(ToHex(PlainSnefru({})), ToHex(ClassDigest({})));
    EXPECT_NE(ToHex(PlainSnefru({}, Form::Published)), ToHex(ClassDigest({})));
}

TEST(SnefruTest, MatchesThePlainImplementationAcrossBlockBoundaries) {
    for (std::size_t Size :
         {1, 2, 23, 24, 25, 31, 32, 33, 55, 56, 57, 63, 64, 65, 100, 1000, 4099}) {
        const TBytes Data = RandomBytes(Size, uint32_t(Size));
        EXPECT_EQ(ToHex(ClassDigest(Data)), ToHex(PlainSnefru(Data))) << Size << " bytes";
    }
}

TEST(SnefruTest, LengthSharesTheLastBlockOnlyWhenItFits) {
    int Compressions = 0;
    const TBytes Short = RandomBytes(23, 1), Long = RandomBytes(24, 2);
    EXPECT_EQ(ToHex(ClassDigest(Short)),
              ToHex(PlainSnefru(Short, Form::Library, {}, UINT64_MAX, &Compressions)));
    EXPECT_EQ(Compressions, 1);
    EXPECT_EQ(ToHex(ClassDigest(Long)),
              ToHex(PlainSnefru(Long, Form::Library, {}, UINT64_MAX, &Compressions)));
    EXPECT_EQ(Compressions, 2);
}

TEST(SnefruTest, DigestDoesNotDependOnHowTheMessageIsSplit) {
    const TBytes Data = RandomBytes(200, 7);
    const std::string Whole = ToHex(ClassDigest(Data));
    const std::vector<std::vector<std::size_t>> Splits = {{8, 24},        {16, 16},     {31, 1, 32},
                                                          {5, 40, 3, 64}, {33, 33, 33}, {0, 100}};
    for (const auto& Split : Splits) EXPECT_EQ(ToHex(ClassDigest(Data, Split)), Whole);
    std::vector<std::size_t> Bytewise(Data.size() - 1, 1);
    EXPECT_EQ(ToHex(ClassDigest(Data, Bytewise)), Whole);
}

TEST(SnefruTest, UpdateOfNothingAbsorbsNothing) {
    THash_Snefru Hash;
    const TBytes Data = ToBytes("abc");
    EXPECT_EQ(DigestBehindEmptyUpdates(Hash, Data, -5), ClassDigest(Data));
}

TEST(SnefruTest, UpdateAfterFinishContinuesFromTheFinishedState) {
    // Finish keeps the count and the chaining value and clears the waiting bytes, so the
    // continuation starts with as many zeros as bytes were waiting.
    const TBytes First = RandomBytes(40, 3), Second = RandomBytes(50, 4);
    auto Hash = std::make_shared<THash_Snefru>();
    Hash->Reset();
    Hash->Update(First.data(), int32_t(First.size()));
    Hash->Finish();
    std::array<uint32_t, 8> Chain;
    for (int I = 0; I < 8; ++I) Chain[I] = ReadWord(Hash->DigestBytes() + 4 * I, Form::Library);
    Hash->Update(Second.data(), int32_t(Second.size()));
    Hash->Finish();

    TBytes Continued(First.size() % 32, 0);
    Continued.insert(Continued.end(), Second.begin(), Second.end());
    EXPECT_EQ(ToHex(DigestBytesOf(*Hash)),
              ToHex(PlainSnefru(Continued, Form::Library, Chain, (40 + 50) * 8)));
}

TEST(SnefruTest, AbsorbingItsOwnDigest) {
    // The coding actions feed the hash its own digest storage.
    auto Hash = std::make_shared<THash_Snefru>();
    Hash->Reset();
    std::array<uint32_t, 8> Chain{};
    for (uint64_t Count = 32; Count <= 96; Count += 32) {
        const TBytes Own(Hash->DigestBytes(), Hash->DigestBytes() + 32);
        Hash->Update(Hash->DigestBytes(), 32);
        Hash->Finish();
        EXPECT_EQ(ToHex(DigestBytesOf(*Hash)),
                  ToHex(PlainSnefru(Own, Form::Library, Chain, Count * 8)));
        for (int I = 0; I < 8; ++I) Chain[I] = ReadWord(Hash->DigestBytes() + 4 * I, Form::Library);
    }
}

TEST(SnefruTest, LengthFieldHoldsByteCountsBeyond32Bits) {
    auto Hash = std::make_shared<SnefruProbe>();
    const TBytes Tail = ToBytes("tail!");
    const uint64_t Count = (uint64_t(1) << 32) + 64; // a whole number of blocks already absorbed
    Hash->Reset();
    Hash->SetByteCount(Count);
    Hash->Update(Tail.data(), int32_t(Tail.size()));
    Hash->Finish();
    EXPECT_EQ(ToHex(DigestBytesOf(*Hash)),
              ToHex(PlainSnefru(Tail, Form::Library, {}, (Count + 5) * 8)));
}

TEST(SnefruTest, KnownAnswerIsTheDigestOfTestBlock) {
    const TBytes Block = ToBytes("0123456789ABCDEFGHIJKLMNOPQRSTUV");
    ASSERT_EQ(THash_Snefru::ClassInfo.DigestSize, 32);
    EXPECT_EQ(ToHex(THash_Snefru::ClassInfo.KnownAnswerDigest, 32), ToHex(PlainSnefru(Block)));
}

} // namespace
} // namespace keplo
