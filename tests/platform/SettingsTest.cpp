/*
 * Checks LoadSettings/SaveSettings, LoadWindowState/SaveWindowState and ReadHwnd/WriteHwnd over
 * the INI file at TConfigHome's path. A first start yields the defaults without creating the file.
 * A text that is not an integer yields each option's own default. A hot key must fit 16 bits.
 * Everything is written as decimal text. Hwnd sits in [General], and saving the options leaves it
 * untouched.
 */
#include "platform/Settings.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace keplo {
namespace {

using test::ReadFile;
using test::TConfigHome;
using test::WriteFile;

TEST(Settings, FirstStartReadsEveryDefault) {
    TConfigHome Home;
    // The defaults are on for HidePwds and CopySound, off for the other flags, 0 for HotKey, tab 0
    // and LastItem -1.
    const TSettings S = LoadSettings();
    EXPECT_TRUE(S.HidePwds);
    EXPECT_FALSE(S.ShowHints);
    EXPECT_FALSE(S.TrayPwd);
    EXPECT_FALSE(S.OnTop);
    EXPECT_TRUE(S.CopySound);
    EXPECT_EQ(S.HotKey, 0);
    const TWindowState State = LoadWindowState();
    EXPECT_EQ(State.LastTab, 0);
    EXPECT_EQ(State.LastItem, -1);
    EXPECT_EQ(ReadHwnd(), 0);
    EXPECT_FALSE(QFile::exists(Home.IniFile()));
}

struct THidePwdsCase {
    const char* Stored;
    bool Expected;
};

TEST(Settings, HidePwdsReadsZeroAsOffAndNonNumbersAsTheDefault) {
    // "0.0" and "off" are not integers, so they keep the default on; any nonzero integer reads as
    // on.
    const THidePwdsCase Cases[] = {
        {"0", false},  {"1", true}, {"-1", true},  {"17", true},
        {"abc", true}, {"", true},  {"0.0", true}, {"off", true},
    };
    for (const THidePwdsCase& C : Cases) {
        // A fresh TConfigHome per case keeps one case's file from reaching the next.
        TConfigHome Home;
        WriteFile(Home.IniFile(), QByteArray("[Sets]\nHidePwds=") + C.Stored + "\n");
        EXPECT_EQ(LoadSettings().HidePwds, C.Expected) << C.Stored;
    }
}

TEST(Settings, NonNumbersReadAsEachOptionsOwnDefault) {
    TConfigHome Home;
    WriteFile(Home.IniFile(), "[Sets]\nHidePwds=abc\nShowHints=abc\nTrayPwd=abc\nOnTop=abc\n"
                              "CopySound=abc\nHotKey=abc\n"
                              "[State]\nLastTab=abc\nLastItem=abc\n");
    // TSettings{} holds every default, so one comparison checks all six options.
    EXPECT_EQ(LoadSettings(), TSettings{});
    EXPECT_EQ(LoadWindowState(), TWindowState{});
}

TEST(Settings, HotKeyCtrlAltF5IsStoredAsItsDecimalCode) {
    TConfigHome Home;
    TSettings S;
    // 0x4000 + 0x8000 + 0x74 = 16384 + 32768 + 116 = 49268, the decimal text expected in the file.
    S.HotKey = 0x4000 + 0x8000 + 0x74; // Ctrl, Alt, F5
    SaveSettings(S);
    EXPECT_TRUE(ReadFile(Home.IniFile()).contains("HotKey=49268\n"));
    EXPECT_EQ(LoadSettings().HotKey, 49268);
}

struct THotKeyCase {
    const char* Stored;
    TShortCut Expected;
};

TEST(Settings, AHotKeyOutsideSixteenBitsIsNoKey) {
    // 65535 is kept and 65536 rejected outright rather than cut to 16 bits; negatives and
    // non-numbers also give 0.
    const THotKeyCase Cases[] = {
        {"0", 0},      {"49268", 49268}, {"65535", 65535},  {"65536", 0},
        {"114804", 0}, // 49268 + 65536 would wrap around to Ctrl+Alt+F5
        {"-1", 0},     {"-65536", 0},    {"4294967295", 0}, {"x", 0},
    };
    for (const THotKeyCase& C : Cases) {
        TConfigHome Home;
        WriteFile(Home.IniFile(), QByteArray("[Sets]\nHotKey=") + C.Stored + "\n");
        EXPECT_EQ(LoadSettings().HotKey, C.Expected) << C.Stored;
    }
}

TEST(Settings, SaveWritesAllSixOptionsAsText) {
    TConfigHome Home;
    TSettings S;
    S.HidePwds = false;
    S.ShowHints = true;
    S.TrayPwd = true;
    S.OnTop = true;
    S.CopySound = false;
    // 0xE041 = 57344 + 65 = 57409, written as a positive number.
    S.HotKey = 0xE041; // Shift+Ctrl+Alt+A: the top bit set, written unsigned
    SaveSettings(S);
    const QByteArray File = ReadFile(Home.IniFile());
    for (const char* Line : {"HidePwds=0\n", "ShowHints=1\n", "TrayPwd=1\n", "OnTop=1\n",
                             "CopySound=0\n", "HotKey=57409\n"})
        EXPECT_TRUE(File.contains(Line)) << Line << " in\n" << File.constData();
    EXPECT_EQ(LoadSettings(), S);
}

TEST(Settings, WindowStateWritesNoSelectionAsMinusOne) {
    TConfigHome Home;
    SaveWindowState(TWindowState{3, -1});
    // The expected text fixes the layout: [State] holds LastItem before LastTab.
    EXPECT_TRUE(ReadFile(Home.IniFile()).contains("[State]\nLastItem=-1\nLastTab=3\n"));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(LoadWindowState(), (TWindowState{3, -1}));
    SaveWindowState(TWindowState{0, 25});
    EXPECT_EQ(LoadWindowState(), (TWindowState{0, 25}));
}

TEST(Settings, AValueOfAnotherKindReadsAsMissing) {
    TConfigHome Home;
    WriteFile(Home.IniFile(), "[General]\nHwnd=@ByteArray(12)\n"
                              "[Sets]\nHidePwds=@Rect(0 0 1 1)\nCopySound=0, 0\nHotKey=1, 2\n"
                              "[State]\nLastItem=@Size(1 2)\n");
    const TSettings S = LoadSettings();
    EXPECT_TRUE(S.HidePwds);
    EXPECT_TRUE(S.CopySound);
    EXPECT_EQ(S.HotKey, 0);
    EXPECT_EQ(LoadWindowState().LastItem, -1);
    EXPECT_EQ(ReadHwnd(), 0);
}

TEST(Settings, HwndLivesInTheKeyItself) {
    TConfigHome Home;
    WriteHwnd(31337);
    EXPECT_TRUE(ReadFile(Home.IniFile()).contains("[General]\nHwnd=31337\n"));
    EXPECT_EQ(ReadHwnd(), 31337);
    // Saving the options rewrites their values only, so Hwnd in [General] must survive.
    SaveSettings(TSettings{});
    EXPECT_EQ(ReadHwnd(), 31337) << "the options leave Hwnd alone";
}

} // namespace
} // namespace keplo
