#pragma once
// TShortCut, the 16-bit key code the program stores for its hot key: a Windows virtual-key code
// in the low byte and the flags scShift, scCtrl and scAlt above it; 0 means no key. The code
// is what the settings file holds, so its meaning never changes; this file translates it to
// the key symbols of X11 and to Qt's key sequences.
#include <QKeyCombination>
#include <QKeySequence>

#include <cstdint>

namespace keplo {

using TShortCut = std::uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

constexpr std::uint8_t ShortCutVirtualKey(TShortCut Key) {
    return Key & 0xFF;
}

// The X11 key symbol of a virtual key; 0 when the key is none of those a hot key may use
// (no key, a modifier or lock key, a code without a key).
std::uint32_t VirtualKeyToKeySym(std::uint8_t VirtualKey);

// The shortcut as a Qt key combination; an empty one when its key has no Qt counterpart.
QKeyCombination ShortCutToKeyCombination(TShortCut Key);
QKeySequence ShortCutToKeySequence(TShortCut Key);

// A Qt key combination as a shortcut: Shift, Ctrl and Alt become the flags, the key its virtual
// key. 0 when the key has no virtual key here or a modifier that a shortcut cannot carry
// (Meta) is held.
TShortCut KeyCombinationToShortCut(QKeyCombination Combination);
// The first combination of the sequence; 0 for an empty sequence.
TShortCut KeySequenceToShortCut(const QKeySequence& Sequence);

} // namespace keplo
