// One suite over the whole hash registry: every registered class is held to the framework's
// rules here, just by being registered.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

#include "HashTestSupport.h"
#include "Vectors.h"
#include "base/Text.h"
#include "crypto/ByteHelpers.h"
#include "crypto/Hash.h"
#include "crypto/Library.h"
#include "crypto/StringFormat.h"

using namespace keplo;
using namespace keplo::test;

namespace {

// The library's hash classes in registration order, with their names and sizes.
struct TExpectedHash {
    // RowOf matches a registered class to its row by this field alone, so every class the registry
    // holds needs a row here with the same name.
    const char* ClassName;
    const char* DisplayName;
    const char* Kind;
    // In bytes; the class info, each new instance and the stored known answer are all held to this
    // size.
    int32_t DigestSize;
    // XOR-32 works on each Update's run by itself: an odd run starts with a lone byte, so
    // only pieces of even length give the digest of the whole.
    bool EvenPieces = false;
};
// Row order is checked: IsInTheLibrarysTableAtItsPlace compares row addresses, so a class
// registered earlier must sit higher in this array.
const TExpectedHash kExpected[] = {
    {"THash_MD4", "Message Digest 4", "Hash", 16},
    {"THash_MD5", "Message Digest 5", "Hash", 16},
    {"THash_SHA", "Secure Hash Algorithm", "Hash", 20},
    {"THash_SHA1", "Secure Hash Algorithm 1", "Hash", 20},
    {"THash_RipeMD128", "Ripe Message Digest 128", "Hash", 16},
    {"THash_RipeMD160", "Ripe Message Digest 160", "Hash", 20},
    {"THash_RipeMD256", "Ripe Message Digest 256", "Hash", 32},
    {"THash_RipeMD320", "Ripe Message Digest 320", "Hash", 40},
    {"THash_Haval128", "Haval-128", "Hash", 16},
    {"THash_Haval160", "Haval-160", "Hash", 20},
    {"THash_Haval192", "Haval-192", "Hash", 24},
    {"THash_Haval224", "Haval-224", "Hash", 28},
    {"THash_Haval256", "Haval-256", "Hash", 32},
    {"THash_Sapphire128", "Sapphire II-128", "Hash", 16},
    {"THash_Sapphire160", "Sapphire II-160", "Hash", 20},
    {"THash_Sapphire192", "Sapphire II-192", "Hash", 24},
    {"THash_Sapphire224", "Sapphire II-224", "Hash", 28},
    {"THash_Sapphire256", "Sapphire II-256", "Hash", 32},
    {"THash_Sapphire288", "Sapphire II-288", "Hash", 36},
    {"THash_Sapphire320", "Sapphire II-320", "Hash", 40},
    {"THash_Snefru", "Snefru-256", "Hash", 32},
    {"THash_Square", "Square", "Hash", 16},
    {"THash_Tiger", "Tiger", "Hash", 24},
    {"THash_XOR16", "XOR-16", "Checksum", 2},
    {"THash_XOR32", "XOR-32", "Checksum", 4, true},
    {"THash_CRC16_CCITT", "CRC-16 CCITT", "Checksum", 2},
    {"Thash_CRC16_Standard", "CRC-16 Standard", "Checksum", 2},
    {"THash_CRC32", "CRC-32", "Checksum", 4},
};

// The registered classes, read when the tests are listed (the library starts for that).
std::vector<THashClass> RegisteredHashes() {
    // The parameter list is built when the tests are listed, before any test body or fixture runs,
    // so the library is started here or the registry would still be empty.
    InitLibrary();
    std::vector<THashClass> Classes;
    // Only the class is kept; each test reads the registry text again through HashClassList.
    for (const auto& Entry : HashClassList()) Classes.push_back(Entry.Class);
    return Classes;
}

// Each test gets one registered class from GetParam and builds fresh instances from it, so no hash
// state carries from one check to the next.
class EveryHash : public ::testing::TestWithParam<THashClass> {
protected:
    std::shared_ptr<THash> New() const {
        // The check confirms that the factory builds the registered class itself, not a base or a
        // different class.
        auto Hash = GetParam()->Create(nullptr);
        EXPECT_EQ(Hash->ClassType(), GetParam());
        return Hash;
    }
    // Cuts are absolute positions, ascending and no greater than M.size(); the message goes in as
    // the runs between them and then the tail. For a 10-byte M, {3, 7} gives Updates of 3, 4 and 3
    // bytes, and an empty list gives one Update of the whole.
    std::string Digest(const std::string& M, const std::vector<std::size_t>& Cuts = {}) const {
        auto Hash = New();
        Hash->Reset();
        std::size_t Pos = 0;
        for (std::size_t Cut : Cuts) {
            Hash->Update(M.data() + Pos, static_cast<int32_t>(Cut - Pos));
            Pos = Cut;
        }
        // The tail may be zero bytes long when the last cut equals M.size(); the split loop in
        // PiecesGiveTheDigestOfTheWhole reaches that case.
        Hash->Update(M.data() + Pos, static_cast<int32_t>(M.size() - Pos));
        Hash->Finish();
        return DigestOf(*Hash);
    }
    // The state right after Reset.
    std::string Start() const {
        auto Hash = New();
        Hash->Reset();
        return DigestOf(*Hash);
    }
    int32_t D() const { return GetParam()->DigestSize; }
    static const TExpectedHash* RowOf(THashClass Class) {
        const auto* Row =
            std::find_if(std::begin(kExpected), std::end(kExpected),
                         [&](const auto& E) { return E.ClassName == Class->ClassName; });
        return Row == std::end(kExpected) ? nullptr : Row;
    }
};

} // namespace

TEST_P(EveryHash, IsInTheLibrarysTableAtItsPlace) {
    const THashClass Class = GetParam();
    const TExpectedHash* Row = RowOf(Class);
    ASSERT_NE(Row, nullptr) << Class->ClassName << " is not a library hash";
    EXPECT_EQ(Class->DigestSize, Row->DigestSize);
    // The instance must report the same size and class name as its class info.
    EXPECT_EQ(New()->DigestSize(), Row->DigestSize);
    EXPECT_EQ(New()->ClassName(), Class->ClassName);
    EXPECT_EQ(HashDisplayName(Class), Row->DisplayName);
    const auto& List = HashClassList();
    const auto Entry =
        std::find_if(List.begin(), List.end(), [&](const auto& E) { return E.Class == Class; });
    ASSERT_NE(Entry, List.end());
    // The registry text is "DisplayName=Kind", for example "CRC-32=Checksum".
    EXPECT_EQ(Entry->Text, std::string(Row->DisplayName) + "=" + Row->Kind);
    // Registered in the table's order.
    for (auto Other = List.begin(); Other != Entry; ++Other) {
        const auto* OtherRow =
            std::find_if(std::begin(kExpected), std::end(kExpected),
                         [&](const auto& E) { return E.ClassName == Other->Class->ClassName; });
        EXPECT_LT(OtherRow, Row) << Other->Class->ClassName << " before " << Class->ClassName;
    }
    // Found by its class name, its short name in any case, and its display name.
    EXPECT_EQ(HashClassByName(Class->ClassName), Class);
    // The whole class name in lower case must also resolve, so lookup ignores Latin case.
    EXPECT_EQ(HashClassByName(LowerCaseLatin(std::string(Class->ClassName))), Class);
    EXPECT_EQ(HashClassByName(UpperCaseLatin(Row->DisplayName)), Class);
}

TEST_P(EveryHash, KnownAnswerIsItsDigestOfTestBlock) {
    // The known answer is the digest of the first 32 bytes of TestBlock. Both sides are compared
    // as hex so that a failure prints readable digests.
    const std::string Block(reinterpret_cast<const char*>(TestBlock), 32);
    const std::string Stored(reinterpret_cast<const char*>(GetParam()->KnownAnswerDigest),
                             static_cast<std::size_t>(D()));
    EXPECT_EQ(ToHex(Digest(Block)), ToHex(Stored));
    // This compares pointers: the instance must hand out the class's own table, not a copy.
    EXPECT_EQ(New()->KnownAnswerDigest(), GetParam()->KnownAnswerDigest);
}

TEST_P(EveryHash, PiecesGiveTheDigestOfTheWhole) {
    const std::string M = RandomText(300, 1);
    const std::string Whole = Digest(M);
    // XOR-32 gets a step of 2, so every split and cut lands on an even position: splits run 0, 2,
    // …, 300 over the 300 bytes.
    const std::size_t Step = RowOf(GetParam()) && RowOf(GetParam())->EvenPieces ? 2 : 1;
    for (std::size_t Split = 0; Split <= M.size(); Split += Step)
        ASSERT_EQ(ToHex(Digest(M, {Split})), ToHex(Whole)) << "split at " << Split;
    std::mt19937 Random(2);
    for (int Round = 0; Round < 50; ++Round) {
        std::vector<std::size_t> Cuts;
        for (std::size_t Pos = 0;;) {
            // The first 25 rounds use gaps of up to 69 steps, the last 25 gaps of up to 6. A gap
            // of 0 repeats a cut, which produces a zero-length Update in the middle.
            Pos += Step * (Random() % (Round < 25 ? 70 : 7));
            // Stopping here keeps every cut below M.size(), so Digest always ends with a non-empty
            // tail.
            if (Pos >= M.size()) break;
            Cuts.push_back(Pos);
        }
        ASSERT_EQ(ToHex(Digest(M, Cuts)), ToHex(Whole)) << "round " << Round;
    }
    // Zero and negative sizes absorb nothing; a used instance reset is a fresh one.
    auto Hash = New();
    Hash->Reset();
    Hash->Update("junk", 4);
    Hash->Finish();
    // A Reset after a finished "junk" digest must leave no trace, since the result is compared
    // with Whole.
    Hash->Reset();
    Hash->Update(M.data(), 0);
    Hash->Update(M.data(), -3);
    Hash->Update(M.data(), static_cast<int32_t>(M.size()));
    Hash->Finish();
    EXPECT_EQ(DigestOf(*Hash), Whole);
    // Format 1 must give the raw digest bytes, since the result is compared directly with Whole.
    // Format 16 must equal BinaryToFormat of the raw digest of the empty text.
    EXPECT_EQ(THash::DigestOfString(GetParam(), M, nullptr, 1), Whole);
    EXPECT_EQ(THash::DigestOfString(GetParam(), "", nullptr, 16), BinaryToFormat(Digest(""), 16));
}

TEST_P(EveryHash, EncodeAndDecodeGiveTheDataBack) {
    // The sizes bracket the digest size. For a 16-byte digest they are 0, 1, 15, 16, 17, 53 and
    // 300, which covers empty input, partial pieces and several whole pieces.
    const std::size_t d = static_cast<std::size_t>(D());
    for (std::size_t Size :
         {std::size_t(0), std::size_t(1), d - 1, d, d + 1, 3 * d + 5, std::size_t(300)}) {
        // The seed is the size, so each length gets its own data.
        const std::string Plain = RandomText(Size, static_cast<unsigned>(Size));
        std::string Coded = Plain, Zeros(Size, '\0');
        auto Hash = New();
        // ProcessBuffer must report every byte as handled.
        EXPECT_EQ(Hash->ProcessBuffer(Coded.data(), static_cast<int32_t>(Size), caEncode),
                  static_cast<int32_t>(Size));
        Hash->ProcessBuffer(Zeros.data(), static_cast<int32_t>(Size), caEncode);
        // A keystream: the same for any data of that length.
        for (std::size_t i = 0; i < Size; ++i)
            ASSERT_EQ(Coded[i], static_cast<char>(Plain[i] ^ Zeros[i])) << Size << " " << i;
        EXPECT_EQ(DigestOf(*Hash), Start());
        Hash->ProcessBuffer(Coded.data(), static_cast<int32_t>(Size), caDecode);
        EXPECT_EQ(Coded, Plain) << Size;
        EXPECT_EQ(DigestOf(*Hash), Start());
    }
    // The keystream chain: the hash absorbs its own digest, read in place while it absorbs
    // it (not a copy), and gives the next one.
    auto Chain = New();
    Chain->Reset();
    std::string Stream;
    while (Stream.size() < 100) {
        // The source pointer is the hash's own digest buffer, so Update reads the bytes in place
        // while it absorbs them.
        Chain->Update(Chain->DigestBytes(), D());
        Chain->Finish();
        Stream += DigestOf(*Chain);
    }
    std::string Zeros(100, '\0');
    // A fresh instance encoding 100 zeros must give the first 100 bytes of that chain.
    New()->ProcessBuffer(Zeros.data(), 100, caEncode);
    EXPECT_EQ(ToHex(Zeros), ToHex(Stream.substr(0, 100)));
}

TEST_P(EveryHash, ScrambleReplacesEachPieceByTheChainsDigest) {
    // With 2·D + 6 bytes there are two whole pieces and a 6-byte tail that takes only the first 6
    // bytes of the third digest.
    const std::string Plain = RandomText(2 * static_cast<std::size_t>(D()) + 6, 3);
    std::string Scrambled = Plain;
    auto Hash = New();
    Hash->ProcessBuffer(Scrambled.data(), static_cast<int32_t>(Plain.size()), caScramble);
    auto Chain = New();
    Chain->Reset();
    std::string Expected;
    for (std::size_t Pos = 0; Pos < Plain.size(); Pos += static_cast<std::size_t>(D())) {
        const std::size_t N =
            std::min<std::size_t>(static_cast<std::size_t>(D()), Plain.size() - Pos);
        Chain->Update(Plain.data() + Pos, static_cast<int32_t>(N));
        Chain->Finish();
        // Chain is never reset between pieces, so each Update continues from the state after the
        // previous Finish.
        Expected += DigestOf(*Chain).substr(0, N);
    }
    EXPECT_EQ(ToHex(Scrambled), ToHex(Expected));
    // Scrambling must also leave the instance in the reset state.
    EXPECT_EQ(DigestOf(*Hash), Start());
}

TEST_P(EveryHash, CalculateLeavesTheDataAndGivesItsDigest) {
    const std::string Plain = RandomText(5000, 4);
    std::string Copy = Plain;
    auto Hash = New();
    Hash->ProcessBuffer(Copy.data(), static_cast<int32_t>(Copy.size()), caCalculate);
    EXPECT_EQ(Copy, Plain);
    EXPECT_EQ(ToHex(DigestOf(*Hash)), ToHex(Digest(Plain)));
    // Through a stream in chunks: the same digest.
    TMemoryStream S;
    S.WriteBuffer(Plain.data(), static_cast<int32_t>(Plain.size()));
    auto Streamed = New();
    // The same 5000 bytes are fed through ProcessStream instead of one buffer, and the digest must
    // not change.
    Streamed->ProcessStream(&S, nullptr, -1, caCalculate);
    EXPECT_EQ(DigestOf(*Streamed), DigestOf(*Hash));
    // ProcessString with caCalculate returns the data itself in format 16, not the digest, so it
    // must equal the formatted plain text.
    EXPECT_EQ(Hash->ProcessString(Plain, caCalculate, 16), BinaryToFormat(Plain, 16));
}

TEST_P(EveryHash, WipeOverwritesTheData) {
    const std::string Plain(256, 'x');
    std::string A = Plain, B = Plain;
    auto Hash = New();
    Hash->ProcessBuffer(A.data(), 256, caWipe);
    Hash->ProcessBuffer(B.data(), 256, caWipe);
    EXPECT_NE(A, Plain);
    EXPECT_NE(B, Plain);
    EXPECT_NE(A, B); // each wipe starts from a fresh random state
    EXPECT_EQ(DigestOf(*Hash), Start());
}

// Each test instance is named after its class name, so the names stay distinct only while each
// class is registered once.
INSTANTIATE_TEST_SUITE_P(Registered, EveryHash, ::testing::ValuesIn(RegisteredHashes()),
                         [](const ::testing::TestParamInfo<THashClass>& Info) {
                             return std::string(Info.param->ClassName);
                         });

TEST(HashRegistryAsAWhole, HoldsTheLibrarysClassesOnceEach) {
    const auto& List = HashClassList();
    // At least two entries are needed for the duplicate check that follows to compare anything.
    EXPECT_GE(List.size(), 2u);
    for (std::size_t i = 0; i < List.size(); ++i)
        for (std::size_t j = i + 1; j < List.size(); ++j) EXPECT_NE(List[i].Class, List[j].Class);
    EXPECT_EQ(DefaultHashClass()->ClassName, "THash_RipeMD256");
    // The short name "RipeMD256" must resolve to the default class.
    EXPECT_EQ(HashClassByName("RipeMD256"), DefaultHashClass());
}
