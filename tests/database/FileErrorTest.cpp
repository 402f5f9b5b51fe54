// The errors of loading and saving the database file say why, on a line of their own, in
// Russian: each cause made for real where the test can (as an unprivileged user, on a small
// file system of its own), through the file calls where it cannot.
#include "database/FileError.h"
#include "database/SafeFile.h"

#include "DbTestSupport.h"
#include "FaultyCalls.h"

#include <locale.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

using namespace keplo;
using namespace keplo::test;

namespace {

// In a child process of the test's: a mount namespace of its own (what it mounts is seen
// by it alone and goes when it ends) with a tmpfs at Folder. False where the system does not
// allow it.
bool MountTmpfs(const std::string& Folder, const char* Options, unsigned long Flags = 0) {
    return ::mkdir(Folder.c_str(), 0700) == 0 && ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("keplo-test", Folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | Flags, Options) ==
               0;
}

// What changed beside the message: the file is no longer Old, or temporary files are left.
std::string Changes(const std::string& File, const std::string& Old) {
    std::string Changed;
    if (ReadFile(File) != Old) Changed += "\n<the file is now: " + ReadFile(File) + ">";
    if (!TempFilesIn(File.substr(0, File.find_last_of('/'))).empty())
        Changed += "\n<temporary files left>";
    return Changed;
}

using TText = std::optional<std::string>;

struct TCause {
    const char* Name;
    TChildUser User;
    // Makes the cause in the folder D and gives the message of the load or save that meets
    // it, with what changed after it; nothing when the cause cannot be made here.
    TText (*Meet)(const std::string& D);
    // "{D}" stands for the folder.
    const char* Expected;
};

const TCause Causes[] = {
    {"APathThatIsAFolderAtLoad", TChildUser::Same,
     [](const std::string& D) -> TText {
         ::mkdir((D + "/folder.kvd").c_str(), 0700);
         return ErrorOf([&] { Read(D + "/folder.kvd"); });
     },
     "Cannot open file {D}/folder.kvd\nЭто папка: {D}/folder.kvd"},
    {"APathThatIsAFolderAtSave", TChildUser::Same,
     [](const std::string& D) -> TText {
         ::mkdir((D + "/folder.kvd").c_str(), 0700);
         return ErrorOf([&] { Replace(D + "/folder.kvd", "new"); }) +
                (TempFilesIn(D).empty() ? "" : "\n<temporary files left>");
     },
     "Cannot create file {D}/folder.kvd\nЭто папка: {D}/folder.kvd"},
    {"AReadOnlyFolderAtSave", TChildUser::Unprivileged,
     [](const std::string& D) -> TText {
         ::mkdir((D + "/ro").c_str(), 0700);
         Replace(D + "/ro/Keplo.kvd", "old");
         ::chmod((D + "/ro").c_str(), 0555);
         return ErrorOf([&] { Replace(D + "/ro/Keplo.kvd", "new"); }) +
                Changes(D + "/ro/Keplo.kvd", "old");
     },
     "Cannot create file {D}/ro/Keplo.kvd\nНет доступа к папке: {D}/ro"},
    {"AReadOnlyFolderAtTheFirstSave", TChildUser::Unprivileged,
     [](const std::string& D) -> TText {
         ::mkdir((D + "/ro").c_str(), 0555);
         return ErrorOf([&] { Replace(D + "/ro/Keplo.kvd", "new"); }) +
                Changes(D + "/ro/Keplo.kvd", "<missing>");
     },
     "Cannot create file {D}/ro/Keplo.kvd\nНет доступа к папке: {D}/ro"},
    {"AReadOnlyFolderThatANewFolderWouldGoInto", TChildUser::Unprivileged,
     [](const std::string& D) -> TText {
         ::mkdir((D + "/ro").c_str(), 0555);
         return ErrorOf([&] { Replace(D + "/ro/new/Keplo.kvd", "new"); }) +
                (Exists(D + "/ro/new") ? "\n<the folder was made>" : "");
     },
     "Cannot create file {D}/ro/new/Keplo.kvd\nНет доступа к папке: {D}/ro"},
    {"AReadOnlyCurrentFolderAtSave", TChildUser::Unprivileged,
     [](const std::string& D) -> TText {
         ::mkdir((D + "/ro").c_str(), 0555);
         if (::chdir((D + "/ro").c_str()) != 0) return "<chdir failed>";
         return ErrorOf([&] { Replace("Keplo.kvd", "new"); });
     },
     "Cannot create file Keplo.kvd\nНет доступа к папке: {D}/ro"},
    {"AFileWithoutWritePermissionAtSave", TChildUser::Unprivileged,
     [](const std::string& D) -> TText {
         Replace(D + "/Keplo.kvd", "old");
         ::chmod((D + "/Keplo.kvd").c_str(), 0400);
         return ErrorOf([&] { Replace(D + "/Keplo.kvd", "new"); }) +
                Changes(D + "/Keplo.kvd", "old");
     },
     "Cannot create file {D}/Keplo.kvd\nНет доступа к файлу: {D}/Keplo.kvd"},
    {"AFileWithoutReadPermissionAtLoad", TChildUser::Unprivileged,
     [](const std::string& D) -> TText {
         Replace(D + "/Keplo.kvd", "old");
         ::chmod((D + "/Keplo.kvd").c_str(), 0200);
         return ErrorOf([&] { Read(D + "/Keplo.kvd"); });
     },
     "Cannot open file {D}/Keplo.kvd\nНет доступа к файлу: {D}/Keplo.kvd"},
    {"AFolderThatCannotBeEnteredAtLoad", TChildUser::Unprivileged,
     [](const std::string& D) -> TText {
         ::mkdir((D + "/closed").c_str(), 0700);
         Replace(D + "/closed/Keplo.kvd", "old");
         ::chmod((D + "/closed").c_str(), 0600);
         return ErrorOf([&] { Read(D + "/closed/Keplo.kvd"); });
     },
     "Cannot open file {D}/closed/Keplo.kvd\nНет доступа к папке: {D}/closed"},
    {"AFileInPlaceOfAFolderAtLoad", TChildUser::Same,
     [](const std::string& D) -> TText {
         WriteFile(D + "/plain", "plain");
         return ErrorOf([&] { Read(D + "/plain/Keplo.kvd"); });
     },
     "Cannot open file {D}/plain/Keplo.kvd\nЭто не папка: {D}/plain"},
    {"AFileInPlaceOfAFolderAtSave", TChildUser::Same,
     [](const std::string& D) -> TText {
         WriteFile(D + "/plain", "plain");
         return ErrorOf([&] { Replace(D + "/plain/sub/Keplo.kvd", "new"); }) +
                Changes(D + "/plain", "plain");
     },
     "Cannot create file {D}/plain/sub/Keplo.kvd\nЭто не папка: {D}/plain"},
    {"ANoRegularFileAtLoad", TChildUser::Same,
     [](const std::string& D) -> TText {
         ::mkfifo((D + "/fifo.kvd").c_str(), 0600);
         return ErrorOf([&] { Read(D + "/fifo.kvd"); });
     },
     "Cannot open file {D}/fifo.kvd\nЭто не обычный файл: {D}/fifo.kvd"},
    {"AFullDisk", TChildUser::Same,
     [](const std::string& D) -> TText {
         if (!MountTmpfs(D + "/small", "size=64k,mode=0700")) return std::nullopt;
         Replace(D + "/small/Keplo.kvd", "old");
         return ErrorOf([&] { Replace(D + "/small/Keplo.kvd", std::string(1 << 20, 'n')); }) +
                Changes(D + "/small/Keplo.kvd", "old");
     },
     "Stream write error\nНет места на диске: {D}/small"},
    {"AFullDiskInjected", TChildUser::Same,
     [](const std::string& D) -> TText {
         Replace(D + "/Keplo.kvd", "old");
         TFaultyCalls Full(TFault::ShortWrite);
         return ErrorOf([&] { Replace(D + "/Keplo.kvd", "the new database", Full); }) +
                Changes(D + "/Keplo.kvd", "old");
     },
     "Stream write error\nНет места на диске: {D}"},
    {"NoRoomForTheTemporaryFile", TChildUser::Same,
     [](const std::string& D) -> TText {
         // Room for one file besides the folder itself: the database, not its successor.
         if (!MountTmpfs(D + "/small", "nr_inodes=2,mode=0700")) return std::nullopt;
         Replace(D + "/small/Keplo.kvd", "old");
         return ErrorOf([&] { Replace(D + "/small/Keplo.kvd", "new"); }) +
                Changes(D + "/small/Keplo.kvd", "old");
     },
     "Cannot create file {D}/small/Keplo.kvd\nНет места на диске: {D}/small"},
    {"AReadOnlyDisk", TChildUser::Same,
     [](const std::string& D) -> TText {
         if (!MountTmpfs(D + "/rofs", "mode=0700", MS_RDONLY)) return std::nullopt;
         return ErrorOf([&] { Replace(D + "/rofs/Keplo.kvd", "new"); });
     },
     "Cannot create file {D}/rofs/Keplo.kvd\nДиск только для чтения: {D}/rofs"},
    {"AReadThatFails", TChildUser::Same,
     [](const std::string& D) -> TText {
         WriteFile(D + "/Keplo.kvd", "old");
         struct TFailingRead : TFileCalls {
             ssize_t Read(int, void*, std::size_t) override {
                 errno = EIO;
                 return -1;
             }
         } Failing;
         return ErrorOf([&] { keplo::test::Read(D + "/Keplo.kvd", Failing); });
     },
     "Stream read error\nОшибка ввода-вывода: {D}/Keplo.kvd"},
    {"AFileLargerThanADatabase", TChildUser::Same,
     [](const std::string& D) -> TText {
         WriteFile(D + "/Keplo.kvd", std::string((1 << 20) + 1, 'b'));
         return ErrorOf([&] { Read(D + "/Keplo.kvd"); });
     },
     "Stream read error\nФайл слишком велик: {D}/Keplo.kvd"},
    // Where we have no words of our own, the system's text says it, in English if need be.
    {"AnErrorWithoutWordsOfOurOwn", TChildUser::Same,
     [](const std::string& D) -> TText {
         Replace(D + "/Keplo.kvd", "old");
         TFaultyCalls CrossDevice(TFault::Rename);
         return ErrorOf([&] { Replace(D + "/Keplo.kvd", "new", CrossDevice); }) +
                Changes(D + "/Keplo.kvd", "old");
     },
     "Cannot create file {D}/Keplo.kvd\nОшибка системы: {D} (Invalid cross-device link)"},
};

std::string Expand(std::string Text, const std::string& Folder) {
    for (std::size_t At; (At = Text.find("{D}")) != std::string::npos;) Text.replace(At, 3, Folder);
    return Text;
}

class FileErrorCause : public ::testing::TestWithParam<TCause> {};

TEST_P(FileErrorCause, SaysWhyOnALineOfItsOwnAndChangesNothing) {
    const TCause& Cause = GetParam();
    TTempFolder Folder;
    ::chmod(Folder.Path().c_str(), 0777); // the unprivileged user works in it too
    const TText Message = TextFromChild(Cause.User, [&] { return Cause.Meet(Folder.Path()); });
    if (!Message) GTEST_SKIP() << "the cause cannot be made here";
    EXPECT_EQ(*Message, Expand(Cause.Expected, Folder.Path()));
}

INSTANTIATE_TEST_SUITE_P(Causes, FileErrorCause, ::testing::ValuesIn(Causes),
                         [](const ::testing::TestParamInfo<TCause>& Info) {
                             return std::string(Info.param.Name);
                         });

// The locale of the child that Body runs in: Name, compiled from the system's locale
// sources into a folder of the test's. Nothing when it cannot be had.
TText InLocale(const std::string& Name, const std::string& Charset,
               const std::function<std::string()>& Body) {
    TTempFolder Locales;
    const std::string Command =
        "localedef -i ru_RU -f " + Charset + " " + Locales / Name + " >/dev/null 2>&1";
    if (std::system(Command.c_str()) != 0) return std::nullopt;
    return TextFromChild(TChildUser::Same, [&]() -> TText {
        ::setenv("LOCPATH", Locales.Path().c_str(), 1);
        ::unsetenv("LANGUAGE"); // it would choose the language of the messages instead
        const locale_t Locale = ::newlocale(LC_ALL_MASK, Name.c_str(), locale_t{});
        if (!Locale) return std::nullopt;
        ::uselocale(Locale);
        return Body();
    });
}

TEST(FileErrorText, TheSystemsOwnTextFollowsInTheUsersLanguage) {
    TTempFolder Dir;
    const TText Russian = InLocale("ru_RU.UTF-8", "UTF-8", [&] {
        ::mkdir((Dir / "folder.kvd").c_str(), 0700);
        return SystemReason(EACCES, TConcern::Folder, "/srv/db") + "\n" +
               ErrorOf([&] { Read(Dir / "folder.kvd"); });
    });
    if (!Russian) GTEST_SKIP() << "no Russian locale can be made here";
    EXPECT_EQ(*Russian, "Нет доступа к папке: /srv/db (Отказано в доступе)\nCannot open file " +
                            Dir / "folder.kvd" + "\nЭто папка: " + Dir / "folder.kvd" +
                            " (Это каталог)");
    // In the test's own locale ("C") the system's text is English: nothing follows ours.
    EXPECT_EQ(SystemReason(EISDIR, TConcern::File, "/srv/db"), "Это папка: /srv/db");

    // A locale of another character set would garble the message: our words alone.
    const TText Koi8 = InLocale("ru_RU.KOI8-R", "KOI8-R",
                                [] { return SystemReason(EACCES, TConcern::Folder, "/srv/db"); });
    if (Koi8) {
        EXPECT_EQ(*Koi8, "Нет доступа к папке: /srv/db");
    }
}

} // namespace
