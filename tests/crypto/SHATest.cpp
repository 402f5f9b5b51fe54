// SHA-0 and SHA-1: published vectors and a second implementation written from FIPS 180 and
// FIPS 180-1 (an 80-word schedule, the step functions from their published truth tables).
#include "crypto/hashes/SHA.h"
#include "HashTestSupport.h"

#include <gtest/gtest.h>
#include <random>

#include "Feedings.h"
#include "ForcedForm.h"
#include "ReferenceHashes.h"
#include "TableFiles.h"
#include "Vectors.h"
#include "crypto/ByteHelpers.h"

using namespace keplo;
using namespace keplo::test;

namespace {

std::string ReferenceSHA(const std::string& Message, bool Rotate) {
    static const auto K = TableValues("sha_constants.txt");
    static const auto F = TruthTables("sha_boolean.txt");
    std::string M = Message;
    const uint64_t Bits = static_cast<uint64_t>(Message.size()) * 8;
    M.push_back(static_cast<char>(0x80));
    while (M.size() % 64 != 56) M.push_back('\0');
    for (int i = 7; i >= 0; --i) M.push_back(static_cast<char>(Bits >> (8 * i)));
    uint32_t H[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (std::size_t Pos = 0; Pos < M.size(); Pos += 64) {
        uint32_t W[80];
        for (int t = 0; t < 16; ++t) {
            W[t] = 0;
            for (int b = 0; b < 4; ++b)
                W[t] = (W[t] << 8) | static_cast<uint8_t>(M[Pos + 4 * std::size_t(t) + b]);
        }
        for (int t = 16; t < 80; ++t) {
            W[t] = W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16];
            if (Rotate) W[t] = Rol(W[t], 1);
        }
        uint32_t A = H[0], B = H[1], C = H[2], D = H[3], E = H[4];
        for (int t = 0; t < 80; ++t) {
            const uint32_t T = Rol(A, 5) + F[t / 20]({D, C, B}) + E + W[t] + uint32_t(K[t / 20]);
            E = D, D = C, C = Rol(B, 30), B = A, A = T;
        }
        H[0] += A, H[1] += B, H[2] += C, H[3] += D, H[4] += E;
    }
    std::string Out;
    for (uint32_t Word : H)
        for (int b = 3; b >= 0; --b) Out.push_back(static_cast<char>(Word >> (8 * b)));
    return Out;
}

// SHA-1 with its machinery open to the test: it records every block it compresses.
class TProbe : public THash_SHA1 {
public:
    using THash_SHA1::THash_SHA1;
    std::vector<std::string> Blocks;

protected:
    void CompressBlock(const uint8_t* Block) override {
        Blocks.emplace_back(reinterpret_cast<const char*>(Block), 64);
        THash_SHA1::CompressBlock(Block);
    }
    void CompressBlocks(const uint8_t* Data, std::size_t Count) override {
        for (std::size_t i = 0; i < Count; ++i)
            Blocks.emplace_back(reinterpret_cast<const char*>(Data) + 64 * i, 64);
        THash_SHA1::CompressBlocks(Data, Count);
    }
};

// Every form this processor runs, the portable one first.
std::vector<TShaForm> Forms() {
    return AvailableForms<TShaForm>();
}

const char* NameOf(TShaForm Form) {
    switch (Form) {
    case TShaForm::Portable:
        return "portable";
    case TShaForm::Avx2:
        return "AVX2";
    case TShaForm::Avx512:
        return "AVX-512";
    case TShaForm::ShaExtensions:
        return "SHA extensions";
    }
    return "?";
}

} // namespace

TEST(SHA, PublishedVectors) {
    THash_SHA Sha0;
    THash_SHA1 Sha1;
    int Count = 0;
    for (const auto& [Name, Rotate, Hash] :
         {std::tuple<const char*, bool, THash*>{"THash_SHA", false, &Sha0},
          std::tuple<const char*, bool, THash*>{"THash_SHA1", true, &Sha1}}) {
        for (const auto& V : PublishedVectors(Name)) {
            EXPECT_EQ(ToHex(Digest(*Hash, V.Input)), ToHex(V.Expected)) << Name << " " << V.Input;
            EXPECT_EQ(ToHex(ReferenceSHA(V.Input, Rotate)), ToHex(V.Expected)) << "reference";
            ++Count;
        }
    }
    EXPECT_EQ(Count, 3);
}

TEST(SHA, EqualsTheSecondImplementationAcrossBlockBoundaries) {
    THash_SHA Sha0;
    THash_SHA1 Sha1;
    for (std::size_t Size : {0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000}) {
        const std::string M = RandomText(Size, static_cast<unsigned>(Size));
        ASSERT_EQ(ToHex(Digest(Sha0, M)), ToHex(ReferenceSHA(M, false))) << Size;
        ASSERT_EQ(ToHex(Digest(Sha1, M)), ToHex(ReferenceSHA(M, true))) << Size;
    }
    const std::string Block(reinterpret_cast<const char*>(TestBlock), 32);
    EXPECT_EQ(ToHex(Sha0.KnownAnswerDigest(), 20), ToHex(ReferenceSHA(Block, false)));
    EXPECT_EQ(ToHex(Sha1.KnownAnswerDigest(), 20), ToHex(ReferenceSHA(Block, true)));
}

TEST(SHA, TheTwoSchedulesDifferFromTheFirstBlockOn) {
    THash_SHA Sha0;
    THash_SHA1 Sha1;
    EXPECT_EQ(ToHex(Digest(Sha0, "")), "f96cea198ad1dd5617ac084a3d92c6107708c0ef");
    EXPECT_NE(Digest(Sha0, ""), Digest(Sha1, ""));
    // A THash_SHA object never rotates, however often it is reset.
    Sha0.Reset();
    EXPECT_EQ(ToHex(Digest(Sha0, "abc")), "0164b8a914cd2a5e74c4f7ff082c4d97f1edf880");
}

TEST(SHA, FinalBlocksCarryTheLengthMostSignificantByteFirst) {
    TProbe Hash;
    for (std::size_t Size : {55u, 56u}) {
        Hash.Blocks.clear();
        Digest(Hash, std::string(Size, 'q'));
        ASSERT_EQ(Hash.Blocks.size(), Size == 55 ? 1u : 2u) << Size;
        const std::string& Last = Hash.Blocks.back();
        const uint64_t Bits = Size * 8;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(static_cast<uint8_t>(Last[56 + i]), uint8_t(Bits >> (8 * (7 - i)))) << i;
        if (Size == 56) {
            EXPECT_EQ(Last.substr(0, 56), std::string(56, '\0'));
        }
    }
}

TEST(SHA, EveryFormOfTheCompressionAgrees) {
    THash_SHA Sha0;
    THash_SHA1 Sha1;
    std::vector<std::vector<std::string>> Digests;
    for (TShaForm Form : Forms()) {
        const TForcedForm Forced(Form);
        Digests.emplace_back();
        for (std::size_t Size : {0, 3, 56, 64, 200, 5000}) {
            const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 1);
            Digests.back().push_back(Digest(Sha0, M));
            Digests.back().push_back(Digest(Sha1, M));
            ASSERT_EQ(ToHex(Digests.back().back()), ToHex(ReferenceSHA(M, true)))
                << NameOf(Form) << " " << Size;
        }
    }
    for (std::size_t i = 1; i < Digests.size(); ++i)
        EXPECT_EQ(Digests[i], Digests[0]) << NameOf(Forms()[i]);
}

// The AVX2 and AVX-512 forms expand two blocks' schedules at once, the next pair's while a
// pair's steps run, and take an odd last block alone; the portable form takes one block at a
// time. Every length up to 300 bytes, lengths that leave every count of whole blocks, and
// inputs of several KiB, fed by every road to the compression, give the second
// implementation's digest under every form and both classes.
TEST(SHA, EveryFormAndRoadGivesTheSecondImplementationsDigest) {
    std::vector<std::size_t> Sizes = FeedingSizes(300, {4096, 5000, 16 * 1024 + 17});
    for (std::size_t Size = 301; Size <= 2100; Size += 37) Sizes.push_back(Size);
    THash_SHA Sha0;
    THash_SHA1 Sha1;
    for (TShaForm Form : Forms()) {
        const TForcedForm Forced(Form);
        for (std::size_t Size : Sizes) {
            const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 11);
            for (const auto& [Hash, Rotate] :
                 {std::pair<THash*, bool>{&Sha0, false}, std::pair<THash*, bool>{&Sha1, true}}) {
                const std::string Expected = ToHex(ReferenceSHA(M, Rotate));
                ASSERT_TRUE(EveryFeedingGives(*Hash, M, Expected))
                    << NameOf(Form) << ", SHA" << (Rotate ? "-1 " : "-0 ") << Size;
            }
        }
    }
}

// A descendant that replaces the compressions sees every block once, in order, whichever
// road the blocks take.
TEST(SHA, ADescendantSeesEveryBlockInOrder) {
    const std::string M = RandomText(64 * 7 + 9, 3);
    TProbe Hash;
    Digest(Hash, M);
    ASSERT_EQ(Hash.Blocks.size(), 8u);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(Hash.Blocks[i], M.substr(64 * i, 64)) << i;
    EXPECT_EQ(Hash.Blocks[7].substr(0, 9), M.substr(64 * 7));
    EXPECT_EQ(ToHex(DigestOf(Hash)), ToHex(ReferenceSHA(M, true)));
}

// The forms this processor runs, each once, the portable one first and the fastest last; a form
// it lacks is never chosen (the digests stay the second implementation's).
TEST(SHA, TheFormsAreListedOnceWithThePortableOneFirst) {
    const auto Listed = Forms();
    ASSERT_FALSE(Listed.empty());
    EXPECT_EQ(Listed.front(), TShaForm::Portable);
    EXPECT_EQ(Listed.back(), FastestForm<TShaForm>());
    for (std::size_t i = 1; i < Listed.size(); ++i) EXPECT_LT(Listed[i - 1], Listed[i]);
    for (TShaForm Form : Listed) std::cout << "[ info ] SHA form: " << NameOf(Form) << "\n";
    const std::string M = RandomText(1000, 9);
    THash_SHA Sha0;
    THash_SHA1 Sha1;
    for (TShaForm Form : TFormFamily<TShaForm>::All) {
        const TForcedForm Forced(Form);
        EXPECT_EQ(ToHex(Digest(Sha0, M)), ToHex(ReferenceSHA(M, false))) << NameOf(Form);
        EXPECT_EQ(ToHex(Digest(Sha1, M)), ToHex(ReferenceSHA(M, true))) << NameOf(Form);
    }
}
