// The cipher and hash managers: their properties, keys, file coding, progress handler and
// the stored properties of form data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "CipherModel.h"
#include "TestCiphers.h"
#include "Vectors.h"
#include "crypto/HCMngr.h"
#include "crypto/ciphers/Blowfish.h"
#include "crypto/hashes/MD4.h"
#include "crypto/hashes/RipeMD.h"

using namespace keplo;
using namespace keplo::test;

namespace {

// The main window's form data for its cipher manager CM.
constexpr const char* kMainFormDataOfCM = "Mode = cmCTS\nCipher = TCipher_Blowfish\n";

// The registry with a second class beside Blowfish; the library's own registry comes back
// afterwards.
class WithASecondCipher : public ::testing::Test {
protected:
    // Registration must succeed, or the test stops here; the class registers under the display
    // name "Test-Wide" with the comment "for tests", which later tests match and show.
    void SetUp() override {
        ASSERT_TRUE(RegisterCipherClass(&TCipher_TestWide::ClassInfo, "Test-Wide", "for tests"));
    }
    // Finalizing comes before the new init, so the registry is emptied of the test class first and
    // then filled again; a later test in this program never finds "Test-Wide".
    void TearDown() override {
        FinalizeCipherUnit();
        InitCipherUnit();
    }
};

// Each test gets its own directory, so files left by one test cannot meet another test's reads;
// TearDown removes it before the registry is restored by the base class.
class TempFiles : public WithASecondCipher {
protected:
    std::filesystem::path Dir;
    void SetUp() override {
        WithASecondCipher::SetUp();
        // The name joins the process id and the test name, so two runs at once or two tests in one
        // run never share a directory.
        Dir = std::filesystem::temp_directory_path() /
              ("keplo-hcmngr-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(Dir);
        WithASecondCipher::TearDown();
    }
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
    // The stream is a temporary that truncates any file already there and is closed at the end of
    // the statement, so a following Read sees every byte; binary mode keeps the bytes unchanged.
    static void Write(const std::string& File, const TBytes& Data) {
        std::ofstream(File, std::ios::binary)
            .write(reinterpret_cast<const char*>(Data.data()),
                   static_cast<std::streamsize>(Data.size()));
    }
    // A file that cannot be opened reads as no bytes, so tests that need to know whether a file
    // exists ask the filesystem instead.
    static TBytes Read(const std::string& File) {
        std::ifstream In(File, std::ios::binary);
        return TBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
};

// Byte i is (i * 7 + 3) mod 256: 3, 10, 17, and at i = 37, 262 wraps to 6; 7 is odd, so each run
// of 256 bytes holds every value once and a coded stream that left bytes in place would show.
TBytes Counting(std::size_t Size) {
    TBytes Data(Size);
    for (std::size_t i = 0; i < Size; ++i) Data[i] = static_cast<uint8_t>(i * 7 + 3);
    return Data;
}

TEST(CipherManager, ANewOneHoldsBlowfishInCmCTS) {
    TCipherManager CM;
    EXPECT_EQ(CM.CipherClass(), &TCipher_Blowfish::ClassInfo);
    EXPECT_EQ(CM.Mode(), cmCTS);
    EXPECT_EQ(CM.Algorithm(), "Blowfish");
    EXPECT_EQ(CM.Description(), "448bit Key");
    EXPECT_EQ(CM.HashManager(), nullptr);
    // No progress callback is set until a caller gives one.
    EXPECT_FALSE(CM.OnProgress);
    // Its cipher has no key until InitKey.
    EXPECT_FALSE(CM.CipherObject()->Initialized());
    EXPECT_EQ(CM.CipherObject()->Mode, cmCTS);
}

TEST(HashManager, ANewOneHoldsRipeMD256) {
    THashManager HM;
    EXPECT_EQ(HM.HashClass(), &THash_RipeMD256::ClassInfo);
    EXPECT_EQ(HM.Algorithm(), "Ripe Message Digest 256");
    EXPECT_EQ(HM.Description(), "Hash, 256bit Digestsize");
    EXPECT_EQ(HM.DigestSize(), 32);
    // "md4" selects the MD4 class; a name that matches nothing returns the manager to RipeMD256
    // rather than keeping MD4, and a null class does the same.
    HM.SetAlgorithm("md4");
    EXPECT_EQ(HM.HashClass(), &THash_MD4::ClassInfo);
    EXPECT_EQ(HM.Description(), "Hash, 128bit Digestsize");
    HM.SetAlgorithm("no such hash");
    EXPECT_EQ(HM.HashClass(), &THash_RipeMD256::ClassInfo);
    HM.SetHashClass(nullptr);
    EXPECT_EQ(HM.HashClass(), &THash_RipeMD256::ClassInfo);
}

TEST(CipherManager, TheMainWindowsFormDataSelectBlowfishInCmCTS) {
    TComponent Form(nullptr, "FMain");
    TCipherManager CM(&Form, "CM");
    // The mode is set away from cmCTS first, so reading cmCTS from the form data must visibly
    // change it.
    CM.SetMode(cmOFB);
    ReadFormData(Form, std::string("[CM]\n") + kMainFormDataOfCM);
    EXPECT_EQ(CM.Mode(), cmCTS);
    EXPECT_EQ(CM.CipherClass(), &TCipher_Blowfish::ClassInfo);
    EXPECT_EQ(CM.HashManager(), nullptr);
    CM.InitKey("test");
    TBytes Stream(13);
    for (int i = 0; i < 13; ++i) Stream[i] = static_cast<uint8_t>(i);
    CM.CipherObject()->ProcessBuffer(Stream.data(), 13, caEncode);
    // Thirteen bytes are one 8-byte Blowfish block and a 5-byte tail, so the pinned output covers
    // the cmCTS handling of a short last piece.
    EXPECT_EQ(ToHex(Stream.data(), 13), "3364f7bb67b69291f25a135211");
}

TEST_F(WithASecondCipher, StoredCipherNamesMatchWithTheirCase) {
    TCipherManager CM;
    // The test class is chosen first, so a name that wrongly matched Blowfish would show as a
    // change.
    CM.SetCipherClass(&TCipher_TestWide::ClassInfo);
    ReadComponentData(CM, "Cipher = tcipher_blowfish\n"); // another case: nothing changes
    EXPECT_EQ(CM.CipherClass(), &TCipher_TestWide::ClassInfo);
    ReadComponentData(CM, "Cipher = TCipher_Unknown\n");
    EXPECT_EQ(CM.CipherClass(), &TCipher_TestWide::ClassInfo);
    ReadComponentData(CM, kMainFormDataOfCM);
    EXPECT_EQ(CM.CipherClass(), &TCipher_Blowfish::ClassInfo);
    // An unknown mode name is an error, while an unknown cipher name is ignored.
    EXPECT_THROW(ReadComponentData(CM, "Mode = cmXYZ\n"), EFormDataError);
}

TEST_F(WithASecondCipher, DescriptionShowsTheCommentAndTheKeyBits) {
    TCipherManager CM;
    // SetAlgorithm matches display names without regard to case, unlike the stored class names
    // read above.
    CM.SetAlgorithm("test-wide");
    EXPECT_EQ(CM.Algorithm(), "Test-Wide");
    EXPECT_EQ(CM.Description(), "for tests, 128bit Key");
}

TEST_F(WithASecondCipher, ChangingTheAlgorithmFreesTheCipherAndItsKey) {
    TCipherManager CM;
    CM.SetMode(cmCFB);
    CM.InitKey("secret");
    const std::shared_ptr<TCipher> Blowfish = CM.CipherObject();
    ASSERT_TRUE(Blowfish->Initialized());
    // Choosing the class already held keeps the same cipher object and its key; another class
    // brings a new object that keeps the mode but has no key until InitKey.
    CM.SetAlgorithm("Blowfish"); // the current class: cipher and key stay
    EXPECT_EQ(CM.CipherObject(), Blowfish);
    CM.SetAlgorithm("TestWide");
    EXPECT_EQ(CM.CipherClass(), &TCipher_TestWide::ClassInfo);
    CM.InitKey("secret");
    const auto& Wide = CM.CipherObject();
    EXPECT_NE(Wide, Blowfish);
    EXPECT_EQ(Wide->ClassType(), &TCipher_TestWide::ClassInfo);
    EXPECT_EQ(Wide->Mode, cmCFB);
    EXPECT_TRUE(Wide->Initialized());
    // An unknown name falls back to Blowfish, again without a key.
    CM.SetAlgorithm("no such cipher");
    EXPECT_EQ(CM.CipherClass(), &TCipher_Blowfish::ClassInfo);
    EXPECT_FALSE(CM.CipherObject()->Initialized());
}

TEST(CipherManager, ModeGoesToTheCipherWhenItExists) {
    TCipherManager CM;
    CM.SetMode(cmECB);
    EXPECT_EQ(CM.CipherObject()->Mode, cmECB);
    CM.SetMode(cmCBCMAC);
    EXPECT_EQ(CM.CipherObject()->Mode, cmCBCMAC);
}

// The form data names HM, and the link resolves only because HM belongs to the same Form; an
// unknown name throws.
TEST(CipherManager, ALinkedHashManagerChoosesTheKeyHashUntilItGoes) {
    TComponent Form(nullptr, "Form");
    TCipherManager CM(&Form, "CM");
    auto HM = std::make_unique<THashManager>(&Form, "HM");
    HM->SetAlgorithm("Message Digest 4");
    ReadFormData(Form, "[CM]\nHashManager = HM\n");
    ASSERT_EQ(CM.HashManager(), HM.get());
    CM.InitKey("abc");
    TCipher_Blowfish Direct;
    // The key bytes are the MD4 digest of "abc"; since the key itself is not readable, both
    // ciphers are compared by the init vector each derives from the same key with no given vector.
    const std::string Md4 = FromHex("a448017aaf21d8525fc10ae87aa6729d");
    Direct.Init(Md4.data(), 16, nullptr);
    EXPECT_EQ(ToHex(CM.CipherObject()->InitVector(), 8), ToHex(Direct.InitVector(), 8));
    // The mode is not written because cmCTS is the default; the link comes before the class.
    EXPECT_EQ(WriteComponentData(CM), "HashManager = HM\nCipher = TCipher_Blowfish\n");
    // Destroying HM clears the link, but the cipher keeps MD4 as its key hash, so a new InitKey
    // still gives the same key.
    HM.reset();
    EXPECT_EQ(CM.HashManager(), nullptr);
    // The key hash stays the one the manager set last.
    CM.InitKey("abc");
    EXPECT_EQ(ToHex(CM.CipherObject()->InitVector(), 8), ToHex(Direct.InitVector(), 8));
    EXPECT_EQ(CM.CipherObject()->KeyHashClass(), &THash_MD4::ClassInfo);
    EXPECT_THROW(ReadFormData(Form, "[CM]\nHashManager = Nobody\n"), EFormDataError);
}

// A manager with no owner still clears its link on the cipher manager when destroyed.
TEST(CipherManager, AHashManagerOfAnotherOwnerIsUnlinkedToo) {
    TCipherManager CM;
    {
        THashManager HM;
        CM.SetHashManager(&HM);
        EXPECT_EQ(CM.HashManager(), &HM);
    }
    EXPECT_EQ(CM.HashManager(), nullptr);
}

TEST(CipherManager, EveryModeReadsBackAsItWasWritten) {
    for (TCipherMode Mode : kAllModes) {
        TCipherManager CM;
        CM.SetMode(Mode);
        const std::string Text = WriteComponentData(CM);
        TCipherManager Copy;
        Copy.SetMode(cmOFB);
        ReadComponentData(Copy, Text);
        // cmCTS is the default and is not written, so a reader already set to cmOFB keeps cmOFB,
        // while a fresh reader already holds cmCTS.
        EXPECT_EQ(Copy.Mode(), Mode == cmCTS ? cmOFB : Mode) << Text;
        TCipherManager Fresh;
        ReadComponentData(Fresh, Text);
        EXPECT_EQ(Fresh.Mode(), Mode) << Text;
    }
    TCipherManager CM;
    EXPECT_EQ(WriteComponentData(CM), "");
    // Calling the getter alone makes the class part of what is written.
    CM.CipherClass();
    EXPECT_EQ(WriteComponentData(CM), "Cipher = TCipher_Blowfish\n");
}

TEST(HashManager, StoredHashNamesMatchWithTheirCase) {
    THashManager HM;
    ReadComponentData(HM, "Hash = thash_md4\n");
    EXPECT_EQ(HM.HashClass(), &THash_RipeMD256::ClassInfo);
    ReadComponentData(HM, "Hash = THash_MD4\n");
    EXPECT_EQ(HM.HashClass(), &THash_MD4::ClassInfo);
    EXPECT_EQ(WriteComponentData(HM), "Hash = THash_MD4\n");
}

TEST_F(TempFiles, EncipherThenDecipherGivesTheFileBack) {
    TCipherManager CM;
    ReadComponentData(CM, kMainFormDataOfCM);
    CM.InitKey("database password");
    // 4096 and 4097 sit at the 4096-byte step the progress reports show, so the second size leaves
    // one byte for a last step.
    for (std::size_t Size : {0, 1, 8, 13, 4096, 4097, 10000}) {
        SCOPED_TRACE(Size);
        const TBytes Plain = Counting(Size);
        Write(Path("plain"), Plain);
        CM.EncipherFile(Path("plain"), Path("coded"));
        const TBytes Coded = Read(Path("coded"));
        ASSERT_EQ(Coded.size(), Size);
        // The file is one cmCTS run over the whole stream.
        TBytes Expected = Plain;
        // Equality with one ProcessBuffer over the whole stream needs each EncipherFile and this
        // call to start from the state InitKey left, and the file's steps to chain like one run.
        CM.CipherObject()->ProcessBuffer(Expected.data(), static_cast<int32_t>(Size), caEncode);
        EXPECT_EQ(Coded, Expected);
        if (Size > 0) {
            EXPECT_NE(Coded, Plain);
        }
        CM.DecipherFile(Path("coded"), Path("back"));
        EXPECT_EQ(Read(Path("back")), Plain);
        // In place, under the same name.
        CM.EncipherFile(Path("plain"), Path("plain"));
        EXPECT_EQ(Read(Path("plain")), Expected);
    }
}

TEST_F(TempFiles, TheProgressHandlerIsEmptyAfterEveryFileCoding) {
    TCipherManager CM;
    CM.InitKey("pw");
    auto Owner = std::make_shared<int>(0);
    std::vector<int64_t> Reports;
    TProtection* Sender = nullptr;
    // The callback checks that the global handler is set while coding runs, and records the sender
    // and the position.
    CM.OnProgress.Callback = [&](TProtection* S, int64_t Current, int64_t) {
        Sender = S;
        Reports.push_back(Current);
        EXPECT_TRUE(ProgressHandler);
    };
    CM.OnProgress.Owner = Owner;
    CM.OnProgress.HasOwner = true;
    Write(Path("plain"), Counting(5000));
    CM.EncipherFile(Path("plain"), Path("coded"));
    EXPECT_FALSE(ProgressHandler);
    EXPECT_EQ(Sender, CM.CipherObject().get());
    // For 5000 bytes: 0 at the start, 4096 after the first step, 5000 after the remaining 904, and
    // 0 at the end.
    EXPECT_EQ(Reports, (std::vector<int64_t>{0, 4096, 5000, 0}));
    // A failed coding: the error passes on, the handler is emptied all the same.
    EXPECT_THROW(CM.EncipherFile(Path("missing"), Path("out")), EFOpenError);
    EXPECT_FALSE(ProgressHandler);
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
    EXPECT_THROW(CM.DecipherFile(Path("plain"), Path("no-dir/out")), EFCreateError);
    EXPECT_FALSE(ProgressHandler);
}

// A manager with no key has a Blowfish cipher that refuses to code; error number 3 carries the
// message naming the class.
TEST_F(TempFiles, CodingBeforeAnyKeyRaisesError3) {
    TCipherManager CM;
    Write(Path("plain"), Counting(100));
    try {
        CM.EncipherFile(Path("plain"), Path("coded"));
        ADD_FAILURE() << "coded without a key";
    } catch (const ECipherException& E) {
        EXPECT_EQ(E.ErrorNumber, 3);
        EXPECT_EQ(E.Message(),
                  "TCipher_Blowfish is not initialized call Init() or InitKey() before.");
    }
    EXPECT_FALSE(ProgressHandler);
    EXPECT_EQ(Read(Path("plain")), Counting(100));
    // A coding that cannot begin touches no destination: none is created ...
    EXPECT_FALSE(std::filesystem::exists(Path("coded")));
}

// ... and an existing one keeps its bytes, also when the cipher that cannot code is chained to
// the protection that runs the file.
TEST_F(TempFiles, CodingBeforeAKeyLeavesAnExistingDestination) {
    // The destination holds 5000 bytes against a 100-byte source, so any write to it, even a
    // truncation, would change what is read back.
    const TBytes Kept = Counting(5000);
    Write(Path("plain"), Counting(100));
    Write(Path("dest"), Kept);
    auto Unkeyed = std::make_shared<TCipher_Blowfish>();
    // The hash is built on the unkeyed cipher, so its ProcessFile must refuse in the same way as
    // the cipher's own.
    THash_RipeMD256 Chained(Unkeyed);
    // All four actions are tried, including scrambling and wiping, and after each the source is
    // unchanged as well.
    for (TCodeAction Action : {caEncode, caDecode, caScramble, caWipe}) {
        SCOPED_TRACE(int(Action));
        for (TProtection* P :
             {static_cast<TProtection*>(Unkeyed.get()), static_cast<TProtection*>(&Chained)}) {
            try {
                P->ProcessFile(Path("plain"), Path("dest"), Action);
                ADD_FAILURE() << "coded without a key";
            } catch (const ECipherException& E) {
                EXPECT_EQ(E.ErrorNumber, 3);
            }
            EXPECT_EQ(Read(Path("dest")), Kept);
            EXPECT_EQ(Read(Path("plain")), Counting(100));
        }
    }
    TCipherManager CM;
    // The manager's own file coding keeps the destination too.
    EXPECT_THROW(CM.DecipherFile(Path("plain"), Path("dest")), ECipherException);
    EXPECT_EQ(Read(Path("dest")), Kept);
}

} // namespace

// Outside the anonymous namespace and without a fixture, this test sees only the library's
// registered ciphers.
TEST(CipherManager, ChoosesRegisteredCiphersByDisplayName) {
    TCipherManager CM;
    CM.SetMode(cmCBC);
    CM.InitKey("secret");
    const std::shared_ptr<TCipher> Blowfish = CM.CipherObject();
    CM.SetAlgorithm("SAFER-K40");
    EXPECT_EQ(CM.Algorithm(), "SAFER-K40");
    CM.InitKey("secret");
    EXPECT_NE(CM.CipherObject(), Blowfish);
    // A fresh object of the SAFER class appears after InitKey, carrying over cmCBC.
    EXPECT_EQ(CM.CipherObject()->ClassName(), "TCipher_SAFER_K40");
    EXPECT_EQ(CM.CipherObject()->Mode, cmCBC);
    // "idea" matches by display name in lowercase; the description joins the class comment and its
    // key bits.
    CM.SetAlgorithm("idea");
    EXPECT_EQ(CM.Description(), "free for non-commercial, 128bit Key");
}
