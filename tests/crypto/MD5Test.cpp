// MD5: published vectors and a second, table-driven implementation written from RFC 1321.
#include "crypto/hashes/MD5.h"
#include "HashTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "Feedings.h"
#include "ReferenceHashes.h"
#include "TableFiles.h"
#include "Vectors.h"

using namespace keplo;
using namespace keplo::test;

namespace {

// MD5 as RFC 1321 gives it, as loops: the message orders and round functions from the
// published tables, T[i] from its rule floor(2^32 |sin i|).
std::string ReferenceMD5(const std::string& Message) {
    static const auto Order = TableValues("md5_message_order.txt");
    static const auto Functions = TruthTables("md5_boolean.txt");
    static const int Shift[4][4] = {
        {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
    uint32_t T[64];
    for (int i = 0; i < 64; ++i)
        T[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
    uint32_t H[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    const std::string M = PadLE(Message);
    for (std::size_t Pos = 0; Pos < M.size(); Pos += 64) {
        uint32_t X[16];
        LoadWords(M.data() + Pos, X);
        uint32_t R[4] = {H[0], H[1], H[2], H[3]};
        for (int i = 0; i < 64; ++i) {
            const int Round = i / 16;
            const int a = (4 - i % 4) % 4, b = (a + 1) % 4, c = (a + 2) % 4, d = (a + 3) % 4;
            const uint32_t F = Functions[Round]({R[d], R[c], R[b]}); // inputs z, y, x
            R[a] = R[b] + Rol(R[a] + F + X[Order[i]] + T[i], Shift[Round][i % 4]);
        }
        for (int i = 0; i < 4; ++i) H[i] += R[i];
    }
    return WordsLE(H, 4);
}

// MD5 with its state open to the test.
class TProbe : public THash_MD5 {
public:
    using THash_MD5::StateWords;
    using THash_MD5::THash_MD5;
};

} // namespace

TEST(MD5, PublishedVectors) {
    const auto Vectors = PublishedVectors("THash_MD5");
    ASSERT_GE(Vectors.size(), 2u);
    THash_MD5 Hash;
    for (const auto& V : Vectors) {
        EXPECT_EQ(ToHex(Digest(Hash, V.Input)), ToHex(V.Expected)) << V.Input;
        EXPECT_EQ(ToHex(ReferenceMD5(V.Input)), ToHex(V.Expected)) << "reference, " << V.Input;
    }
}

TEST(MD5, EqualsTheSecondImplementationAcrossBlockBoundaries) {
    THash_MD5 Hash;
    for (std::size_t Size : {0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000}) {
        const std::string M = RandomText(Size, static_cast<unsigned>(Size));
        ASSERT_EQ(ToHex(Digest(Hash, M)), ToHex(ReferenceMD5(M))) << Size;
    }
}

// All whole blocks of an Update at once (the state kept in registers across them) or one by
// one from the block buffer: the same digests, those of the second implementation.
TEST(MD5, EveryRoadToTheCompressionGivesTheSameDigest) {
    THash_MD5 Hash;
    for (std::size_t Size : FeedingSizes(300, {4096, 5000, 16 * 1024 + 17})) {
        const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 7);
        const std::string Expected = ToHex(ReferenceMD5(M));
        ASSERT_TRUE(EveryFeedingGives(Hash, M, Expected)) << Size;
    }
}

TEST(MD5, KeepsTheUnusedStateWords) {
    TProbe Hash;
    Hash.Reset();
    const uint32_t Expected[6] = {0xC3D2E1F0, 0x76543210, 0xFEDCBA98,
                                  0x89ABCDEF, 0x01234567, 0x3C2D1E0F};
    const std::string M = RandomText(300, 5);
    Hash.Update(M.data(), 300);
    Hash.Finish();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Hash.StateWords[4 + i], Expected[i]) << i;
}
