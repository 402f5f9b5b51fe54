#include "ui/HotKey.h"

#include <QKeyEvent>

namespace keplo {

THKInvalidKeys CombinationOf(TShortCut Key) {
    const bool Shift = Key & scShift, Ctrl = Key & scCtrl, Alt = Key & scAlt;
    if (Shift && Ctrl && Alt) return hcShiftCtrlAlt;
    if (Ctrl && Alt) return hcCtrlAlt;
    if (Shift && Alt) return hcShiftAlt;
    if (Shift && Ctrl) return hcShiftCtrl;
    if (Alt) return hcAlt;
    if (Ctrl) return hcCtrl;
    if (Shift) return hcShift;
    return hcNone;
}

QString HotKeyText(TShortCut Key) {
    if (Key == 0) return QStringLiteral("Нет");
    QString Text;
    if (Key & scShift) Text += QStringLiteral("Shift + ");
    if (Key & scCtrl) Text += QStringLiteral("Ctrl + ");
    if (Key & scAlt) Text += QStringLiteral("Alt + ");
    // The key's own name, without the modifiers that the text above already gives.
    const QKeyCombination Combination = ShortCutToKeyCombination(Key);
    if (Combination.key() != Qt::Key_unknown) {
        QString Name = QKeySequence(Combination.key()).toString(QKeySequence::NativeText);
        if (Combination.keyboardModifiers() & Qt::KeypadModifier)
            Name = QStringLiteral("Num ") + Name;
        Text += Name;
    }
    return Text;
}

THotKey::THotKey(QWidget* Parent) : QLineEdit(Parent) {
    // The box shows the combination; it takes no text of its own, nor a paste.
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // A read-only box still shows the caret, so that the user sees where the keys go.
    setFocusPolicy(Qt::StrongFocus);
    ShowValue();
}

void THotKey::SetHotKey(TShortCut Value) {
    FHotKey = Value;
    ShowValue();
}

void THotKey::SetRules(THKInvalidKeys InvalidKeys, TShortCut Modifiers) {
    FInvalidKeys = InvalidKeys;
    FModifiers = Modifiers & (scShift | scCtrl | scAlt);
}

bool THotKey::DialogKey(QKeyCombination Press) {
    const Qt::KeyboardModifiers Mods = Press.keyboardModifiers() & ~Qt::KeypadModifier;
    switch (Press.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab and Shift+Tab move the focus; with Ctrl they turn the dialog's pages.
        return (Mods & ~(Qt::ShiftModifier | Qt::ControlModifier)) == Qt::NoModifier;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Mods == Qt::NoModifier;
    default:
        return false;
    }
}

int THotKey::ValueOfPress(QKeyCombination Press) const {
    switch (Press.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        return Unchanged;
    default:
        break;
    }
    if (DialogKey(Press)) return Unchanged;
    const Qt::KeyboardModifiers Mods = Press.keyboardModifiers() & ~Qt::KeypadModifier;
    if ((Press.key() == Qt::Key_Backspace || Press.key() == Qt::Key_Delete) &&
        Mods == Qt::NoModifier)
        return 0;
    TShortCut Key = KeyCombinationToShortCut(Press);
    if (Key == 0) return Unchanged;
    // An invalid combination takes the rules' modifiers in place of its own: added to its
    // own, Shift+F5 would become Shift+Ctrl+Alt+F5, itself an invalid combination.
    if (FInvalidKeys & CombinationOf(Key))
        Key = static_cast<TShortCut>((Key & ~(scShift | scCtrl | scAlt)) | FModifiers);
    return Key;
}

bool THotKey::event(QEvent* Event) {
    // Every combination is the box's to take, before the window's shortcuts and mnemonics
    // see it; the keys of the dialog itself go on.
    if (Event->type() == QEvent::ShortcutOverride) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        if (!DialogKey(Key->keyCombination())) {
            Event->accept();
            return true;
        }
    }
    return QLineEdit::event(Event);
}

void THotKey::keyPressEvent(QKeyEvent* Event) {
    const QKeyCombination Press = Event->keyCombination();
    if (DialogKey(Press)) {
        Event->ignore();
        return;
    }
    Event->accept();
    const int Value = ValueOfPress(Press);
    if (Value == Unchanged) return;
    const bool Changed = Value != FHotKey;
    SetHotKey(static_cast<TShortCut>(Value));
    if (Changed) emit Change();
}

void THotKey::ShowValue() {
    setText(HotKeyText(FHotKey));
    setCursorPosition(text().size());
}

} // namespace keplo
