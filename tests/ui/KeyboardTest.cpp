// The main window from the keyboard: Ctrl+Tab and Ctrl+Shift+Tab turn the sections from every
// control on the tab control; the list selects the line it gets the focus on, so that Down and
// Enter act on the line shown; Enter on a focused button edits; the comment shows its focus.
#include "UiTestSupport.h"

#include "ui/TabControl.h"
#include "ui/UItem.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTabBar>

namespace keplo::test {
namespace {

constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

class KeyboardTest : public TUiTest {
protected:
    // Section 0 "Web" (ID 10): alpha (entry 2), beta (0), gamma (3); section 1 "Почта" (ID 20):
    // mail (1); section 2 "Банк" (ID 30): card (4).
    void SetUp() override {
        TUiTest::SetUp();
        WriteDatabase(DbPath(), {{MakeSection("Web", 10, 3, {"Сайт:", "Логин:", "Пароль:"}),
                                  MakeSection("Почта", 20, 2, {"Ящик:", "Пароль:"}),
                                  MakeSection("Банк", 30, 1, {"Карта:"})},
                                 {MakeItem(10, {"beta", "u0"}, "first"), MakeItem(20, {"mail"}),
                                  MakeItem(10, {"alpha", "u2"}), MakeItem(10, {"gamma", "u3"}),
                                  MakeItem(30, {"card"})},
                                 ""});
        Open(DbPath());
        ASSERT_TRUE(Main->Loaded());
        Item = std::make_unique<TFItem>(Main->Pwd);
        // The window has the keyboard, as on the desktop: focus moves send their events.
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }
    void TearDown() override {
        Item.reset();
        TUiTest::TearDown();
    }

    // The lines each section lists with an empty filter.
    static std::vector<std::string> LinesOf(int Tab) {
        switch (Tab) {
        case 0:
            return {"alpha", "beta", "gamma"};
        case 1:
            return {"mail"};
        default:
            return {"card"};
        }
    }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // The line the list selects and shows in the rows, and that it is also the current one.
    void ExpectShown(int Line) const {
        EXPECT_EQ(Main->lbxAccs->SelectedLine(), Line);
        EXPECT_EQ(Main->lbxAccs->currentRow(), Line);
        EXPECT_EQ(Main->Fields[0]->GetValue(), Main->lbxAccs->LineText(Line));
    }
    // Answers the entry dialog: checks that it edits Entry, then closes it with OK.
    std::function<void(QDialog&)> EditsEntry(int Entry) {
        return [this, Entry](QDialog& Dialog) {
            EXPECT_EQ(Item->EntryIndex, Entry);
            EXPECT_EQ(Item->Fields[0]->GetValue(),
                      QString::fromStdString(Cp1251ToUtf8(Main->Pwd.Items[Entry].Values[0])));
            Click(Dialog, "bbOk");
        };
    }

    std::unique_ptr<TFItem> Item;
};

TEST_F(KeyboardTest, CtrlTabAndCtrlShiftTabTurnTheSectionsWrappingFromEveryControlOnTheTabs) {
    ASSERT_EQ(Main->tcTabs->Count(), 3);
    QWidget* const Controls[] = {Main->edMask, Main->lbxAccs, Main->mmMemo,
                                 Main->Fields[0]->ValueEdit};
    // Ctrl+Shift+Tab comes as Backtab from the X server; as Tab with Shift from others.
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Tab; // the tab selected after it
    } Presses[] = {
        {Qt::Key_Tab, Ctrl, 1},          {Qt::Key_Tab, Ctrl, 2},
        {Qt::Key_Tab, Ctrl, 0},          {Qt::Key_Backtab, CtrlShift, 2},
        {Qt::Key_Backtab, CtrlShift, 1}, {Qt::Key_Tab, CtrlShift, 0},
        {Qt::Key_Tab, CtrlShift, 2},     {Qt::Key_Backtab, Ctrl, 1},
    };
    for (QWidget* Control : Controls) {
        SCOPED_TRACE(Control == Main->edMask ? "filter" : Control->metaObject()->className());
        Main->tcTabs->SetTabIndex(0);
        Control->setFocus();
        ASSERT_EQ(Focused(), Control);
        for (const auto& Press : Presses) {
            // A line selected before must not outlive the change of section.
            if (Main->lbxAccs->count() > 0) Main->lbxAccs->setCurrentRow(0);
            QTest::keyClick(Focused(), Press.Key, Press.Modifiers);
            ASSERT_EQ(Main->tcTabs->TabIndex(), Press.Tab);
            // The change lists the section as a click on its tab does.
            EXPECT_EQ(Lines(), LinesOf(Press.Tab));
            EXPECT_EQ(Main->SelectedEntry(), -1);
            EXPECT_EQ(Main->Fields[0]->GetValue(), "");
            EXPECT_EQ(Focused(), Control);
        }
    }
}

TEST_F(KeyboardTest, OtherTabKeysAndControlsOffTheTabsLeaveTheSectionAlone) {
    Main->tcTabs->SetTabIndex(1);
    // Ctrl+Alt+Tab and Meta+Tab belong to the desktop; Tab moves the focus.
    Main->edMask->setFocus();
    for (Qt::KeyboardModifiers Modifiers :
         {Qt::ControlModifier | Qt::AltModifier, Qt::KeyboardModifiers(Qt::MetaModifier),
          Qt::KeyboardModifiers(Qt::NoModifier)}) {
        Main->edMask->setFocus();
        QTest::keyClick(Main->edMask, Qt::Key_Tab, Modifiers);
        EXPECT_EQ(Main->tcTabs->TabIndex(), 1) << Modifiers.toInt();
    }
    EXPECT_EQ(Focused(), Main->lbxAccs);
    // The buttons below stand off the tab control: the keys are not its own there.
    Main->bbAdd->setFocus();
    ASSERT_EQ(Focused(), Main->bbAdd);
    QTest::keyClick(Main->bbAdd, Qt::Key_Tab, Ctrl);
    EXPECT_EQ(Main->tcTabs->TabIndex(), 1);
    EXPECT_EQ(ModalShows, 0);
}

TEST(TabControlTest, SelectNextTabWrapsAndTellsTheChangeAndNeedsTwoTabs) {
    TTabControl Tabs;
    Tabs.resize(300, 200);
    int Changes = 0;
    QObject::connect(&Tabs, &TTabControl::Change, [&] { ++Changes; });
    Tabs.SelectNextTab(true);
    Tabs.SelectNextTab(false);
    EXPECT_EQ(Tabs.TabIndex(), -1);
    Tabs.AddTab("one");
    Tabs.SelectNextTab(true);
    Tabs.SelectNextTab(false);
    EXPECT_EQ(Tabs.TabIndex(), 0);
    EXPECT_EQ(Changes, 0);
    Tabs.AddTab("two");
    Tabs.AddTab("three");
    const std::pair<bool, int> Steps[] = {{true, 1},  {true, 2},  {true, 0},
                                          {false, 2}, {false, 1}, {false, 0}};
    for (const auto& [Forward, Tab] : Steps) {
        Tabs.SelectNextTab(Forward);
        EXPECT_EQ(Tabs.TabIndex(), Tab);
    }
    EXPECT_EQ(Changes, 6);
}

TEST_F(KeyboardTest, TabFromTheFilterIntoTheListSelectsLineOneAndDownAndEnterActOnTheLineShown) {
    // A keystroke in the filter lists the section again; Tab then takes the list.
    Main->edMask->setFocus();
    TypeText(Main->edMask, "a"); // alpha, beta, gamma all hold an a
    ASSERT_EQ(Lines(), LinesOf(0));
    EXPECT_EQ(Main->lbxAccs->SelectedLine(), -1);
    QTest::keyClick(Main->edMask, Qt::Key_Tab);
    ASSERT_EQ(Focused(), Main->lbxAccs);
    // The line the list has the focus on is the selected one, shown in the rows.
    ExpectShown(0);
    QTest::keyClick(Main->lbxAccs, Qt::Key_Down);
    ExpectShown(1);
    // Enter edits the entry shown: beta.
    ModalAnswers.push_back(EditsEntry(0));
    QTest::keyClick(Main->lbxAccs, Qt::Key_Return);
    EXPECT_EQ(ModalDialogs, std::vector<QString>{"FItem"});

    // The list taken with Shift+Tab from the next control, and with the mouse on line 3.
    Main->edMask->setFocus();
    Main->ShowSection(0);
    Main->mmMemo->setFocus();
    QTest::keyClick(Main->mmMemo, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Focused(), Main->lbxAccs);
    ExpectShown(0);
    Main->edMask->setFocus();
    Main->ShowSection(0);
    const QRect Third = Main->lbxAccs->visualRect(Main->lbxAccs->model()->index(2, 0));
    QTest::mouseClick(Main->lbxAccs->viewport(), Qt::LeftButton, {}, Third.center());
    ASSERT_EQ(Focused(), Main->lbxAccs);
    ExpectShown(2);
}

TEST_F(KeyboardTest, DownAfterARebuildSelectsLineTwoOnlyWhenLineOneWasSelectedBefore) {
    // OK in the entry dialog, opened with Enter on gamma, lists the section again: no line is
    // current or selected, the rows are empty, and Down takes line 1.
    Main->lbxAccs->setFocus();
    ASSERT_EQ(Focused(), Main->lbxAccs);
    Main->lbxAccs->setCurrentRow(2);
    ModalAnswers.push_back(EditsEntry(3));
    QTest::keyClick(Main->lbxAccs, Qt::Key_Return);
    ASSERT_EQ(ModalShows, 1);
    EXPECT_EQ(Main->lbxAccs->currentRow(), -1);
    EXPECT_EQ(Main->lbxAccs->SelectedLine(), -1);
    EXPECT_EQ(Main->Fields[0]->GetValue(), "");
    QTest::keyClick(Main->lbxAccs, Qt::Key_Down);
    ExpectShown(0);

    // The same, and then the window has the keyboard back, as when the dialog's window goes:
    // the line the list then has the focus on, if any, is the one selected, and Down goes on
    // from it.
    ModalAnswers.push_back(EditsEntry(2));
    QTest::keyClick(Main->lbxAccs, Qt::Key_Return);
    ASSERT_EQ(ModalShows, 2);
    EXPECT_EQ(Main->lbxAccs->SelectedLine(), -1);
    Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    ASSERT_EQ(Focused(), Main->lbxAccs);
    const int Before = Main->lbxAccs->SelectedLine();
    EXPECT_EQ(Main->lbxAccs->currentRow(), Before);
    QTest::keyClick(Main->lbxAccs, Qt::Key_Down);
    ExpectShown(Before + 1);

    // Rebuilt, then left for the filter and taken again with Tab: line 1 is selected, Down
    // takes line 2 and Enter edits it.
    ModalAnswers.push_back(EditsEntry(Main->SelectedEntry()));
    QTest::keyClick(Main->lbxAccs, Qt::Key_Return);
    ASSERT_EQ(ModalShows, 3);
    Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    Main->edMask->setFocus();
    QTest::keyClick(Main->edMask, Qt::Key_Tab);
    ASSERT_EQ(Focused(), Main->lbxAccs);
    ExpectShown(0);
    QTest::keyClick(Main->lbxAccs, Qt::Key_Down);
    ExpectShown(1);
    ModalAnswers.push_back(EditsEntry(Main->EntryOfLine(1)));
    QTest::keyClick(Main->lbxAccs, Qt::Key_Return);
    EXPECT_EQ(ModalShows, 4);

    // The list losing the focus and taking it again keeps its line: Down goes to line 3.
    Main->lbxAccs->setCurrentRow(1);
    Main->edMask->setFocus();
    Main->lbxAccs->setFocus(Qt::TabFocusReason);
    ExpectShown(1);
    QTest::keyClick(Main->lbxAccs, Qt::Key_Down);
    ExpectShown(2);
}

TEST_F(KeyboardTest, EnterOnAFocusedButtonEditsTheSelectedEntryAndPressesNoButton) {
    Main->tcTabs->SetTabIndex(0);
    for (QPushButton* Button : {Main->bbAdd, Main->bbEdit, Main->bbMove, Main->bbDel,
                                Main->bbSecEdit, Main->bbMore, Main->bbHelp, Main->bbExit}) {
        SCOPED_TRACE(Button->objectName().toStdString());
        for (auto [Key, Modifiers] :
             {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier)},
              std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
            Main->lbxAccs->setCurrentRow(2); // gamma, entry 3
            Button->setFocus();
            ASSERT_EQ(Focused(), Button);
            ModalDialogs.clear();
            ModalAnswers.push_back([this](QDialog& Dialog) {
                EXPECT_EQ(Item->EntryIndex, 3);
                Dialog.reject();
            });
            QTest::keyClick(Button, Key, Modifiers);
            EXPECT_EQ(ModalDialogs, std::vector<QString>{"FItem"});
            ModalAnswers.clear();
        }
    }
    // No button acted besides: no question, no help, no menu, no exit.
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(HelpRecord->Contexts.empty());
    EXPECT_FALSE(Main->Exiting);
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(Main->Pwd.ItemCount, 5);
}

TEST_F(KeyboardTest, TheCommentIsATabStopThatShowsItsFocus) {
    Main->lbxAccs->setCurrentRow(1); // beta, whose comment is "first"
    // Tab goes from the filter through the list to the comment and on.
    Main->edMask->setFocus();
    std::vector<QWidget*> Chain;
    for (int Step = 0; Step < 20 && (Chain.empty() || Focused() != Main->edMask); ++Step) {
        Chain.push_back(Focused());
        QTest::keyClick(Focused(), Qt::Key_Tab);
    }
    const auto Memo = std::find(Chain.begin(), Chain.end(), Main->mmMemo);
    ASSERT_NE(Memo, Chain.end());
    EXPECT_NE(Memo + 1, Chain.end()); // and Tab goes on from it

    // The frame looks otherwise while the comment has the focus.
    Main->edMask->setFocus();
    const QImage Without = Main->mmMemo->grab().toImage();
    Main->mmMemo->setFocus();
    ASSERT_TRUE(Main->mmMemo->hasFocus());
    const QImage With = Main->mmMemo->grab().toImage();
    ASSERT_EQ(Without.size(), With.size());
    const int Middle = With.height() / 2;
    EXPECT_NE(Without.pixel(0, Middle), With.pixel(0, Middle));
    EXPECT_NE(Without.pixel(With.width() / 2, 0), With.pixel(With.width() / 2, 0));
    // The text inside is drawn as before.
    EXPECT_EQ(Without.copy(8, 8, 40, 10), With.copy(8, 8, 40, 10));
    // Keys scroll a comment longer than the memo.
    Main->mmMemo->setPlainText(QString("line\n").repeated(40));
    QTest::keyClick(Main->mmMemo, Qt::Key_PageDown);
    EXPECT_GT(Main->mmMemo->verticalScrollBar()->value(), 0);
}

} // namespace
} // namespace keplo::test
