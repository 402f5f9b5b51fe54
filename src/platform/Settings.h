#pragma once
// The program's settings and window state in its key, read and written in one place so that
// the main window only holds plain values.
#include "platform/RegIniFile.h"
#include "platform/ShortCut.h"

namespace keplo {

// Section "Sets": the options, with the values of a first start.
struct TSettings {
    bool HidePwds = true;
    bool ShowHints = false;
    bool TrayPwd = false;
    bool OnTop = false;
    bool CopySound = true;
    TShortCut HotKey = 0;

    bool operator==(const TSettings&) const = default;
};

// Section "State": the last tab and the position of the selected list line (-1: none).
struct TWindowState {
    int LastTab = 0;
    int LastItem = -1;

    bool operator==(const TWindowState&) const = default;
};

// Reads the six options in the order "HidePwds", "ShowHints", "TrayPwd", "OnTop",
// "CopySound", "HotKey". A hot key outside 0 to 65535 is no key at all (0).
TSettings LoadSettings(TRegIniFile& RegFile);
TSettings LoadSettings();
// Writes all six options in the same order, the hot key as its unsigned 16-bit code.
void SaveSettings(TRegIniFile& RegFile, const TSettings& Settings);
void SaveSettings(const TSettings& Settings);

TWindowState LoadWindowState(TRegIniFile& RegFile);
TWindowState LoadWindowState();
void SaveWindowState(TRegIniFile& RegFile, const TWindowState& State);
void SaveWindowState(const TWindowState& State);

// "Hwnd" in the key itself: the identifier of the running instance, which names its wake-up
// socket; 0 when missing.
int ReadHwnd(TRegIniFile& RegFile);
int ReadHwnd();
void WriteHwnd(TRegIniFile& RegFile, int Hwnd);
void WriteHwnd(int Hwnd);

} // namespace keplo
