#include "database/SafeFile.h"

#include "DbTestSupport.h"
#include "FaultyCalls.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace keplo;
using namespace keplo::test;

namespace {

TEST(SafeFile, ReplacesTheWholeFileWithMode0600) {
    TTempFolder Dir;
    const std::string Name = Dir / "Keplo.kvd";
    Replace(Name, "first content, longer than the second");
    Replace(Name, "second");
    EXPECT_EQ(ReadFile(Name), "second");
    EXPECT_EQ(ModeOf(Name), 0600u);
    EXPECT_EQ(Read(Name), "second");
    EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());

    // A file that was more open before is private afterwards, also under a strict umask.
    ::chmod(Name.c_str(), 0644);
    const mode_t Old = ::umask(0277);
    Replace(Name, "third");
    ::umask(Old);
    EXPECT_EQ(ModeOf(Name), 0600u);
    EXPECT_EQ(ReadFile(Name), "third");

    Replace(Name, "");
    EXPECT_EQ(ReadFile(Name), "");
}

TEST(SafeFile, TemporaryFileIsOurOwnBesideTheDatabase) {
    TTempFolder Dir;
    const std::string Name = Dir / "Keplo.kvd";
    TFaultyCalls Calls(TFault::Rename); // stops with the temporary file written
    EXPECT_THROW(Replace(Name, "x", Calls), EFCreateError);
    ASSERT_FALSE(Calls.TempName.empty());
    const std::string Temp = Calls.TempName.substr(Calls.TempName.find_last_of('/') + 1);
    EXPECT_EQ(Calls.TempName.substr(0, Calls.TempName.find_last_of('/')), Dir.Path());
    EXPECT_TRUE(Temp.starts_with(".Keplo.kvd.")) << Temp;
    EXPECT_TRUE(Temp.ends_with("_ikvdtf.tmp")) << Temp;
    EXPECT_EQ(Temp.find("XXXXXX"), std::string::npos) << Temp; // the template became unique letters

    // A temporary name of ours that is already taken is never reused or overwritten.
    TFaultyCalls Second(TFault::Rename);
    WriteFile(Dir / ".Keplo.kvd.planted_ikvdtf.tmp", "planted");
    EXPECT_THROW(Replace(Name, "y", Second), EFCreateError);
    EXPECT_NE(Second.TempName, Calls.TempName);
    EXPECT_EQ(ReadFile(Dir / ".Keplo.kvd.planted_ikvdtf.tmp"), "planted");
}

TEST(SafeFile, LongNamesStillGetATemporaryFile) {
    TTempFolder Dir;
    const std::string Name = Dir / (std::string(250, 'n') + ".kvd");
    Replace(Name, "long");
    EXPECT_EQ(ReadFile(Name), "long");
    EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());
}

TEST(SafeFile, CreatesMissingFoldersPrivate) {
    TTempFolder Dir;
    const std::string Name = Dir / "a/b/c/Keplo.kvd";
    Replace(Name, "deep");
    EXPECT_EQ(ReadFile(Name), "deep");
    EXPECT_EQ(ModeOf(Dir / "a"), 0700u);
    EXPECT_EQ(ModeOf(Dir / "a/b/c"), 0700u);

    // A file where a folder should be is an error, and nothing is created.
    WriteFile(Dir / "plain", "file");
    EXPECT_THROW(Replace(Dir / "plain/Keplo.kvd", "x"), EFCreateError);
    EXPECT_EQ(ReadFile(Dir / "plain"), "file");
}

TEST(SafeFile, ASymlinkedFileIsUpdatedThroughItsLink) {
    TTempFolder Dir;
    ::mkdir((Dir / "real").c_str(), 0700);
    WriteFile(Dir / "real/target.kvd", "old");
    ASSERT_EQ(::symlink("real/target.kvd", (Dir / "link.kvd").c_str()), 0);
    ASSERT_EQ(::symlink("link.kvd", (Dir / "chain.kvd").c_str()), 0);

    Replace(Dir / "chain.kvd", "new");
    struct stat Info;
    ASSERT_EQ(::lstat((Dir / "chain.kvd").c_str(), &Info), 0);
    EXPECT_TRUE(S_ISLNK(Info.st_mode));
    ASSERT_EQ(::lstat((Dir / "link.kvd").c_str(), &Info), 0);
    EXPECT_TRUE(S_ISLNK(Info.st_mode));
    EXPECT_EQ(ReadFile(Dir / "real/target.kvd"), "new");
    EXPECT_EQ(Read(Dir / "chain.kvd"), "new");
    EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());
    EXPECT_TRUE(TempFilesIn(Dir / "real").empty());

    // A link to nothing yet: the file appears where the link points.
    ASSERT_EQ(::symlink((Dir / "real/later.kvd").c_str(), (Dir / "dangling.kvd").c_str()), 0);
    EXPECT_TRUE(FileIsMissing(Dir / "dangling.kvd"));
    Replace(Dir / "dangling.kvd", "later");
    EXPECT_EQ(ReadFile(Dir / "real/later.kvd"), "later");

    // A loop is an error, not a hang.
    ASSERT_EQ(::symlink("loop2", (Dir / "loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", (Dir / "loop2").c_str()), 0);
    EXPECT_THROW(Replace(Dir / "loop1", "x"), EFCreateError);
}

TEST(SafeFile, EveryFailedStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
    for (TFault Fault : {TFault::Create, TFault::Write, TFault::ShortWrite, TFault::Flush,
                         TFault::Close, TFault::Rename}) {
        SCOPED_TRACE(FaultName(Fault));
        TTempFolder Dir;
        const std::string Name = Dir / "Keplo.kvd";
        Replace(Name, "the old database");
        TFaultyCalls Calls(Fault);
        EXPECT_THROW(Replace(Name, "the new database, which never arrives", Calls), EStreamError);
        EXPECT_EQ(ReadFile(Name), "the old database");
        EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());
    }
}

TEST(SafeFile, FailedFolderFlushIsReportedAfterTheNewFileIsInPlace) {
    for (TFault Fault : {TFault::FolderOpen, TFault::FolderFlush}) {
        SCOPED_TRACE(FaultName(Fault));
        TTempFolder Dir;
        const std::string Name = Dir / "Keplo.kvd";
        Replace(Name, "old");
        TFaultyCalls Calls(Fault);
        EXPECT_THROW(Replace(Name, "new", Calls), EWriteError);
        EXPECT_EQ(ReadFile(Name), "new"); // complete: the rename had happened
        EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());
    }
}

// A first save into folders that do not exist yet: each new folder is flushed into the one
// that holds it before anything goes into it, and the database file's folder once the file
// is in place, so that a power cut after a reported success cannot take the file away.
TEST(SafeFile, AFirstSaveIntoNewFoldersFlushesEveryFolderThatGotANewEntry) {
    TTempFolder Dir;
    TRecordingCalls Calls;
    Replace(Dir / "a/b/Keplo.kvd", "deep", Calls);
    EXPECT_EQ(Calls.Log,
              (std::vector<std::string>{"mkdir " + Dir / "a", "flush " + Dir.Path(),
                                        "mkdir " + Dir / "a/b", "flush " + Dir / "a",
                                        "flush temporary", "rename", "flush " + Dir / "a/b"}));
    EXPECT_EQ(ReadFile(Dir / "a/b/Keplo.kvd"), "deep");

    // The removal of what killed saves left behind is flushed too, by the folder's flush
    // that comes after it.
    WriteFile(Dir / "a/b/.Keplo.kvd.ZZZZZZ_ikvdtf.tmp", "stale");
    TRecordingCalls Again;
    Replace(Dir / "a/b/Keplo.kvd", "again", Again);
    EXPECT_EQ(Again.Log,
              (std::vector<std::string>{"flush temporary", "rename",
                                        "unlink " + Dir / "a/b/.Keplo.kvd.ZZZZZZ_ikvdtf.tmp",
                                        "flush " + Dir / "a/b"}));
}

// Every flush of that save, and every opening of a folder to flush it, failing in turn: the
// save is an error naming the folder, never a success; before the rename no database file
// and no temporary file is left, after it the new file is whole. A save after the failure
// succeeds in the folders that were made.
TEST(SafeFile, EveryFailingFlushOfAFirstSaveIntoNewFoldersIsAnError) {
    const struct {
        TFault Fault;
        int At;
        const char* Reason; // followed by the folder
        const char* Folder; // "" for the test's own
        bool FileInPlace;
    } Cases[] = {
        {TFault::Flush, 1, "Ошибка ввода-вывода: ", "", false},
        {TFault::Flush, 2, "Ошибка ввода-вывода: ", "/a", false},
        {TFault::Flush, 3, "Ошибка ввода-вывода: ", "/a/b", false}, // the temporary file's
        {TFault::Flush, 4, "Ошибка ввода-вывода: ", "/a/b", true},
        {TFault::FolderOpen, 1, "Слишком много открытых файлов: ", "", false},
        {TFault::FolderOpen, 2, "Слишком много открытых файлов: ", "/a", false},
        {TFault::FolderOpen, 3, "Слишком много открытых файлов: ", "/a/b", true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(FaultName(Case.Fault)) + " " + std::to_string(Case.At));
        TTempFolder Dir;
        const std::string Name = Dir / "a/b/Keplo.kvd";
        TFaultyCalls Calls(Case.Fault, Case.At);
        EXPECT_EQ(ErrorOf([&] { Replace(Name, "new", Calls); }),
                  "Stream write error\n" + std::string(Case.Reason) + Dir.Path() + Case.Folder);
        EXPECT_EQ(ReadFile(Name), Case.FileInPlace ? "new" : "<missing>");
        EXPECT_TRUE(TempFilesIn(Dir / "a/b").empty());
        Replace(Name, "then");
        EXPECT_EQ(ReadFile(Name), "then");
    }

    // One more than the save has fails nothing: the table holds every flush.
    for (TFault Fault : {TFault::Flush, TFault::FolderOpen}) {
        TTempFolder Dir;
        TFaultyCalls Calls(Fault, Fault == TFault::Flush ? 5 : 4);
        EXPECT_EQ(ErrorOf([&] { Replace(Dir / "a/b/Keplo.kvd", "new", Calls); }), "<no error>");
    }

    // A folder that cannot be made: nothing is made below it.
    TTempFolder Dir;
    TFaultyCalls NoRoom(TFault::MakeDir, 2);
    EXPECT_EQ(ErrorOf([&] { Replace(Dir / "a/b/Keplo.kvd", "new", NoRoom); }),
              "Cannot create file " + Dir / "a/b/Keplo.kvd" + "\nНет места на диске: " + Dir / "a");
    EXPECT_FALSE(Exists(Dir / "a/b"));
}

TEST(SafeFile, ReadOnlyFolderRefusesTheSave) {
    TTempFolder Dir;
    const std::string Sub = Dir / "ro";
    ::mkdir(Sub.c_str(), 0700);
    const std::string Name = Sub + "/Keplo.kvd";
    Replace(Name, "old");
    ::chmod(Name.c_str(), 0644);
    ::chmod(Dir.Path().c_str(), 0755);
    ::chmod(Sub.c_str(), 0555);
    const int Code = RunUnprivileged([&] {
        try {
            Replace(Name, "new");
            return 10;
        } catch (const EFCreateError&) {
            return 0;
        }
    });
    if (Code == CannotDropPrivileges) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(Code, 0);
    EXPECT_EQ(ReadFile(Name), "old");
    EXPECT_TRUE(TempFilesIn(Sub).empty());
}

// A file its user may not write is not replaced, though the folder would allow it: the
// user runs without root's privileges here, since root may write any file.
TEST(SafeFile, ReadOnlyFileRefusesTheSave) {
    TTempFolder Dir;
    const std::string Sub = Dir / "rw";
    ::mkdir(Sub.c_str(), 0700);
    ::chmod(Dir.Path().c_str(), 0755);
    ::chmod(Sub.c_str(), 0777);
    const std::string Name = Sub + "/Keplo.kvd";
    const int Code = RunUnprivileged([&] {
        Replace(Name, "old");
        if (::chmod(Name.c_str(), 0400) != 0) return 11;
        try {
            Replace(Name, "new");
            return 10;
        } catch (const EFCreateError& Error) {
            return Error.Message() ==
                           "Cannot create file " + Name + "\nНет доступа к файлу: " + Name
                       ? 0
                       : 12;
        }
    });
    if (Code == CannotDropPrivileges) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(Code, 0);
    EXPECT_EQ(ReadFile(Name), "old");
    EXPECT_EQ(ModeOf(Name), 0400u);
    EXPECT_TRUE(TempFilesIn(Sub).empty());
}

// Saves that were killed half-way leave their temporary files; the next save that succeeds
// removes those of the same database file and nothing else.
TEST(SafeFile, ASaveRemovesTheTemporaryFilesThatKilledSavesLeft) {
    TTempFolder Dir;
    const std::string Name = Dir / "Keplo.kvd";
    Replace(Name, "first");

    // A save that hangs once its temporary file is written, and is killed there.
    class THangingCalls : public TFileCalls {
    public:
        int Sync(int) override {
            ::pause();
            return -1;
        }
    };
    for (int Kill = 0; Kill < 3; ++Kill) {
        const std::size_t Before = TempFilesIn(Dir.Path()).size();
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            THangingCalls Hang;
            try {
                Replace(Name, "killed save " + std::to_string(Kill), Hang);
            } catch (...) {
            }
            ::_exit(1);
        }
        for (int Wait = 0; Wait < 10000 && TempFilesIn(Dir.Path()).size() == Before; ++Wait)
            ::usleep(1000);
        ::kill(Child, SIGKILL);
        int Status = 0;
        ::waitpid(Child, &Status, 0);
    }
    ASSERT_EQ(TempFilesIn(Dir.Path()).size(), 3u);
    EXPECT_EQ(ReadFile(Name), "first");

    // Names that only look like ours, or belong to another database, and what is no file.
    const std::vector<std::string> Others = {
        ".Keplo.kvd.abc_ikvdtf.tmp",     ".Keplo.kvd.ABCDEFG_ikvdtf.tmp",
        ".Keplo.kvd.AB-DEF_ikvdtf.tmp",  "Keplo.kvd.ABCDEF_ikvdtf.tmp",
        ".Other.kvd.ABCDEF_ikvdtf.tmp",  ".Keplo.kvd.ABCDEF_ikvdtf.tmp.bak",
        ".Keplo.kvdx.ABCDEF_ikvdtf.tmp", "Keplo.kvd.bak"};
    for (const std::string& Other : Others) WriteFile(Dir / Other, "other");
    ::mkdir((Dir / ".Keplo.kvd.FOLDER_ikvdtf.tmp").c_str(), 0700);
    WriteFile(Dir / "target", "target");
    ASSERT_EQ(::symlink((Dir / "target").c_str(), (Dir / ".Keplo.kvd.LINKED_ikvdtf.tmp").c_str()),
              0);

    Replace(Name, "second");
    EXPECT_EQ(ReadFile(Name), "second");
    for (const std::string& Other : Others) EXPECT_EQ(ReadFile(Dir / Other), "other") << Other;
    struct stat Info;
    EXPECT_EQ(::lstat((Dir / ".Keplo.kvd.FOLDER_ikvdtf.tmp").c_str(), &Info), 0);
    EXPECT_EQ(::lstat((Dir / ".Keplo.kvd.LINKED_ikvdtf.tmp").c_str(), &Info), 0);
    EXPECT_EQ(ReadFile(Dir / "target"), "target");
    std::vector<std::string> Left = TempFilesIn(Dir.Path());
    std::erase_if(Left, [](const std::string& File) {
        return File.find("FOLDER") != std::string::npos || File.find("LINKED") != std::string::npos;
    });
    EXPECT_EQ(Left.size(), 7u); // the seven look-alikes above with the suffix in their names

    // A save that fails removes nothing of another's.
    WriteFile(Dir / ".Keplo.kvd.ZZZZZZ_ikvdtf.tmp", "stale");
    TFaultyCalls Failing(TFault::Rename);
    EXPECT_THROW(Replace(Name, "third", Failing), EFCreateError);
    EXPECT_EQ(ReadFile(Dir / ".Keplo.kvd.ZZZZZZ_ikvdtf.tmp"), "stale");
    Replace(Name, "fourth");
    EXPECT_FALSE(Exists(Dir / ".Keplo.kvd.ZZZZZZ_ikvdtf.tmp"));
}

TEST(SafeFile, ReadingTellsAMissingFileFromOneThatCannotBeRead) {
    TTempFolder Dir;
    EXPECT_THROW(Read(Dir / "none.kvd"), EFileNotFound);
    EXPECT_THROW(Read(Dir / "no/folder/none.kvd"), EFileNotFound);
    EXPECT_TRUE(FileIsMissing(Dir / "none.kvd"));

    ::mkdir((Dir / "folder.kvd").c_str(), 0700);
    try {
        Read(Dir / "folder.kvd");
        FAIL();
    } catch (const EFileNotFound&) {
        FAIL() << "a folder is no missing file";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(),
                  "Cannot open file " + Dir / "folder.kvd" + "\nЭто папка: " + Dir / "folder.kvd");
    }
    EXPECT_FALSE(FileIsMissing(Dir / "folder.kvd"));

    // A FIFO must not hang the load.
    ASSERT_EQ(::mkfifo((Dir / "fifo.kvd").c_str(), 0600), 0);
    EXPECT_THROW(Read(Dir / "fifo.kvd"), EFOpenError);

    // A file below a file.
    WriteFile(Dir / "plain", "x");
    EXPECT_THROW(
        {
            try {
                Read(Dir / "plain/none.kvd");
            } catch (const EFileNotFound&) {
                ADD_FAILURE() << "ENOTDIR taken for a missing file";
            }
        },
        EFOpenError);
    EXPECT_FALSE(FileIsMissing(Dir / "plain/none.kvd"));
}

TEST(SafeFile, ReadingHasALimitAndReportsReadErrors) {
    TTempFolder Dir;
    WriteFile(Dir / "big", std::string(1000, 'b'));
    EXPECT_EQ(ReadWholeFile(Dir / "big", 1000).size(), 1000u);
    EXPECT_THROW(ReadWholeFile(Dir / "big", 999), EReadError);

    struct TFailingRead : TFileCalls {
        ssize_t Read(int, void*, std::size_t) override {
            errno = EIO;
            return -1;
        }
    } Failing;
    EXPECT_THROW(Read(Dir / "big", Failing), EReadError);
}

} // namespace
