#pragma once
// THotKey: the hot-key entry box. The user presses a combination and the box shows and keeps it
// as the program's 16-bit shortcut code (TShortCut). Rules say which combinations of Shift,
// Ctrl and Alt are invalid and which modifiers an invalid one takes in place of its own, so
// that, for instance, every key entered can be made to carry exactly Ctrl and Alt.
#include "platform/ShortCut.h"

#include <QLineEdit>

#include <cstdint>

namespace keplo {

// The combinations of modifiers, as bits of the invalid set.
enum THKInvalidKey : std::uint8_t {
    hcNone = 1 << 0,
    hcShift = 1 << 1,
    hcCtrl = 1 << 2,
    hcAlt = 1 << 3,
    hcShiftCtrl = 1 << 4,
    hcShiftAlt = 1 << 5,
    hcCtrlAlt = 1 << 6,
    hcShiftCtrlAlt = 1 << 7,
};
using THKInvalidKeys = std::uint8_t;

// The combination bit of a shortcut's modifiers.
THKInvalidKeys CombinationOf(TShortCut Key);

// The text a hot-key box shows for a shortcut: "Нет" for none, else the modifiers and the key
// ("Ctrl + Alt + F5").
QString HotKeyText(TShortCut Key);

class THotKey : public QLineEdit {
    Q_OBJECT
public:
    explicit THotKey(QWidget* Parent = nullptr);

    TShortCut HotKey() const { return FHotKey; }
    void SetHotKey(TShortCut Value);

    THKInvalidKeys InvalidKeys() const { return FInvalidKeys; }
    // The shortcut flags (scShift, scCtrl, scAlt) an invalid combination takes instead of its
    // own.
    TShortCut Modifiers() const { return FModifiers; }
    void SetRules(THKInvalidKeys InvalidKeys, TShortCut Modifiers);

    // The value a press gives under the rules: 0 for Backspace or Delete alone, which clear
    // the box; Unchanged for a press that leaves the box as it is (a modifier alone, a key
    // the shortcut code has no place for, a key that belongs to the dialog).
    static constexpr int Unchanged = -1;
    int ValueOfPress(QKeyCombination Press) const;

signals:
    void Change();

protected:
    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void ShowValue();
    // Whether the key goes on to the dialog: Tab and Shift+Tab, alone or with Ctrl (the
    // focus and the page control's keys), and Enter and Esc without a modifier.
    static bool DialogKey(QKeyCombination Press);

    TShortCut FHotKey = 0;
    THKInvalidKeys FInvalidKeys = hcNone | hcShift;
    TShortCut FModifiers = scAlt;
};

} // namespace keplo
