// The cipher base: state and its wiping, vectors and feedback, the key hash, the coding
// hooks of the five actions, and the modes' rules that hold across calls.
#include <gtest/gtest.h>
#include <type_traits>

#include "CipherModel.h"
#include "ReferenceHashes.h"
#include "TestCiphers.h"
#include "Vectors.h"
#include "crypto/ciphers/Blowfish.h"
#include "crypto/hashes/MD4.h"
#include "crypto/hashes/RipeMD.h"

using namespace keplo;
using namespace keplo::test;

namespace {

const TBytes kKey = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe, 0x01, 0x23};

TBytes Bytes(const uint8_t* P, std::size_t Size) {
    return TBytes(P, P + Size);
}

TBytes Counting(std::size_t Size) {
    TBytes Data(Size);
    for (std::size_t i = 0; i < Size; ++i) Data[i] = static_cast<uint8_t>(i * 13 + 1);
    return Data;
}

struct KeyedBlowfish : ::testing::Test {
    TCipher_Blowfish Cipher;
    void SetUp() override { Cipher.Init(kKey.data(), static_cast<int32_t>(kKey.size()), nullptr); }
    TBytes F() { return Bytes(Cipher.Feedback(), 8); }
    TBytes V() { return Bytes(Cipher.InitVector(), 8); }
    TBytes W() { return Bytes(Cipher.WorkBlock(), 8); }
    TBytes E(TBytes X) {
        Cipher.EncodeBlock(X.data());
        return X;
    }
    TBytes MacOf(TCipherMode Mode, const TBytes& Data) {
        Cipher.Mode = Mode;
        Cipher.ResetFeedback();
        TBytes Dest = Data;
        Cipher.EncodeData(Data.data(), Dest.data(), static_cast<int32_t>(Data.size()));
        EXPECT_EQ(Dest, Data);
        return F();
    }
};

TEST_F(KeyedBlowfish, ClearStateLeavesTheClearedPatterns) {
    Cipher.EncodeData(Counting(20).data(), TBytes(20).data(), 20);
    Cipher.ClearState();
    EXPECT_FALSE(Cipher.Initialized());
    EXPECT_FALSE(Cipher.GetStateBit(0));
    EXPECT_EQ(V(), TBytes(8, 0xFF));
    EXPECT_EQ(F(), TBytes(8, 0xFF));
    EXPECT_EQ(W(), TBytes(8, 0));
    EXPECT_EQ(Bytes(Cipher.KeySchedule(), 4168), TBytes(4168, 0));
    TBytes Buffer(8);
    EXPECT_THROW(Cipher.EncodeData(Buffer.data(), Buffer.data(), 8), ECipherException);
}

TEST_F(KeyedBlowfish, SetInitVectorWithoutAVectorEncodesTheCurrentOne) {
    const TBytes First = V();
    EXPECT_EQ(First, E(TBytes(8, 0xFF)));
    Cipher.SetInitVector(nullptr);
    EXPECT_EQ(V(), E(First)); // twice in a row: encoded twice
    EXPECT_EQ(F(), V());
    const TBytes Given = {1, 2, 3, 4, 5, 6, 7, 8};
    Cipher.SetInitVector(Given.data());
    EXPECT_EQ(V(), Given);
    EXPECT_EQ(F(), Given);
}

TEST_F(KeyedBlowfish, ResetFeedbackMovesAChangedFeedbackIntoTheWorkBlock) {
    const TBytes Start = V();
    Cipher.EncodeData(Counting(16).data(), TBytes(16).data(), 16);
    const TBytes Moved = F();
    ASSERT_NE(Moved, Start);
    Cipher.ResetFeedback();
    EXPECT_EQ(F(), Start);
    EXPECT_EQ(W(), Moved);
    // Equal already: nothing changes, not even the work block.
    Cipher.ResetFeedback();
    EXPECT_EQ(W(), Moved);
}

TEST_F(KeyedBlowfish, DirectCallsContinueOneChain) {
    for (TCipherMode Mode : kAllModes) {
        SCOPED_TRACE(ModeName(Mode));
        Cipher.Mode = Mode;
        const TBytes Data = Counting(40);
        Cipher.ResetFeedback();
        TBytes Whole = Data;
        Cipher.EncodeData(Whole.data(), Whole.data(), 40);
        const TBytes WholeF = F();
        Cipher.ResetFeedback();
        TBytes Parts = Data;
        Cipher.EncodeData(Parts.data(), Parts.data(), 16); // a cut at a block border
        Cipher.EncodeData(Parts.data() + 16, Parts.data() + 16, 24);
        EXPECT_EQ(Parts, Whole);
        EXPECT_EQ(F(), WholeF);
    }
}

TEST_F(KeyedBlowfish, ACutInsideABlockChangesTheOutputSoDecodingMustCutAlike) {
    for (TCipherMode Mode : {cmCTS, cmCBC}) {
        Cipher.Mode = Mode;
        const TBytes Data = Counting(16);
        TBytes Whole = Data, Cut = Data;
        Cipher.ResetFeedback();
        Cipher.EncodeData(Whole.data(), Whole.data(), 16);
        Cipher.ResetFeedback();
        Cipher.EncodeData(Cut.data(), Cut.data(), 5);
        Cipher.EncodeData(Cut.data() + 5, Cut.data() + 5, 11);
        EXPECT_NE(Cut, Whole);
        TBytes Back = Cut;
        Cipher.ResetFeedback();
        Cipher.DecodeData(Back.data(), Back.data(), 16);
        EXPECT_NE(Back, Data);
        Cipher.ResetFeedback();
        Cipher.DecodeData(Cut.data(), Cut.data(), 5);
        Cipher.DecodeData(Cut.data() + 5, Cut.data() + 5, 11);
        EXPECT_EQ(Cut, Data);
    }
}

TEST_F(KeyedBlowfish, EcbCodesEachBlockAloneAndItsTailComesBack) {
    Cipher.Mode = cmECB;
    const TBytes Data = Counting(21);
    TBytes Coded(21);
    Cipher.EncodeData(Data.data(), Coded.data(), 21);
    for (int b = 0; b < 2; ++b)
        EXPECT_EQ(TBytes(Coded.begin() + 8 * b, Coded.begin() + 8 * b + 8),
                  E(TBytes(Data.begin() + 8 * b, Data.begin() + 8 * b + 8)));
    // The five bytes of the tail are not lost: they decode back.
    EXPECT_NE(TBytes(Coded.begin() + 16, Coded.end()), TBytes(Data.begin() + 16, Data.end()));
    Cipher.ResetFeedback();
    TBytes Back(21);
    Cipher.DecodeData(Coded.data(), Back.data(), 21);
    EXPECT_EQ(Back, Data);
    // Whole blocks do not depend on the vector.
    const TBytes Other = {9, 9, 9, 9, 9, 9, 9, 9};
    Cipher.SetInitVector(Other.data());
    TBytes Again(16);
    Cipher.EncodeData(Data.data(), Again.data(), 16);
    EXPECT_EQ(Again, TBytes(Coded.begin(), Coded.begin() + 16));
}

TEST_F(KeyedBlowfish, TheBytesOfAPartialBlockCountInTheMac) {
    for (TCipherMode Mode : {cmCTSMAC, cmCBCMAC, cmCFBMAC}) {
        SCOPED_TRACE(ModeName(Mode));
        const TBytes Abc = {'a', 'b', 'c'};
        EXPECT_NE(MacOf(Mode, Abc), MacOf(Mode, {'a', 'b', 'd'}));
        EXPECT_NE(MacOf(Mode, {'a', 'b'}), MacOf(Mode, {'a', 'b', 0}));
        TBytes Long = Counting(11), Other = Long;
        Other[10] ^= 0x80;
        EXPECT_NE(MacOf(Mode, Long), MacOf(Mode, Other));
        // A tail is not a block of its own padding.
        TBytes Padded = {'a', 'b', 'c', 0x80, 0, 0, 0, 0};
        EXPECT_NE(MacOf(Mode, Abc), MacOf(Mode, Padded));
        EXPECT_EQ(MacOf(Mode, Abc), MacOf(Mode, Abc));
    }
}

TEST_F(KeyedBlowfish, MacRunsStartFromTheVectorWhileDirectCallsContinue) {
    Cipher.Mode = cmCBCMAC;
    TBytes Data = Counting(24);
    Cipher.ProcessBuffer(Data.data(), 24, caEncode);
    const TBytes Mac = W();
    EXPECT_EQ(F(), V());
    Cipher.ProcessBuffer(Data.data(), 24, caEncode);
    EXPECT_EQ(W(), Mac);
    EXPECT_EQ(Data, Counting(24));
    Cipher.EncodeData(Data.data(), Data.data(), 24);
    EXPECT_EQ(F(), Mac);
    Cipher.EncodeData(Data.data(), Data.data(), 24);
    EXPECT_NE(F(), Mac);
}

TEST_F(KeyedBlowfish, CalculateEncodesInPlaceAndContinuesTheChain) {
    for (TCipherMode Mode : {cmCTS, cmCBCMAC, cmCFB}) {
        SCOPED_TRACE(ModeName(Mode));
        Cipher.Mode = Mode;
        Cipher.ResetFeedback();
        const TBytes Data = Counting(8203);
        TBytes Buffer = Data;
        Cipher.ProcessBuffer(Buffer.data(), 8203, caCalculate);
        const TBytes After = F();
        // The same bytes and feedback as one direct call over the data in place; the MAC
        // mode writes nothing.
        Cipher.ResetFeedback();
        TBytes Copy = Data;
        Cipher.EncodeData(Copy.data(), Copy.data(), 8203);
        EXPECT_EQ(Buffer, Copy);
        EXPECT_EQ(Buffer == Data, Mode == cmCBCMAC);
        EXPECT_EQ(After, F());
        // And a second calculation continues from there instead of from the vector.
        Cipher.ProcessBuffer(Buffer.data(), 8, caCalculate);
        EXPECT_NE(F(), After);
    }
}

TEST_F(KeyedBlowfish, WipeOverwritesWithOutputThatDiffersFromRunToRun) {
    const TBytes Start = V();
    TBytes First = Counting(64), Second = Counting(64);
    Cipher.ProcessBuffer(First.data(), 64, caWipe);
    Cipher.ProcessBuffer(Second.data(), 64, caWipe);
    EXPECT_NE(First, Counting(64));
    EXPECT_NE(First, Second);
    EXPECT_EQ(V(), Start);
}

TEST_F(KeyedBlowfish, ScrambleCodesAsEncode) {
    TBytes A = Counting(30), B = Counting(30);
    Cipher.ProcessBuffer(A.data(), 30, caScramble);
    Cipher.ProcessBuffer(B.data(), 30, caEncode);
    EXPECT_EQ(A, B);
}

TEST_F(KeyedBlowfish, DisabledActionsLeaveTheData) {
    Cipher.EnabledActions = ActionBit(caDecode);
    TBytes Data = Counting(20);
    Cipher.ProcessBuffer(Data.data(), 20, caEncode);
    EXPECT_EQ(Data, Counting(20));
}

TEST(CipherKeyHash, ChangingTheClassDropsTheInstanceAndRekeysWithTheNewHash) {
    TCipher_Blowfish Cipher;
    EXPECT_EQ(Cipher.KeyHashClass(), &THash_RipeMD256::ClassInfo);
    const auto First = Cipher.KeyHashObject();
    EXPECT_EQ(Cipher.KeyHashObject(), First);
    Cipher.SetKeyHashClass(&THash_RipeMD256::ClassInfo); // the current class: kept
    EXPECT_EQ(Cipher.KeyHashObject(), First);
    Cipher.SetKeyHashClass(&THash_MD4::ClassInfo);
    EXPECT_EQ(Cipher.KeyHashClass(), &THash_MD4::ClassInfo);
    EXPECT_EQ(Cipher.KeyHashObject()->ClassType(), &THash_MD4::ClassInfo);
    Cipher.InitKey("abc", nullptr);
    // The key is MD4's 16-byte digest of "abc" (RFC 1320).
    const std::string Md4 = FromHex("a448017aaf21d8525fc10ae87aa6729d");
    TCipher_Blowfish Direct;
    Direct.Init(Md4.data(), 16, nullptr);
    EXPECT_EQ(ToHex(Cipher.InitVector(), 8), ToHex(Direct.InitVector(), 8));
    Cipher.SetKeyHashClass(nullptr);
    EXPECT_EQ(Cipher.KeyHashClass(), &THash_RipeMD256::ClassInfo);
}

TEST(CipherKeyHash, AHashWithoutADigestGivesNoKey) {
    TCipher_Blowfish Cipher;
    Cipher.SetKeyHashClass(&TChecksum::ClassInfo);
    try {
        Cipher.InitKey("password", nullptr);
        ADD_FAILURE() << "keyed without key bytes";
    } catch (const ECipherException& E) {
        EXPECT_EQ(E.ErrorNumber, 3);
    }
    EXPECT_FALSE(Cipher.Initialized());
    TBytes Buffer(8);
    EXPECT_THROW(Cipher.EncodeData(Buffer.data(), Buffer.data(), 8), ECipherException);
}

TEST(CipherKeyHash, EveryNewKeyStartsFromAClearedState) {
    TCipher_Blowfish Cipher;
    Cipher.InitKey("one", nullptr);
    const TBytes First = Bytes(Cipher.InitVector(), 8);
    Cipher.InitKey("two", nullptr);
    Cipher.InitKey("one", nullptr);
    EXPECT_EQ(Bytes(Cipher.InitVector(), 8), First);
    EXPECT_EQ(Bytes(Cipher.Feedback(), 8), First);
}

TEST(CipherError, RaiseCipherErrorCarriesNumberAndMessage) {
    try {
        RaiseCipherError(7, "seven");
    } catch (const ECipherException& E) {
        EXPECT_EQ(E.ErrorNumber, 7);
        EXPECT_EQ(E.Message(), "seven");
        const Exception& Base = E;
        EXPECT_STREQ(Base.what(), "seven");
    }
    TCipher_Blowfish Cipher;
    TBytes Buffer(8);
    try {
        Cipher.EncodeData(Buffer.data(), Buffer.data(), 8);
        ADD_FAILURE();
    } catch (const ECipherException& E) {
        EXPECT_EQ(E.ErrorNumber, errNotInitialized);
        EXPECT_EQ(E.Message(),
                  "TCipher_Blowfish is not initialized call Init() or InitKey() before.");
    }
}

TEST(CipherChain, AChainedProtectionCodesFirstAndDecodesLast) {
    auto Inner = std::make_shared<TCipher_TestWide>();
    Inner->Init("inner-key", 9, nullptr);
    auto Outer = std::make_shared<TCipher_Blowfish>(Inner);
    Outer->Init(kKey.data(), 10, nullptr);
    const TBytes Data = Counting(37);
    TBytes Buffer = Data;
    Outer->ProcessBuffer(Buffer.data(), 37, caEncode);
    // Encoding: the inner cipher first, then the outer one.
    TBytes Expected = Data;
    Inner->ProcessBuffer(Expected.data(), 37, caEncode);
    TCipher_Blowfish Alone;
    Alone.Init(kKey.data(), 10, nullptr);
    Alone.ProcessBuffer(Expected.data(), 37, caEncode);
    EXPECT_EQ(Buffer, Expected);
    Outer->ProcessBuffer(Buffer.data(), 37, caDecode);
    EXPECT_EQ(Buffer, Data);
}

// ---- caCalculate through chains ----

// Blowfish keyed as InitKey keys it from Password, with the key derived here: the reference
// RIPEMD-256 digest of the password, all 32 bytes; no vector, so the vector is E(8 x 0xFF).
std::shared_ptr<TCipher_Blowfish> BlowfishOfPassword(const std::string& Password) {
    const std::string Key = ReferenceRipeMD256(Password);
    auto Cipher = std::make_shared<TCipher_Blowfish>();
    Cipher->Init(Key.data(), 32, nullptr);
    return Cipher;
}

// One cmCTS run from the vector over Data by the plain model, as caScramble runs (and as
// caCalculate runs from a feedback standing at the vector).
std::string CtsFromTheVector(const std::string& Password, const std::string& Data) {
    auto Blocks = BlowfishOfPassword(Password);
    TModeModel Model(*Blocks);
    const TBytes In(Data.begin(), Data.end());
    const TBytes Out = Model.Code(cmCTS, false, In, In);
    return std::string(Out.begin(), Out.end());
}

std::string DigestString(THash& Hash) {
    return std::string(reinterpret_cast<const char*>(Hash.DigestBytes()),
                       static_cast<std::size_t>(Hash.DigestSize()));
}

// A new cipher takes its password as InitKey does, without a plain copy of it.
static_assert(std::is_same_v<decltype(&TCipher::New<TCipher_Blowfish>),
                             std::shared_ptr<TCipher_Blowfish> (*)(std::string_view,
                                                                   std::shared_ptr<TProtection>)>);

TEST(CipherCalculate, OneZeroByteUnderThePasswordKGives68) {
    auto Cipher = TCipher::New<TCipher_Blowfish>("k");
    ASSERT_EQ(Cipher->Mode, cmCTS);
    uint8_t Byte = 0x00;
    EXPECT_EQ(Cipher->ProcessBuffer(&Byte, 1, caCalculate), 1);
    // A tail alone: the byte xor the first byte of E(V).
    auto Blocks = BlowfishOfPassword("k");
    TBytes W(Blocks->InitVector(), Blocks->InitVector() + 8);
    Blocks->EncodeBlock(W.data());
    EXPECT_EQ(Byte, W[0]);
    EXPECT_EQ(Byte, 0x68);
    EXPECT_EQ(ToHex(CtsFromTheVector("k", std::string(1, '\0'))), "68");
}

// The hash absorbs what the cipher made of the data, and the cipher then scrambles the
// finished digest from its vector.
TEST(CipherCalculate, AHashChainedToACipherDigestsTheCiphersOutput) {
    const std::string Message = "message, somewhat longer than one block or two";
    const std::string Coded = CtsFromTheVector("k", Message);
    const std::string Expected = CtsFromTheVector("k", ReferenceRipeMD256(Coded));
    auto Cipher = TCipher::New<TCipher_Blowfish>("k");
    THash_RipeMD256 Hash(Cipher);
    std::string Buffer = Message;
    Hash.ProcessBuffer(Buffer.data(), static_cast<int32_t>(Buffer.size()), caCalculate);
    EXPECT_EQ(ToHex(Buffer), ToHex(Coded)); // the buffer is coded in place
    EXPECT_EQ(ToHex(DigestString(Hash)), ToHex(Expected));
    // A string or a stream is only read, and gives the same digest.
    EXPECT_EQ(Hash.ProcessString(Message, caCalculate, 1), Message);
    EXPECT_EQ(ToHex(DigestString(Hash)), ToHex(Expected));
}

// A TMAC keys the hash with its password's digest as the cipher scrambles it, the hash absorbs
// the cipher's output, and the cipher seals the finished digest.
TEST(CipherCalculate, ASealingMacDigestsTheCiphersOutput) {
    const std::string Message = "message";
    const std::string Key = CtsFromTheVector("k", ReferenceRipeMD256("mac-pw"));
    const std::string Expected =
        CtsFromTheVector("k", ReferenceRipeMD256(CtsFromTheVector("k", Message), Key));
    auto Mac = std::make_shared<TMAC>("mac-pw", TCipher::New<TCipher_Blowfish>("k"));
    THash_RipeMD256 Hash(Mac);
    std::string Buffer = Message;
    Hash.ProcessBuffer(Buffer.data(), 7, caCalculate);
    EXPECT_EQ(ToHex(DigestString(Hash)), ToHex(Expected));
    EXPECT_EQ(Hash.ProcessString(Message, caCalculate, 1), Message);
    EXPECT_EQ(ToHex(DigestString(Hash)), ToHex(Expected));
}

} // namespace
