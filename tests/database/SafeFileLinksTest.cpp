// Symbolic links that another user put where the database file is, or on the way to it: a
// save never writes through them, a load never reads through them, and nothing is changed.
// The user's own links and root's are followed as before.
#include "database/PwdDefs.h"
#include "database/SafeFile.h"

#include "DbTestSupport.h"
#include "FaultyCalls.h"
#include "crypto/HCMngr.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

using namespace keplo;
using namespace keplo::test;

namespace {

std::string LinkTarget(const std::string& Link) {
    char Buffer[4096];
    const ssize_t Length = ::readlink(Link.c_str(), Buffer, sizeof Buffer);
    return Length < 0 ? "<no link>" : std::string(Buffer, static_cast<std::size_t>(Length));
}

// A folder that every user may write, as a shared folder is (sticky, as /tmp), inside the
// test's folder, which others may enter; and a file of the user's outside it.
class OthersLinks : public ::testing::Test {
protected:
    OthersLinks() {
        ::chmod(Dir.Path().c_str(), 0755);
        ::mkdir(Shared.c_str(), 0700);
        ::chmod(Shared.c_str(), 01777);
        WriteFile(Victim, "the user's own file");
    }
    // Another user (uid 65534) puts the link Link to Target; false when the test cannot
    // run as another user.
    static bool PlantedByAnotherUser(const std::string& Target, const std::string& Link) {
        const std::optional<std::string> Planted =
            TextFromChild(TChildUser::Another, [&]() -> std::optional<std::string> {
                if (::symlink(Target.c_str(), Link.c_str()) != 0)
                    return std::string("symlink: ") + std::strerror(errno);
                return "planted";
            });
        if (!Planted) return false;
        EXPECT_EQ(*Planted, "planted");
        return true;
    }
    static std::string Refused(const std::string& Text, const std::string& Link) {
        return Text + "\nСимволическая ссылка другого пользователя: " + Link;
    }

    TTempFolder Dir;
    const std::string Shared = Dir / "shared";
    const std::string Victim = Dir / "victim.txt";
};

TEST_F(OthersLinks, ALinkInPlaceOfTheFileIsNeitherWrittenNorReadThrough) {
    const std::string Name = Shared + "/Keplo.kvd";
    if (!PlantedByAnotherUser(Victim, Name)) GTEST_SKIP() << "cannot run as another user";

    EXPECT_EQ(ErrorOf([&] { Replace(Name, "new"); }), Refused("Cannot create file " + Name, Name));
    EXPECT_EQ(ReadFile(Victim), "the user's own file");
    EXPECT_EQ(LinkTarget(Name), Victim);
    EXPECT_TRUE(TempFilesIn(Shared).empty());
    EXPECT_TRUE(TempFilesIn(Dir.Path()).empty());
    // Read, it would show whatever database the other user chose.
    EXPECT_EQ(ErrorOf([&] { Read(Name); }), Refused("Cannot open file " + Name, Name));

    // Reached through a link of the user's own, it is refused all the same.
    const std::string Mine = Dir / "mine.kvd";
    ASSERT_EQ(::symlink(Name.c_str(), Mine.c_str()), 0);
    EXPECT_EQ(ErrorOf([&] { Replace(Mine, "new"); }), Refused("Cannot create file " + Mine, Name));
    EXPECT_EQ(ErrorOf([&] { Read(Mine); }), Refused("Cannot open file " + Mine, Name));
    EXPECT_EQ(ReadFile(Victim), "the user's own file");
    EXPECT_EQ(LinkTarget(Mine), Name);
}

// A folder on the way that is another user's link would lead the save to a file of the
// same name elsewhere, another database of the user's.
TEST_F(OthersLinks, ALinkInPlaceOfAFolderOnTheWayIsNotFollowed) {
    const std::string Elsewhere = Dir / "elsewhere";
    ::mkdir(Elsewhere.c_str(), 0700);
    WriteFile(Elsewhere + "/Keplo.kvd", "the user's other database");
    const std::string Link = Shared + "/db";
    if (!PlantedByAnotherUser(Elsewhere, Link)) GTEST_SKIP() << "cannot run as another user";

    const std::string Name = Link + "/Keplo.kvd";
    EXPECT_EQ(ErrorOf([&] { Replace(Name, "new"); }), Refused("Cannot create file " + Name, Link));
    EXPECT_EQ(ErrorOf([&] { Read(Name); }), Refused("Cannot open file " + Name, Link));
    EXPECT_EQ(ReadFile(Elsewhere + "/Keplo.kvd"), "the user's other database");
    EXPECT_TRUE(TempFilesIn(Elsewhere).empty());
}

// Put there before the first start, a link to nothing would make the first save create the
// file it points to, with its folders (a start-up entry of the desktop, say).
TEST_F(OthersLinks, ALinkToNothingBeforeTheFirstStartCreatesNothing) {
    const std::string Target = Dir / "home/.config/autostart/keplo.desktop";
    const std::string Name = Shared + "/Keplo.kvd";
    if (!PlantedByAnotherUser(Target, Name)) GTEST_SKIP() << "cannot run as another user";

    EXPECT_EQ(ErrorOf([&] { Replace(Name, "new"); }), Refused("Cannot create file " + Name, Name));
    EXPECT_FALSE(Exists(Dir / "home"));

    // The first start in that folder: the load refuses the link, so no new database is
    // started and nothing is saved.
    TCipherManager CM;
    TPwd Pwd;
    Pwd.CipherManager = &CM;
    Pwd.BaseFolder = Shared;
    Pwd.FileName = "Keplo.kvd";
    EXPECT_EQ(ErrorOf([&] { Pwd.Load(); }), Refused("Cannot open file " + Name, Name));
    EXPECT_EQ(Pwd.SectionCount, 0);
    EXPECT_FALSE(Exists(Dir / "home"));
    EXPECT_EQ(LinkTarget(Name), Target);
    EXPECT_TRUE(TempFilesIn(Shared).empty());
}

// As another user than root, in the shared folder: that user's own links, and root's, lead
// the save and the load as before (a link of root's to nothing yet too).
TEST_F(OthersLinks, TheUsersOwnLinksAndRootsAreFollowed) {
    const std::string Own = Shared + "/own.kvd";
    const std::string Roots = Shared + "/roots.kvd";
    const std::string Home = Shared + "/home";
    ASSERT_EQ(::symlink((Home + "/later.kvd").c_str(), Roots.c_str()), 0);
    const std::optional<std::string> Outcome =
        TextFromChild(TChildUser::Another, [&]() -> std::optional<std::string> {
            if (::mkdir(Home.c_str(), 0700) != 0 || ::symlink("home/target.kvd", Own.c_str()) != 0)
                return std::string("set-up: ") + std::strerror(errno);
            std::string Seen;
            Replace(Own, "through the own link");
            Seen += ReadFile(Home + "/target.kvd") + "|" + Read(Own) + "|";
            Replace(Roots, "through root's link");
            Seen += ReadFile(Home + "/later.kvd") + "|" + Read(Roots);
            return Seen;
        });
    if (!Outcome) GTEST_SKIP() << "cannot run as another user";
    EXPECT_EQ(*Outcome, "through the own link|through the own link|"
                        "through root's link|through root's link");
    EXPECT_EQ(LinkTarget(Own), "home/target.kvd");
    EXPECT_EQ(LinkTarget(Roots), Home + "/later.kvd");
}

} // namespace
