/*
 * Checks ParseSettingsInteger and TRegIniFile, which reads and writes values by section and name
 * in a text INI file at TConfigHome's path. The parser accepts only an optional sign and ASCII
 * digits within 32 bits. TRegIniFile creates nothing when it only reads and creates folder and
 * file when it writes. It writes values as plain text, keeping an empty section name at the top
 * level under [General]. It reads booleans as integers where nonzero is on. Lists, QSettings typed
 * values and unreadable files all give the caller's default.
 */
#include "platform/RegIniFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace keplo {
namespace {

using test::ReadFile;
using test::TConfigHome;
using test::WriteFile;

// An empty Expected means the text must be rejected.
struct TIntegerCase {
    const char* Text;
    std::optional<int> Expected;
};

TEST(ParseSettingsInteger, AcceptsOnlySignAndDigitsWithin32Bits) {
    // The limits are INT_MAX and INT_MIN, each one past them rejected. The minimum is written as
    // -2147483647 - 1 because 2147483648 does not fit an int before the minus applies. Blanks,
    // hex, decimal points and doubled signs all fail.
    const TIntegerCase Cases[] = {
        {"0", 0},
        {"7", 7},
        {"-1", -1},
        {"+42", 42},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1a", std::nullopt},
        {"abc", std::nullopt},
        {"0x10", std::nullopt},
        {"$10", std::nullopt},
        {"1.0", std::nullopt},
        {"--1", std::nullopt},
        {"\xd9\xa1", std::nullopt}, // ARABIC-INDIC DIGIT ONE: a digit, but not ours
    };
    // fromUtf8 makes the two-byte case reach the parser as one character.
    for (const TIntegerCase& C : Cases)
        EXPECT_EQ(ParseSettingsInteger(QString::fromUtf8(C.Text)), C.Expected) << C.Text;
}

TEST(TRegIniFile, LivesInTheConfigurationFolderUnderMox) {
    TConfigHome Home;
    EXPECT_EQ(TRegIniFile::DefaultFileName(), Home.IniFile());
    {
        TRegIniFile RegFile;
        EXPECT_EQ(RegFile.FileName(), Home.IniFile());
        EXPECT_EQ(RegFile.ReadInteger("Sets", "HotKey", 5), 5);
    }
    // The inner scope has ended, so anything the object wrote at destruction would already show
    // here.
    EXPECT_FALSE(QFile::exists(Home.IniFile())) << "reading must not create the key";
    {
        TRegIniFile RegFile;
        // An empty section name puts the value at the file's top level.
        RegFile.WriteInteger(QString(), "Hwnd", 1234);
    }
    EXPECT_TRUE(QFile::exists(Home.IniFile())) << "writing creates the folder and the file";
}

TEST(TRegIniFile, WritesEveryValueAsPlainText) {
    TConfigHome Home;
    {
        // The object is destroyed before ReadFile, so the assertions rely on its writes being on
        // disk by then.
        TRegIniFile RegFile;
        RegFile.WriteInteger("State", "LastItem", -1);
        RegFile.WriteInteger("State", "LastTab", 12);
        RegFile.WriteBool("Sets", "HidePwds", true);
        RegFile.WriteBool("Sets", "OnTop", false);
        RegFile.WriteInteger(QString(), "Hwnd", 4321);
        RegFile.WriteString("Sets", "Note", "text");
    }
    const QByteArray File = ReadFile(Home.IniFile());
    EXPECT_TRUE(File.contains("[State]")) << File.constData();
    EXPECT_TRUE(File.contains("LastItem=-1\n")) << File.constData();
    EXPECT_TRUE(File.contains("LastTab=12\n")) << File.constData();
    EXPECT_TRUE(File.contains("[Sets]")) << File.constData();
    EXPECT_TRUE(File.contains("HidePwds=1\n")) << File.constData();
    EXPECT_TRUE(File.contains("OnTop=0\n")) << File.constData();
    EXPECT_TRUE(File.contains("Note=text\n")) << File.constData();
    // The key itself is the file's top level.
    EXPECT_TRUE(File.contains("[General]\nHwnd=4321\n")) << File.constData();

    TRegIniFile RegFile;
    EXPECT_EQ(RegFile.ReadInteger("State", "LastItem", 0), -1);
    EXPECT_EQ(RegFile.ReadInteger(QString(), "Hwnd", 0), 4321);
    EXPECT_EQ(RegFile.ReadString("Sets", "Note", QString()), "text");
    EXPECT_TRUE(RegFile.ValueExists("Sets", "Note"));
    // DeleteKey with a section and a name removes just that value.
    RegFile.DeleteKey("Sets", "Note");
    EXPECT_FALSE(RegFile.ValueExists("Sets", "Note"));
}

TEST(TRegIniFile, SectionsAreSeparate) {
    TConfigHome Home;
    TRegIniFile RegFile;
    RegFile.WriteInteger("Sets", "Value", 1);
    RegFile.WriteInteger("State", "Value", 2);
    RegFile.WriteInteger(QString(), "Value", 3);
    EXPECT_EQ(RegFile.ReadInteger("Sets", "Value", 0), 1);
    EXPECT_EQ(RegFile.ReadInteger("State", "Value", 0), 2);
    EXPECT_EQ(RegFile.ReadInteger(QString(), "Value", 0), 3);
    // A section never written gives the default.
    EXPECT_EQ(RegFile.ReadInteger("Other", "Value", 9), 9);
}

TEST(TRegIniFile, BooleansAreIntegersWhereAnythingButZeroIsOn) {
    TConfigHome Home;
    // E, F and G are not integers to the strict parser ("0 1" holds a blank). Each is read with
    // both defaults, proving that the caller's default comes back rather than a fixed value.
    WriteFile(Home.IniFile(), "[Sets]\nA=0\nB=1\nC=2\nD=-1\nE=abc\nF=\nG=0 1\n");
    TRegIniFile RegFile;
    EXPECT_FALSE(RegFile.ReadBool("Sets", "A", true));
    EXPECT_TRUE(RegFile.ReadBool("Sets", "B", false));
    EXPECT_TRUE(RegFile.ReadBool("Sets", "C", false));
    EXPECT_TRUE(RegFile.ReadBool("Sets", "D", false));
    for (const char* Name : {"E", "F", "G", "Missing"}) {
        EXPECT_TRUE(RegFile.ReadBool("Sets", Name, true)) << Name;
        EXPECT_FALSE(RegFile.ReadBool("Sets", Name, false)) << Name;
    }
}

TEST(TRegIniFile, AValueOfAnotherKindReadsAsMissing) {
    TConfigHome Home;
    // What someone else could have put there: a list, bytes, typed values of QSettings.
    WriteFile(Home.IniFile(), "[Sets]\n"
                              "List=1, 2\n"
                              "Bytes=@ByteArray(1)\n"
                              "Rect=@Rect(1 2 3 4)\n"
                              "Size=@Size(3 4)\n"
                              "Invalid=@Invalid()\n"
                              "Plain=5\n");
    TRegIniFile RegFile;
    // Each typed or list value fails all three readers, while Plain in the same section still
    // reads 5, so the section itself was parsed.
    for (const char* Name : {"List", "Bytes", "Rect", "Size", "Invalid"}) {
        EXPECT_EQ(RegFile.ReadInteger("Sets", Name, 77), 77) << Name;
        EXPECT_EQ(RegFile.ReadString("Sets", Name, "default"), "default") << Name;
        EXPECT_TRUE(RegFile.ReadBool("Sets", Name, true)) << Name;
    }
    EXPECT_EQ(RegFile.ReadInteger("Sets", "Plain", 77), 5);
}

TEST(TRegIniFile, AnUnreadableFileGivesTheDefaults) {
    TConfigHome Home;
    // The length is given because the bytes hold a zero byte; without it the QByteArray would stop
    // there.
    WriteFile(Home.IniFile(), QByteArray("\xff\xfe\x00garbage[[[\n=\n", 16));
    TRegIniFile RegFile;
    EXPECT_EQ(RegFile.ReadInteger("Sets", "HotKey", 3), 3);
    EXPECT_TRUE(RegFile.ReadBool("Sets", "HidePwds", true));
}

} // namespace
} // namespace keplo
