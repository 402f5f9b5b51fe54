// The Sapphire II hashes against a plain second implementation of their definition.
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
#include "crypto/hashes/Sapphire.h"

namespace keplo {
namespace {

using namespace test;

// ---- The plain second implementation ----

struct PlainSapphire {
    // The deck starts in descending order, so card 0 is 255.
    explicit PlainSapphire(int Size) : Size(Size) {
        for (int I = 0; I < 256; ++I) Card[I] = 255 - I;
    }

    // The Sapphire II encryption step; all sums modulo 256.
    int Encrypt(int B) {
        // The ratchet moves on by the card under the rotor, and then the rotor steps by one.
        Ratchet = (Ratchet + Card[Rotor]) % 256;
        Rotor = (Rotor + 1) % 256;
        // Four cards rotate round the positions of the last ciphertext, the ratchet, the last
        // plaintext and the rotor. The first card moves to the rotor.
        const int Swap = Card[LastCipher];
        Card[LastCipher] = Card[Ratchet];
        Card[Ratchet] = Card[LastPlain];
        Card[LastPlain] = Card[Rotor];
        Card[Rotor] = Swap;
        // The avalanche byte adds the card found at the position given by the moved card.
        Avalanche = (Avalanche + Card[Swap]) % 256;
        const int Out = B ^ Card[(Card[Ratchet] + Card[Rotor]) % 256] ^
                        Card[Card[(Card[LastPlain] + Card[LastCipher] + Card[Avalanche]) % 256]];
        // The plaintext and ciphertext just processed feed the next step.
        LastPlain = B;
        LastCipher = Out;
        // Every step is counted, including those in the finalisation.
        ++Count;
        return Out;
    }

    void Feed(const TBytes& Data) {
        for (uint8_t B : Data) Encrypt(B);
    }

    // Before the tail, 256 more steps run on a running XOR that starts at Size. For size 16 the
    // values are 239, then 17, and so on.
    TBytes Finish() {
        int V = Size;
        for (int I = 255; I >= 0; --I) {
            V ^= I;
            Encrypt(V);
        }
        // The tail names the digest size and, after these nine bytes, gives the bit count in eight
        // little-endian bytes.
        TBytes Tail = {0x80, 0x02, 0x00, uint8_t(Size), 0x01, 0x03, 0x05, 0x07, 0x0B};
        // Count already includes the finalisation steps. For a 3-byte message this is 259 steps,
        // or 2072 bits. Only 32 bits are kept, so the top four tail bytes stay zero.
        const uint32_t Bits = uint32_t(Count * 8);
        for (int I = 0; I < 8; ++I) Tail.push_back(uint8_t(uint64_t(Bits) >> (8 * I)));
        // Zeros pad the tail to 40 bytes. Only the first Size bytes are encrypted, and each is
        // XORed into the digest.
        Tail.resize(40, 0);
        for (int K = 0; K < Size; ++K) Digest[K] ^= uint8_t(Encrypt(Tail[K]));
        return TBytes(Digest.begin(), Digest.begin() + Size);
    }

    int Size;
    int Rotor = 1, Ratchet = 3, Avalanche = 5, LastPlain = 7, LastCipher = 11;
    std::array<int, 256> Card{};
    uint64_t Count = 0;
    // Forty bytes fit the largest size, 320 bits. The digest is never cleared, so a second Finish
    // XORs into the first result.
    std::array<uint8_t, 40> Digest{};
};

TBytes PlainDigest(int Size, const TBytes& Data) {
    PlainSapphire Plain(Size);
    Plain.Feed(Data);
    return Plain.Finish();
}

// ---- The classes ----

struct SapphireClass {
    THashClass Class;
    int Size;
};
const SapphireClass kClasses[] = {
    {&THash_Sapphire128::ClassInfo, 16}, {&THash_Sapphire160::ClassInfo, 20},
    {&THash_Sapphire192::ClassInfo, 24}, {&THash_Sapphire224::ClassInfo, 28},
    {&THash_Sapphire256::ClassInfo, 32}, {&THash_Sapphire288::ClassInfo, 36},
    {&THash_Sapphire320::ClassInfo, 40},
};

TBytes ClassDigest(THashClass Class, const TBytes& Data,
                   const std::vector<std::size_t>& Pieces = {}) {
    return DigestOfPieces(*Class->Create(nullptr), Data, Pieces);
}

// Fixed digests of the class, for empty input at 128 and 320 bits and for "abc" at 160 bits.
TEST(SapphireTest, DigestsOfTheLibrarysFinalisation) {
    EXPECT_EQ(ToHex(ClassDigest(&THash_Sapphire128::ClassInfo, {})),
              "5bef616967bffe6e5c1b958f09c8cb84");
    EXPECT_EQ(ToHex(ClassDigest(&THash_Sapphire160::ClassInfo, ToBytes("abc"))),
              "5ea33ebbf5d6fd2cc36d24a78791f13c930c6c95");
    EXPECT_EQ(ToHex(ClassDigest(&THash_Sapphire320::ClassInfo, {})),
              "49a27c70795bcab4d0c5e742e6df971dd7a58a5406ed323fcf9aa40fa229efb6c06c22959a9ebcaf");
}

TEST(SapphireTest, EverySizeMatchesThePlainImplementation) {
    for (const auto& [Class, Size] : kClasses) {
        ASSERT_EQ(Class->DigestSize, Size) << Class->ClassName;
        // The lengths straddle 256, the size of the deck.
        for (std::size_t Length : {0, 1, 3, 40, 255, 256, 257, 1000}) {
            const TBytes Data = RandomBytes(Length, uint32_t(Length + Size));
            EXPECT_EQ(ToHex(ClassDigest(Class, Data)), ToHex(PlainDigest(Size, Data)))
                << Class->ClassName << ", " << Length << " bytes";
        }
    }
}

TEST(SapphireTest, SizesGiveUnrelatedDigestsNotPrefixes) {
    // The size enters the finalisation, so a shorter digest is no prefix of a longer one.
    const TBytes Data = ToBytes("abc");
    const TBytes Long = ClassDigest(&THash_Sapphire320::ClassInfo, Data);
    const TBytes Short = ClassDigest(&THash_Sapphire128::ClassInfo, Data);
    EXPECT_NE(ToHex(Short), ToHex(TBytes(Long.begin(), Long.begin() + 16)));
}

TEST(SapphireTest, DigestDoesNotDependOnHowTheMessageIsSplit) {
    const TBytes Data = RandomBytes(100, 9);
    for (const auto& [Class, Size] : kClasses) {
        const std::string Whole = ToHex(ClassDigest(Class, Data));
        // Splits that include an empty piece and 99 pieces of one byte each must give the digest
        // of the whole message.
        EXPECT_EQ(ToHex(ClassDigest(Class, Data, {8, 24})), Whole) << Class->ClassName;
        EXPECT_EQ(ToHex(ClassDigest(Class, Data, {0, 1, 98})), Whole) << Class->ClassName;
        EXPECT_EQ(ToHex(ClassDigest(Class, Data, std::vector<std::size_t>(99, 1))), Whole)
            << Class->ClassName;
    }
}

TEST(SapphireTest, UpdateOfNothingAbsorbsNothing) {
    THash_Sapphire160 Hash;
    const TBytes Data = ToBytes("abc");
    // Empty updates between the bytes must leave the "abc" digest unchanged.
    EXPECT_EQ(ToHex(DigestBehindEmptyUpdates(Hash, Data, -1)),
              "5ea33ebbf5d6fd2cc36d24a78791f13c930c6c95");
}

TEST(SapphireTest, UpdateAfterFinishContinuesWithDeckCountAndDigest) {
    // Finish keeps the deck and the state bytes; a second Finish XORs into the digest again.
    const TBytes First = RandomBytes(30, 5), Second = RandomBytes(20, 6);
    auto Hash = std::make_shared<THash_Sapphire256>();
    Hash->Reset();
    Hash->Update(First.data(), int32_t(First.size()));
    Hash->Finish();
    Hash->Update(Second.data(), int32_t(Second.size()));
    Hash->Finish();

    // The model follows the same sequence. Its count runs on across both messages and the first
    // finalisation, and its digest keeps the first result.
    PlainSapphire Plain(32);
    Plain.Feed(First);
    Plain.Finish();
    Plain.Feed(Second);
    EXPECT_EQ(ToHex(DigestBytesOf(*Hash)), ToHex(Plain.Finish()));
}

TEST(SapphireTest, ResetStartsAFreshDigest) {
    auto Hash = std::make_shared<THash_Sapphire128>();
    const TBytes Data = ToBytes("something else");
    Hash->Reset();
    Hash->Update(Data.data(), int32_t(Data.size()));
    Hash->Finish();
    Hash->Reset();
    Hash->Finish();
    // After Reset, an empty message gives the empty 128-bit digest again. No state from the
    // earlier message remains.
    EXPECT_EQ(ToHex(DigestBytesOf(*Hash)), "5bef616967bffe6e5c1b958f09c8cb84");
}

TEST(SapphireTest, KnownAnswersAreTheDigestsOfTestBlock) {
    // The test block is the 32 characters the stored known answers were made from, hashed at each
    // size.
    const TBytes Block = ToBytes("0123456789ABCDEFGHIJKLMNOPQRSTUV");
    for (const auto& [Class, Size] : kClasses)
        EXPECT_EQ(ToHex(Class->KnownAnswerDigest, std::size_t(Size)),
                  ToHex(PlainDigest(Size, Block)))
            << Class->ClassName;
}

} // namespace
} // namespace keplo
