// The main window's commands: delete, add, edit and move of entries with the saves they make,
// the section list, the options and the about box, the keys seen from the filter box, the
// tray's add, and the windows start-up makes for them.
#include "UiTestSupport.h"

#include "platform/GlobalHotKey.h"
#include "ui/HotKey.h"
#include "ui/Keplo.h"
#include "ui/TabControl.h"
#include "ui/UAbout.h"
#include "ui/UGen.h"
#include "ui/UItem.h"
#include "ui/UMove.h"
#include "ui/UOptions.h"
#include "ui/UPassword.h"
#include "ui/USec.h"
#include "ui/USection.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QTabBar>
#include <QWindow>

namespace keplo::test {
namespace {

// The database as it stands in its file now.
struct TStored {
    // Holds only what the file's counts cover: LoadBack cuts both arrays to the counts the load
    // reports.
    std::vector<TSection> Sections;
    std::vector<TPwdItem> Items;
};

// Reads the file at Path into a TPwd of its own, with its own cipher manager, so what a command
// saved is checked apart from the window's copy in memory. The password defaults to empty; the
// options test passes the new one. A failed load fails the test but still returns whatever was
// read.
TStored LoadBack(const std::string& Path, const std::string& Password = "") {
    TCipherManager Manager;
    TPwd Pwd;
    Pwd.CipherManager = &Manager;
    Pwd.FileName = Path;
    Pwd.Password = Password;
    EXPECT_EQ(Pwd.Load(), 0);
    // Cut to the counts, so slots behind a count never take part in a comparison with the expected
    // entries.
    Pwd.Sections.resize(Pwd.SectionCount);
    Pwd.Items.resize(Pwd.ItemCount);
    return {Pwd.Sections, Pwd.Items};
}

// Opens the main window on a four-entry database in two sections, builds the dialogs on the
// window's database, and snapshots the file's bytes so each test can tell whether a command saved.
class MainCommandsTest : public TUiTest {
protected:
    // Section 0 "Web" (ID 10): alpha (entry 2), beta (0), gamma (3); section 1 "Почта" (ID 20):
    // mail (1).
    void SetUp() override {
        TUiTest::SetUp();
        Path = DbPath();
        // Array order fixes the indexes: beta 0, mail 1, alpha 2, gamma 3. The Web tab therefore
        // lists alpha, beta, gamma as entries {2, 0, 3}, which later expectations rely on.
        Original = {MakeItem(10, {"beta", "u0", "p0"}, "first"), MakeItem(20, {"mail", "m1"}),
                    MakeItem(10, {"alpha", "u2"}), MakeItem(10, {"gamma"})};
        // Web (ID 10) has three fields, the last one secret; Почта (ID 20) has two.
        WriteDatabase(Path, {{MakeSection("Web", 10, 3, {"Сайт:", "Логин:", "Пароль:"},
                                          {fkNormal, fkNormal, fkSecret}),
                              MakeSection("Почта", 20, 2, {"Ящик:", "Пароль:"})},
                             Original,
                             ""});
        Open(Path);
        ASSERT_TRUE(Main->Loaded());
        // The dialogs as start-up makes them, on the main window's database.
        Section = std::make_unique<TFSection>(Main->Pwd);
        Sec = std::make_unique<TFSec>(Main->Pwd);
        Item = std::make_unique<TFItem>(Main->Pwd);
        About = std::make_unique<TFAbout>();
        Options = std::make_unique<TFOptions>(*Main);
        Move = std::make_unique<TFMove>(Main->Pwd);
        Gen = std::make_unique<TFGen>();
        // Taken after opening, so FileUnchanged reports any save made by the commands under test.
        Stored = ReadBytes(QString::fromStdString(Path));
    }
    // Destroys the dialogs in the reverse order of their creation, and all of them before the base
    // teardown runs.
    void TearDown() override {
        Gen.reset();
        Move.reset();
        Options.reset();
        About.reset();
        Item.reset();
        Sec.reset();
        Section.reset();
        TUiTest::TearDown();
    }

    // Selects the list line of the entry.
    void SelectEntry(int Entry) {
        const std::vector<int> Entries = LineEntries();
        const auto Line = std::find(Entries.begin(), Entries.end(), Entry);
        ASSERT_NE(Line, Entries.end()) << Entry;
        Main->lbxAccs->setCurrentRow(static_cast<int>(Line - Entries.begin()));
        ASSERT_EQ(Main->SelectedEntry(), Entry);
    }
    // Compares the whole file byte for byte with the snapshot taken in SetUp.
    bool FileUnchanged() const { return ReadBytes(QString::fromStdString(Path)) == Stored; }
    // True only when every field row and the memo are empty, that is, when the window shows no
    // entry.
    bool RowsEmpty() const {
        for (const auto& Row : Main->Fields)
            if (!Row->GetValue().isEmpty()) return false;
        return Main->mmMemo->toPlainText().isEmpty();
    }
    // Answers the entry dialog: the values typed into its first rows, then the button.
    std::function<void(QDialog&)> FillItem(std::vector<QString> Values, const char* Button) {
        // Values and Button are captured by copy, so the answer still works when the dialog runs
        // later. Only the first Values.size() rows are touched. Each is cleared first so that
        // typed text replaces what the dialog loaded; rows beyond are left as loaded.
        return [this, Values, Button](QDialog& Dialog) {
            for (std::size_t F = 0; F < Values.size(); ++F) {
                QLineEdit* Edit = Item->Fields[F]->ValueEdit;
                Edit->clear();
                TypeText(Edit, Values[F]);
            }
            Click(Dialog, Button);
        };
    }
    // Rejecting leaves the dialog the same way Cancel does, without pressing any button.
    static std::function<void(QDialog&)> Close() {
        return [](QDialog& Dialog) { Dialog.reject(); };
    }

    // The database file of this test, written in SetUp.
    std::string Path;
    // The entries as written, compared with memory and the file after each command.
    std::vector<TPwdItem> Original;
    // File bytes right after opening.
    QByteArray Stored;
    std::unique_ptr<TFSection> Section;
    std::unique_ptr<TFSec> Sec;
    std::unique_ptr<TFItem> Item;
    std::unique_ptr<TFAbout> About;
    std::unique_ptr<TFOptions> Options;
    std::unique_ptr<TFMove> Move;
    std::unique_ptr<TFGen> Gen;
};

TEST_F(MainCommandsTest, DeleteAnsweredNoChangesNothingAndYesRemovesTheEntryAndSavesAtOnce) {
    SelectEntry(0); // beta
    // The answers are queued, one per message box, in the order the boxes appear.
    MessageAnswers = {mrNo};
    QTest::mouseClick(Main->bbDel, Qt::LeftButton);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Owner, Main.get());
    EXPECT_EQ(Messages[0].Caption, "Кепломан");
    EXPECT_EQ(Messages[0].Text, "Вы действительно хотите удалить эту запись?");
    EXPECT_EQ(Messages[0].Type, mtConfirmation);
    EXPECT_EQ(Messages[0].Buttons, mbYes | mbNo);
    // Answered No: count, entries, selection, change flag and file all stay as they were.
    EXPECT_EQ(Main->Pwd.ItemCount, 4);
    EXPECT_EQ(Main->Pwd.Items, Original);
    EXPECT_EQ(Main->SelectedEntry(), 0);
    EXPECT_FALSE(Main->Changed);
    EXPECT_TRUE(FileUnchanged());

    // Yes: the entries behind it move down, the array keeps its length, the file follows.
    MessageAnswers = {mrYes};
    // The selection survived the No, so this click asks about beta again.
    QTest::mouseClick(Main->bbDel, Qt::LeftButton);
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Main->Pwd.ItemCount, 3);
    // The array keeps its length of 4 while the count drops to 3.
    EXPECT_EQ(Main->Pwd.Items.size(), 4u);
    const std::vector<TPwdItem> Left(Original.begin() + 1, Original.end());
    EXPECT_EQ(std::vector<TPwdItem>(Main->Pwd.Items.begin(), Main->Pwd.Items.begin() + 3), Left);
    // Nothing of the deleted entry stays behind the count.
    EXPECT_EQ(Main->Pwd.Items[3], TPwdItem());
    EXPECT_FALSE(Main->Changed);
    // Changed is false because the save happened during the delete itself, as the file confirms.
    EXPECT_EQ(LoadBack(Path).Items, Left);
    // Relisted with the new indexes, nothing selected, the rows empty.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"alpha", "gamma"}));
    EXPECT_EQ(LineEntries(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Main->SelectedEntry(), -1);
    EXPECT_TRUE(RowsEmpty());

    // The last entry of the array goes the same way; with no line selected nothing is asked.
    SelectEntry(2); // gamma
    MessageAnswers = {mrYes};
    QTest::mouseClick(Main->bbDel, Qt::LeftButton);
    // Left is mail, alpha, gamma; dropping gamma leaves its first two.
    EXPECT_EQ(LoadBack(Path).Items, std::vector<TPwdItem>(Left.begin(), Left.begin() + 2));
    // No line is selected after the relisting, so this click shows no message; the count of
    // messages stays at 3.
    QTest::mouseClick(Main->bbDel, Qt::LeftButton);
    EXPECT_EQ(Messages.size(), 3u);
    EXPECT_EQ(Main->Pwd.ItemCount, 2);
}

TEST_F(MainCommandsTest, AddThenCancelLeavesAllAsItWasAndAddThenOkSavesANewEntryInTheSection) {
    Main->tcTabs->SetTabIndex(1); // Почта
    // Selects mail, the only line of the Почта tab.
    SelectEntry(1);
    // A slot behind the count still holds an entry deleted earlier.
    Main->Pwd.Items.push_back(MakeItem(10, {"stale", "secret"}, "old"));

    // While the dialog is open the count is already 5, and slot 4 has been reset to an empty entry
    // of section 20. None of the stale values or the stale memo are left.
    ModalAnswers.push_back([this](QDialog& Dialog) {
        EXPECT_EQ(Item->SectionIndex, 1);
        EXPECT_EQ(Item->EntryIndex, 4);
        EXPECT_EQ(Main->Pwd.ItemCount, 5);
        // The new entry starts empty, in the current tab's section.
        TPwdItem Fresh;
        Fresh.SectionID = 20;
        EXPECT_EQ(Main->Pwd.Items[4], Fresh);
        EXPECT_EQ(Item->Fields[0]->GetValue(), "");
        EXPECT_EQ(Item->Fields[0]->GetCaption(), "Ящик:");
        Click(Dialog, "bbCancel");
    });
    QTest::mouseClick(Main->bbAdd, Qt::LeftButton);
    EXPECT_EQ(ModalDialogs, (std::vector<QString>{"FItem"}));
    // Cancel takes the count back to 4 and keeps the earlier selection and the shown row.
    EXPECT_EQ(Main->Pwd.ItemCount, 4);
    EXPECT_EQ(LineEntries(), (std::vector<int>{1}));
    EXPECT_EQ(Main->SelectedEntry(), 1);
    EXPECT_EQ(Main->Fields[0]->GetValue(), "mail");
    EXPECT_FALSE(Main->Changed);
    EXPECT_TRUE(FileUnchanged());

    ModalAnswers.push_back(FillItem({"new box", "pw"}, "bbOk"));
    QTest::mouseClick(Main->bbAdd, Qt::LeftButton);
    EXPECT_EQ(Main->Pwd.ItemCount, 5);
    // Only two values and no memo are given, matching the two rows typed into the dialog.
    TPwdItem Expected = MakeItem(20, {"new box", "pw"});
    std::vector<TPwdItem> All = Original;
    All.push_back(Expected);
    EXPECT_EQ(LoadBack(Path).Items, All);
    // The new line sorts after mail; the selection is cleared and the current tab is kept.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"mail", "new box"}));
    EXPECT_EQ(Main->SelectedEntry(), -1);
    EXPECT_TRUE(RowsEmpty());
    EXPECT_EQ(Main->tcTabs->TabIndex(), 1);
}

TEST_F(MainCommandsTest, TheTraysAddWorksWhileTheWindowIsInTheTray) {
    // Hides the window in the tray; the add must then work from the tray menu alone.
    Main->MinimizeApp();
    ASSERT_TRUE(Main->AppMinimized());
    ModalAnswers.push_back(FillItem({"from tray"}, "bbOk"));
    Main->mnuAdd->trigger();
    EXPECT_EQ(ModalDialogs, (std::vector<QString>{"FItem"}));
    const TStored Back = LoadBack(Path);
    ASSERT_EQ(Back.Items.size(), 5u);
    // The new entry lands in section 10, the tab that was current.
    EXPECT_EQ(Back.Items[4], MakeItem(10, {"from tray"}));
    EXPECT_TRUE(Main->AppMinimized());
    EXPECT_TRUE(Main->isHidden());
}

TEST_F(MainCommandsTest, EditWithOkSavesAndRelistsThroughTheFilterAndCancelChangesNothing) {
    TypeText(Main->edMask, "a");
    // Every Web name contains an "a", so the filter keeps all three lines.
    EXPECT_EQ(LineEntries(), (std::vector<int>{2, 0, 3}));
    // No line: no dialog.
    QTest::mouseClick(Main->bbEdit, Qt::LeftButton);
    // No line is selected, so no dialog is shown and ModalShows stays 0.
    EXPECT_EQ(ModalShows, 0);

    SelectEntry(0);
    // The dialog is loaded with entry 0 of section 0. Text typed there is dropped by Cancel.
    ModalAnswers.push_back([this](QDialog& Dialog) {
        EXPECT_EQ(Item->EntryIndex, 0);
        EXPECT_EQ(Item->SectionIndex, 0);
        EXPECT_EQ(Item->Fields[0]->GetValue(), "beta");
        Item->Fields[0]->ValueEdit->setText("changed");
        Click(Dialog, "bbCancel");
    });
    QTest::mouseClick(Main->bbEdit, Qt::LeftButton);
    EXPECT_EQ(Main->Pwd.Items, Original);
    EXPECT_EQ(Main->SelectedEntry(), 0);
    EXPECT_TRUE(FileUnchanged());

    // A new name without an "a" leaves the filtered list.
    ModalAnswers.push_back(FillItem({"zulu", "u9"}, "bbOk"));
    QTest::mouseClick(Main->bbEdit, Qt::LeftButton);
    // Only the two typed rows change. Values[2] ("p0") and the memo "first" are kept from the
    // original.
    std::vector<TPwdItem> Edited = Original;
    Edited[0].Values[0] = "zulu";
    Edited[0].Values[1] = "u9";
    EXPECT_EQ(Main->Pwd.Items, Edited);
    EXPECT_EQ(LoadBack(Path).Items, Edited);
    EXPECT_EQ(Main->edMask->text(), "a");
    // zulu has no "a", so entry 0 leaves the filtered list; the filter text itself stays.
    EXPECT_EQ(LineEntries(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Main->SelectedEntry(), -1);
    EXPECT_TRUE(RowsEmpty());
}

TEST_F(MainCommandsTest, MoveWithOkSavesTheEntryInItsNewSection) {
    // Without a selected line, Move shows no dialog.
    QTest::mouseClick(Main->bbMove, Qt::LeftButton);
    EXPECT_EQ(ModalShows, 0);
    SelectEntry(2); // alpha
    // The target section is chosen but cancelled, so the entry stays in Web.
    ModalAnswers.push_back([this](QDialog& Dialog) {
        EXPECT_EQ(Move->EntryIndex, 2);
        Move->cbSecs->setCurrentIndex(1);
        Click(Dialog, "bbCancel");
    });
    QTest::mouseClick(Main->bbMove, Qt::LeftButton);
    EXPECT_EQ(Main->Pwd.Items, Original);
    EXPECT_TRUE(FileUnchanged());
    EXPECT_EQ(Main->SelectedEntry(), 2);

    ModalAnswers.push_back([this](QDialog& Dialog) {
        Move->cbSecs->setCurrentIndex(1);
        Click(Dialog, "bbOk");
    });
    QTest::mouseClick(Main->bbMove, Qt::LeftButton);
    // The saved entry now belongs to section 20, and the Web tab keeps beta and gamma.
    EXPECT_EQ(LoadBack(Path).Items[2].SectionID, 20);
    EXPECT_EQ(LineEntries(), (std::vector<int>{0, 3}));
    EXPECT_EQ(Main->SelectedEntry(), -1);
}

TEST_F(MainCommandsTest, KeysFromTheFilterBoxRunTheirCommandsAndStillReachTheBox) {
    Main->edMask->setFocus();
    struct TCase {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        // Help lists the help contexts the key must request; empty means none.
        const char* Dialog; // none: no dialog
        std::vector<int> Help;
    };
    const TCase Cases[] = {
        {Qt::Key_Insert, Qt::NoModifier, "FItem", {}},
        {Qt::Key_Insert, Qt::ControlModifier, nullptr, {}},
        {Qt::Key_F5, Qt::NoModifier, "FSection", {}},
        {Qt::Key_F5, Qt::AltModifier, nullptr, {}},
        {Qt::Key_F1, Qt::ControlModifier, "FAbout", {}},
        {Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier, "FAbout", {}},
        {Qt::Key_F1, Qt::ShiftModifier, nullptr, {}},
        {Qt::Key_F1, Qt::NoModifier, nullptr, {10}},
        {Qt::Key_Return, Qt::NoModifier, nullptr, {}}, // no line selected
        {Qt::Key_Delete, Qt::NoModifier, nullptr, {}},
    };
    for (const TCase& Case : Cases) {
        // Names each case by its key sequence, such as "Ctrl+F1".
        SCOPED_TRACE(QKeySequence(Case.Key | Case.Modifiers).toString().toStdString());
        // The records are cleared each time so every case is judged on its own key.
        ModalDialogs.clear();
        HelpRecord->Contexts.clear();
        if (Case.Dialog) ModalAnswers.push_back(Close());
        QTest::keyClick(Main->edMask, Case.Key, Case.Modifiers);
        EXPECT_EQ(ModalDialogs,
                  Case.Dialog ? std::vector<QString>{Case.Dialog} : std::vector<QString>{});
        EXPECT_EQ(HelpRecord->Contexts, Case.Help);
        ModalAnswers.clear();
    }
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Main->Pwd.ItemCount, 4);

    // Delete with no line selected only deletes text in the box.
    TypeText(Main->edMask, "ab");
    // With the cursor before "a", Delete removes it, leaving "b". With no line selected nothing is
    // asked.
    QTest::keyClick(Main->edMask, Qt::Key_Home);
    QTest::keyClick(Main->edMask, Qt::Key_Delete);
    EXPECT_EQ(Main->edMask->text(), "b");
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Main->Pwd.ItemCount, 4);
    EXPECT_EQ(std::vector<TPwdItem>(Main->Pwd.Items.begin(), Main->Pwd.Items.begin() + 4),
              Original);
    // Insert opens the entry dialog for a new entry while the box has the focus.
    ModalAnswers.push_back([this](QDialog& Dialog) {
        EXPECT_EQ(Item->EntryIndex, 4);
        EXPECT_EQ(Main->Pwd.Items[4].SectionID, 10);
        Click(Dialog, "bbCancel");
    });
    QTest::keyClick(Main->edMask, Qt::Key_Insert);
    EXPECT_EQ(ModalDialogs, (std::vector<QString>{"FItem"}));
    EXPECT_EQ(Main->Pwd.ItemCount, 4);
    // Enter edits the selected line; Delete asks for it, and the key still reaches the box.
    Main->edMask->clear();
    SelectEntry(3);
    // Gives the filter box the focus again, so the following keys go to it.
    Main->edMask->setFocus();
    ModalAnswers.push_back(Close());
    QTest::keyClick(Main->edMask, Qt::Key_Return);
    EXPECT_EQ(ModalDialogs.back(), "FItem");
    // The keypad's Enter as well.
    ModalAnswers.push_back(Close());
    QTest::keyClick(Main->edMask, Qt::Key_Enter, Qt::KeypadModifier);
    // Three entry dialogs so far: from Insert, from Return and from the keypad's Enter.
    EXPECT_EQ(ModalDialogs.size(), 3u);
    // The filter "g" still lists gamma; Home puts the cursor before the g.
    TypeText(Main->edMask, "g");
    QTest::keyClick(Main->edMask, Qt::Key_Home);
    // Selects gamma again, since the filter change relisted the lines.
    SelectEntry(3);
    MessageAnswers = {mrNo};
    // Delete asks about gamma (answered No), and the key also deletes the "g" in the box.
    QTest::keyClick(Main->edMask, Qt::Key_Delete);
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Main->edMask->text(), "");
    EXPECT_EQ(Main->Pwd.ItemCount, 4);
}

TEST_F(MainCommandsTest, TheSectionListIsShownAndTheDatabaseSavedWhateverItsResult) {
    // A click of the left button, or of the right one on the list, is no command.
    QTest::mouseClick(Main->tcTabs->Tabs(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ModalShows, 0);

    Main->tcTabs->SetTabIndex(1);
    // The rename is done in place and then the dialog is rejected, yet the window saves and
    // relists anyway.
    ModalAnswers.push_back([this](QDialog& Dialog) {
        // The list changes the sections in place; closing it keeps what it did.
        Main->Pwd.Sections[1].Title = Cp("Письма");
        Dialog.reject();
    });
    // The right button released over a tab.
    QTest::mouseClick(Main->tcTabs->Tabs(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(ModalDialogs, (std::vector<QString>{"FSection"}));
    EXPECT_EQ(LoadBack(Path).Sections[1].Title, Cp("Письма"));
    // The tabs are rebuilt from the sections: the caption follows, the first tab becomes current,
    // and the Web lines come back.
    EXPECT_EQ(Main->tcTabs->TabCaption(1), "Письма");
    EXPECT_EQ(Main->tcTabs->TabIndex(), 0);
    EXPECT_EQ(LineEntries(), (std::vector<int>{2, 0, 3}));
    // Over the bare area too, but not over a control that stands on it.
    ModalAnswers.push_back(Close());
    // Clicks 4 pixels above the tab control's bottom edge, at x = 300, on the bare area. The memo
    // label and the list below open nothing.
    QTest::mouseClick(Main->tcTabs, Qt::RightButton, {}, QPoint(300, Main->tcTabs->height() - 4));
    QTest::mouseClick(Main->lbMemo, Qt::RightButton);
    QTest::mouseClick(Main->lbxAccs->viewport(), Qt::RightButton);
    EXPECT_EQ(ModalDialogs.size(), 2u);

    // The button, after a section was deleted with its entries: the tabs follow.
    ModalAnswers.push_back([this](QDialog& Dialog) {
        Main->Pwd.Sections.erase(Main->Pwd.Sections.begin());
        Main->Pwd.SectionCount = 1;
        Main->Pwd.Items = {Original[1]};
        Main->Pwd.ItemCount = 1;
        Click(Dialog, "bbOk");
    });
    QTest::mouseClick(Main->bbSecEdit, Qt::LeftButton);
    EXPECT_EQ(LoadBack(Path).Sections.size(), 1u);
    EXPECT_EQ(Main->tcTabs->Count(), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"mail"}));
}

TEST_F(MainCommandsTest, TheSectionListsSaveFailingStillRebuildsTheTabs) {
    // Creates a plain file and points the database at a path inside it; a file cannot act as a
    // directory, so the save fails.
    const QString Blocker = QString::fromStdString(Path) + ".blocker";
    QFile(Blocker).open(QIODevice::WriteOnly);
    Main->Pwd.FileName = (Blocker + "/test.kvd").toStdString();
    ModalAnswers.push_back([this](QDialog& Dialog) {
        // Only the sections change here; the Web entries keep section ID 10, which no longer
        // belongs to any section.
        Main->Pwd.Sections.erase(Main->Pwd.Sections.begin());
        Main->Pwd.SectionCount = 1;
        Click(Dialog, "bbOk");
    });
    QTest::mouseClick(Main->bbSecEdit, Qt::LeftButton);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Type, mtError);
    // Each tab names its section again: the first one is now "Почта".
    EXPECT_EQ(Main->tcTabs->Count(), 1);
    // The only tab now shows Почта, and only mail is listed.
    EXPECT_EQ(Main->tcTabs->TabCaption(0), "Почта");
    EXPECT_EQ(LineEntries(), (std::vector<int>{1}));
}

TEST_F(MainCommandsTest, ADeleteWhoseSaveFailsStillRelistsWithTheIndexesTheEntriesHaveNow) {
    const QString Blocker = QString::fromStdString(Path) + ".blocker";
    QFile(Blocker).open(QIODevice::WriteOnly);
    Main->Pwd.FileName = (Blocker + "/test.kvd").toStdString();
    SelectEntry(0);
    // Yes confirms the delete; Ok answers the error box of the failed save.
    MessageAnswers = {mrYes, mrOk};
    QTest::mouseClick(Main->bbDel, Qt::LeftButton);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].Type, mtError);
    // The save failed, so the change flag stays set while the list already shows the new indexes.
    EXPECT_TRUE(Main->Changed);
    // alpha and gamma are entries 1 and 2 now: their lines say so.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"alpha", "gamma"}));
    EXPECT_EQ(LineEntries(), (std::vector<int>{1, 2}));
}

TEST_F(MainCommandsTest, OptionsGiveTheHotKeyToTheComponentAndSaveDatabaseAndSettings) {
    // Combines the shortcut modifier flags with the key's character code.
    const TShortCut CtrlAltK = scCtrl | scAlt | 'K';
    Main->tcTabs->SetTabIndex(1);
    // Sets the hot key and a password with a matching confirmation, then confirms.
    ModalAnswers.push_back([this, CtrlAltK](QDialog& Dialog) {
        Options->hkHotKey->SetHotKey(CtrlAltK);
        Options->edPassword->setText("pw");
        Options->edConfirm->setText("pw");
        Click(Dialog, "bbOk");
    });
    Main->mnOptions->trigger();
    EXPECT_EQ(ModalDialogs, (std::vector<QString>{"FOptions"}));
    EXPECT_EQ(Main->HotKey, CtrlAltK);
    EXPECT_EQ(Main->hkTray->Key(), CtrlAltK);
    // The setting is stored as the decimal value of the shortcut.
    EXPECT_EQ(IniValue("Sets/HotKey"), QString::number(CtrlAltK));
    // Saved under the new password.
    EXPECT_EQ(LoadBack(Path, "pw").Items, Original);
    EXPECT_FALSE(Main->Changed);
    // After the options are saved the first tab is current again.
    EXPECT_EQ(Main->tcTabs->TabIndex(), 0);

    // A cleared hot key is released.
    ModalAnswers.push_back([this](QDialog& Dialog) {
        // Zero stands for no hot key, and that is what the tray component and the setting receive.
        Options->hkHotKey->SetHotKey(0);
        Click(Dialog, "bbOk");
    });
    Main->mnOptions->trigger();
    EXPECT_EQ(Main->HotKey, 0);
    EXPECT_EQ(Main->hkTray->Key(), 0);
    EXPECT_EQ(IniValue("Sets/HotKey"), "0");
}

TEST_F(MainCommandsTest, TheMenuOpensTheAboutBox) {
    ModalAnswers.push_back(Close());
    Main->mnAbout->trigger();
    EXPECT_EQ(ModalDialogs, (std::vector<QString>{"FAbout"}));
}

TEST_F(MainCommandsTest, WithoutASectionTheEntryCommandsDoNothing) {
    // Clears all sections and entries, so no tab remains once the list is saved.
    ModalAnswers.push_back([this](QDialog& Dialog) {
        Main->Pwd.SectionCount = 0;
        Main->Pwd.Sections.clear();
        Main->Pwd.ItemCount = 0;
        Main->Pwd.Items.clear();
        Click(Dialog, "bbOk");
    });
    QTest::mouseClick(Main->bbSecEdit, Qt::LeftButton);
    ASSERT_EQ(Main->tcTabs->Count(), 0);
    for (QPushButton* Button : {Main->bbAdd, Main->bbEdit, Main->bbMove, Main->bbDel})
        EXPECT_FALSE(Button->isEnabled());
    EXPECT_FALSE(Main->mnuAdd->isEnabled());
    EXPECT_TRUE(Main->bbSecEdit->isEnabled());
    // The handlers are called directly, and Insert is pressed on the list, past the disabled
    // buttons. ModalShows stays at 1, which is the section list's own show.
    Main->bbAddClick();
    Main->mnuAddClick();
    QTest::keyClick(Main->lbxAccs, Qt::Key_Insert);
    EXPECT_EQ(ModalShows, 1);
    EXPECT_EQ(Main->Pwd.ItemCount, 0);
}

// Start-up's windows: all nine, the main window first, the dialogs on its database.
class StartupWindowsTest : public TUiTest {};

// TForms builds every window from the command-line file argument, and the global pointers refer to
// its members. A command on its main window reaches the entry dialog, and destroying TForms resets
// the globals checked here.
TEST_F(StartupWindowsTest, StartUpMakesTheNineWindowsAndTheCommandsReachThem) {
    const std::string Path = DbPath();
    WriteDatabase(Path, {{MakeSection("Web", 10, 2)}, {}, ""});
    auto Forms = std::make_unique<TForms>(std::vector<std::string>{FileArgument(Path)});
    EXPECT_EQ(FMain, &Forms->Main);
    EXPECT_EQ(FSection, &Forms->Section);
    EXPECT_EQ(FSec, &Forms->Sec);
    EXPECT_EQ(FItem, &Forms->Item);
    EXPECT_EQ(FAbout, &Forms->About);
    EXPECT_EQ(FOptions, &Forms->Options);
    EXPECT_EQ(FMove, &Forms->Move);
    EXPECT_EQ(FTrayPwd, &Forms->TrayPwd);
    EXPECT_EQ(FGen, &Forms->Gen);
    ASSERT_TRUE(Forms->Main.Loaded());
    // The sound object is swapped for TNullCopySound before any command runs.
    Forms->Main.SoundRes = std::make_unique<TNullCopySound>();
    Forms->Main.show();
    // Captures Forms by reference; the answer runs during the click below, while Forms still
    // exists.
    ModalAnswers.push_back([&Forms](QDialog& Dialog) {
        TypeText(Forms->Item.Fields[0]->ValueEdit, "site");
        Click(Dialog, "bbOk");
    });
    QTest::mouseClick(Forms->Main.bbAdd, Qt::LeftButton);
    TCipherManager Manager;
    // Read back without a password set, through a separate TPwd with its own cipher manager.
    TPwd Back;
    Back.CipherManager = &Manager;
    Back.FileName = Path;
    ASSERT_EQ(Back.Load(), 0);
    ASSERT_EQ(Back.ItemCount, 1);
    EXPECT_EQ(Back.Items[0], MakeItem(10, {"site"}));
    // Destroying the windows sets the global pointers back to null.
    Forms.reset();
    EXPECT_EQ(FMain, nullptr);
    EXPECT_EQ(FItem, nullptr);
}

TEST_F(StartupWindowsTest, EveryDialogIsOwnedByTheWindowThatOpensItAndTitledWithItsCaption) {
    const std::string Path = DbPath();
    WriteDatabase(Path, {{MakeSection("Web", 10, 2)}, {}, ""});
    auto Forms = std::make_unique<TForms>(std::vector<std::string>{FileArgument(Path)});
    TFMain& M = Forms->Main;
    struct TCase {
        QWidget* Window;
        QWidget* Owner; // none for the main window
        const char* Title;
    };
    // The Sec dialog is owned by the section list and the generator by the entry dialog; every
    // other dialog is owned by the main window.
    const TCase Cases[] = {
        {&M, nullptr, "Кепломан 1.20"},           {&Forms->Section, &M, "Редактор разделов"},
        {&Forms->Sec, &Forms->Section, "Раздел"}, {&Forms->Item, &M, "Запись"},
        {&Forms->Move, &M, "Перемещение запись"}, {&Forms->Gen, &Forms->Item, "Генератор паролей"},
        {&Forms->Options, &M, "Опции программы"}, {&Forms->About, &M, "О программе"},
        {&Forms->TrayPwd, &M, "Кепломан"},        {M.FPassword, &M, "Кепломан"},
    };
    for (const TCase& Case : Cases) {
        // FPassword is reached through a pointer, so its presence is checked before use.
        ASSERT_NE(Case.Window, nullptr);
        SCOPED_TRACE(Case.Window->objectName().toStdString());
        EXPECT_TRUE(Case.Window->isWindow());
        EXPECT_EQ(Case.Window->parentWidget(), Case.Owner);
        EXPECT_EQ(Case.Window->windowTitle(), QString::fromUtf8(Case.Title));
        // Nothing is added to a caption on its way to the window system.
        Case.Window->winId();
        ASSERT_NE(Case.Window->windowHandle(), nullptr);
        EXPECT_EQ(Case.Window->windowHandle()->title(), QString::fromUtf8(Case.Title));
        if (Case.Owner) {
            // The window system sees the owner's top-level window as the transient parent.
            EXPECT_EQ(Case.Window->windowHandle()->transientParent(),
                      Case.Owner->window()->windowHandle());
        }
    }
    // The toolkit would append a display name to every caption.
    EXPECT_NE(QGuiApplication::applicationDisplayName(), ApplicationTitle);
}

} // namespace
} // namespace keplo::test
