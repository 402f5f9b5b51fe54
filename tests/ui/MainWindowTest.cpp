// The main window: tabs, the filtered and sorted entry list, the layout of the rows and the
// comment, the window state, closing and minimising, errors inside an action.
#include "UiTestSupport.h"

#include "ui/ListBox.h"
#include "ui/TabControl.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace keplo::test {
namespace {

class MainWindowTest : public TUiTest {
protected:
    // Section 0 "Web" (ID 10) with entries in mixed case and scripts; section 1 "Почта" (ID 20).
    void OpenSample() {
        const std::string Path = DbPath();
        WriteDatabase(Path,
                      {{MakeSection("Web", 10, 3, {"Сайт:", "Логин:", "Пароль:"},
                                    {fkNormal, fkNormal, fkSecret}),
                        MakeSection("Почта", 20, 2, {"Ящик:", "Пароль:"}, {fkNormal, fkSecret})},
                       {
                           MakeItem(10, {"xxABCyy", "u0", "p0"}, "first"), // 0
                           MakeItem(20, {"abc mail", "m"}),                // 1
                           MakeItem(10, {"Abc", "u2", "p2"}),              // 2
                           MakeItem(10, {"zeta"}),                         // 3
                           MakeItem(10, {"Яблоко"}),                       // 4
                           MakeItem(10, {"арбуз"}),                        // 5
                           MakeItem(10, {""}),                             // 6
                           MakeItem(10, {"Банк"}),                         // 7
                           MakeItem(10, {"beta"}),                         // 8
                       },
                       ""});
        Open(Path);
        ASSERT_TRUE(Main->Loaded());
    }
};

TEST_F(MainWindowTest, TabsFollowTheSectionsAndListTheirEntriesSortedWithTheirIndexes) {
    OpenSample();
    ASSERT_EQ(Main->tcTabs->Count(), 2);
    EXPECT_EQ(Main->tcTabs->TabCaption(1), "Почта");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"", "Abc", "beta", "xxABCyy", "zeta", "арбуз",
                                                 "Банк", "Яблоко"}));
    EXPECT_EQ(LineEntries(), (std::vector<int>{6, 2, 8, 0, 3, 5, 7, 4}));
    Main->tcTabs->SetTabIndex(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abc mail"}));
    EXPECT_EQ(LineEntries(), (std::vector<int>{1}));
    // Captions and kinds of the section's rows.
    EXPECT_EQ(Main->Fields[0]->GetCaption(), "Ящик:");
    EXPECT_EQ(Main->Fields[1]->Kind(), fkSecret);
}

TEST_F(MainWindowTest, TheFilterIgnoresTheCaseOfLatinLettersOnlyAndActsAtEveryKeystroke) {
    OpenSample();
    struct TCase {
        const char* Filter;
        std::vector<int> Entries;
    };
    const TCase Cases[] = {
        {"abc", {2, 0}}, // Abc, xxABCyy
        {"ABC", {2, 0}}, {"bCy", {0}},
        {"Банк", {7}},   {"банк", {}}, // Cyrillic letters match exactly
        {"а", {5, 7}},                 // арбуз and Банк hold a small Cyrillic a
        {"q", {}},       {"", {6, 2, 8, 0, 3, 5, 7, 4}},
    };
    for (const TCase& Case : Cases) {
        Main->edMask->clear();
        TypeText(Main->edMask, QString::fromUtf8(Case.Filter));
        EXPECT_EQ(LineEntries(), Case.Entries) << Case.Filter;
    }
    // Every keystroke lists again: after "z" only zeta, after "ze" still zeta, "zx" nothing.
    Main->edMask->clear();
    QTest::keyClick(Main->edMask, Qt::Key_Z);
    EXPECT_EQ(LineEntries(), (std::vector<int>{3}));
    QTest::keyClick(Main->edMask, Qt::Key_X);
    EXPECT_EQ(LineEntries(), (std::vector<int>{}));
}

TEST_F(MainWindowTest, SelectingALineShowsItsEntryInTheRowsAndTheComment) {
    OpenSample();
    Main->lbxAccs->setCurrentRow(3); // xxABCyy, entry 0
    EXPECT_EQ(Main->Fields[0]->GetValue(), "xxABCyy");
    EXPECT_EQ(Main->Fields[1]->GetValue(), "u0");
    EXPECT_EQ(Main->Fields[2]->GetValue(), "p0");
    EXPECT_EQ(Main->mmMemo->toPlainText(), "first");
    Main->ShowItem(-1);
    for (const auto& Row : Main->Fields) EXPECT_EQ(Row->GetValue(), "");
    EXPECT_EQ(Main->mmMemo->toPlainText(), "");
    // A relisting drops the selection and the values.
    Main->lbxAccs->setCurrentRow(1);
    Main->ApplyChanges();
    EXPECT_EQ(Main->SelectedEntry(), -1);
    EXPECT_EQ(Main->Fields[0]->GetValue(), "");
}

TEST_F(MainWindowTest, ShowSectionLaysOutTheRowsAndTheCommentForEachFieldCount) {
    std::vector<TSection> Sections;
    for (int Count = 1; Count <= 6; ++Count)
        Sections.push_back(MakeSection(
            "S", Count, static_cast<std::uint8_t>(Count), {"c1", "c2", "c3", "c4", "c5", "c6"},
            {fkNormal, fkLaunchable, fkSecret, fkNormal, fkLaunchable, fkSecret}));
    const std::string Path = DbPath();
    WriteDatabase(Path, {Sections, {MakeItem(3, {"v1", "v2", "v3", "v4", "v5", "v6"})}, ""});
    Open(Path);
    ASSERT_TRUE(Main->Loaded());
    const int ListBottom = Main->lbxAccs->y() + Main->lbxAccs->height();
    EXPECT_EQ(Main->lbxAccs->geometry(), QRect(8, 52, 169, 293));
    for (int Count = 1; Count <= 6; ++Count) {
        SCOPED_TRACE(Count);
        Main->tcTabs->SetTabIndex(Count - 1);
        for (int F = 1; F <= 6; ++F) {
            const TField& Row = *Main->Fields[F - 1];
            EXPECT_EQ(Row.GetVisible(), F <= Count) << F;
            EXPECT_EQ(Row.GetTop(), 40 * F - 16);
            EXPECT_EQ(Row.ValueEdit->geometry(), QRect(200, 40 * F, 177, 21));
            EXPECT_EQ(Row.ActionButton->geometry(), QRect(376, 40 * F, 23, 21));
            // Hidden rows still get their caption and kind.
            EXPECT_EQ(Row.GetCaption(), QString("c%1").arg(F));
            EXPECT_EQ(Row.Kind(), Sections[0].Kinds[F - 1]);
        }
        const int T = 40 * Count - 16;
        EXPECT_EQ(Main->lbMemo->pos(), QPoint(184, T + 40));
        EXPECT_EQ(Main->mmMemo->pos(), QPoint(200, T + 56));
        EXPECT_EQ(Main->mmMemo->y() + Main->mmMemo->height(), ListBottom);
    }
    // Six fields give the design layout.
    EXPECT_EQ(Main->mmMemo->geometry(), QRect(200, 280, 201, 65));
    // An entry of a section with fewer fields keeps its values in the hidden rows.
    Main->tcTabs->SetTabIndex(2);
    Main->lbxAccs->setCurrentRow(0);
    EXPECT_FALSE(Main->Fields[5]->GetVisible());
    EXPECT_EQ(Main->Fields[5]->GetValue(), "v6");
}

TEST_F(MainWindowTest, TheComponentsStandWhereTheFormPutsThem) {
    OpenSample();
    TFMain& M = *Main;
    EXPECT_EQ(M.windowTitle(), "Кепломан 1.20");
    EXPECT_EQ(M.minimumWidth(), M.maximumWidth());
    EXPECT_EQ(M.edMask->geometry(), QRect(8, 28, 169, 21));
    EXPECT_EQ(M.plHolder->height(), 72);
    EXPECT_EQ(M.sbMinimize->geometry(), QRect(8, 8, 41, 58));
    struct TButton {
        QPushButton* Button;
        const char* Name;
        const char* Caption;
        const char* Hint;
        QPoint Pos;
    };
    const TButton Buttons[] = {
        {M.bbAdd, "bbAdd", "Добавить", "Добавить новую запись", {56, 8}},
        {M.bbEdit, "bbEdit", "Править", "Править запись", {144, 8}},
        {M.bbMove, "bbMove", "В раздел", "Переместить запись", {232, 8}},
        {M.bbDel, "bbDel", "Удалить", "Удалить запись", {320, 8}},
        {M.bbSecEdit, "bbSecEdit", "Разделы", "Управление разделами", {56, 41}},
        {M.bbMore, "bbMore", "Ещё", "Дополнительные опции", {144, 41}},
        {M.bbHelp, "bbHelp", "Справка", "Справка", {232, 41}},
        {M.bbExit, "bbExit", "Выход", "Выход из программы", {320, 41}},
    };
    for (const TButton& B : Buttons) {
        EXPECT_EQ(B.Button, M.findChild<QPushButton*>(B.Name));
        EXPECT_EQ(B.Button->text(), QString::fromUtf8(B.Caption));
        EXPECT_EQ(B.Button->toolTip(), QString::fromUtf8(B.Hint));
        EXPECT_EQ(B.Button->geometry(), QRect(B.Pos, QSize(81, 25)));
    }
    EXPECT_EQ(M.findChild<QLineEdit*>("edMask"), M.edMask);
    EXPECT_EQ(M.findChild<TListBox*>("lbxAccs"), M.lbxAccs);
    EXPECT_EQ(M.lbMemo->text(), "Комментарии:");
    EXPECT_TRUE(M.mmMemo->isReadOnly());
    // The cipher manager comes from the window's form data.
    EXPECT_EQ(M.CM.Mode(), cmCTS);
    EXPECT_EQ(M.CM.Algorithm(), "Blowfish");
    EXPECT_EQ(M.Pwd.CipherManager, &M.CM);
}

TEST_F(MainWindowTest, TheLastTabAndLineComeBackAtTheFirstShow) {
    struct TCase {
        const char* LastTab;
        const char* LastItem;
        int Tab;
        int Entry;
    };
    const TCase Cases[] = {
        {"1", "0", 1, 1},  // Почта, its only line
        {"0", "3", 0, 0},  // the fourth line of Web: xxABCyy
        {"0", "8", 0, -1}, // beyond the last line: nothing shown
        {"7", "0", 0, 6},  // no such tab: the first stays
        {"abc", "-1", 0, -1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.LastTab + std::string("/") + Case.LastItem);
        WriteIni("State/LastTab", Case.LastTab);
        WriteIni("State/LastItem", Case.LastItem);
        OpenSample();
        EXPECT_EQ(Main->tcTabs->TabIndex(), Case.Tab);
        EXPECT_EQ(Main->SelectedEntry(), Case.Entry);
        if (Case.Entry >= 0)
            EXPECT_EQ(Main->Fields[0]->GetValue().toStdString(),
                      Cp1251ToUtf8(Main->Pwd.Items[Case.Entry].Values[0]));
        else
            EXPECT_EQ(Main->Fields[0]->GetValue(), "");
        Main.reset();
        TrayPwd.reset();
    }
}

TEST_F(MainWindowTest, TheCloseBoxSendsTheWindowToTheTrayAndOnlyExitEndsAndWritesTheState) {
    OpenSample();
    ASSERT_TRUE(Main->isVisible());
    EXPECT_FALSE(Main->close());
    EXPECT_FALSE(Main->isVisible());
    EXPECT_TRUE(Main->AppMinimized());
    EXPECT_TRUE(Main->tiTray->Active());
    EXPECT_FALSE(IniHas("State/LastTab"));
    // Back through the open action.
    Main->mnuOpenClick();
    EXPECT_TRUE(Main->isVisible());
    EXPECT_FALSE(Main->tiTray->Active());
    Main->tcTabs->SetTabIndex(1);
    Main->lbxAccs->setCurrentRow(0);
    QTest::mouseClick(Main->bbExit, Qt::LeftButton);
    EXPECT_TRUE(Main->Exiting);
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(IniValue("State/LastTab"), "1");
    EXPECT_EQ(IniValue("State/LastItem"), "0");
    EXPECT_TRUE(IniHas("NormPos"));
    EXPECT_EQ(HelpRecord->Quits, 1);
}

TEST_F(MainWindowTest, ExitWithNoLineSelectedWritesMinusOne) {
    OpenSample();
    Main->mnuExit->trigger();
    EXPECT_EQ(IniValue("State/LastTab"), "0");
    EXPECT_EQ(IniValue("State/LastItem"), "-1");
}

// Every way of minimising: to the tray; without one, to an ordinary minimised window, unless
// the tray password is on, when the window is hidden as the tray would hide it (a minimised
// window would come back from the task bar without the password).
TEST_F(MainWindowTest, MinimisingGoesToTheTrayOrWithoutOneToAnOrdinaryMinimisedWindow) {
    struct TWay {
        const char* Name;
        std::function<void()> Run;
        bool ByWindowState; // the window's own state says minimised, hidden or not
    };
    const TWay Ways[] = {
        {"Esc", [this] { QTest::keyClick(Main->edMask, Qt::Key_Escape); }, false},
        {"minimise button", [this] { QTest::mouseClick(Main->sbMinimize, Qt::LeftButton); }, false},
        {"refused close", [this] { EXPECT_FALSE(Main->close()); }, false},
        {"the window's minimise box",
         [this] {
             Main->setWindowState(Qt::WindowMinimized);
             QCoreApplication::processEvents();
         },
         true},
    };
    for (const bool TrayAvailable : {true, false})
        for (const bool TrayPwdOn : {false, true})
            for (const TWay& Way : Ways) {
                SCOPED_TRACE(std::string(Way.Name) + (TrayAvailable ? ", tray" : ", no tray") +
                             (TrayPwdOn ? ", tray password" : ""));
                TTrayIcon::SetAvailableForTests(TrayAvailable);
                WriteIni("Sets/TrayPwd", TrayPwdOn ? "1" : "0");
                OpenSample();
                ASSERT_EQ(Main->TrayPwd, TrayPwdOn);
                const bool Hides = TrayAvailable || TrayPwdOn;
                Way.Run();
                EXPECT_TRUE(Main->AppMinimized());
                EXPECT_EQ(Main->HidesWhenMinimized(), Hides);
                EXPECT_EQ(Main->tiTray->Active(), Hides);
                // Without a tray and without the password the window stays reachable: it is
                // minimised, not hidden.
                EXPECT_EQ(Main->isHidden(), Hides);
                EXPECT_EQ(Main->isMinimized(), !Hides || Way.ByWindowState);
                // A second minimise changes nothing.
                QTest::mouseClick(Main->sbMinimize, Qt::LeftButton);
                QTest::keyClick(Main.get(), Qt::Key_Escape);
                EXPECT_TRUE(Main->AppMinimized());
                EXPECT_EQ(Main->isHidden(), Hides);
                // Back through the open action only, behind the password when it is on (the
                // sample has none: the empty answer is right).
                if (TrayPwdOn) ModalAnswers.push_back(TypeAndClick("edPwd", "", "bbOk"));
                Main->mnuOpenClick();
                EXPECT_EQ(ModalShows, TrayPwdOn ? 1 : 0);
                EXPECT_FALSE(Main->AppMinimized());
                EXPECT_TRUE(Main->isVisible());
                EXPECT_FALSE(Main->isMinimized());
                EXPECT_FALSE(Main->tiTray->Active());
                ModalShows = 0;
                Main.reset();
                TrayPwd.reset();
            }
}

TEST_F(MainWindowTest, TheWindowsOwnMinimiseBoxSendsItToTheTray) {
    OpenSample();
    Main->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Main->isHidden());
    EXPECT_TRUE(Main->tiTray->Active());
    Main->mnuOpenClick();
    EXPECT_TRUE(Main->isVisible());
    EXPECT_FALSE(Main->isMinimized());
    EXPECT_FALSE(Main->tiTray->Active());
}

TEST_F(MainWindowTest, F1CallsTheHelpOfTheMainWindowAndShiftF1DoesNot) {
    OpenSample();
    QTest::keyClick(Main->edMask, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(HelpRecord->Contexts.empty());
    QTest::keyClick(Main->edMask, Qt::Key_F1);
    QTest::mouseClick(Main->bbHelp, Qt::LeftButton);
    EXPECT_EQ(HelpRecord->Contexts, (std::vector<int>{10, 10}));
}

TEST_F(MainWindowTest, AnErrorInAnActionIsShownAndTheWindowStaysUsable) {
    OpenSample();
    // A save that cannot succeed: the file's folder lies under a plain file.
    const QString Blocker = Folder.path() + "/blocker";
    QFile(Blocker).open(QIODevice::WriteOnly);
    Main->Pwd.FileName = (Blocker + "/test.kvd").toStdString();
    Main->Changed = true;
    TypeText(Main->edMask, "a");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Caption, "Кепломан");
    EXPECT_EQ(Messages[0].Type, mtError);
    // The error says why on a line of its own.
    EXPECT_EQ(Messages[0].Text,
              "Cannot create file " + Blocker + "/test.kvd\nЭто не папка: " + Blocker);
    EXPECT_TRUE(Main->isVisible());
    EXPECT_TRUE(Main->Changed);
    // The window goes on working.
    Main->Changed = false;
    Main->edMask->clear();
    TypeText(Main->edMask, "zet");
    EXPECT_EQ(LineEntries(), (std::vector<int>{3}));
    EXPECT_EQ(Messages.size(), 1u);
}

class TThrowing : public QObject {
public:
    bool event(QEvent* Event) override {
        if (Event->type() == QEvent::User) throw Exception("Что-то сломалось");
        return QObject::event(Event);
    }
};

TEST_F(MainWindowTest, AnExceptionThatEscapesAnEventHandlerIsShownByTheApplication) {
    TThrowing Object;
    QEvent Event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&Object, &Event));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Что-то сломалось");
    EXPECT_EQ(Messages[0].Caption, "Кепломан");
    EXPECT_EQ(Messages[0].Type, mtError);
    // Posted events too, from the loop.
    QCoreApplication::postEvent(&Object, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(Messages.size(), 2u);
}

} // namespace
} // namespace keplo::test
