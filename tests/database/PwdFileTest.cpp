// The encrypted database file: its format, the password check, load and save with their
// failures, and a save interrupted by SIGKILL.
#include "database/DFPlus.h"
#include "database/PwdDefs.h"
#include "database/SafeFile.h"

#include "DbTestSupport.h"
#include "base/Cp1251.h"
#include "crypto/HCMngr.h"
#include "crypto/ciphers/Blowfish.h"
#include "crypto/hashes/RipeMD.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace keplo;
using namespace keplo::test;

namespace {

// The 32-byte key of a password: the RIPEMD-256 digest of its bytes as they stand.
std::vector<std::uint8_t> KeyOf(const std::string& Password) {
    const auto Hash = std::make_shared<THash_RipeMD256>();
    Hash->Reset();
    Hash->Update(Password.data(), static_cast<std::int32_t>(Password.size()));
    Hash->Finish();
    return {Hash->DigestBytes(), Hash->DigestBytes() + Hash->DigestSize()};
}

// The database file written from the format alone: Blowfish under the key, the feedback
// starting from E(FF..FF); each whole block C = E(P xor F), F = C xor F; a final part of
// r bytes is xored with E(F).
std::string ReferenceFile(const std::string& Password, const std::string& Stream) {
    const std::vector<std::uint8_t> Key = KeyOf(Password);
    TCipher_Blowfish Blowfish;
    Blowfish.Init(Key.data(), static_cast<std::int32_t>(Key.size()), nullptr);
    std::uint8_t F[8];
    std::memset(F, 0xFF, 8);
    Blowfish.EncodeBlock(F);
    std::string Out;
    std::size_t i = 0;
    for (; i + 8 <= Stream.size(); i += 8) {
        std::uint8_t C[8];
        for (int b = 0; b < 8; ++b) C[b] = static_cast<std::uint8_t>(Stream[i + b]) ^ F[b];
        Blowfish.EncodeBlock(C);
        for (int b = 0; b < 8; ++b) {
            Out += static_cast<char>(C[b]);
            F[b] ^= C[b];
        }
    }
    if (i < Stream.size()) {
        std::uint8_t W[8];
        std::memcpy(W, F, 8);
        Blowfish.EncodeBlock(W);
        for (std::size_t b = 0; i + b < Stream.size(); ++b)
            Out += static_cast<char>(static_cast<std::uint8_t>(Stream[i + b]) ^ W[b]);
    }
    return Out;
}

std::string StreamOf(const TPwd& Pwd) {
    TDF Data;
    Pwd.WriteStream(Data);
    return std::string(Data.WrittenBytes());
}

// A database whose content tells its version: the number of entries and their values
// depend on it, so that a file of one version cannot pass for another.
void FillVersion(TPwd& Pwd, int Version) {
    Pwd.Sections = DefaultSections();
    Pwd.SectionCount = 2;
    Pwd.ItemCount = 1 + Version % 7;
    Pwd.Items.assign(static_cast<std::size_t>(Pwd.ItemCount), TPwdItem{});
    for (int i = 0; i < Pwd.ItemCount; ++i) {
        Pwd.Items[i].SectionID = 1 + i % 2;
        Pwd.Items[i].Values[0] = "version " + std::to_string(Version);
        Pwd.Items[i].Values[2] = std::string(static_cast<std::size_t>(Version % 200), 's');
        Pwd.Items[i].Comment = std::to_string(i);
    }
}

class PwdFile : public ::testing::Test {
protected:
    PwdFile() { Use(Pwd); }
    void Use(TPwd& P) {
        P.CipherManager = &CM;
        P.FileName = Dir / "Keplo.kvd";
    }
    std::string Name() const { return Dir / "Keplo.kvd"; }
    // A database with one entry in each default section.
    void FillSample(TPwd& P) {
        P.Sections = DefaultSections();
        P.SectionCount = 2;
        P.Items.resize(2);
        P.Items[0].SectionID = 1;
        P.Items[0].Values = {"mail", "me", "pa55", "https://mail.example.org", "", ""};
        P.Items[1].SectionID = 2;
        P.Items[1].Values = {"Editor", "me", "ACME", "1234-5678", "", ""};
        P.Items[1].Comment = Utf8ToCp1251("ключ от версии 2");
        P.ItemCount = 2;
    }

    TTempFolder Dir;
    TCipherManager CM;
    TPwd Pwd;
};

TEST_F(PwdFile, FileIsTheStreamEncryptedAsTheFormatSays) {
    struct Case {
        std::string Password;
        bool Sample;
    };
    const std::string Default(DefaultPassword().View());
    for (const Case& C : {Case{"", false}, Case{"x", false}, Case{"", true},
                          Case{Utf8ToCp1251("пароль"), true}, Case{std::string(300, 'p'), true}}) {
        SCOPED_TRACE(C.Password.size());
        TPwd P;
        Use(P);
        P.Password = C.Password;
        if (C.Sample) {
            FillSample(P);
        } else {
            P.Sections = DefaultSections();
            P.SectionCount = 2;
        }
        const std::string Stream = StreamOf(P);
        if (!C.Sample) {
            ASSERT_EQ(Stream.size(), 149u);
        }
        P.Save();
        const std::string File = ReadFile(Name());
        EXPECT_EQ(File.size(), Stream.size());
        EXPECT_EQ(File, ReferenceFile(C.Password.empty() ? Default : C.Password, Stream));
        EXPECT_NE(File.substr(0, 7), Stream.substr(0, 7)); // never the plain stream
        EXPECT_EQ(ModeOf(Name()), 0600u);
        EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());

        // The same password and stream give the same bytes every time.
        P.Save();
        EXPECT_EQ(ReadFile(Name()), File);

        TPwd Back;
        Use(Back);
        Back.Password = C.Password;
        ASSERT_EQ(Back.Load(), 0);
        EXPECT_EQ(StreamOf(Back), Stream);
        EXPECT_FALSE(Back.DataFile);
    }
}

TEST_F(PwdFile, OnlyTheRightPasswordOpensTheFile) {
    const struct {
        const char* Saved;
        const char* Tried;
        int Result;
    } Cases[] = {
        {"x", "x", 0}, {"x", "", 1}, {"x", "X", 1}, {"x", "x ", 1},
        {"", "", 0},   {"", "a", 1}, {"", " ", 1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string("saved '") + C.Saved + "', tried '" + C.Tried + "'");
        TPwd Saver;
        Use(Saver);
        FillSample(Saver);
        Saver.Password = C.Saved;
        Saver.Save();
        const std::string File = ReadFile(Name());

        TPwd Loader;
        Use(Loader);
        Loader.Password = C.Tried;
        Loader.Sections = {TSection{"mine", 1, 9, {}, {}}};
        Loader.SectionCount = 1;
        const Snapshot Before(Loader);
        EXPECT_EQ(Loader.Load(), C.Result);
        if (C.Result == 1) {
            EXPECT_EQ(Snapshot(Loader), Before);
            // The right one afterwards loads normally.
            Loader.Password = C.Saved;
            EXPECT_EQ(Loader.Load(), 0);
        }
        EXPECT_EQ(Loader.Items, std::vector<TPwdItem>(Saver.Items.begin(), Saver.Items.end()));
        EXPECT_EQ(ReadFile(Name()), File);
    }
}

TEST_F(PwdFile, CyrillicPasswordIsKeyedByItsCodePageBytes) {
    FillSample(Pwd);
    Pwd.Password = Utf8ToCp1251("Пароль-ё");
    Pwd.Save();
    EXPECT_EQ(ReadFile(Name()), ReferenceFile("\xCF\xE0\xF0\xEE\xEB\xFC-\xB8", StreamOf(Pwd)));

    TPwd Loader;
    Use(Loader);
    Loader.Password = "Пароль-ё"; // the same word in UTF-8 is another password
    EXPECT_EQ(Loader.Load(), 1);
    Loader.Password = "\xCF\xE0\xF0\xEE\xEB\xFC-\xB8";
    EXPECT_EQ(Loader.Load(), 0);
}

TEST_F(PwdFile, DefaultPasswordIsASetting) {
    EXPECT_EQ(FactoryDefaultPassword.size(), 21u);
    EXPECT_EQ(DefaultPassword(), FactoryDefaultPassword);
    EXPECT_THROW(SetDefaultPassword(""), EDFError);

    FillSample(Pwd);
    Pwd.Save();
    EXPECT_EQ(ReadFile(Name()), ReferenceFile(std::string(FactoryDefaultPassword), StreamOf(Pwd)));

    SetDefaultPassword("another default value");
    TDF Data;
    Data.SetPassword("");
    EXPECT_EQ(Data.Password(), "another default value");
    Data.SetPassword("own");
    EXPECT_EQ(Data.Password(), "own");
    TPwd Loader;
    Use(Loader);
    const int Result = Loader.Load(); // written under the other default: no match
    SetDefaultPassword(FactoryDefaultPassword);
    EXPECT_EQ(Result, 1);
    EXPECT_EQ(Loader.Load(), 0);
}

TEST_F(PwdFile, MissingFileStartsTheDefaultDatabaseAndSavesIt) {
    Pwd.Password = "typed at the prompt";
    Pwd.Items.resize(3);
    Pwd.ItemCount = 3;
    Pwd.FileName = Dir / "new/folder/Keplo.kvd";
    ASSERT_EQ(Pwd.Load(), 0);
    EXPECT_EQ(Pwd.Sections, DefaultSections());
    EXPECT_EQ(Pwd.SectionCount, 2);
    EXPECT_EQ(Pwd.ItemCount, 0);
    EXPECT_EQ(Pwd.Items.size(), 3u); // the array keeps its length
    EXPECT_EQ(Pwd.Password, "");
    EXPECT_EQ(ReadFile(Pwd.FileName).size(), 149u);
    EXPECT_EQ(ModeOf(Dir / "new"), 0700u);

    TPwd Again;
    Use(Again);
    Again.FileName = Pwd.FileName;
    EXPECT_EQ(Again.Load(), 0);
    EXPECT_EQ(Again.Sections, DefaultSections());
}

TEST_F(PwdFile, EmptyAndShortFilesHaveNoTag) {
    for (const std::string& Bytes : {std::string(), std::string("\x06PWD11", 6)}) {
        SCOPED_TRACE(Bytes.size());
        WriteFile(Name(), Bytes);
        FillSample(Pwd);
        const Snapshot Before(Pwd);
        EXPECT_EQ(Pwd.Load(), 1);
        EXPECT_EQ(Snapshot(Pwd), Before);
        EXPECT_EQ(ReadFile(Name()), Bytes);
    }
    TDF Data(&CM);
    Data.SetPassword("");
    Data.LoadFromFile(Name());
    EXPECT_EQ(Data.Buffer().size(), 6u);
    EXPECT_EQ(Data.Position(), 0);
}

TEST_F(PwdFile, FileThatCannotBeReadIsAnErrorAndStaysAsItIs) {
    FillSample(Pwd);
    Pwd.Save();
    const std::string File = ReadFile(Name());
    TPwd Other;
    Use(Other);
    Other.Sections = {TSection{"mine", 1, 9, {}, {}}};
    Other.SectionCount = 1;
    const Snapshot Before(Other);

    // Truncated anywhere past the first block: the tag is there, the rest is not.
    for (std::size_t Length = 8; Length < File.size(); ++Length) {
        SCOPED_TRACE(Length);
        WriteFile(Name(), File.substr(0, Length));
        EXPECT_THROW(Other.Load(), EPwdDamaged);
        EXPECT_EQ(Snapshot(Other), Before);
        EXPECT_EQ(ReadFile(Name()), File.substr(0, Length));
    }

    // A folder in its place.
    ::unlink(Name().c_str());
    ::mkdir(Name().c_str(), 0700);
    EXPECT_THROW(Other.Load(), EFOpenError);
    EXPECT_EQ(Snapshot(Other), Before);
    EXPECT_TRUE(std::filesystem::is_directory(Name()));
    EXPECT_TRUE(std::filesystem::is_empty(Name()));
    ::rmdir(Name().c_str());

    // A file that cannot be opened: opening fails as for a file without read access.
    WriteFile(Name(), File);
    struct TNoAccess : TFileCalls {
        int OpenForReading(const std::string&) override {
            errno = EACCES;
            return -1;
        }
    } NoAccess;
    Other.FileCalls = &NoAccess;
    EXPECT_THROW(Other.Load(), EFOpenError);
    Other.FileCalls = nullptr;
    EXPECT_EQ(Snapshot(Other), Before);
    EXPECT_EQ(ReadFile(Name()), File);
}

TEST_F(PwdFile, UnreadableFileIsAnErrorForItsUser) {
    // Root reads a file of mode 000 all the same; the check then runs as an unprivileged
    // user, for whom the folder is open and the file is not.
    FillSample(Pwd);
    Pwd.Save();
    const std::string File = ReadFile(Name());
    ::chmod(Dir.Path().c_str(), 0711);
    ::chmod(Name().c_str(), 0000);
    const int Code = RunUnprivileged([&] {
        TPwd Other;
        Use(Other);
        try {
            Other.Load();
            return 10;
        } catch (const EFileNotFound&) {
            return 11; // must not count as missing
        } catch (const EFOpenError&) {
            return Other.SectionCount == 0 && Other.Sections.empty() ? 0 : 12;
        }
    });
    if (Code == CannotDropPrivileges) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(Code, 0);
    ::chmod(Name().c_str(), 0600);
    EXPECT_EQ(ReadFile(Name()), File);
    EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());
}

// Fails one chosen file call of a save.
enum class TStep { Create, Write, Flush, Rename };
class TFailAt : public TFileCalls {
public:
    explicit TFailAt(TStep Step) : FStep(Step) {}
    int CreateTemp(std::string& Template, int SuffixLength) override {
        return FStep == TStep::Create ? Fail(EDQUOT)
                                      : TFileCalls::CreateTemp(Template, SuffixLength);
    }
    ssize_t Write(int Fd, const void* Data, std::size_t Size) override {
        if (FStep != TStep::Write) return TFileCalls::Write(Fd, Data, Size);
        if (!FPartDone && Size > 8) {
            FPartDone = true;
            return TFileCalls::Write(Fd, Data, 8); // the first bytes reach the disk
        }
        return Fail(ENOSPC);
    }
    int Sync(int Fd) override { return FStep == TStep::Flush ? Fail(EIO) : TFileCalls::Sync(Fd); }
    int Rename(const std::string& From, const std::string& To) override {
        return FStep == TStep::Rename ? Fail(EBUSY) : TFileCalls::Rename(From, To);
    }

private:
    static int Fail(int Error) {
        errno = Error;
        return -1;
    }
    TStep FStep;
    bool FPartDone = false;
};

TEST_F(PwdFile, FailedSaveKeepsTheOldFileAndTheDatabaseInMemory) {
    FillSample(Pwd);
    Pwd.Save();
    const std::string File = ReadFile(Name());
    const struct {
        TStep Step;
        const char* What;
    } Steps[] = {{TStep::Create, "create"},
                 {TStep::Write, "write"},
                 {TStep::Flush, "flush"},
                 {TStep::Rename, "rename"}};
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.What);
        TFailAt Calls(S.Step);
        Pwd.FileCalls = &Calls;
        Pwd.Items[0].Values[0] = std::string("changed at ") + S.What;
        const Snapshot Before(Pwd);
        EXPECT_THROW(Pwd.Save(), EStreamError);
        EXPECT_EQ(Snapshot(Pwd), Before);
        EXPECT_FALSE(Pwd.DataFile);
        EXPECT_EQ(ReadFile(Name()), File);
        EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());
    }
    Pwd.FileCalls = nullptr;
    Pwd.Save();
    EXPECT_NE(ReadFile(Name()), File);
}

TEST_F(PwdFile, ReadOnlyFolderRefusesTheSaveAndKeepsTheFile) {
    FillSample(Pwd);
    Pwd.Save();
    const std::string File = ReadFile(Name());
    ::chmod(Name().c_str(), 0666);
    ::chmod(Dir.Path().c_str(), 0555);
    const int Code = RunUnprivileged([&] {
        TPwd Writer;
        Use(Writer);
        FillSample(Writer);
        Writer.Items[0].Values[0] = "new";
        try {
            Writer.Save();
            return 10;
        } catch (const EFCreateError&) {
            return 0;
        }
    });
    ::chmod(Dir.Path().c_str(), 0700);
    if (Code == CannotDropPrivileges) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(Code, 0);
    EXPECT_EQ(ReadFile(Name()), File);
    EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());
}

TEST_F(PwdFile, DatabaseThatCannotBeWrittenWholeNeverReachesTheFile) {
    FillSample(Pwd);
    Pwd.Save();
    const std::string File = ReadFile(Name());
    Pwd.Items[1].Comment = std::string(256, 'c'); // more than one length byte can count
    EXPECT_THROW(Pwd.Save(), EDFStringTooLong);
    Pwd.Items[1].Comment.clear();
    Pwd.Sections[1].FieldCount = 0;
    EXPECT_THROW(Pwd.Save(), EPwdInvalid);
    EXPECT_EQ(ReadFile(Name()), File);
    EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());
}

TEST_F(PwdFile, SymlinkedDatabaseIsSavedThroughTheLink) {
    ::mkdir((Dir / "store").c_str(), 0700);
    ASSERT_EQ(::symlink("store/real.kvd", Name().c_str()), 0);
    FillSample(Pwd);
    Pwd.Save();
    EXPECT_TRUE(std::filesystem::is_symlink(Name()));
    EXPECT_EQ(ReadFile(Dir / "store/real.kvd").size(), StreamOf(Pwd).size());
    TPwd Loader;
    Use(Loader);
    ASSERT_EQ(Loader.Load(), 0);
    EXPECT_EQ(Loader.ItemCount, 2);
}

TEST_F(PwdFile, CodingNeedsACipherManagerAndACountInsideTheBuffer) {
    TDF Data;
    Data.SetPassword("p");
    EXPECT_THROW(Data.EncryptInPlace(1), EDFError);

    TDF Coded(&CM);
    Coded.SetPassword("p");
    for (int i = 0; i < 20; ++i) Coded.WriteByte(static_cast<std::uint8_t>(i));
    EXPECT_THROW(Coded.EncryptInPlace(-1), EDFError);
    EXPECT_THROW(Coded.EncryptInPlace(TDF::GrowStep + 1), EDFError);
    Coded.EncryptInPlace(20);
    EXPECT_NE(Coded.Buffer()[0], 0);
    EXPECT_EQ(Coded.Buffer()[20], 0); // beyond the count nothing changed
    Coded.DecryptInPlace(20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Coded.Buffer()[i], i);
}

TEST_F(PwdFile, SaveKilledAtAnyMomentLeavesTheOldOrTheNewDatabase) {
    // A child saves newer and newer versions until it is killed; each kill lands at a
    // random moment of some save. The file must then load, as the latest version seen
    // or a newer one, and be exactly that version. Every other kill waits until the child
    // has finished at least one save, however slow the machine, so that kills also land
    // in the later saves and the version must have advanced.
    FillVersion(Pwd, 0);
    Pwd.Save();
    std::mt19937 Random(20240611);
    int Seen = 0, Advanced = 0;
    constexpr int Kills = 200;
    for (int k = 0; k < Kills; ++k) {
        const int Start = Seen + 1;
        const bool AfterASave = k % 2 == 1;
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            TCipherManager ChildCM;
            TPwd Writer;
            Writer.CipherManager = &ChildCM;
            Writer.FileName = Name();
            try {
                for (int Version = Start;; ++Version) {
                    FillVersion(Writer, Version);
                    Writer.Save();
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        if (AfterASave) {
            // Version Start + 1 in the file means that the save of Start has finished,
            // its clean-up included.
            const auto SavedVersion = [&] {
                TPwd Probe;
                Use(Probe);
                if (Probe.Load() != 0 || Probe.ItemCount < 1) return -1;
                return std::stoi(std::string(Probe.Items[0].Values[0].View()).substr(8));
            };
            for (int Wait = 0; Wait < 20000 && SavedVersion() < Start + 1; ++Wait) ::usleep(500);
        }
        ::usleep(std::uniform_int_distribution<unsigned>(0, 3000)(Random));
        ::kill(Child, SIGKILL);
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        ASSERT_TRUE(WIFSIGNALED(Status)) << "the saving child ended on its own";

        TPwd Loader;
        Use(Loader);
        ASSERT_EQ(Loader.Load(), 0) << "kill " << k;
        ASSERT_GE(Loader.ItemCount, 1);
        const std::string Value(Loader.Items[0].Values[0].View());
        ASSERT_TRUE(Value.starts_with("version ")) << Value;
        const int Version = std::stoi(Value.substr(8));
        ASSERT_GE(Version, Seen) << "kill " << k;
        if (AfterASave) {
            ASSERT_GT(Version, Seen) << "kill " << k;
        }
        TPwd Expected;
        FillVersion(Expected, Version);
        ASSERT_EQ(StreamOf(Loader), StreamOf(Expected)) << "kill " << k;
        if (Version > Seen) ++Advanced;
        Seen = Version;
        // A killed save may leave its temporary file (encrypted bytes only); a save that
        // finished after it removes it, so at most the one of the save in progress is left.
        if (AfterASave) {
            EXPECT_LE(TempFilesIn(Dir.Path()).size(), 1u) << "kill " << k;
        }
    }
    EXPECT_GE(Advanced, Kills / 2);
    // The next clean save leaves no temporary file of any killed one.
    TPwd Last;
    Use(Last);
    ASSERT_EQ(Last.Load(), 0);
    Last.Save();
    EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());
    RecordProperty("VersionsSaved", Seen);
}

} // namespace
