// HAVAL: a second implementation in this file, driven by the published tables (initial value,
// constants, word orders, phase permutations, Boolean truth tables, folds), gives the
// expected digests; the 160-bit fold is written from our definition, with the s7 mask as a
// parameter so that the published HAVAL-160 can be told apart from ours.
#include "crypto/hashes/Haval.h"
#include "HashTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

#include "TableFiles.h"
#include "Vectors.h"
#include "crypto/ByteHelpers.h"

using namespace keplo;
using namespace keplo::test;

namespace {

constexpr uint32_t kOurMask = 0x6E000000;       // the library's HAVAL-160 fold
constexpr uint32_t kPublishedMask = 0xFE000000; // the published HAVAL-160 fold

uint32_t Ror(uint32_t X, int S) {
    return S == 0 ? X : (X >> S) | (X << (32 - S));
}

// CountedBefore: bytes taken as absorbed before Message (a multiple of 128, state untouched),
// so that long counts can be checked without hashing gigabytes.
std::string ReferenceHaval(const std::string& Message, int Passes, int DigestBits,
                           uint32_t Mask160 = kOurMask, uint64_t CountedBefore = 0) {
    static const auto IV = TableValues("haval_iv.txt");
    static const auto K = TableValues("haval_constants.txt");
    static const auto Order = TableValues("haval_word_order.txt");
    static const auto Phi = TableValues("haval_phi.txt");
    static const auto F = TruthTables("haval_boolean.txt");
    static const auto Fold = TableValues("haval_fold.txt");
    const int PhiStart = Passes == 3 ? 0 : Passes == 4 ? 21 : 49;

    std::string M = Message;
    M.push_back('\x01');
    while (M.size() % 128 != 118) M.push_back('\0');
    M.push_back(static_cast<char>(((DigestBits & 3) << 6) | (Passes << 3) | 1));
    M.push_back(static_cast<char>(DigestBits >> 2));
    const uint64_t Bits = (CountedBefore + Message.size()) * 8;
    for (int i = 0; i < 8; ++i) M.push_back(static_cast<char>(Bits >> (8 * i)));

    uint32_t H[8];
    for (int i = 0; i < 8; ++i) H[i] = uint32_t(IV[i]);
    for (std::size_t Pos = 0; Pos < M.size(); Pos += 128) {
        uint32_t W[32];
        for (int i = 0; i < 32; ++i) {
            W[i] = 0;
            for (int b = 3; b >= 0; --b)
                W[i] = (W[i] << 8) | static_cast<uint8_t>(M[Pos + 4 * std::size_t(i) + b]);
        }
        uint32_t T[8];
        std::memcpy(T, H, sizeof(T));
        for (int p = 0; p < Passes; ++p) {
            for (int s = 0; s < 32; ++s) {
                auto X = [&](uint64_t k) { return T[(int(k) - s + 64) % 8]; };
                // The line lists the words for x6 .. x0; the truth table takes x0 first.
                std::vector<uint32_t> Inputs(7);
                for (int Arg = 0; Arg < 7; ++Arg) Inputs[6 - Arg] = X(Phi[PhiStart + 7 * p + Arg]);
                uint32_t& Replaced = T[(7 - s + 64) % 8];
                const uint32_t Constant = p == 0 ? 0 : uint32_t(K[32 * (p - 1) + s]);
                Replaced =
                    Ror(F[p](Inputs), 7) + Ror(Replaced, 11) + W[Order[32 * p + s]] + Constant;
            }
        }
        for (int i = 0; i < 8; ++i) H[i] += T[i];
    }

    const uint32_t s[8] = {H[0], H[1], H[2], H[3], H[4], H[5], H[6], H[7]};
    auto FoldLines = [&](int First, int Count) {
        for (int i = 0; i < Count; ++i) {
            const uint64_t* L = &Fold[5 * (First + i)];
            H[i] += Ror(uint32_t((s[7] & L[0]) | (s[6] & L[1]) | (s[5] & L[2]) | (s[4] & L[3])),
                        int(L[4]));
        }
    };
    switch (DigestBits) {
    case 128:
        FoldLines(0, 4);
        break;
    case 192:
        FoldLines(4, 6);
        break;
    case 224:
        FoldLines(10, 7);
        break;
    case 160:
        H[0] += Ror((s[7] & 0x3F) | (s[6] & 0xFE000000) | (s[5] & 0x1F80000), 19);
        H[1] += Ror((s[7] & 0xFC0) | (s[6] & 0x3F) | (s[5] & 0xFE000000), 25);
        H[2] += (s[7] & 0x7F000) | (s[6] & 0xFC0) | (s[5] & 0x3F);
        H[3] += ((s[7] & 0x1F80000) | (s[6] & 0x7F000) | (s[5] & 0xFC0)) >> 6;
        H[4] += ((s[7] & Mask160) | (s[6] & 0x1F80000) | (s[5] & 0x7F000)) >> 12;
        break;
    }
    std::string Out;
    for (int i = 0; i < DigestBits / 32; ++i)
        for (int b = 0; b < 4; ++b) Out.push_back(static_cast<char>(H[i] >> (8 * b)));
    return Out;
}

struct THavalCase {
    const char* ClassName;
    int Bits;
    int Passes;
    const char* Empty; // digest of the empty message
    std::shared_ptr<THash_Haval256> (*Create)();
};

template <class T> std::shared_ptr<THash_Haval256> Make() {
    return std::make_shared<T>();
}

// The empty-message digests: the published HAVAL values for 128, 192, 224 and 256 bits;
// for 160 bits ours, which differs from the published ...9a95f953 in its last byte but one.
const THavalCase kCases[] = {
    {"THash_Haval128", 128, 3, "c68f39913f901f3ddf44c707357a7d70", &Make<THash_Haval128>},
    {"THash_Haval160", 160, 3, "d353c3ae22a25401d257643836d7231a9a95f053", &Make<THash_Haval160>},
    {"THash_Haval192", 192, 4, "4a8372945afa55c7dead800311272523ca19d42ea47b72da",
     &Make<THash_Haval192>},
    {"THash_Haval224", 224, 4, "3e56243275b3b81561750550e36fcd676ad2f5dd9e15f2e89e6ed78e",
     &Make<THash_Haval224>},
    {"THash_Haval256", 256, 5, "be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330",
     &Make<THash_Haval256>},
};

// HAVAL-256 with its count open to the test.
class TProbe : public THash_Haval256 {
public:
    using THash_Haval256::ByteCount;
    using THash_Haval256::THash_Haval256;
};

} // namespace

TEST(Haval, EmptyMessageDigests) {
    for (const auto& Case : kCases) {
        auto Hash = Case.Create();
        EXPECT_EQ(ToHex(Digest(*Hash, "")), Case.Empty) << Case.ClassName;
        EXPECT_EQ(ToHex(ReferenceHaval("", Case.Passes, Case.Bits)), Case.Empty) << Case.ClassName;
        EXPECT_EQ(Hash->Passes(), Case.Passes) << Case.ClassName;
        EXPECT_EQ(Hash->DigestSize(), Case.Bits / 8) << Case.ClassName;
    }
    // The published HAVAL-160 of the empty message; the second implementation gives it with
    // the published mask, the class does not.
    THash_Haval160 Hash;
    EXPECT_EQ(ToHex(ReferenceHaval("", 3, 160, kPublishedMask)),
              "d353c3ae22a25401d257643836d7231a9a95f953");
    EXPECT_NE(ToHex(Digest(Hash, "")), "d353c3ae22a25401d257643836d7231a9a95f953");
}

TEST(Haval, AgreesWithTheSecondImplementation) {
    for (const auto& Case : kCases) {
        auto Hash = Case.Create();
        for (std::size_t Size : {1, 3, 64, 117, 118, 127, 128, 129, 245, 246, 256, 700}) {
            const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 3);
            ASSERT_EQ(ToHex(Digest(*Hash, M)), ToHex(ReferenceHaval(M, Case.Passes, Case.Bits)))
                << Case.ClassName << " " << Size;
        }
        const std::string Block(reinterpret_cast<const char*>(TestBlock), 32);
        EXPECT_EQ(ToHex(Hash->KnownAnswerDigest(), std::size_t(Hash->DigestSize())),
                  ToHex(ReferenceHaval(Block, Case.Passes, Case.Bits)))
            << Case.ClassName;
    }
}

TEST(Haval, OurHaval160DiffersWhereTheFoldMaskDoes) {
    THash_Haval160 Hash;
    int Differ = 0;
    for (unsigned Seed = 0; Seed < 40; ++Seed) {
        const std::string M = RandomText(Seed * 5, Seed);
        const std::string Ours = Digest(Hash, M);
        ASSERT_EQ(Ours, ReferenceHaval(M, 3, 160, kOurMask)) << Seed;
        if (Ours != ReferenceHaval(M, 3, 160, kPublishedMask)) ++Differ;
        // Only word 4 of the digest can differ.
        EXPECT_EQ(Ours.substr(0, 16), ReferenceHaval(M, 3, 160, kPublishedMask).substr(0, 16));
    }
    EXPECT_GT(Differ, 20); // bits 28 and 31 of s7 are set in three of four cases
}

TEST(Haval, PassesFollowTheDigestSize) {
    THash_Haval224 Hash;
    EXPECT_EQ(Hash.Passes(), 0);
    for (int Count : {0, 2, 6, -3}) {
        Hash.SetPasses(Count);
        EXPECT_EQ(Hash.Passes(), 4) << Count;
    }
    THash_Haval128 Small;
    Small.SetPasses(5);
    Small.Reset(); // keeps a valid count
    EXPECT_EQ(Small.Passes(), 5);
    const std::string M = RandomText(200, 1);
    Small.Update(M.data(), 200);
    Small.Finish();
    EXPECT_EQ(ToHex(DigestOf(Small)), ToHex(ReferenceHaval(M, 5, 128)));
}

TEST(Haval, SplitFeedingAcrossTheHalfBlock) {
    THash_Haval192 Hash;
    const std::string M = RandomText(1000, 77);
    const std::string Whole = Digest(Hash, M);
    for (std::size_t First : {1u, 63u, 64u, 65u, 100u, 127u, 128u, 129u, 255u}) {
        for (std::size_t Second : {First, First + 1, First + 64, First + 200}) {
            Hash.Reset();
            Hash.Update(M.data(), int32_t(First));
            Hash.Update(M.data() + First, int32_t(Second - First));
            Hash.Update(M.data() + Second, int32_t(M.size() - Second));
            Hash.Finish();
            ASSERT_EQ(DigestOf(Hash), Whole) << First << " " << Second;
        }
    }
}

// A 32-bit signed count would turn negative past 2 GiB and index outside the block buffer;
// the count is 64 bits wide, so the fill level and the length field stay right.
TEST(Haval, CountsPastTwoAndFourGiB) {
    const std::string M = RandomText(300, 8);
    for (uint64_t Before : {uint64_t(1) << 31, (uint64_t(1) << 31) - 128, (uint64_t(1) << 32) - 128,
                            uint64_t(5) << 32}) {
        TProbe Hash;
        Hash.Reset();
        Hash.ByteCount = Before;
        for (std::size_t i = 0; i < M.size(); i += 7)
            Hash.Update(M.data() + i, int32_t(std::min<std::size_t>(7, M.size() - i)));
        Hash.Finish();
        EXPECT_EQ(Hash.ByteCount, Before + 300);
        EXPECT_EQ(ToHex(DigestOf(Hash)), ToHex(ReferenceHaval(M, 5, 256, kOurMask, Before)))
            << Before;
    }
}

TEST(Haval, UpdateIgnoresEmptyAndNegativeRuns) {
    THash_Haval256 Hash;
    const std::string Expected = Digest(Hash, "abc");
    Hash.Reset();
    Hash.Update("abc", 0);
    Hash.Update("abc", -5);
    Hash.Update(nullptr, 10);
    Hash.Update("abc", 3);
    Hash.Finish();
    EXPECT_EQ(DigestOf(Hash), Expected);
}
