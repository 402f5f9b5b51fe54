// The main window's commands: on entries, on sections, the options, the help, the about
// box and the exit, from the buttons, the menus and the keys.
#include "ui/UMain.h"

#include "base/Wipe.h"
#include "platform/GlobalHotKey.h"
#include "platform/Help.h"
#include "ui/Dialogs.h"
#include "ui/TabControl.h"
#include "ui/UAbout.h"
#include "ui/UItem.h"
#include "ui/UMove.h"
#include "ui/UOptions.h"
#include "ui/USection.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

#include <exception>
#include <utility>

namespace keplo {

namespace {

// Runs Action, then Then also when Action fails; Action's failure passes on after Then.
template <class TAction, class TThen> void AfterEvenIfFailed(TAction Action, TThen Then) {
    std::exception_ptr Failure;
    try {
        Action();
    } catch (...) {
        Failure = std::current_exception();
    }
    Then();
    if (Failure) std::rethrow_exception(Failure);
}

} // namespace

void TFMain::mnPwdsClick() {
    HidePwds = !HidePwds;
    SetPwdsImage(HidePwds);
    for (auto& Row : Fields)
        if (Row) Row->SetMasked(HidePwds);
    SaveSettings();
}

void TFMain::bbHelpClick() {
    HelpSystem().ShowContext(10);
}

void TFMain::bbMoreClick() {
    const QPoint Corner(bbMore->x(), plHolder->y() + bbMore->y() + bbMore->height());
    pmOptions->popup(mapToGlobal(Corner));
}

void TFMain::bbExitClick() {
    Exiting = true;
    close();
}

void TFMain::mnuExitClick() {
    Exiting = true;
    close();
}

void TFMain::FormKeyDown(QKeyEvent& Key) {
    // The keypad's keys (its Enter, Insert and Delete) count as the others.
    const Qt::KeyboardModifiers Modifiers = Key.modifiers() & ~Qt::KeypadModifier;
    if (Key.key() == Qt::Key_F1 && (Modifiers & Qt::ControlModifier)) {
        mnAboutClick();
        return;
    }
    if (Modifiers != Qt::NoModifier || QGuiApplication::mouseButtons() != Qt::NoButton) return;
    // The keys of the commands without a modifier.
    static constexpr struct {
        int Key;
        void (TFMain::*Command)();
    } Commands[] = {
        {Qt::Key_Insert, &TFMain::bbAddClick}, {Qt::Key_Return, &TFMain::bbEditClick},
        {Qt::Key_Enter, &TFMain::bbEditClick}, {Qt::Key_Delete, &TFMain::bbDelClick},
        {Qt::Key_F5, &TFMain::bbSecEditClick}, {Qt::Key_Escape, &TFMain::MinimizeApp},
        {Qt::Key_F1, &TFMain::bbHelpClick},
    };
    for (const auto& C : Commands)
        if (Key.key() == C.Key) {
            (this->*C.Command)();
            return;
        }
}

void TFMain::bbEditClick() {
    const int Entry = SelectedEntry();
    const int Section = CurrentSection();
    if (Entry < 0 || Entry >= Pwd.ItemCount || Section < 0 || !FItem) return;
    FItem->EntryIndex = Entry;
    FItem->SectionIndex = Section;
    if (ShowModal(*FItem) != mrOk) return;
    Changed = true;
    ApplyChanges();
}

void TFMain::bbAddClick() {
    const int Section = CurrentSection();
    if (Section < 0 || !FItem) return;
    ++Pwd.ItemCount;
    if (static_cast<int>(Pwd.Items.size()) < Pwd.ItemCount) Pwd.Items.resize(Pwd.ItemCount);
    // The slot may still hold an entry deleted before: the new one starts empty.
    TPwdItem& Entry = Pwd.Items[Pwd.ItemCount - 1];
    Entry = TPwdItem();
    Entry.SectionID = Pwd.Sections[Section].ID;
    FItem->SectionIndex = Section;
    FItem->EntryIndex = Pwd.ItemCount - 1;
    int Result = mrCancel;
    try {
        Result = ShowModal(*FItem);
    } catch (...) {
        // The dialog never got to the entry: it is no part of the database.
        --Pwd.ItemCount;
        throw;
    }
    if (Result == mrCancel) {
        --Pwd.ItemCount;
        return;
    }
    Changed = true;
    ApplyChanges();
}

void TFMain::mnuAddClick() {
    // One of our dialogs is up (the entry dialog itself, perhaps): it only comes forward; a
    // dialog cannot be shown twice, nor an entry added under another one's feet.
    if (QWidget* Modal = QApplication::activeModalWidget()) {
        Modal->raise();
        Modal->activateWindow();
        return;
    }
    bbAddClick();
}

void TFMain::bbDelClick() {
    const int Entry = SelectedEntry();
    if (Entry < 0 || Entry >= Pwd.ItemCount) return;
    if (MessageDlg(this, DeleteEntryText, mtConfirmation, mbYes | mbNo) != mrYes) return;
    // The entry's secrets are overwritten; the emptied entry travels to the end of the
    // array, behind the count, while the ones after it move down by one place.
    TPwdItem& Deleted = Pwd.Items[Entry];
    for (SecureString& Value : Deleted.Values) SecureWipe(Value);
    SecureWipe(Deleted.Comment);
    Deleted.SectionID = 0;
    for (int I = Entry; I + 1 < Pwd.ItemCount; ++I) std::swap(Pwd.Items[I], Pwd.Items[I + 1]);
    --Pwd.ItemCount;
    Changed = true;
    ApplyChanges();
}

void TFMain::bbMoveClick() {
    const int Entry = SelectedEntry();
    if (Entry < 0 || Entry >= Pwd.ItemCount || !FMove) return;
    FMove->EntryIndex = Entry;
    if (ShowModal(*FMove) != mrOk) return;
    Changed = true;
    ApplyChanges();
}

void TFMain::bbSecEditClick() {
    if (!FSection) return;
    ShowModal(*FSection);
    // The list changes the sections in place: saved whatever its result, and the tabs are
    // rebuilt also when the save fails, so that each tab names its section again.
    AfterEvenIfFailed([this] { SaveBase(); },
                      [this] {
                          RefreshTabs();
                          ShowSection(0);
                      });
}

void TFMain::mnOptionsClick() {
    if (!FOptions) return;
    ShowModal(*FOptions);
    for (auto& Row : Fields)
        if (Row) Row->UpdateMask();
    // Key 0 releases a hot key that the options have cleared.
    hkTray->SetKey(HotKey);
    // The settings are kept, and the window rebuilt, also when the database cannot be saved.
    AfterEvenIfFailed([this] { SaveBase(); },
                      [this] {
                          SaveSettings();
                          RefreshTabs();
                          ShowSection(0);
                      });
}

void TFMain::mnAboutClick() {
    if (FAbout) ShowModal(*FAbout);
}

} // namespace keplo
