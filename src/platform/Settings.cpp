/*
 * Maps the TSettings fields, the TWindowState fields and the top-level "Hwnd" value to named keys
 * of a TRegIniFile. Each function has one form that takes an open file and one that opens the
 * default file, whose destructor writes pending changes on return.
 */
#include "platform/Settings.h"

namespace keplo {
namespace {

// Loading and saving share these section names, so a name changed in one place only would orphan
// the stored values.
const QString Sets = QStringLiteral("Sets");
const QString State = QStringLiteral("State");

} // namespace

TSettings LoadSettings(TRegIniFile& RegFile) {
    // Any value that is missing or unreadable takes the member initializers of a default
    // TSettings.
    const TSettings Defaults;
    TSettings S;
    S.HidePwds = RegFile.ReadBool(Sets, "HidePwds", Defaults.HidePwds);
    S.ShowHints = RegFile.ReadBool(Sets, "ShowHints", Defaults.ShowHints);
    S.TrayPwd = RegFile.ReadBool(Sets, "TrayPwd", Defaults.TrayPwd);
    S.OnTop = RegFile.ReadBool(Sets, "OnTop", Defaults.OnTop);
    S.CopySound = RegFile.ReadBool(Sets, "CopySound", Defaults.CopySound);
    const int HotKey = RegFile.ReadInteger(Sets, "HotKey", Defaults.HotKey);
    // Cutting a larger number to 16 bits would register a key nobody chose.
    S.HotKey = HotKey >= 0 && HotKey <= 0xFFFF ? static_cast<TShortCut>(HotKey) : 0;
    return S;
}

TSettings LoadSettings() {
    TRegIniFile RegFile;
    return LoadSettings(RegFile);
}

void SaveSettings(TRegIniFile& RegFile, const TSettings& S) {
    RegFile.WriteBool(Sets, "HidePwds", S.HidePwds);
    RegFile.WriteBool(Sets, "ShowHints", S.ShowHints);
    RegFile.WriteBool(Sets, "TrayPwd", S.TrayPwd);
    RegFile.WriteBool(Sets, "OnTop", S.OnTop);
    RegFile.WriteBool(Sets, "CopySound", S.CopySound);
    // The unsigned 16-bit code is widened to int, so it is written as 0 to 65535, which
    // LoadSettings accepts again.
    RegFile.WriteInteger(Sets, "HotKey", S.HotKey);
}

void SaveSettings(const TSettings& S) {
    // The sync runs when RegFile is destroyed, and any failure goes unreported.
    TRegIniFile RegFile;
    SaveSettings(RegFile, S);
}

TWindowState LoadWindowState(TRegIniFile& RegFile) {
    const TWindowState Defaults;
    TWindowState S;
    S.LastTab = RegFile.ReadInteger(State, "LastTab", Defaults.LastTab);
    S.LastItem = RegFile.ReadInteger(State, "LastItem", Defaults.LastItem);
    return S;
}

TWindowState LoadWindowState() {
    TRegIniFile RegFile;
    return LoadWindowState(RegFile);
}

void SaveWindowState(TRegIniFile& RegFile, const TWindowState& S) {
    RegFile.WriteInteger(State, "LastTab", S.LastTab);
    RegFile.WriteInteger(State, "LastItem", S.LastItem);
}

void SaveWindowState(const TWindowState& S) {
    TRegIniFile RegFile;
    SaveWindowState(RegFile, S);
}

int ReadHwnd(TRegIniFile& RegFile) {
    // The empty section puts "Hwnd" at the top level of the file.
    return RegFile.ReadInteger(QString(), "Hwnd", 0);
}

int ReadHwnd() {
    TRegIniFile RegFile;
    return ReadHwnd(RegFile);
}

void WriteHwnd(TRegIniFile& RegFile, int Hwnd) {
    RegFile.WriteInteger(QString(), "Hwnd", Hwnd);
}

void WriteHwnd(int Hwnd) {
    TRegIniFile RegFile;
    WriteHwnd(RegFile, Hwnd);
}

} // namespace keplo
