// The options dialog: what it reads from the main window and the database at show, what OK
// writes back and in which cases it refuses or warns, Cancel, the hot-key box's rules, the
// password boxes' code page check.
#include "DialogTestSupport.h"
#include "UiTestSupport.h"

#include "platform/GlobalHotKey.h"
#include "ui/HotKey.h"
#include "ui/QtText.h"
#include "ui/UOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

namespace keplo::test {
namespace {

// A desktop that takes or refuses every key, and counts the trials.
class TFakeHotKeyBackend final : public THotKeyBackend {
public:
    // Registers may be null, and then no trials are counted; Accept fixes the answer to every
    // registration the dialog asks for.
    TFakeHotKeyBackend(bool Accept, int* Registers) : Accept(Accept), Registers(Registers) {}
    // Counts the call before answering, so a test can tell whether the dialog tried a key at all,
    // not only whether the key was taken.
    bool Register(TShortCut, std::function<void()>) override {
        if (Registers) ++*Registers;
        return Accept;
    }
    // Nothing is held, so there is nothing to release.
    void Unregister() override {}

private:
    bool Accept;
    int* Registers;
};

// The Ctrl and Alt flags over the key code 0x74 in the low byte; the hot-key cases below write the
// same value as 0xC074.
constexpr TShortCut CtrlAltF5 = scCtrl | scAlt | 0x74;

class OptionsTest : public TUiTest {
protected:
    // Every test starts from the database file at DbPath, loaded in a fresh main window, with a
    // new dialog built over it.
    void SetUp() override {
        TUiTest::SetUp();
        Open(DbPath());
        ASSERT_TRUE(Main && Main->Loaded());
        Options = std::make_unique<TFOptions>(*Main);
        // The back end is made by a lambda at each trial, so a later change to DesktopAccepts in a
        // test applies to every trial after it, and every trial adds to Trials.
        Options->HotKeyBackend = [this] {
            return std::make_unique<TFakeHotKeyBackend>(DesktopAccepts, &Trials);
        };
    }
    void TearDown() override {
        // The dialog was constructed from the main window, so it is dropped before the base
        // teardown.
        Options.reset();
        TUiTest::TearDown();
    }

    // Password holds code page bytes, not UTF-8, so cases built with Cp compare directly with
    // Main->Pwd.Password.
    struct TValues {
        std::string Password; // code page bytes
        bool TrayPwd, CopySound, ShowHint, OnTop;
        TShortCut HotKey;
    };
    // Changed is cleared last, so a test can tell whether OK, and not this setup, marked the
    // database changed.
    void SetMain(const TValues& V) {
        Main->Pwd.Password = V.Password;
        Main->TrayPwd = V.TrayPwd;
        Main->CopySound = V.CopySound;
        // Hints go through a setter where the other options are plain fields; ExpectMain reads
        // them back through ShowHint().
        Main->SetShowHint(V.ShowHint);
        Main->OnTop = V.OnTop;
        Main->HotKey = V.HotKey;
        Main->Changed = false;
    }
    void ExpectMain(const TValues& V) const {
        EXPECT_EQ(Main->Pwd.Password, V.Password);
        EXPECT_EQ(Main->TrayPwd, V.TrayPwd);
        EXPECT_EQ(Main->CopySound, V.CopySound);
        EXPECT_EQ(Main->ShowHint(), V.ShowHint);
        EXPECT_EQ(Main->OnTop, V.OnTop);
        EXPECT_EQ(Main->HotKey, V.HotKey);
    }
    // Shows the dialog and lets Answer act on it.
    int Show(std::function<void(TFOptions&)> Answer) {
        // The answer is queued before ShowModal so that it can act on the dialog once it is up;
        // the value returned is compared with mrOk and mrCancel in the tests below.
        ModalAnswers.push_back([this, Answer](QDialog&) { Answer(*Options); });
        return ShowModal(*Options);
    }
    // Clearing first makes the typed text replace what the dialog loaded instead of being added to
    // it.
    static void Retype(QLineEdit* Edit, const QString& Text) {
        Edit->clear();
        TypeText(Edit, Text);
    }

    std::unique_ptr<TFOptions> Options;
    // Every trial the fake back end answers uses this value, and Trials adds up the trials of all
    // the shows in one test.
    bool DesktopAccepts = true;
    int Trials = 0;
};

TEST_F(OptionsTest, LaysOutItsPagesAsDesigned) {
    TFOptions& O = *Options;
    EXPECT_EQ(O.objectName(), "FOptions");
    EXPECT_EQ(O.windowTitle(), "Опции программы");
    EXPECT_EQ(O.size(), QSize(257, 248));
    EXPECT_EQ(O.pcOptions->geometry(), QRect(0, 0, 257, 209));
    EXPECT_EQ(O.pcOptions->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(O.pcOptions->tabBar()->focusPolicy(), Qt::NoFocus);
    // Asserted, so that widget(0) to widget(2) below are never read on a dialog with fewer pages.
    ASSERT_EQ(O.pcOptions->count(), 3);
    EXPECT_EQ(O.pcOptions->widget(0), O.tsPassword);
    EXPECT_EQ(O.pcOptions->tabText(0), "Пароль");
    EXPECT_EQ(O.pcOptions->widget(1), O.tsHotKey);
    EXPECT_EQ(O.pcOptions->tabText(1), "Горячая клавиша");
    EXPECT_EQ(O.pcOptions->widget(2), O.tsOther);
    EXPECT_EQ(O.pcOptions->tabText(2), "Ещё");
    EXPECT_EQ(O.lbMsg->text(), "Вы можете закрыть доступ к базе данных введя пароль. Если Вы не "
                               "хотите этого делать, оставьте это поле пустым:");
    EXPECT_TRUE(O.lbMsg->wordWrap());
    EXPECT_EQ(O.lbPwd->text(), "Новый пароль:");
    EXPECT_EQ(O.lbConfirm->text(), "Подтверждение пароля:");
    EXPECT_EQ(O.cbTrayPwd->text(), "Пароль при выходе из трея");
    EXPECT_EQ(O.lbHotKey->text(), "Вы можете задать \"горячую клавишу\" для быстрого вызова "
                                  "программы, когда она свёрнута в системную область.");
    EXPECT_TRUE(O.lbHotKey->wordWrap());
    EXPECT_EQ(O.cbSounds->text(), "Звуковое сопровождение");
    EXPECT_EQ(O.cbHints->text(), "Всплывающие подсказки");
    EXPECT_EQ(O.cbOnTop->text(), "Поверх всех окон");
    EXPECT_EQ(O.bbOk->text(), "OK");
    EXPECT_TRUE(O.bbOk->isDefault());
    EXPECT_EQ(O.bbCancel->text(), "Отмена");
    // findChild gives null when no child has that name, so this checks that the dialog has no help
    // button.
    EXPECT_EQ(O.findChild<QPushButton*>("bbHelp"), nullptr);
    // Ctrl+Alt with no key at design.
    EXPECT_EQ(O.hkHotKey->HotKey(), scCtrl | scAlt);
    for (QLineEdit* Edit : {O.edPassword, O.edConfirm}) {
        EXPECT_EQ(Edit->echoMode(), QLineEdit::Password);
        // At most a database string: the validator refuses more (the box itself cuts nothing).
        const auto* Validator = qobject_cast<const TCp1251Validator*>(Edit->validator());
        ASSERT_NE(Validator, nullptr);
        EXPECT_EQ(Validator->MaxBytes(), 255);
    }
    // The tab chain runs across all three pages, from the password boxes through the hot-key box
    // and the check boxes to the buttons.
    const std::vector<QWidget*> Order = {O.edPassword, O.edConfirm, O.cbTrayPwd,
                                         O.hkHotKey,   O.cbSounds,  O.cbHints,
                                         O.cbOnTop,    O.bbOk,      O.bbCancel};
    EXPECT_EQ(FocusOrder(O.edPassword, Order), Order);
}

TEST_F(OptionsTest, ShowingLoadsTheControlsFromTheMainWindowAndTheDatabase) {
    // The two cases set each option both ways, and give both a set and an empty password and hot
    // key.
    const TValues Cases[] = {
        {Cp("Пароль1"), true, false, true, false, CtrlAltF5},
        {"", false, true, false, true, 0},
    };
    for (const TValues& V : Cases) {
        SetMain(V);
        Show([&](TFOptions& O) {
            // The stored code page bytes are shown as UTF-8 text.
            EXPECT_EQ(O.edPassword->text(), QString::fromStdString(Cp1251ToUtf8(V.Password)));
            // The confirm box is loaded with the same text, so OK with the password left alone
            // passes the match check.
            EXPECT_EQ(O.edConfirm->text(), O.edPassword->text());
            EXPECT_EQ(O.cbTrayPwd->isChecked(), V.TrayPwd);
            EXPECT_EQ(O.cbSounds->isChecked(), V.CopySound);
            EXPECT_EQ(O.cbHints->isChecked(), V.ShowHint);
            EXPECT_EQ(O.cbOnTop->isChecked(), V.OnTop);
            EXPECT_EQ(O.hkHotKey->HotKey(), V.HotKey);
        });
    }
}

TEST_F(OptionsTest, OkWritesEveryControlBackAndMarksTheDatabaseChanged) {
    SetMain({"", false, false, false, false, 0});
    const int Result = Show([](TFOptions& O) {
        Retype(O.edPassword, "Секрет");
        Retype(O.edConfirm, "Секрет");
        O.cbTrayPwd->setChecked(true);
        O.cbSounds->setChecked(true);
        O.cbHints->setChecked(true);
        O.hkHotKey->setFocus();
        // Ctrl+Alt+F5 typed into the box is stored as CtrlAltF5.
        QTest::keyClick(O.hkHotKey, Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier);
        QTest::mouseClick(O.bbOk, Qt::LeftButton);
    });
    EXPECT_EQ(Result, mrOk);
    EXPECT_FALSE(Options->isVisible());
    // Only OnTop stays false, the one control left alone.
    ExpectMain({Cp("Секрет"), true, true, true, false, CtrlAltF5});
    EXPECT_TRUE(Main->Changed);
    // No message: OnTop did not change, so there is no restart warning, and the fake desktop
    // accepted the new hot key.
    EXPECT_TRUE(Messages.empty());
    // The boxes do not keep the password once the dialog is closed.
    EXPECT_EQ(Options->edPassword->text(), "");
    EXPECT_EQ(Options->edConfirm->text(), "");
}

TEST_F(OptionsTest, EmptiedPasswordBoxesRemoveThePasswordAndTheNextStartAsksNone) {
    SetMain({Cp("старый"), false, true, false, false, 0});
    // Saved before the show, so the file holds the old password; the second save writes the empty
    // one.
    Main->SaveBase();
    Show([](TFOptions& O) {
        O.edPassword->clear();
        O.edConfirm->clear();
        O.bbOk->click();
    });
    EXPECT_EQ(Main->Pwd.Password, "");
    EXPECT_TRUE(Main->Changed);
    Main->SaveBase();
    // All three are dropped before Open, so the reopened main window starts from the file alone.
    Options.reset();
    TrayPwd.reset();
    Main.reset();
    // A new start on the file: no password prompt.
    const int Before = ModalShows;
    Open(DbPath());
    EXPECT_TRUE(Main->Loaded());
    EXPECT_EQ(ModalShows, Before);
}

TEST_F(OptionsTest, AMismatchIsRefusedWithThePasswordPageInFront) {
    SetMain({"", false, true, false, false, 0});
    Show([&](TFOptions& O) {
        Retype(O.edPassword, "Secret");
        Retype(O.edConfirm, "secret"); // only the case of one letter differs
        O.cbTrayPwd->setChecked(true);
        O.cbOnTop->setChecked(true);
        // Another page is in front and the focus is on the confirm box, so the test can see that
        // the refusal moves both to the password box.
        O.pcOptions->setCurrentWidget(O.tsOther);
        O.edConfirm->setFocus();
        O.bbOk->click();
        // Messages are recorded instead of shown, so the answer can read the refusal while the
        // dialog stays open.
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Owner, &O);
        EXPECT_EQ(Messages[0].Caption, "Кепломан");
        EXPECT_EQ(Messages[0].Text,
                  "Пароль и подтверждение не совпадают! Пожалуйста, повторите ввод!");
        EXPECT_EQ(Messages[0].Type, mtError);
        EXPECT_EQ(Messages[0].Buttons, mbOK);
        EXPECT_TRUE(O.isVisible());
        // mrNone means that the refused OK did not end the dialog.
        EXPECT_EQ(O.result(), mrNone);
        EXPECT_EQ(O.pcOptions->currentWidget(), O.tsPassword);
        EXPECT_EQ(O.focusWidget(), O.edPassword);
        EXPECT_EQ(O.edPassword->text(), "Secret");
        EXPECT_EQ(O.edConfirm->text(), "secret");
        // Nothing was written, not even the options that came before the check.
        ExpectMain({"", false, true, false, false, 0});
        EXPECT_FALSE(Main->Changed);
        // Once they agree the dialog closes.
        Retype(O.edConfirm, "Secret");
        O.bbOk->click();
        EXPECT_FALSE(O.isVisible());
    });
    // The second OK writes everything, TrayPwd and OnTop set before the refusal included; "Secret"
    // is ASCII, so its code page bytes equal the literal and no Cp is needed.
    ExpectMain({"Secret", true, true, false, true, 0});
}

TEST_F(OptionsTest, ChangingStayOnTopWarnsOnceAndActsFromTheNextStart) {
    SetMain({"", false, true, false, false, 0});
    // The flags are taken before any show; the check at the end proves that none of the four OKs
    // put the window on top at once.
    const Qt::WindowFlags Flags = Main->windowFlags();
    struct TCase {
        bool OnTop;
        bool Warned;
    };
    // Each case runs on the state the one before left: on is warned, on again is not, off is
    // warned, off again is not, so the warning comes only when the value differs from the main
    // window's.
    const TCase Cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const TCase& Case : Cases) {
        // Cleared so that each case sees only its own warning.
        Messages.clear();
        Show([&](TFOptions& O) {
            O.cbOnTop->setChecked(Case.OnTop);
            O.bbOk->click();
        });
        EXPECT_EQ(Main->OnTop, Case.OnTop);
        if (Case.Warned) {
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_EQ(Messages[0].Text, "Параметр \"Поверх остальных окон\" начнёт действовать "
                                        "только после перезапуска программы!");
            EXPECT_EQ(Messages[0].Type, mtWarning);
            EXPECT_EQ(Messages[0].Buttons, mbOK);
            EXPECT_EQ(Messages[0].Owner, Options.get());
        } else {
            EXPECT_TRUE(Messages.empty());
        }
    }
    EXPECT_EQ(Main->windowFlags(), Flags);
}

TEST_F(OptionsTest, HintsTakeEffectAtOnce) {
    SetMain({"", false, true, false, false, 0});
    Show([](TFOptions& O) {
        O.cbHints->setChecked(true);
        O.bbOk->click();
    });
    // Unlike OnTop, the hint setting is in force as soon as OK returns.
    EXPECT_TRUE(Main->ShowHint());
}

TEST_F(OptionsTest, CancelAfterChangingEveryControlChangesNothing) {
    const TValues Before{Cp("пароль"), true, false, true, false, CtrlAltF5};
    // Three ways out, the Cancel button, Esc on a control and the close box, and each must give
    // mrCancel.
    const std::function<void(TFOptions&)> Ends[] = {
        [](TFOptions& O) { QTest::mouseClick(O.bbCancel, Qt::LeftButton); },
        [](TFOptions& O) { QTest::keyClick(O.cbSounds, Qt::Key_Escape); },
        [](TFOptions& O) { O.close(); },
    };
    for (const auto& End : Ends) {
        // Restored every round, which also clears Changed, so each way out is checked from the
        // same start.
        SetMain(Before);
        const int Result = Show([&](TFOptions& O) {
            Retype(O.edPassword, "другой");
            Retype(O.edConfirm, "другой");
            O.cbTrayPwd->setChecked(false);
            O.cbSounds->setChecked(true);
            O.cbHints->setChecked(false);
            O.cbOnTop->setChecked(true);
            // Backspace clears the hot-key box, so the hot key is changed as well.
            QTest::keyClick(O.hkHotKey, Qt::Key_Backspace);
            End(O);
        });
        EXPECT_EQ(Result, mrCancel);
        ExpectMain(Before);
        EXPECT_FALSE(Main->Changed);
        EXPECT_TRUE(Messages.empty());
        // Cancel empties the password box too, not only OK.
        EXPECT_EQ(Options->edPassword->text(), "");
    }
}

TEST_F(OptionsTest, ThePageInFrontStaysForTheNextShow) {
    Show([](TFOptions& O) {
        // The first show of a new dialog has the password page in front.
        EXPECT_EQ(O.pcOptions->currentWidget(), O.tsPassword); // the first show
        O.pcOptions->setCurrentWidget(O.tsHotKey);
        O.bbCancel->click();
    });
    Show([](TFOptions& O) {
        EXPECT_EQ(O.pcOptions->currentWidget(), O.tsHotKey);
        O.pcOptions->setCurrentWidget(O.tsOther);
        O.bbOk->click();
    });
    // The page is kept whether the show before ended with Cancel or with OK.
    Show([](TFOptions& O) { EXPECT_EQ(O.pcOptions->currentWidget(), O.tsOther); });
}

TEST_F(OptionsTest, PasswordBoxesRefuseWhatCodePage1251CannotHold) {
    SetMain({"", false, true, false, false, 0});
    Show([](TFOptions& O) {
        // The Cyrillic letters and the euro sign are kept, while the other characters are refused
        // as typed; the confirm box gets the same kept text.
        TypeText(O.edPassword, "ключ✓€漢");
        TypeText(O.edConfirm, "ключ€");
        EXPECT_EQ(O.edPassword->text(), "ключ€");
        // Typed after the 5 characters already there, the x's stop at 255 characters in all.
        TypeText(O.edPassword, QString(300, QChar('x')));
        EXPECT_EQ(O.edPassword->text().size(), 255);
        // setText puts back the five-character text, which matches the confirm box, so OK is
        // accepted.
        O.edPassword->setText("ключ€");
        O.bbOk->click();
    });
    // Five bytes, one for each character of the five-character text.
    EXPECT_EQ(Main->Pwd.Password, "\xea\xeb\xfe\xf7\x88");
}

TEST_F(OptionsTest, TheHotKeyBoxGivesEveryKeyCtrlAndAlt) {
    // The box is driven directly, without showing the dialog.
    THotKey& Box = *Options->hkHotKey;
    struct TCase {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        TShortCut Expected;
    };
    const Qt::KeyboardModifiers None = Qt::NoModifier, Shift = Qt::ShiftModifier,
                                Ctrl = Qt::ControlModifier, Alt = Qt::AltModifier;
    // Every case that sets a key ends with Ctrl+Alt, whatever was held, so the results differ only
    // in the low byte: 0x74 for F5, 0x41 for A, 0x4B for K. Backspace and Delete alone clear to 0,
    // but with Ctrl+Alt, Backspace is the key itself.
    const TCase Cases[] = {
        {"F5 alone", Qt::Key_F5, None, CtrlAltF5},
        {"Ctrl+F5", Qt::Key_F5, Ctrl, CtrlAltF5},
        {"Alt+F5", Qt::Key_F5, Alt, CtrlAltF5},
        {"Ctrl+Alt+F5", Qt::Key_F5, Ctrl | Alt, CtrlAltF5},
        // An invalid combination's modifiers become exactly Ctrl+Alt (0xC0 in the high byte).
        {"Shift+F5", Qt::Key_F5, Shift, 0xC074},
        {"Shift+Ctrl+F5", Qt::Key_F5, Shift | Ctrl, 0xC074},
        {"Shift+Alt+F5", Qt::Key_F5, Shift | Alt, 0xC074},
        {"Shift+Ctrl+Alt+F5", Qt::Key_F5, Shift | Ctrl | Alt, 0xC074},
        {"Shift+Alt+A", Qt::Key_A, Shift | Alt, 0xC041},
        {"Shift+Ctrl+A", Qt::Key_A, Shift | Ctrl, 0xC041},
        {"Shift+Ctrl+Alt+A", Qt::Key_A, Shift | Ctrl | Alt, 0xC041},
        {"Ctrl+Alt+K stays", Qt::Key_K, Ctrl | Alt, 0xC04B},
        {"K alone", Qt::Key_K, None, scCtrl | scAlt | 0x4B},
        {"Ctrl+Alt+Home", Qt::Key_Home, Ctrl | Alt, scCtrl | scAlt | 0x24},
        {"Backspace clears", Qt::Key_Backspace, None, 0},
        {"Ctrl+Alt+Backspace is a key", Qt::Key_Backspace, Ctrl | Alt, scCtrl | scAlt | 0x08},
        {"Delete clears", Qt::Key_Delete, None, 0},
    };
    for (const TCase& Case : Cases) {
        // Each press starts from a value that no case expects, so a press that set nothing would
        // fail.
        Box.SetHotKey(0x1234);
        QTest::keyClick(&Box, Case.Key, Case.Modifiers);
        EXPECT_EQ(Box.HotKey(), Case.Expected) << Case.Name;
    }
    // Presses that leave the value as it is: a modifier alone, a key of the dialog, a key
    // that the shortcut code cannot hold, Meta held.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> Kept[] = {
        {Qt::Key_Control, Ctrl}, {Qt::Key_Alt, Alt},     {Qt::Key_Shift, Shift},
        {Qt::Key_Escape, None},  {Qt::Key_Return, None}, {Qt::Key_A, Qt::MetaModifier},
    };
    for (const auto& [Key, Modifiers] : Kept) {
        // Starts from CtrlAltF5 and expects it unchanged after every press.
        Box.SetHotKey(CtrlAltF5);
        QTest::keyClick(&Box, Key, Modifiers);
        EXPECT_EQ(Box.HotKey(), CtrlAltF5) << Key;
    }
    // A letter of another script has no virtual key.
    QKeyEvent Cyrillic(QEvent::KeyPress, 0x0424, Ctrl | Alt, QStringLiteral("ф"));
    // Sent as a raw key event with Ctrl+Alt held and a Cyrillic key code and text.
    QApplication::sendEvent(&Box, &Cyrillic);
    EXPECT_EQ(Box.HotKey(), CtrlAltF5);
    // The box shows the combination, "Нет" for none.
    Box.SetHotKey(CtrlAltF5);
    // The parts are joined with " + ".
    EXPECT_EQ(Box.text(), "Ctrl + Alt + F5");
    Box.SetHotKey(0);
    EXPECT_EQ(Box.text(), "Нет");
}

TEST_F(OptionsTest, TheKeyTypedIntoTheHotKeyBoxIsStoredWithExactlyCtrlAndAlt) {
    struct TCase {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        TShortCut Stored;
    };
    const TCase Cases[] = {
        {"F5", Qt::Key_F5, Qt::NoModifier, 0xC074},
        {"Shift+F5", Qt::Key_F5, Qt::ShiftModifier, 0xC074},
        {"Shift+Alt+A", Qt::Key_A, Qt::ShiftModifier | Qt::AltModifier, 0xC041},
        {"Shift+Ctrl+Alt+A", Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
         0xC041},
        {"Ctrl+Alt+K", Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, 0xC04B},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The start value is one that no case stores, so a press that left it would be caught;
        // Backspace must turn it into 0.
        SetMain({"", false, true, false, false, 0x1234});
        Show([&Case](TFOptions& O) {
            QTest::keyClick(O.hkHotKey, Case.Key, Case.Modifiers);
            O.bbOk->click();
        });
        EXPECT_EQ(Main->HotKey, Case.Stored);
        // What the settings keep after the options close.
        Main->SaveSettings();
        // The setting holds the decimal form of the number: 0xC074 is 49152 + 116, stored as
        // "49268".
        EXPECT_EQ(IniValue("Sets/HotKey"), QString::number(Case.Stored));
    }
}

TEST_F(OptionsTest, CtrlTabTurnsThePagesFromEveryPageAndTheHotKeyBoxPassesItOn) {
    SetMain({"", false, true, false, false, CtrlAltF5});
    Show([this](TFOptions& O) {
        // The dialog is made the active window and waited for, so the focus checks below see real
        // focus.
        O.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&O));
        QWidget* const Pages[] = {O.tsPassword, O.tsHotKey, O.tsOther};
        const struct {
            QWidget* Control;
            int Page;
        } Controls[] = {{O.edPassword, 0}, {O.edConfirm, 0}, {O.cbTrayPwd, 0},
                        {O.hkHotKey, 1},   {O.cbSounds, 2},  {O.cbOnTop, 2}};
        // Ctrl+Shift+Tab comes as Backtab from the X server; as Tab with Shift from others.
        const struct {
            Qt::Key Key;
            Qt::KeyboardModifiers Modifiers;
            // Step is added modulo 3: 1 goes to the next page, 2 to the one before; from page 0
            // with Step 2, (0 + 2) % 3 gives page 2, and from page 2 with Step 1, 3 % 3 wraps to
            // page 0.
            int Step;
        } Presses[] = {
            {Qt::Key_Tab, Qt::ControlModifier, 1},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
            {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        };
        for (const auto& C : Controls) {
            for (const auto& Press : Presses) {
                SCOPED_TRACE(C.Control->objectName().toStdString() + " " +
                             std::to_string(Press.Step));
                O.pcOptions->setCurrentWidget(Pages[C.Page]);
                C.Control->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), C.Control);
                QTest::keyClick(C.Control, Press.Key, Press.Modifiers);
                // The next page, or the one before, wrapping at both ends.
                EXPECT_EQ(O.pcOptions->currentWidget(), Pages[(C.Page + Press.Step) % 3]);
                // The box still holds its key after each press, so it did not take Ctrl+Tab as a
                // hot key.
                EXPECT_EQ(O.hkHotKey->HotKey(), CtrlAltF5);
                EXPECT_EQ(O.hkHotKey->text(), "Ctrl + Alt + F5");
            }
        }
        // Tab and Shift+Tab go on moving the focus from the box, and stay on its page.
        O.pcOptions->setCurrentWidget(O.tsHotKey);
        // Plain Tab and Shift+Tab move the focus out of the box and keep its value.
        for (Qt::KeyboardModifiers Modifiers :
             {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            O.hkHotKey->setFocus();
            QTest::keyClick(O.hkHotKey, Qt::Key_Tab, Modifiers);
            EXPECT_NE(QApplication::focusWidget(), O.hkHotKey);
            EXPECT_EQ(O.pcOptions->currentWidget(), O.tsHotKey);
        }
        EXPECT_EQ(O.hkHotKey->HotKey(), CtrlAltF5);
        O.bbOk->click();
    });
    EXPECT_EQ(Main->HotKey, CtrlAltF5);

    // With Alt as well the combination is the box's: Ctrl+Alt+Tab becomes the hot key.
    Show([](TFOptions& O) {
        O.pcOptions->setCurrentWidget(O.tsHotKey);
        // With Ctrl+Alt held, the box takes Tab as the key and the page does not turn.
        QTest::keyClick(O.hkHotKey, Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(O.pcOptions->currentWidget(), O.tsHotKey);
        O.bbOk->click();
    });
    // The Tab key code 0x09 in the low byte.
    EXPECT_EQ(Main->HotKey, scCtrl | scAlt | 0x09);
}

TEST_F(OptionsTest, AClearedHotKeyIsStoredAsZero) {
    SetMain({"", false, true, false, false, CtrlAltF5});
    Show([](TFOptions& O) {
        O.hkHotKey->setFocus();
        QTest::keyClick(O.hkHotKey, Qt::Key_Backspace);
        O.bbOk->click();
    });
    // A cleared key is stored as 0 and never tried, so no refusal warning can come.
    EXPECT_EQ(Main->HotKey, 0);
    EXPECT_EQ(Trials, 0);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(OptionsTest, ANewHotKeyTheDesktopRefusesIsStoredWithAWarning) {
    SetMain({"", false, true, false, false, 0});
    DesktopAccepts = false;
    Show([](TFOptions& O) {
        // Ctrl+Alt+F1 is stored with 0x70 in the low byte.
        QTest::keyClick(O.hkHotKey, Qt::Key_F1, Qt::ControlModifier | Qt::AltModifier);
        O.bbOk->click();
    });
    EXPECT_EQ(Main->HotKey, scCtrl | scAlt | 0x70);
    // One trial, refused, and still the key is stored; the refusal only brings a warning naming
    // the combination.
    EXPECT_EQ(Trials, 1);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Type, mtWarning);
    EXPECT_EQ(Messages[0].Buttons, mbOK);
    EXPECT_EQ(Messages[0].Text, HotKeyRefusedText.arg("Ctrl + Alt + F1"));
    // The same key again is no news: no trial, no warning.
    Messages.clear();
    // OK with the key unchanged: the key equals Main->HotKey, so no trial is made and nothing is
    // said.
    Show([](TFOptions& O) { O.bbOk->click(); });
    EXPECT_EQ(Trials, 1);
    EXPECT_TRUE(Messages.empty());
    // A key that the desktop takes: tried, and nothing said.
    DesktopAccepts = true;
    Show([](TFOptions& O) {
        // F5 alone becomes Ctrl+Alt+F5 by the box's rule, and this time the desktop accepts it.
        QTest::keyClick(O.hkHotKey, Qt::Key_F5);
        O.bbOk->click();
    });
    EXPECT_EQ(Main->HotKey, CtrlAltF5);
    EXPECT_EQ(Trials, 2);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(OptionsTest, TheMainWindowsOwnHotKeyAnswersForTheKeyItHolds) {
    // The key registered by the main window is never tried again: releasing a trial of it
    // would take the main window's registration away.
    int MainRegisters = 0;
    // The main window's hot key is replaced by one on an accepting fake back end that counts its
    // registrations in MainRegisters.
    delete Main->hkTray;
    Main->hkTray =
        new TGlobalHotKey(Main.get(), std::make_unique<TFakeHotKeyBackend>(true, &MainRegisters));
    Main->hkTray->SetKey(CtrlAltF5);
    ASSERT_TRUE(Main->hkTray->Registered());
    SetMain({"", false, true, false, false, 0}); // cleared earlier in the run
    // The dialog's own back end refuses, so a trial of F5 would warn; none is made, because the
    // main window already holds that key.
    DesktopAccepts = false;
    Show([](TFOptions& O) {
        QTest::keyClick(O.hkHotKey, Qt::Key_F5);
        O.bbOk->click();
    });
    EXPECT_EQ(Main->HotKey, CtrlAltF5);
    EXPECT_EQ(Trials, 0);
    EXPECT_TRUE(Messages.empty());
    // The held key answers true without a trial; the other key costs one trial, which the refusing
    // back end turns down.
    EXPECT_TRUE(Options->CanRegisterHotKey(CtrlAltF5));
    EXPECT_FALSE(Options->CanRegisterHotKey(scCtrl | scAlt | 0x75));
    EXPECT_EQ(Trials, 1);
    // The main window registered once, at SetKey, and was not registered again by the dialog.
    EXPECT_EQ(MainRegisters, 1);
    // Without a back end of its own the trial asks the platform's, which has no hot keys
    // off X11.
    Options->HotKeyBackend = nullptr;
    EXPECT_FALSE(Options->CanRegisterHotKey(scCtrl | scAlt | 0x75));
}

} // namespace
} // namespace keplo::test
