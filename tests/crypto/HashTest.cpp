// The hash framework: coding actions, chained protections, TMAC and the registry.
#include "crypto/Hash.h"
#include "HashTestSupport.h"

#include <gtest/gtest.h>
#include <new>
#include <type_traits>

#include "Vectors.h"
#include "crypto/ByteHelpers.h"
#include "crypto/hashes/MD4.h"
#include "crypto/hashes/RipeMD.h"

using namespace keplo;
using namespace keplo::test;

namespace {

// Deterministic bytes i·31 + 7, wrapping at 256. Byte 0 is 7, byte 1 is 38 and byte 9 is 286 − 256
// = 30.
std::string Data(std::size_t Size) {
    std::string S(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i) S[i] = static_cast<char>(i * 31 + 7);
    return S;
}

// A protection that adds 1 to every byte it codes and counts its runs.
class TAddOne : public TProtection {
public:
    using TProtection::TProtection;
    // Each BeginCoding counts as one run; the HashChain tests count runs through this.
    void BeginCoding(TCodeAction Action) override {
        ++Runs;
        TProtection::BeginCoding(Action);
    }
    // Each byte gets +1 before the base class sees the chunk, so a test can predict the coded
    // bytes exactly.
    void CodeChunk(uint8_t* Buffer, int32_t Size, TCodeAction Action) override {
        for (int32_t i = 0; i < Size; ++i) ++Buffer[i];
        TProtection::CodeChunk(Buffer, Size, Action);
    }
    int Runs = 0;
};

} // namespace

TEST(HashCoding, EncodeIsAKeystreamThatDecodeTakesOff) {
    THash_RipeMD256 Hash;
    const std::string Plain = Data(100);
    std::string Coded = Plain;
    // The same instance encodes twice; the second run matches the first only because every run
    // starts from the reset state.
    Hash.ProcessBuffer(Coded.data(), 100, caEncode);
    EXPECT_NE(Coded, Plain);
    std::string Zeros(100, '\0');
    Hash.ProcessBuffer(Zeros.data(), 100, caEncode); // the keystream itself
    for (std::size_t i = 0; i < 100; ++i)
        ASSERT_EQ(Coded[i], static_cast<char>(Plain[i] ^ Zeros[i]));
    // The keystream: the hash absorbs its own digest, then gives the next D bytes.
    THash_RipeMD256 Chain;
    Chain.Reset();
    std::string Stream;
    while (Stream.size() < 100) {
        // 32 is the RipeMD-256 digest size, so each round adds one whole digest to Stream.
        Chain.Update(Chain.DigestBytes(), 32);
        Chain.Finish();
        Stream += DigestOf(Chain);
    }
    EXPECT_EQ(ToHex(Zeros), ToHex(Stream.substr(0, 100)));
    Hash.ProcessBuffer(Coded.data(), 100, caDecode);
    EXPECT_EQ(Coded, Plain);
}

TEST(HashCoding, ScrambleReplacesPiecesByTheDigestChain) {
    THash_RipeMD256 Hash;
    const std::string Plain = Data(70);
    std::string Scrambled = Plain;
    Hash.ProcessBuffer(Scrambled.data(), 70, caScramble);
    // Pieces of 32, 32 and 6 bytes; each Update continues after the previous Finish.
    THash_RipeMD256 Chain;
    Chain.Reset();
    std::string Expected;
    // Pos runs 0, 32, 64. The last piece is min(32, 6) = 6 bytes and uses only the first 6 bytes
    // of its digest.
    for (std::size_t Pos = 0; Pos < 70; Pos += 32) {
        const std::size_t N = std::min<std::size_t>(32, 70 - Pos);
        Chain.Update(Plain.data() + Pos, static_cast<int32_t>(N));
        Chain.Finish();
        Expected += DigestOf(Chain).substr(0, N);
    }
    EXPECT_EQ(ToHex(Scrambled), ToHex(Expected));
}

TEST(HashCoding, CalculateLeavesTheDataAndGivesTheDigest) {
    THash_RipeMD256 Hash;
    std::string Text = "abc";
    Hash.ProcessBuffer(Text.data(), 3, caCalculate);
    EXPECT_EQ(Text, "abc");
    // Calculate must not change the 3 bytes, and the digest of "abc" is pinned here in hex.
    EXPECT_EQ(ToHex(DigestOf(Hash)),
              "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65");
}

TEST(HashCoding, WipeChangesTheDataAndEveryRunEndsReset) {
    THash_RipeMD256 Fresh;
    Fresh.Reset();
    // This snapshot of a freshly reset hash is the state every later run must end in.
    const std::string Start = DigestOf(Fresh);
    THash_RipeMD256 Hash;
    std::string A(64, 'x'), B(64, 'x');
    Hash.ProcessBuffer(A.data(), 64, caWipe);
    EXPECT_NE(A, std::string(64, 'x'));
    EXPECT_EQ(DigestOf(Hash), Start);
    Hash.ProcessBuffer(B.data(), 64, caWipe);
    EXPECT_NE(A, B); // a randomised start each time
    // Every other action must also end with the instance reset.
    for (TCodeAction Action : {caEncode, caDecode, caScramble}) {
        std::string C = Data(50);
        Hash.ProcessBuffer(C.data(), 50, Action);
        EXPECT_EQ(DigestOf(Hash), Start) << int(Action);
    }
}

TEST(HashCoding, DisabledActionsAndNilBuffersLeaveTheData) {
    THash_RipeMD256 Hash;
    // With only calculate enabled, an encode request must leave the data untouched.
    Hash.EnabledActions = ActionBit(caCalculate);
    std::string Text = Data(40);
    Hash.ProcessBuffer(Text.data(), 40, caEncode);
    EXPECT_EQ(Text, Data(40));
    Hash.EnabledActions = kAllActions;
    // A null buffer with a non-zero size must return without touching memory.
    Hash.ProcessBuffer(nullptr, 40, caEncode); // nothing to code, and no fault
    // A class without a digest cannot run the piecewise actions, but the call ends.
    THash Base;
    Base.ProcessBuffer(Text.data(), 40, caScramble);
    EXPECT_EQ(Text, Data(40));
}

TEST(HashCoding, ADestroyedHashLeavesZeros) {
    // Placement new in a local buffer keeps the memory readable after the destructor, so the test
    // can inspect what the destructor left behind.
    alignas(THash_RipeMD256) unsigned char Storage[sizeof(THash_RipeMD256)];
    auto* Hash = new (Storage) THash_RipeMD256();
    Hash->Reset();
    Hash->Update("password", 8);
    Hash->Finish();
    const uint8_t* Digest = Hash->DigestBytes();
    Hash->~THash_RipeMD256();
    for (int i = 0; i < 32; ++i) EXPECT_EQ(Digest[i], 0) << i;
}

TEST(HashChain, AChainedProtectionScramblesEveryFinishedDigest) {
    auto Chained = std::make_shared<TAddOne>();
    THash_RipeMD256 Hash(Chained);
    THash_RipeMD256 Plain;
    Hash.Reset();
    Plain.Reset();
    // Reset does not pass the starting state through the chain; only a finished digest goes
    // through it.
    EXPECT_EQ(DigestOf(Hash), DigestOf(Plain)); // nothing at Reset
    Hash.Update("abc", 3);
    Plain.Update("abc", 3);
    Hash.Finish();
    Plain.Finish();
    std::string Expected = DigestOf(Plain);
    // Each digest byte gets +1, wrapping at 256 through char.
    for (char& C : Expected) ++C;
    EXPECT_EQ(DigestOf(Hash), Expected);
    EXPECT_EQ(Chained->Runs, 1);
    // also the Finish calls inside CodeChunk: three pieces of 32 bytes, three more runs
    Chained->Runs = 0;
    std::string Text(96, 'a');
    // 96 bytes with a 32-byte digest make three pieces, so three Finish calls and three chain
    // runs.
    Hash.CodeChunk(reinterpret_cast<uint8_t*>(Text.data()), 96, caScramble);
    EXPECT_EQ(Chained->Runs, 3);
}

TEST(HashChain, TheChainCodesFirstExceptForDecode) {
    auto Chained = std::make_shared<TAddOne>();
    THash_RipeMD256 Hash(Chained);
    // The keystream of a hash with that chain (which also codes every finished digest):
    // encoding zeros gives (0 + 1) xor keystream.
    std::string Keystream(40, '\0');
    // The keystream comes from a second hash with its own TAddOne, because the chain also raises
    // each finished digest and so changes the keystream.
    THash_RipeMD256(std::make_shared<TAddOne>()).ProcessBuffer(Keystream.data(), 40, caEncode);
    // Encoding a zero byte gives (0 + 1) ^ K, so XOR with 1 leaves K. If K is 0x5A, the encoded
    // byte is 0x5B and 0x5B ^ 1 gives 0x5A back.
    for (char& C : Keystream) C = static_cast<char>(C ^ 1);
    const std::string Plain = Data(40);
    std::string Encoded = Plain, Decoded = Plain, Calculated = Plain;
    Hash.ProcessBuffer(Encoded.data(), 40, caEncode);
    Hash.ProcessBuffer(Decoded.data(), 40, caDecode);
    Hash.ProcessBuffer(Calculated.data(), 40, caCalculate);
    for (std::size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(Encoded[i], static_cast<char>((Plain[i] + 1) ^ Keystream[i])) << i;
        EXPECT_EQ(Decoded[i], static_cast<char>((Plain[i] ^ Keystream[i]) + 1)) << i;
        EXPECT_EQ(Calculated[i], static_cast<char>(Plain[i] + 1)) << i;
    }
}

// The password is a secret string, wiped wherever it lived; it comes in without a plain copy.
static_assert(std::is_same_v<decltype(TMAC::Password), SecureString>);
// These checks pass at compile time, before any test runs.
static_assert(std::is_constructible_v<TMAC, std::string_view, std::shared_ptr<TProtection>>);
static_assert(std::is_constructible_v<TMAC, const SecureString&>);

TEST(HashMAC, APasswordKeysTheStartingState) {
    auto Mac = std::make_shared<TMAC>("key");
    THash_RipeMD256 Keyed(Mac);
    Keyed.Reset();
    THash_RipeMD256 Plain;
    Plain.Reset();
    const std::string PasswordDigest =
        THash::DigestOfString(&THash_RipeMD256::ClassInfo, "key", nullptr, 1);
    std::string Expected = DigestOf(Plain);
    // The keyed starting state is the plain reset state XOR the RipeMD-256 digest of the password,
    // byte by byte over all 32 bytes.
    for (int i = 0; i < 32; ++i) Expected[i] = static_cast<char>(Expected[i] ^ PasswordDigest[i]);
    EXPECT_EQ(ToHex(DigestOf(Keyed)), ToHex(Expected));
    Keyed.Update("abc", 3);
    Keyed.Finish();
    // A keyed digest must differ from the plain digest of the same text.
    EXPECT_NE(DigestOf(Keyed),
              THash::DigestOfString(&THash_RipeMD256::ClassInfo, "abc", nullptr, 1));
}

TEST(HashMAC, AnEmptyPasswordKeysNothingButTheChainStillSeals) {
    auto Seal = std::make_shared<TAddOne>();
    auto Mac = std::make_shared<TMAC>("", Seal);
    THash_RipeMD256 Hash(Mac);
    Hash.Reset();
    THash_RipeMD256 Plain;
    Plain.Reset();
    // An empty password leaves the starting state unkeyed.
    EXPECT_EQ(DigestOf(Hash), DigestOf(Plain));
    Hash.Update("abc", 3);
    Hash.Finish();
    std::string Expected = THash::DigestOfString(&THash_RipeMD256::ClassInfo, "abc", nullptr, 1);
    // Even with an empty password, each finished digest still passes through the chain's +1.
    for (char& C : Expected) ++C;
    EXPECT_EQ(DigestOf(Hash), Expected);
}

TEST(HashDigestOfString, EmptyTextAndEncodings) {
    EXPECT_EQ(ToHex(THash::DigestOfString(&THash_RipeMD256::ClassInfo, "", nullptr, 1)),
              "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d");
    EXPECT_EQ(ToHex(THash::DigestOfString(&THash_MD4::ClassInfo, "abc", nullptr, 1)),
              "a448017aaf21d8525fc10ae87aa6729d");
    // 777 is not an accepted format and must throw.
    EXPECT_THROW(THash::DigestOfString(&THash_MD4::ClassInfo, "abc", nullptr, 777), Exception);
}

// ---- the registry ----

namespace {

// Fake classes for the name rules; the registry is rebuilt after each test.
// shaped as Thash_CRC16_Standard: a lower-case h and a second underscore
const THashClassInfo kFakeStandard = {"Thash_Fake16_Standard", 2, TestBlock, nullptr};
const THashClassInfo kUnregistered = {"THash_Nowhere", 4, TestBlock, nullptr};

class HashRegistry : public ::testing::Test {
protected:
    // The tests register fakes or finalize the unit, so each test rebuilds the registry afterwards
    // for the next one.
    void TearDown() override {
        FinalizeHashUnit();
        InitHashUnit();
    }
};

} // namespace

TEST_F(HashRegistry, LookupsByShortClassNameAndDisplayName) {
    const THashClass R256 = &THash_RipeMD256::ClassInfo;
    for (const char* Name : {"THash_RipeMD256", "Hash_RipeMD256", "RipeMD256", "ripemd256",
                             "RIPEMD256", "Ripe Message Digest 256", "ripe message digest 256"})
        EXPECT_EQ(HashClassByName(Name), R256) << Name;
    EXPECT_EQ(HashClassByName("MD4"), &THash_MD4::ClassInfo);
    EXPECT_EQ(HashClassByName("Message Digest 4"), &THash_MD4::ClassInfo);
    // A partial display name and the empty name must both match nothing.
    EXPECT_EQ(HashClassByName("Ripe Message Digest"), nullptr);
    EXPECT_EQ(HashClassByName(""), nullptr);
    EXPECT_EQ(DefaultHashClass(), R256);
    EXPECT_EQ(HashDisplayName(R256), "Ripe Message Digest 256");

    ASSERT_TRUE(RegisterHashClass(&kFakeStandard, "Fake-16 Standard", "Checksum"));
    EXPECT_EQ(HashClassByName("Fake-16 Standard"), &kFakeStandard);
    EXPECT_EQ(HashClassByName("Thash_Fake16_Standard"), &kFakeStandard);
    EXPECT_EQ(HashClassByName("THash_FAKE16_standard"), &kFakeStandard);
    EXPECT_EQ(HashClassByName("Fake16_Standard"), nullptr); // cut to Standard
}

TEST_F(HashRegistry, RegisteringAgainKeepsThePlace) {
    const auto Before = HashClassList();
    ASSERT_GE(Before.size(), 2u);
    // A null class is refused and the list stays the same size.
    EXPECT_FALSE(RegisterHashClass(nullptr, "x", "Hash"));
    // Registering again keeps the slot, here index 0, and trims spaces, tabs and CR LF from the
    // name.
    EXPECT_TRUE(RegisterHashClass(&THash_MD4::ClassInfo, "  \tMy MD4 \r\n", "Hash"));
    ASSERT_EQ(HashClassList().size(), Before.size());
    EXPECT_EQ(HashClassList()[0].Class, &THash_MD4::ClassInfo);
    EXPECT_EQ(HashClassList()[0].Text, "My MD4=Hash");
    // A blank display name falls back to the class name without its prefix, here "MD4".
    EXPECT_TRUE(RegisterHashClass(&THash_MD4::ClassInfo, " ", "Hash"));
    EXPECT_EQ(HashClassList()[0].Text, "MD4=Hash");
    // A new class goes to the end of the list. With an empty name, the fallback keeps the part
    // after its second underscore.
    EXPECT_TRUE(RegisterHashClass(&kFakeStandard, "", "Checksum"));
    EXPECT_EQ(HashClassList().back().Text, "Fake16_Standard=Checksum");
    EXPECT_EQ(HashDisplayName(&kUnregistered), "Nowhere");
}

TEST_F(HashRegistry, FinalizeFreesTheList) {
    FinalizeHashUnit();
    EXPECT_TRUE(HashClassList().empty());
    EXPECT_EQ(HashClassByName("RipeMD256"), nullptr);
    // The default class stays RipeMD-256 even with an empty registry.
    EXPECT_EQ(DefaultHashClass(), &THash_RipeMD256::ClassInfo);
}
