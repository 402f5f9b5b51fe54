/*
 * Tests the RIPEMD hash classes against published vectors and against second implementations:
 * ReferenceRipeMD256 from ReferenceHashes.h, and ReferenceRipeMD, defined here from table files,
 * for the 128-, 160- and 320-bit variants. DigestInPieces drives most checks: it resets the
 * object, feeds the message in pieces ending at chosen offsets, finishes and reads the digest, so
 * one object is reused across cases. Further tests read the state words through DigestBytes after
 * Reset or hashing, and a probe derived from the RIPEMD-160 class counts the blocks its
 * CompressBlock receives.
 */
#include "crypto/hashes/RipeMD.h"
#include "HashTestSupport.h"

#include <gtest/gtest.h>
#include <random>

#include "Feedings.h"
#include "ReferenceHashes.h"
#include "TableFiles.h"
#include "Vectors.h"
#include "crypto/ByteHelpers.h"

using namespace keplo;
using namespace keplo::test;

namespace {

// The message fed in pieces that end at the given offsets.
std::string DigestInPieces(THash& Hash, const std::string& M, std::vector<std::size_t> Cuts) {
    Hash.Reset();
    std::size_t Pos = 0;
    Cuts.push_back(M.size());
    for (std::size_t Cut : Cuts) {
        // The piece length is narrowed to int32_t for Update.
        Hash.Update(M.data() + Pos, static_cast<int32_t>(Cut - Pos));
        Pos = Cut;
    }
    Hash.Finish();
    return DigestOf(Hash);
}

} // namespace

TEST(RipeMD256, PublishedVectorsInOneCallAndSplitAnywhere) {
    const auto Vectors = PublishedVectors("THash_RipeMD256");
    ASSERT_EQ(Vectors.size(), 3u);
    THash_RipeMD256 Hash;
    for (const auto& V : Vectors) {
        EXPECT_EQ(ToHex(DigestInPieces(Hash, V.Input, {})), ToHex(V.Expected)) << V.Input;
        // Split runs from 0 to the full length inclusive, so at the two ends the first or the last
        // piece is empty.
        for (std::size_t Split = 0; Split <= V.Input.size(); ++Split)
            ASSERT_EQ(ToHex(DigestInPieces(Hash, V.Input, {Split})), ToHex(V.Expected))
                << V.Input << " split at " << Split;
        // every offset around the 64-byte boundary against a second cut, and byte by byte
        for (std::size_t First = 0; First <= V.Input.size(); First += 7)
            for (std::size_t Second = First; Second <= V.Input.size(); ++Second)
                ASSERT_EQ(DigestInPieces(Hash, V.Input, {First, Second}), V.Expected);
        std::vector<std::size_t> Every;
        // Cuts at 1 to size - 1 feed one byte per Update; for an input of 0 or 1 bytes the list is
        // empty and one Update takes everything.
        for (std::size_t i = 1; i < V.Input.size(); ++i) Every.push_back(i);
        EXPECT_EQ(DigestInPieces(Hash, V.Input, Every), V.Expected);
    }
}

TEST(RipeMD256, AgreesWithASecondImplementation) {
    THash_RipeMD256 Hash;
    // Lengths 0 to 300 pass through every padding case up to five padded blocks, each with its own
    // seed (Size + 100).
    for (std::size_t Size = 0; Size <= 300; ++Size) {
        const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 100);
        ASSERT_EQ(ToHex(DigestInPieces(Hash, M, {})), ToHex(ReferenceRipeMD256(M))) << Size;
    }
    // A fixed seed keeps the random cuts the same on every run.
    std::mt19937 Random(42);
    const std::string Long = RandomText(20000, 7);
    const std::string Expected = ReferenceRipeMD256(Long);
    for (int Round = 0; Round < 20; ++Round) {
        std::vector<std::size_t> Cuts;
        for (std::size_t Pos = 0;;) {
            // Gaps run from 0 to 299 bytes; a gap of 0 repeats a cut and so gives a zero-length
            // Update, and the loop stops once a cut would reach the end.
            Pos += Random() % 300;
            if (Pos >= Long.size()) break;
            Cuts.push_back(Pos);
        }
        ASSERT_EQ(DigestInPieces(Hash, Long, Cuts), Expected);
    }
}

TEST(RipeMD256, KnownAnswerIsTheDigestOfTestBlock) {
    THash_RipeMD256 Hash;
    // The first 32 bytes of TestBlock are the message; the stored known answer must equal both the
    // reference digest of them and what the class computes now.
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
    // Ten words are read, two past the 32-byte digest: the first eight are ReferenceRipeMD256's
    // starting words, and words 8 and 9 must hold the values listed.
    std::memcpy(Words, Hash.DigestBytes(), sizeof(Words));
    const uint32_t Expected[10] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0x76543210,
                                   0xFEDCBA98, 0x89ABCDEF, 0x01234567, 0x01234567, 0x3C2D1E0F};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Words[i], Expected[i]) << i;
}

// ---- RIPEMD-128, RIPEMD-160 and RIPEMD-320 ----

namespace {

// A second implementation of RIPEMD-128, -160 and -320 as loops over the published tables
// (word orders, rotations, constants and Boolean functions read from tests/data/tables).
std::string ReferenceRipeMD(const std::string& Message, int Bits) {
    static const auto Order = TableValues("ripemd_word_order.txt"); // r: 0..79, r': 80..159
    static const auto Shift = TableValues("ripemd_rotation.txt");
    static const auto Constants = TableValues("ripemd_constants.txt");
    static const auto F = TruthTables("ripemd_boolean.txt");
    // RIPEMD-128 keeps four words and four rounds; 160 and 320 keep five of each.
    const int Words = Bits == 128 ? 4 : 5;
    const int Rounds = Bits == 128 ? 4 : 5;
    uint32_t KL[5], KR[5];
    // The constants file lists five left-line constants and then five right-line ones; RIPEMD-128
    // replaces its right-line constants with the four that ReferenceRipeMD256 also uses.
    for (int i = 0; i < 5; ++i) KL[i] = uint32_t(Constants[i]), KR[i] = uint32_t(Constants[5 + i]);
    if (Bits == 128) KR[0] = 0x50A28BE6, KR[1] = 0x5C4DD124, KR[2] = 0x6D703EF3, KR[3] = 0;
    uint32_t H[10] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0,
                      0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567, 0x3C2D1E0F};
    // Fn picks a truth table and V is one line's registers; the five-word form also adds E after
    // the rotation and rotates C by 10 as it moves into D.
    auto Step = [&](uint32_t* V, int Fn, uint32_t X, uint32_t K, int S) {
        const uint32_t Value = F[Fn]({V[3], V[2], V[1]}); // inputs z, y, x = D, C, B
        if (Words == 4) {
            const uint32_t T = Rol(V[0] + Value + X + K, S);
            V[0] = V[3], V[3] = V[2], V[2] = V[1], V[1] = T;
        } else {
            const uint32_t T = Rol(V[0] + Value + X + K, S) + V[4];
            V[0] = V[4], V[4] = V[3], V[3] = Rol(V[2], 10), V[2] = V[1], V[1] = T;
        }
    };
    const std::string M = PadLE(Message);
    for (std::size_t Pos = 0; Pos < M.size(); Pos += 64) {
        uint32_t X[16];
        LoadWords(M.data() + Pos, X);
        uint32_t L[5], R[5]; // A B C D E of the two lines
        // For 128 and 160 both lines start from the same chaining words; only 320 gives the right
        // line its own, H[5..9].
        for (int i = 0; i < 5; ++i) L[i] = H[i], R[i] = Bits == 320 ? H[5 + i] : H[i];
        for (int j = 0; j < 16 * Rounds; ++j) {
            const int Round = j / 16;
            Step(L, Round, X[Order[j]], KL[Round], int(Shift[j]));
            // The right line meets the functions in reverse: in round 0 it uses function Rounds -
            // 1.
            Step(R, Rounds - 1 - Round, X[Order[80 + j]], KR[Round], int(Shift[80 + j]));
            if (Bits == 320 && j % 16 == 15) {
                // After each round, 320 swaps one register between the lines: B after round 0, D
                // after round 1, then A, C and E.
                const int Exchanged[5] = {1, 3, 0, 2, 4}; // B, D, A, C, E
                std::swap(L[Exchanged[Round]], R[Exchanged[Round]]);
            }
        }
        if (Bits == 320) {
            for (int i = 0; i < 5; ++i) H[i] += L[i], H[5 + i] += R[i];
        } else {
            // word i := word i+1 + (left word i+2) + (right word i+3), indices modulo Words
            uint32_t New[5];
            for (int i = 0; i < Words; ++i)
                New[i] = H[(i + 1) % Words] + L[(i + 2) % Words] + R[(i + 3) % Words];
            std::copy(New, New + Words, H);
        }
    }
    // Bits / 32 words: 4, 5 or 10.
    return WordsLE(H, Bits / 32);
}

// One variant per entry: the name looks up vectors, Bits selects the reference's form, Create
// builds a fresh object.
struct TRipeCase {
    const char* ClassName;
    int Bits;
    std::shared_ptr<THash> (*Create)();
};

const TRipeCase kRipeCases[] = {
    {"THash_RipeMD128", 128,
     [] { return std::shared_ptr<THash>(std::make_shared<THash_RipeMD128>()); }},
    {"THash_RipeMD160", 160,
     [] { return std::shared_ptr<THash>(std::make_shared<THash_RipeMD160>()); }},
    {"THash_RipeMD320", 320,
     [] { return std::shared_ptr<THash>(std::make_shared<THash_RipeMD320>()); }},
};

} // namespace

TEST(RipeMDFamily, PublishedVectors) {
    for (const auto& Case : kRipeCases) {
        const auto Vectors = PublishedVectors(Case.ClassName);
        // At least two vectors per class; each is checked against both the class and the
        // reference, which validates the reference too.
        ASSERT_GE(Vectors.size(), 2u) << Case.ClassName;
        auto Hash = Case.Create();
        for (const auto& V : Vectors) {
            EXPECT_EQ(ToHex(DigestInPieces(*Hash, V.Input, {})), ToHex(V.Expected))
                << Case.ClassName << " " << V.Input;
            EXPECT_EQ(ToHex(ReferenceRipeMD(V.Input, Case.Bits)), ToHex(V.Expected))
                << "reference " << Case.ClassName << " " << V.Input;
        }
    }
}

TEST(RipeMDFamily, AgreesWithTheSecondImplementation) {
    for (const auto& Case : kRipeCases) {
        auto Hash = Case.Create();
        // 55 and 56 sit on either side of the last length whose padding fits one block; 63, 64, 65
        // and 127, 128 sit around whole blocks.
        for (std::size_t Size : {0, 1, 31, 55, 56, 63, 64, 65, 127, 128, 200, 1000}) {
            const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 7);
            ASSERT_EQ(ToHex(DigestInPieces(*Hash, M, {})), ToHex(ReferenceRipeMD(M, Case.Bits)))
                << Case.ClassName << " " << Size;
        }
        const std::string Block(reinterpret_cast<const char*>(TestBlock), 32);
        // The stored known answer, DigestSize bytes long, must be the reference digest of the
        // 32-byte TestBlock.
        EXPECT_EQ(ToHex(Hash->KnownAnswerDigest(), std::size_t(Hash->DigestSize())),
                  ToHex(ReferenceRipeMD(Block, Case.Bits)))
            << Case.ClassName;
    }
}

TEST(RipeMDFamily, RipeMD320IsNotRipeMD160Widened) {
    THash_RipeMD160 Short;
    THash_RipeMD320 Long;
    for (const std::string& M : {std::string(), std::string("abc")})
        EXPECT_NE(DigestInPieces(Short, M, {}), DigestInPieces(Long, M, {}).substr(0, 20)) << M;
}

TEST(RipeMDFamily, RipeMD128AndRipeMD160LeaveTheirUnusedWords) {
    const uint32_t Table[10] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0,
                                0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567, 0x3C2D1E0F};
    const std::string M = RandomText(300, 3);
    for (const auto& Case : kRipeCases) {
        auto Hash = Case.Create();
        DigestInPieces(*Hash, M, {});
        uint32_t Words[10];
        std::memcpy(Words, Hash->DigestBytes(), sizeof(Words));
        // Words from Bits / 32 up to 9 must still hold the table after hashing: 4 to 9 for 128, 5
        // to 9 for 160, none for 320.
        for (int i = Case.Bits / 32; i < 10; ++i)
            EXPECT_EQ(Words[i], Table[i]) << Case.ClassName << i;
    }
}

namespace {

// RIPEMD-160 that records every block it compresses: a class derived from it that replaces
// its compression gets every block through its own CompressBlock.
class TRipeMD160Probe : public THash_RipeMD160 {
public:
    using THash_RipeMD160::THash_RipeMD160;
    // Counts CompressBlock calls; the test zeroes it before the counted run.
    std::size_t Blocks = 0;

protected:
    // Counts, then hands the block to the base compression so the digest is unchanged.
    void CompressBlock(const uint8_t* Block) override {
        ++Blocks;
        THash_RipeMD160::CompressBlock(Block);
    }
};

} // namespace

// All whole blocks of one Update at once (the state held in registers across them), one block
// per Update, the block buffer, uneven pieces and odd addresses: every road gives the digest
// of the second implementation, for RIPEMD-160 and for a class derived from it.
TEST(RipeMD160, EveryRoadToTheCompressionGivesTheSameDigest) {
    THash_RipeMD160 Fast;
    TRipeMD160Probe OneByOne;
    for (std::size_t Size : FeedingSizes(200, {1000, 4096, 16 * 1024 + 17})) {
        const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 13);
        const std::string Expected = ToHex(ReferenceRipeMD(M, 160));
        // Both the plain class and the probe must give the reference digest for every size.
        for (THash* Hash : {static_cast<THash*>(&Fast), static_cast<THash*>(&OneByOne)})
            ASSERT_TRUE(EveryFeedingGives(*Hash, M, Expected)) << Size;
    }
    // 16 KiB and 17 bytes: 256 blocks and one final block, each seen by the probe.
    OneByOne.Blocks = 0;
    Digest(OneByOne, RandomText(16 * 1024 + 17, 1));
    // 16401 bytes make 256 whole blocks, and the last 17 plus 0x80 and the 8 length bytes fit in
    // one more, so the count is 257 only if whole-block runs also reach CompressBlock.
    EXPECT_EQ(OneByOne.Blocks, 257u);
}
