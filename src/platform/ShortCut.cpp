#include "platform/ShortCut.h"

#include <array>

namespace keplo {
namespace {

// One key a hot-key entry can produce: its virtual key, the X11 key symbol of the same key
// (the unshifted symbol of the US layout, which the keyboard map then turns into key codes)
// and the key as Qt names it. Keypad keys carry Qt's keypad flag.
struct TKeyEntry {
    std::uint8_t VirtualKey;
    std::uint32_t KeySym;
    int QtKey;
    bool Keypad;
};

constexpr TKeyEntry Fixed[] = {
    {0x03, 0xff13, Qt::Key_Pause, false},          // VK_CANCEL: Ctrl+Pause on the same key as Pause
    {0x08, 0xff08, Qt::Key_Backspace, false},      // VK_BACK
    {0x09, 0xff09, Qt::Key_Tab, false},            // VK_TAB
    {0x0C, 0xff0b, Qt::Key_Clear, false},          // VK_CLEAR
    {0x0D, 0xff0d, Qt::Key_Return, false},         // VK_RETURN
    {0x13, 0xff13, Qt::Key_Pause, false},          // VK_PAUSE
    {0x1B, 0xff1b, Qt::Key_Escape, false},         // VK_ESCAPE
    {0x20, 0x0020, Qt::Key_Space, false},          // VK_SPACE
    {0x21, 0xff55, Qt::Key_PageUp, false},         // VK_PRIOR
    {0x22, 0xff56, Qt::Key_PageDown, false},       // VK_NEXT
    {0x23, 0xff57, Qt::Key_End, false},            // VK_END
    {0x24, 0xff50, Qt::Key_Home, false},           // VK_HOME
    {0x25, 0xff51, Qt::Key_Left, false},           // VK_LEFT
    {0x26, 0xff52, Qt::Key_Up, false},             // VK_UP
    {0x27, 0xff53, Qt::Key_Right, false},          // VK_RIGHT
    {0x28, 0xff54, Qt::Key_Down, false},           // VK_DOWN
    {0x29, 0xff60, Qt::Key_Select, false},         // VK_SELECT
    {0x2B, 0xff62, Qt::Key_Execute, false},        // VK_EXECUTE
    {0x2C, 0xff61, Qt::Key_Print, false},          // VK_SNAPSHOT
    {0x2D, 0xff63, Qt::Key_Insert, false},         // VK_INSERT
    {0x2E, 0xffff, Qt::Key_Delete, false},         // VK_DELETE
    {0x2F, 0xff6a, Qt::Key_Help, false},           // VK_HELP
    {0x5D, 0xff67, Qt::Key_Menu, false},           // VK_APPS
    {0x5F, 0x1008ff2f, Qt::Key_Sleep, false},      // VK_SLEEP
    {0x6A, 0xffaa, Qt::Key_Asterisk, true},        // VK_MULTIPLY
    {0x6B, 0xffab, Qt::Key_Plus, true},            // VK_ADD
    {0x6C, 0xffac, Qt::Key_Comma, true},           // VK_SEPARATOR
    {0x6D, 0xffad, Qt::Key_Minus, true},           // VK_SUBTRACT
    {0x6E, 0xffae, Qt::Key_Period, true},          // VK_DECIMAL
    {0x6F, 0xffaf, Qt::Key_Slash, true},           // VK_DIVIDE
    {0x91, 0xff14, Qt::Key_ScrollLock, false},     // VK_SCROLL
    {0xA6, 0x1008ff26, Qt::Key_Back, false},       // VK_BROWSER_BACK
    {0xA7, 0x1008ff27, Qt::Key_Forward, false},    // VK_BROWSER_FORWARD
    {0xA8, 0x1008ff29, Qt::Key_Refresh, false},    // VK_BROWSER_REFRESH
    {0xA9, 0x1008ff28, Qt::Key_Stop, false},       // VK_BROWSER_STOP
    {0xAA, 0x1008ff1b, Qt::Key_Search, false},     // VK_BROWSER_SEARCH
    {0xAB, 0x1008ff30, Qt::Key_Favorites, false},  // VK_BROWSER_FAVORITES
    {0xAC, 0x1008ff18, Qt::Key_HomePage, false},   // VK_BROWSER_HOME
    {0xAD, 0x1008ff12, Qt::Key_VolumeMute, false}, // VK_VOLUME_MUTE
    {0xAE, 0x1008ff11, Qt::Key_VolumeDown, false}, // VK_VOLUME_DOWN
    {0xAF, 0x1008ff13, Qt::Key_VolumeUp, false},   // VK_VOLUME_UP
    {0xB0, 0x1008ff17, Qt::Key_MediaNext, false},  // VK_MEDIA_NEXT_TRACK
    {0xB1, 0x1008ff16, Qt::Key_MediaPrevious, false}, // VK_MEDIA_PREV_TRACK
    {0xB2, 0x1008ff15, Qt::Key_MediaStop, false},     // VK_MEDIA_STOP
    {0xB3, 0x1008ff14, Qt::Key_MediaPlay, false},     // VK_MEDIA_PLAY_PAUSE
    {0xB4, 0x1008ff19, Qt::Key_LaunchMail, false},    // VK_LAUNCH_MAIL
    {0xB5, 0x1008ff32, Qt::Key_LaunchMedia, false},   // VK_LAUNCH_MEDIA_SELECT
    {0xBA, 0x003b, Qt::Key_Semicolon, false},         // VK_OEM_1
    {0xBB, 0x003d, Qt::Key_Equal, false},             // VK_OEM_PLUS
    {0xBC, 0x002c, Qt::Key_Comma, false},             // VK_OEM_COMMA
    {0xBD, 0x002d, Qt::Key_Minus, false},             // VK_OEM_MINUS
    {0xBE, 0x002e, Qt::Key_Period, false},            // VK_OEM_PERIOD
    {0xBF, 0x002f, Qt::Key_Slash, false},             // VK_OEM_2
    {0xC0, 0x0060, Qt::Key_QuoteLeft, false},         // VK_OEM_3
    {0xDB, 0x005b, Qt::Key_BracketLeft, false},       // VK_OEM_4
    {0xDC, 0x005c, Qt::Key_Backslash, false},         // VK_OEM_5
    {0xDD, 0x005d, Qt::Key_BracketRight, false},      // VK_OEM_6
    {0xDE, 0x0027, Qt::Key_Apostrophe, false},        // VK_OEM_7
    {0xE2, 0x003c, Qt::Key_Less, false},              // VK_OEM_102, the extra key of 105-key boards
};

// The whole table, with the runs that follow a rule filled in: digits, letters, the keypad's
// digits and the function keys.
std::array<TKeyEntry, 256> BuildTable() {
    std::array<TKeyEntry, 256> Table{};
    for (int I = 0; I < 256; ++I) Table[I] = {static_cast<std::uint8_t>(I), 0, 0, false};
    auto Set = [&](TKeyEntry E) { Table[E.VirtualKey] = E; };
    for (int I = 0; I < 10; ++I) {
        const auto Digit = static_cast<std::uint8_t>(0x30 + I);
        Set({Digit, Digit, Qt::Key_0 + I, false});
        Set({static_cast<std::uint8_t>(0x60 + I), 0xffb0u + I, Qt::Key_0 + I, true}); // VK_NUMPADn
    }
    for (int I = 0; I < 26; ++I) // VK 'A'..'Z' are the lower-case symbols a..z of X11
        Set({static_cast<std::uint8_t>(0x41 + I), 0x61u + I, Qt::Key_A + I, false});
    for (int I = 0; I < 24; ++I) // VK_F1..VK_F24
        Set({static_cast<std::uint8_t>(0x70 + I), 0xffbeu + I, Qt::Key_F1 + I, false});
    for (const TKeyEntry& E : Fixed) Set(E);
    return Table;
}

const std::array<TKeyEntry, 256>& Table() {
    static const std::array<TKeyEntry, 256> Instance = BuildTable();
    return Instance;
}

// Qt names some keys after the character that Shift or the keypad gives them; these lead to
// the same virtual key as their plain form.
struct TQtAlias {
    int QtKey;
    std::uint8_t VirtualKey;
};
constexpr TQtAlias Aliases[] = {
    {Qt::Key_Backtab, 0x09},     {Qt::Key_Enter, 0x0D},     {Qt::Key_SysReq, 0x2C},
    {Qt::Key_Colon, 0xBA},       {Qt::Key_Plus, 0xBB},      {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Greater, 0xBE},     {Qt::Key_Question, 0xBF},  {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BraceLeft, 0xDB},   {Qt::Key_Bar, 0xDC},       {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_QuoteDbl, 0xDE},    {Qt::Key_Exclam, 0x31},    {Qt::Key_At, 0x32},
    {Qt::Key_NumberSign, 0x33},  {Qt::Key_Dollar, 0x34},    {Qt::Key_Percent, 0x35},
    {Qt::Key_AsciiCircum, 0x36}, {Qt::Key_Ampersand, 0x37}, {Qt::Key_ParenLeft, 0x39},
    {Qt::Key_ParenRight, 0x30},  {Qt::Key_Asterisk, 0x38},  {Qt::Key_MediaTogglePlayPause, 0xB3},
};

} // namespace

std::uint32_t VirtualKeyToKeySym(std::uint8_t VirtualKey) {
    return Table()[VirtualKey].KeySym;
}

QKeyCombination ShortCutToKeyCombination(TShortCut Key) {
    const TKeyEntry& E = Table()[ShortCutVirtualKey(Key)];
    if (E.QtKey == 0) return QKeyCombination(Qt::Key_unknown);
    Qt::KeyboardModifiers Modifiers;
    if (Key & scShift) Modifiers |= Qt::ShiftModifier;
    if (Key & scCtrl) Modifiers |= Qt::ControlModifier;
    if (Key & scAlt) Modifiers |= Qt::AltModifier;
    if (E.Keypad) Modifiers |= Qt::KeypadModifier;
    return QKeyCombination(Modifiers, static_cast<Qt::Key>(E.QtKey));
}

QKeySequence ShortCutToKeySequence(TShortCut Key) {
    const QKeyCombination Combination = ShortCutToKeyCombination(Key);
    return Combination.key() == Qt::Key_unknown ? QKeySequence() : QKeySequence(Combination);
}

namespace {

std::uint8_t QtKeyToVirtualKey(int QtKey, bool Keypad) {
    if (QtKey == 0 || QtKey == Qt::Key_unknown) return 0;
    for (const TKeyEntry& E : Table())
        // VK_CANCEL shares Pause with VK_PAUSE; Qt reports the key as Pause, so Pause it is.
        if (E.QtKey == QtKey && E.Keypad == Keypad && E.VirtualKey != 0x03) return E.VirtualKey;
    for (const TQtAlias& A : Aliases)
        if (A.QtKey == QtKey) return A.VirtualKey;
    // The keypad's Enter, arrows, Home, End... are the same virtual keys as the main ones.
    return Keypad ? QtKeyToVirtualKey(QtKey, false) : 0;
}

} // namespace

TShortCut KeyCombinationToShortCut(QKeyCombination Combination) {
    const Qt::KeyboardModifiers Modifiers = Combination.keyboardModifiers();
    if (Modifiers & (Qt::MetaModifier | Qt::GroupSwitchModifier)) return 0;
    const std::uint8_t VirtualKey =
        QtKeyToVirtualKey(Combination.key(), Modifiers.testFlag(Qt::KeypadModifier));
    if (VirtualKey == 0) return 0;
    TShortCut Key = VirtualKey;
    if (Modifiers & Qt::ShiftModifier) Key |= scShift;
    if (Modifiers & Qt::ControlModifier) Key |= scCtrl;
    if (Modifiers & Qt::AltModifier) Key |= scAlt;
    return Key;
}

TShortCut KeySequenceToShortCut(const QKeySequence& Sequence) {
    return Sequence.isEmpty() ? 0 : KeyCombinationToShortCut(Sequence[0]);
}

} // namespace keplo
