// The 64-byte-block machinery of the MD4 family, and MD4 itself.
#include "crypto/hashes/MD4.h"
#include "HashTestSupport.h"

#include <gtest/gtest.h>
#include <random>

#include "Feedings.h"
#include "ReferenceHashes.h"
#include "Vectors.h"
#include "crypto/ByteHelpers.h"

using namespace keplo;
using namespace keplo::test;

namespace {

// MD4 with its machinery open to the test: it records every block it compresses.
class TProbe : public THash_MD4 {
public:
    using THash_MD4::BlockBuffer;
    using THash_MD4::ByteCount;
    using THash_MD4::StateWords;
    using THash_MD4::THash_MD4;
    std::vector<std::string> Blocks;

protected:
    void CompressBlock(const uint8_t* Block) override {
        Blocks.emplace_back(reinterpret_cast<const char*>(Block), 64);
        THash_MD4::CompressBlock(Block);
    }
};

} // namespace

TEST(MD4, PublishedVectors) {
    const auto Vectors = PublishedVectors("THash_MD4");
    ASSERT_FALSE(Vectors.empty());
    THash_MD4 Hash;
    for (const auto& V : Vectors)
        EXPECT_EQ(ToHex(Digest(Hash, V.Input)), ToHex(V.Expected)) << V.Input;
}

TEST(MD4, AgreesWithASecondImplementation) {
    THash_MD4 Hash;
    for (std::size_t Size = 0; Size <= 300; ++Size) {
        const std::string M = RandomText(Size, static_cast<unsigned>(Size));
        ASSERT_EQ(ToHex(Digest(Hash, M)), ToHex(ReferenceMD4(M))) << Size;
    }
}

// An MD4 object compresses an Update's whole blocks all at once with its state in registers;
// a descendant (the probe) and the block buffer take them one by one. Every road gives the
// digest of the second implementation.
TEST(MD4, EveryRoadToTheCompressionGivesTheSameDigest) {
    THash_MD4 Fast;
    TProbe OneByOne;
    for (std::size_t Size : FeedingSizes(300, {4096, 5000, 16 * 1024 + 17})) {
        const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 7);
        const std::string Expected = ToHex(ReferenceMD4(M));
        for (THash* Hash : {static_cast<THash*>(&Fast), static_cast<THash*>(&OneByOne)})
            ASSERT_TRUE(EveryFeedingGives(*Hash, M, Expected)) << Size;
    }
    // The probe saw every block: 16 KiB and 17 bytes take 256 blocks and one final block.
    OneByOne.Blocks.clear();
    Digest(OneByOne, RandomText(16 * 1024 + 17, 1));
    EXPECT_EQ(OneByOne.Blocks.size(), 257u);
}

TEST(MD4, KnownAnswerIsTheDigestOfTestBlock) {
    THash_MD4 Hash;
    const std::string Block(reinterpret_cast<const char*>(TestBlock), 32);
    const std::string Stored(reinterpret_cast<const char*>(Hash.KnownAnswerDigest()), 16);
    EXPECT_EQ(ToHex(Stored), ToHex(ReferenceMD4(Block)));
    EXPECT_EQ(ToHex(Digest(Hash, Block)), ToHex(Stored));
    // and what `openssl dgst -md4` gives for the 32 characters
    EXPECT_EQ(ToHex(Stored), "694509b8166609e2dba37f10f761ad88");
}

TEST(MD4Machinery, FinalBlocksAtThePaddingBoundaries) {
    struct {
        std::size_t Size;
        std::size_t BlocksInUpdate, BlocksInFinish;
    } const Cases[] = {{0, 0, 1},  {55, 0, 1},  {56, 0, 2}, {63, 0, 2},
                       {64, 1, 1}, {119, 1, 1}, {120, 1, 2}};
    for (const auto& C : Cases) {
        TProbe Hash;
        Hash.Reset();
        const std::string M = RandomText(C.Size, 1);
        Hash.Update(M.data(), static_cast<int32_t>(M.size()));
        EXPECT_EQ(Hash.Blocks.size(), C.BlocksInUpdate) << C.Size;
        Hash.Finish();
        EXPECT_EQ(Hash.Blocks.size(), C.BlocksInUpdate + C.BlocksInFinish) << C.Size;
        EXPECT_EQ(ToHex(DigestOf(Hash)), ToHex(ReferenceMD4(M))) << C.Size;
    }
}

TEST(MD4Machinery, SplitFeedingGivesTheSameDigestAndCount) {
    const std::string M = RandomText(200, 2);
    TProbe Whole;
    const std::string Expected = Digest(Whole, M);
    for (std::size_t Split = 0; Split <= M.size(); ++Split) {
        TProbe Hash;
        Hash.Reset();
        Hash.Update(M.data(), static_cast<int32_t>(Split));
        Hash.Update(M.data() + Split, static_cast<int32_t>(M.size() - Split));
        EXPECT_EQ(Hash.ByteCount, 200u);
        Hash.Finish();
        ASSERT_EQ(DigestOf(Hash), Expected) << Split;
    }
    // Zero and negative sizes absorb nothing.
    TProbe Hash;
    Hash.Reset();
    Hash.Update(M.data(), 0);
    Hash.Update(M.data(), -5);
    EXPECT_EQ(Hash.ByteCount, 0u);
    Hash.Update(M.data(), 200);
    Hash.Finish();
    EXPECT_EQ(DigestOf(Hash), Expected);
}

TEST(MD4Machinery, FinishLeavesTheStateForContinuation) {
    TProbe Hash;
    Hash.Reset();
    EXPECT_EQ(Hash.StateWords[4], 0xC3D2E1F0u);
    EXPECT_EQ(Hash.StateWords[9], 0x3C2D1E0Fu);
    Hash.Update("abc", 3);
    Hash.Finish();
    EXPECT_EQ(ToHex(DigestOf(Hash)), "a448017aaf21d8525fc10ae87aa6729d");
    EXPECT_EQ(Hash.ByteCount, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Hash.BlockBuffer), 64), std::string(64, '\0'));
    EXPECT_EQ(Hash.StateWords[4], 0xC3D2E1F0u); // words beyond the digest stay
    EXPECT_EQ(Hash.StateWords[9], 0x3C2D1E0Fu);

    // 5 more bytes: three zeros, the bytes at 3..7, padding at 8, the total of 64 bits.
    Hash.Blocks.clear();
    Hash.Update("12345", 5);
    Hash.Finish();
    ASSERT_EQ(Hash.Blocks.size(), 1u);
    std::string Block(64, '\0');
    Block.replace(3, 5, "12345");
    Block[8] = static_cast<char>(0x80);
    Block[56] = 64;
    EXPECT_EQ(ToHex(Hash.Blocks[0]), ToHex(Block));

    // Finish twice: the second pads at the same offset and compresses onto the first digest.
    const std::string First = DigestOf(Hash);
    Hash.Blocks.clear();
    Hash.Finish();
    EXPECT_NE(DigestOf(Hash), First);
    Block.replace(3, 5, std::string(5, '\0'));
    EXPECT_EQ(ToHex(Hash.Blocks.at(0)), ToHex(Block));
}

TEST(MD4Machinery, TheLengthFieldCarriesTheFullCount) {
    // 2^29 bytes are 2^32 bits: a 32-bit count would write a zero length here.
    TProbe Hash;
    Hash.Reset();
    Hash.ByteCount = uint64_t(1) << 29;
    Hash.Finish();
    ASSERT_EQ(Hash.Blocks.size(), 1u);
    EXPECT_EQ(ToHex(Hash.Blocks[0].substr(56)), "0000000001000000");
    // Below that nothing changes: the length is the count times 8, least significant first.
    Hash.Reset();
    Hash.Blocks.clear();
    Hash.ByteCount = (uint64_t(1) << 29) - 1;
    Hash.Finish();
    ASSERT_EQ(Hash.Blocks.size(), 2u); // the pad byte fell at offset 63
    EXPECT_EQ(ToHex(Hash.Blocks[1].substr(56)), "f8ffffff00000000");
    // Past 2^32 bytes the fill level is still the low six bits of the count.
    Hash.Reset();
    Hash.Blocks.clear();
    Hash.ByteCount = (uint64_t(1) << 32) - 3;
    std::memset(Hash.BlockBuffer, 0, 64);
    Hash.Update("12345", 5);
    ASSERT_EQ(Hash.Blocks.size(), 1u); // the block completed at byte 64
    EXPECT_EQ(Hash.Blocks[0].substr(61), "123");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Hash.BlockBuffer), 2), "45");
    EXPECT_EQ(Hash.ByteCount, (uint64_t(1) << 32) + 2);
}
