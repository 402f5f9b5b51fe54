// Blowfish: the published vectors through Init with the raw key, the key schedule's rules,
// and the database file's road: password, key, vector and cmCTS byte for byte.
#include <gtest/gtest.h>

#include "CipherModel.h"
#include "Vectors.h"
#include "crypto/ciphers/Blowfish.h"
#include "crypto/hashes/RipeMD.h"

using namespace keplo;
using namespace keplo::test;

namespace {

// "key=<hex> block=<hex>" of a block vector.
std::string Field(const std::string& Input, const std::string& Name) {
    const auto Start = Input.find(Name + "=") + Name.size() + 1;
    return FromHex(Input.substr(Start, Input.find(' ', Start) - Start));
}

TBytes EncodeBlockUnder(const TBytes& Key, TBytes Block) {
    TCipher_Blowfish Cipher;
    Cipher.Init(Key.data(), static_cast<int32_t>(Key.size()), nullptr);
    Cipher.EncodeBlock(Block.data());
    return Block;
}

TEST(Blowfish, PublishedVectorsThroughInitWithTheRawKey) {
    const auto Vectors = PublishedVectors("TCipher_Blowfish");
    ASSERT_GE(Vectors.size(), 4u);
    for (const auto& V : Vectors) {
        const std::string Key = Field(V.Input, "key"), Block = Field(V.Input, "block");
        SCOPED_TRACE(ToHex(Key));
        TCipher_Blowfish Cipher;
        Cipher.Init(Key.data(), static_cast<int32_t>(Key.size()), nullptr);
        TBytes X = ToBytes(Block);
        Cipher.EncodeBlock(X.data());
        EXPECT_EQ(ToHex(X.data(), X.size()), ToHex(V.Expected));
        Cipher.DecodeBlock(X.data());
        EXPECT_EQ(ToHex(X.data(), X.size()), ToHex(Block));
    }
}

TEST(Blowfish, KeyBytesRepeatCyclicallyAndALongKeyIsCut) {
    const TBytes Block = {1, 2, 3, 4, 5, 6, 7, 8};
    // One byte is that byte repeated, whatever the length it is repeated to.
    EXPECT_EQ(EncodeBlockUnder({0x42}, Block), EncodeBlockUnder(TBytes(56, 0x42), Block));
    EXPECT_EQ(EncodeBlockUnder({0x42}, Block), EncodeBlockUnder(TBytes(4, 0x42), Block));
    // Two bytes and the same two repeated to four give the same words.
    EXPECT_EQ(EncodeBlockUnder({0x12, 0x34}, Block),
              EncodeBlockUnder({0x12, 0x34, 0x12, 0x34}, Block));
    EXPECT_NE(EncodeBlockUnder({0x12, 0x34}, Block), EncodeBlockUnder({0x12, 0x35}, Block));
    // Bytes beyond the 56th are cut without an error.
    TBytes Long(60);
    for (std::size_t i = 0; i < Long.size(); ++i) Long[i] = static_cast<uint8_t>(i * 7);
    const TBytes First56(Long.begin(), Long.begin() + 56);
    EXPECT_EQ(EncodeBlockUnder(Long, Block), EncodeBlockUnder(First56, Block));
    TBytes Changed = Long;
    Changed[59] ^= 1;
    EXPECT_EQ(EncodeBlockUnder(Changed, Block), EncodeBlockUnder(Long, Block));
}

TEST(Blowfish, DecodeBlockUndoesEncodeBlockForEveryKeyLength) {
    for (int32_t Size = 1; Size <= 56; ++Size) {
        TBytes Key(static_cast<std::size_t>(Size));
        for (int32_t i = 0; i < Size; ++i) Key[i] = static_cast<uint8_t>(Size * 31 + i);
        TCipher_Blowfish Cipher;
        Cipher.Init(Key.data(), Size, nullptr);
        TBytes X = {0xde, 0xad, 0xbe, 0xef, 0x01, 0x23, 0x45, 0x67};
        Cipher.EncodeBlock(X.data());
        Cipher.DecodeBlock(X.data());
        EXPECT_EQ(ToHex(X.data(), 8), "deadbeef01234567") << Size;
    }
}

TEST(Blowfish, WithoutAVectorTheVectorIsTheEncodingOfEightFFBytes) {
    const TBytes Key = ToBytes(FromHex("0123456789abcdef"));
    TCipher_Blowfish Cipher;
    Cipher.Init(Key.data(), 8, nullptr);
    EXPECT_EQ(TBytes(Cipher.InitVector(), Cipher.InitVector() + 8),
              EncodeBlockUnder(Key, TBytes(8, 0xFF)));
    EXPECT_EQ(TBytes(Cipher.Feedback(), Cipher.Feedback() + 8),
              TBytes(Cipher.InitVector(), Cipher.InitVector() + 8));
    // A given vector is taken as it is.
    const TBytes Vector = {9, 8, 7, 6, 5, 4, 3, 2};
    Cipher.Init(Key.data(), 8, Vector.data());
    EXPECT_EQ(TBytes(Cipher.InitVector(), Cipher.InitVector() + 8), Vector);
}

// The database file's road: the password "test", its RIPEMD-256 digest as the key, the
// vector E(FF x 8), and cmCTS over a stream of 13 bytes.
TEST(Blowfish, TheDatabaseRoadByteForByte) {
    const std::string Key =
        FromHex("fe0289110d07daeee9d9500e14c57787d9083f6ba10e6bcb256f86bb4fe7b981");
    THash_RipeMD256 Hash;
    Hash.Reset();
    Hash.Update("test", 4);
    Hash.Finish();
    ASSERT_EQ(ToHex(Hash.DigestBytes(), 32), ToHex(Key));

    auto Cipher = TCipher::New<TCipher_Blowfish>("test");
    EXPECT_EQ(Cipher->Mode, cmCTS);
    EXPECT_EQ(ToHex(Cipher->InitVector(), 8), "4635af829723ffc5");
    EXPECT_EQ(ToHex(Cipher->Feedback(), 8), "4635af829723ffc5");
    EXPECT_EQ(ToHex(EncodeBlockUnder(ToBytes(Key), TBytes(8, 0xFF)).data(), 8), "4635af829723ffc5");

    TBytes Stream(13);
    for (int i = 0; i < 13; ++i) Stream[i] = static_cast<uint8_t>(i);
    TBytes Coded = Stream;
    EXPECT_EQ(Cipher->ProcessBuffer(Coded.data(), 13, caEncode), 13);
    EXPECT_EQ(ToHex(Coded.data(), 13), "3364f7bb67b69291f25a135211");
    Cipher->ProcessBuffer(Coded.data(), 13, caDecode);
    EXPECT_EQ(Coded, Stream);

    // The same from the block routine alone: C := E(P xor V), then the tail with E(V xor C).
    TCipher_Blowfish Raw;
    Raw.Init(Key.data(), 32, nullptr);
    const TBytes V(Raw.InitVector(), Raw.InitVector() + 8);
    TBytes C = TModeModel::Xor(TBytes(Stream.begin(), Stream.begin() + 8), V);
    Raw.EncodeBlock(C.data());
    TBytes W = TModeModel::Xor(C, V);
    Raw.EncodeBlock(W.data());
    TBytes Expected = C;
    for (int i = 0; i < 5; ++i) Expected.push_back(static_cast<uint8_t>(Stream[8 + i] ^ W[i]));
    EXPECT_EQ(ToHex(Expected.data(), 13), "3364f7bb67b69291f25a135211");
}

TEST(Blowfish, InitKeyWithAnEmptyPasswordKeysWithTheDigestOfNothing) {
    auto Cipher = TCipher::New<TCipher_Blowfish>();
    Cipher->InitKey("", nullptr);
    ASSERT_TRUE(Cipher->Initialized());
    const std::string Empty =
        FromHex("02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d");
    TCipher_Blowfish Raw;
    Raw.Init(Empty.data(), 32, nullptr);
    EXPECT_EQ(ToHex(Cipher->InitVector(), 8), ToHex(Raw.InitVector(), 8));
}

} // namespace
