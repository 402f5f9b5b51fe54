// The tray: the open action with and without the tray password, its triggers, the menu.
#include "UiTestSupport.h"

#include "platform/GlobalHotKey.h"
#include "ui/TabControl.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace keplo::test {
namespace {

class TrayTest : public TUiTest {
protected:
    void OpenWith(bool TrayPwdOn, const std::string& Password) {
        WriteIni("Sets/TrayPwd", TrayPwdOn ? "1" : "0");
        const std::string Path = DbPath();
        WriteDatabase(Path, {{MakeSection("Web", 1, 4)}, {MakeItem(1, {"a"})}, Password});
        if (!Password.empty())
            ModalAnswers.push_back(TypeAndClick("edPassword", FromCp(Password), "bbOk"));
        Open(Path);
        ASSERT_TRUE(Main->Loaded());
        ModalShows = 0;
        ModalDialogs.clear();
    }
    static QString FromCp(const std::string& Bytes) {
        return QString::fromStdString(Cp1251ToUtf8(Bytes));
    }
};

TEST_F(TrayTest, TheOpenActionFollowsTheTrayPassword) {
    enum TAnswer { None, Right, Wrong, Cancel, Empty };
    struct TCase {
        const char* Name;
        bool TrayPwdOn;
        const char* Password; // the database's, UTF-8
        bool InTray;          // where the program is when the action runs
        TAnswer Answer;
        bool Shown; // where it is afterwards
        bool WrongBox;
    };
    const TCase Cases[] = {
        {"off, in the tray", false, "", true, None, true, false},
        {"off, shown", false, "", false, None, true, false},
        {"on, right", true, "Секрет", true, Right, true, false},
        {"on, wrong", true, "Секрет", true, Wrong, false, true},
        {"on, case counts", true, "Секрет", true, Empty, false, true},
        {"on, cancel", true, "Секрет", true, Cancel, false, false},
        {"on, shown, cancel", true, "Секрет", false, Cancel, false, false},
        {"on, shown, wrong", true, "Секрет", false, Wrong, false, true},
        {"on, no password, empty", true, "", true, Empty, true, false},
        {"on, no password, text", true, "", true, Wrong, false, true},
    };
    // The same with or without a notification area: without one, the tray password still
    // guards the way back.
    for (const bool TrayAvailable : {true, false})
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Name) + (TrayAvailable ? "" : ", no tray"));
            TTrayIcon::SetAvailableForTests(TrayAvailable);
            Messages.clear();
            OpenWith(Case.TrayPwdOn, Cp(Case.Password));
            if (Case.InTray) Main->MinimizeApp();
            ASSERT_EQ(Main->AppMinimized(), Case.InTray);
            bool HiddenWhileAsked = false;
            auto Answer = [&](const QString& Text, const char* Button) {
                ModalAnswers.push_back([&, Text, Button](QDialog& Dialog) {
                    HiddenWhileAsked = Main->isHidden();
                    TypeAndClick("edPwd", Text, Button)(Dialog);
                });
            };
            switch (Case.Answer) {
            case None:
                break;
            case Right:
                Answer(QString::fromUtf8(Case.Password), "bbOk");
                break;
            case Wrong:
                Answer("неверно", "bbOk");
                break;
            case Cancel:
                Answer("Секрет", "bbCancel");
                break;
            case Empty:
                Answer(Case.Password[0] ? "секрет" : "", "bbOk");
                break;
            }
            Main->mnuOpenClick();
            EXPECT_EQ(ModalShows, Case.Answer == None ? 0 : 1);
            if (Case.Answer != None) {
                EXPECT_EQ(ModalDialogs.front(), "FTrayPwd");
                // The window and its values stay out of sight until the right answer.
                EXPECT_EQ(HiddenWhileAsked, Case.InTray);
            }
            EXPECT_EQ(Main->isVisible(), Case.Shown);
            EXPECT_EQ(Main->tiTray->Active(), !Case.Shown);
            ASSERT_EQ(Messages.size(), Case.WrongBox ? 1u : 0u);
            if (Case.WrongBox) {
                EXPECT_EQ(Messages[0].Text, "Пароль неверен!");
                EXPECT_EQ(Messages[0].Type, mtError);
                EXPECT_EQ(Messages[0].Owner, Main.get());
            }
            // Nothing of the answer stays in the dialog, nor in its undo history.
            EXPECT_EQ(TrayPwd->edPwd->text(), "");
            // (A masked box offers no undo of a removal, but keeps it: unmasked, it would.)
            TrayPwd->edPwd->setEchoMode(QLineEdit::Normal);
            TrayPwd->edPwd->undo();
            EXPECT_EQ(TrayPwd->edPwd->text(), "");
            Main.reset();
            TrayPwd.reset();
        }
}

TEST_F(TrayTest, ASecondOpenWhileTheDialogIsUpOnlyBringsItForward) {
    OpenWith(true, Cp("пароль"));
    Main->MinimizeApp();
    ModalAnswers.push_back([this](QDialog& Dialog) {
        // A double click, the hot key or a wake-up while the dialog is up.
        Main->mnuOpenClick();
        Main->WMWakeUp();
        EXPECT_TRUE(Dialog.isVisible());
        TypeAndClick("edPwd", "пароль", "bbOk")(Dialog);
    });
    Main->mnuOpenClick();
    EXPECT_EQ(ModalShows, 1);
    EXPECT_TRUE(ModalAnswers.empty());
    EXPECT_TRUE(Main->isVisible());
}

TEST_F(TrayTest, TheTriggersOfTheOpenAction) {
    OpenWith(false, "");
    ASSERT_NE(Main->tiTray, nullptr);
    EXPECT_EQ(Main->tiTray->Hint(), "Keploman");
    // The tray menu.
    ASSERT_EQ(Main->tiTray->Icon().contextMenu(), Main->pmTray);
    EXPECT_EQ(Main->pmTray->defaultAction(), Main->mnuOpen);
    EXPECT_TRUE(Main->mnuOpen->font().bold());
    EXPECT_EQ(Main->mnuOpen->text(), "&Открыть");
    EXPECT_EQ(Main->mnuAdd->text(), "&Добавить запись...");
    EXPECT_TRUE(Main->mnuDivider->isSeparator());
    EXPECT_EQ(Main->mnuExit->text(), "&Выход");
    EXPECT_FALSE(Main->tiTray->Active()); // no icon while the window is shown

    struct TTrigger {
        const char* Name;
        std::function<void()> Run;
    };
    const TTrigger Triggers[] = {
        {"left click", [this] { emit Main->tiTray->Icon().activated(QSystemTrayIcon::Trigger); }},
        {"double click",
         [this] { emit Main->tiTray->Icon().activated(QSystemTrayIcon::DoubleClick); }},
        {"menu item", [this] { Main->mnuOpen->trigger(); }},
        {"hot key", [this] { Main->hkTray->OnHotKey(Main->hkTray); }},
        {"wake-up", [this] { Main->WMWakeUp(); }},
    };
    for (const TTrigger& Trigger : Triggers) {
        SCOPED_TRACE(Trigger.Name);
        Main->MinimizeApp();
        ASSERT_TRUE(Main->tiTray->Active());
        Trigger.Run();
        EXPECT_TRUE(Main->isVisible());
        EXPECT_FALSE(Main->tiTray->Active());
    }
    // Other buttons on the icon do nothing.
    Main->MinimizeApp();
    Main->tiTrayClick(Qt::RightButton);
    EXPECT_FALSE(Main->isVisible());
    // The tray menu's Exit ends the program.
    Main->mnuExit->trigger();
    EXPECT_TRUE(Main->Exiting);
    EXPECT_TRUE(IniHas("State/LastTab"));
    EXPECT_FALSE(Main->tiTray->Active());
}

TEST_F(TrayTest, TheStoredHotKeyIsGivenToTheComponentAtTheFirstShow) {
    const TShortCut CtrlAltF5 = scCtrl | scAlt | 0x74;
    WriteIni("Sets/HotKey", QString::number(CtrlAltF5));
    OpenWith(false, "");
    EXPECT_EQ(Main->HotKey, CtrlAltF5);
    EXPECT_EQ(Main->hkTray->Key(), CtrlAltF5);
}

} // namespace
} // namespace keplo::test
