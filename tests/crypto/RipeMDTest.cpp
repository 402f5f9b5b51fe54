#include "crypto/hashes/RipeMD.h"

#include <gtest/gtest.h>
#include <random>

#include "ReferenceHashes.h"
#include "Vectors.h"
#include "crypto/ByteHelpers.h"

using namespace keplo;
using namespace keplo::test;

namespace {

std::string DigestOf(THash& Hash) {
    return std::string(reinterpret_cast<const char*>(Hash.DigestBytes()),
                       static_cast<std::size_t>(Hash.DigestSize()));
}

// The message fed in pieces that end at the given offsets.
std::string DigestInPieces(THash& Hash, const std::string& M, std::vector<std::size_t> Cuts) {
    Hash.Reset();
    std::size_t Pos = 0;
    Cuts.push_back(M.size());
    for (std::size_t Cut : Cuts) {
        Hash.Update(M.data() + Pos, static_cast<int32_t>(Cut - Pos));
        Pos = Cut;
    }
    Hash.Finish();
    return DigestOf(Hash);
}

std::string Bytes(std::size_t Size, unsigned Seed) {
    std::mt19937 Random(Seed);
    std::string S(Size, '\0');
    for (auto& C : S) C = static_cast<char>(Random());
    return S;
}

} // namespace

TEST(RipeMD256, PublishedVectorsInOneCallAndSplitAnywhere) {
    const auto Vectors = PublishedVectors("THash_RipeMD256");
    ASSERT_EQ(Vectors.size(), 3u);
    THash_RipeMD256 Hash;
    for (const auto& V : Vectors) {
        EXPECT_EQ(ToHex(DigestInPieces(Hash, V.Input, {})), ToHex(V.Expected)) << V.Input;
        for (std::size_t Split = 0; Split <= V.Input.size(); ++Split)
            ASSERT_EQ(ToHex(DigestInPieces(Hash, V.Input, {Split})), ToHex(V.Expected))
                << V.Input << " split at " << Split;
        // every offset around the 64-byte boundary against a second cut, and byte by byte
        for (std::size_t First = 0; First <= V.Input.size(); First += 7)
            for (std::size_t Second = First; Second <= V.Input.size(); ++Second)
                ASSERT_EQ(DigestInPieces(Hash, V.Input, {First, Second}), V.Expected);
        std::vector<std::size_t> Every;
        for (std::size_t i = 1; i < V.Input.size(); ++i) Every.push_back(i);
        EXPECT_EQ(DigestInPieces(Hash, V.Input, Every), V.Expected);
    }
}

TEST(RipeMD256, AgreesWithASecondImplementation) {
    THash_RipeMD256 Hash;
    for (std::size_t Size = 0; Size <= 300; ++Size) {
        const std::string M = Bytes(Size, static_cast<unsigned>(Size) + 100);
        ASSERT_EQ(ToHex(DigestInPieces(Hash, M, {})), ToHex(ReferenceRipeMD256(M))) << Size;
    }
    std::mt19937 Random(42);
    const std::string Long = Bytes(20000, 7);
    const std::string Expected = ReferenceRipeMD256(Long);
    for (int Round = 0; Round < 20; ++Round) {
        std::vector<std::size_t> Cuts;
        for (std::size_t Pos = 0;;) {
            Pos += Random() % 300;
            if (Pos >= Long.size()) break;
            Cuts.push_back(Pos);
        }
        ASSERT_EQ(DigestInPieces(Hash, Long, Cuts), Expected);
    }
}

TEST(RipeMD256, KnownAnswerIsTheDigestOfTestBlock) {
    THash_RipeMD256 Hash;
    const std::string Block(reinterpret_cast<const char*>(TestBlock), 32);
    const std::string Stored(reinterpret_cast<const char*>(Hash.KnownAnswerDigest()), 32);
    EXPECT_EQ(Hash.DigestSize(), 32);
    EXPECT_EQ(ToHex(Stored), ToHex(ReferenceRipeMD256(Block)));
    EXPECT_EQ(ToHex(DigestInPieces(Hash, Block, {})), ToHex(Stored));
}

TEST(RipeMD256, ResetLoadsItsOwnStartingWords) {
    THash_RipeMD256 Hash;
    Hash.Reset();
    uint32_t Words[10];
    std::memcpy(Words, Hash.DigestBytes(), sizeof(Words));
    const uint32_t Expected[10] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0x76543210,
                                   0xFEDCBA98, 0x89ABCDEF, 0x01234567, 0x01234567, 0x3C2D1E0F};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Words[i], Expected[i]) << i;
}
