// The keyboard on an X display with a window manager, keys pressed as on the keyboard and the
// focus moved by the window manager: Ctrl+Tab and Ctrl+Shift+Tab (which the X server sends as
// Backtab) turn the main window's sections and the options dialog's pages, the hot-key page
// included; and the list, back from the entry dialog, selects the line it has the focus on.
#include "UiTestSupport.h"
#include "X11Windows.h"
#include "X11WmSupport.h"

#include "ui/HotKey.h"
#include "ui/TabControl.h"
#include "ui/UItem.h"
#include "ui/UOptions.h"

#include <QApplication>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>

#include <initializer_list>
#include <vector>

namespace keplo::test {
namespace {

constexpr xcb_keysym_t XK_Tab = 0xff09;
constexpr xcb_keysym_t XK_Return = 0xff0d;
constexpr xcb_keysym_t XK_Escape = 0xff1b;
constexpr xcb_keysym_t XK_Down = 0xff54;
constexpr xcb_keysym_t XK_Shift_L = 0xffe1;
constexpr xcb_keysym_t XK_Control_L = 0xffe3;

constexpr TShortCut CtrlAltF5 = scCtrl | scAlt | 0x74;

class KeyboardFocusTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        if (!HaveWmDisplay()) return;
        ASSERT_TRUE(Keyboard.Ok());
        WriteDatabase(
            DbPath(),
            {{MakeSection("Web", 10, 2, {"Сайт:", "Логин:"}),
              MakeSection("Почта", 20, 1, {"Ящик:"}), MakeSection("Банк", 30, 1, {"Карта:"})},
             {MakeItem(10, {"beta", "u0"}), MakeItem(20, {"mail"}), MakeItem(10, {"alpha", "u2"}),
              MakeItem(10, {"gamma", "u3"}), MakeItem(30, {"card"})},
             ""});
        Open(DbPath());
        ASSERT_TRUE(Main->Loaded());
        Item = std::make_unique<TFItem>(Main->Pwd);
        Options = std::make_unique<TFOptions>(*Main);
        ASSERT_TRUE(WaitFramed(*Main));
        ASSERT_TRUE(HasKeyboard(*Main));
    }
    void TearDown() override {
        Options.reset();
        Item.reset();
        TUiTest::TearDown();
    }

    // The keys held down in this order and let go in the reverse one.
    void Press(std::initializer_list<xcb_keysym_t> Keys) {
        xcb_connection_t* X = Keyboard.Get();
        const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> Symbols(
            xcb_key_symbols_alloc(X), &xcb_key_symbols_free);
        std::vector<xcb_keycode_t> Codes;
        for (xcb_keysym_t Key : Keys) {
            TReply<xcb_keycode_t> Code(xcb_key_symbols_get_keycode(Symbols.get(), Key), &std::free);
            ASSERT_TRUE(Code) << Key;
            Codes.push_back(Code.get()[0]);
        }
        for (xcb_keycode_t Code : Codes)
            xcb_test_fake_input(X, XCB_KEY_PRESS, Code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto Code = Codes.rbegin(); Code != Codes.rend(); ++Code)
            xcb_test_fake_input(X, XCB_KEY_RELEASE, *Code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(X);
    }
    // The window manager has given the window the keyboard.
    static bool HasKeyboard(QWidget& Window) {
        Window.activateWindow();
        return WaitUntil(
            [&] { return QApplication::activeWindow() == &Window && QApplication::focusWidget(); });
    }

    TOtherClient Keyboard;
    std::unique_ptr<TFItem> Item;
    std::unique_ptr<TFOptions> Options;
};

TEST_F(KeyboardFocusTest, CtrlTabAndCtrlShiftTabTurnTheSectionsAndWrap) {
    KEPLO_NEEDS_WM_DISPLAY();
    ASSERT_EQ(QApplication::focusWidget(), Main->edMask);
    auto Turns = [&](std::initializer_list<xcb_keysym_t> Keys, int Tab) {
        Press(Keys);
        return WaitUntil([&] { return Main->tcTabs->TabIndex() == Tab; });
    };
    EXPECT_TRUE(Turns({XK_Control_L, XK_Tab}, 1));
    EXPECT_EQ(Main->lbxAccs->LineText(0), "mail");
    EXPECT_TRUE(Turns({XK_Control_L, XK_Tab}, 2));
    EXPECT_TRUE(Turns({XK_Control_L, XK_Tab}, 0));
    EXPECT_TRUE(Turns({XK_Control_L, XK_Shift_L, XK_Tab}, 2));
    EXPECT_EQ(Main->lbxAccs->LineText(0), "card");
    EXPECT_TRUE(Turns({XK_Control_L, XK_Shift_L, XK_Tab}, 1));
    // From the list as well; the focus stays where it was.
    Press({XK_Tab});
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == Main->lbxAccs; }));
    EXPECT_TRUE(Turns({XK_Control_L, XK_Tab}, 2));
    EXPECT_EQ(QApplication::focusWidget(), Main->lbxAccs);
}

TEST_F(KeyboardFocusTest, CtrlTabTurnsTheOptionsPagesFromTheHotKeyBoxWhichKeepsItsKey) {
    KEPLO_NEEDS_WM_DISPLAY();
    Main->HotKey = CtrlAltF5;
    ModalAnswers.push_back([this](QDialog& Dialog) {
        TFOptions& O = *Options;
        ASSERT_TRUE(HasKeyboard(Dialog));
        O.pcOptions->setCurrentWidget(O.tsHotKey);
        O.hkHotKey->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == O.hkHotKey; }));
        auto Turns = [&](std::initializer_list<xcb_keysym_t> Keys, QWidget* Page) {
            Press(Keys);
            return WaitUntil([&] { return O.pcOptions->currentWidget() == Page; });
        };
        EXPECT_TRUE(Turns({XK_Control_L, XK_Tab}, O.tsOther));
        EXPECT_TRUE(Turns({XK_Control_L, XK_Shift_L, XK_Tab}, O.tsHotKey));
        O.hkHotKey->setFocus();
        EXPECT_TRUE(Turns({XK_Control_L, XK_Shift_L, XK_Tab}, O.tsPassword));
        EXPECT_TRUE(Turns({XK_Control_L, XK_Shift_L, XK_Tab}, O.tsOther)); // wraps
        EXPECT_TRUE(Turns({XK_Control_L, XK_Tab}, O.tsPassword));
        EXPECT_EQ(O.hkHotKey->HotKey(), CtrlAltF5);
        Press({XK_Escape});
        EXPECT_TRUE(WaitUntil([&] { return !Dialog.isVisible(); }));
    });
    EXPECT_EQ(ShowModal(*Options), mrCancel);
    EXPECT_EQ(ModalShows, 1);
}

TEST_F(KeyboardFocusTest, BackFromTheEntryDialogDownAndEnterActOnTheLineShownSelected) {
    KEPLO_NEEDS_WM_DISPLAY();
    auto Shown = [this](int Line) {
        return WaitUntil([&] {
            return Main->lbxAccs->SelectedLine() == Line && Main->lbxAccs->currentRow() == Line;
        });
    };
    // Tab from the filter into the list: line 1 selected; Down takes line 2.
    Press({XK_Tab});
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == Main->lbxAccs; }));
    EXPECT_TRUE(Shown(0));
    Press({XK_Down});
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(Main->Fields[0]->GetValue(), "beta");
    // Enter edits beta; Enter in the dialog is its OK, and the list is built again before
    // the window manager gives the main window the keyboard back, as after a modal run.
    ModalAnswers.push_back([this](QDialog& Dialog) {
        EXPECT_EQ(Item->EntryIndex, 0);
        ASSERT_TRUE(HasKeyboard(Dialog));
        QEventLoop Run;
        QObject::connect(&Dialog, &QDialog::finished, &Run, &QEventLoop::quit);
        QTimer::singleShot(5000, &Run, &QEventLoop::quit);
        Press({XK_Return});
        Run.exec();
        EXPECT_FALSE(Dialog.isVisible());
    });
    Press({XK_Return});
    ASSERT_TRUE(WaitUntil([&] { return ModalShows == 1 && !Item->isVisible(); }));
    // The list has the focus again, on line 1, which is selected; Down takes line 2.
    ASSERT_TRUE(WaitUntil([&] {
        return QApplication::activeWindow() == Main.get() &&
               QApplication::focusWidget() == Main->lbxAccs;
    }));
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(Main->Fields[0]->GetValue(), "alpha");
    Press({XK_Down});
    EXPECT_TRUE(Shown(1));
    const int Entry = Main->SelectedEntry();
    ASSERT_EQ(Entry, 0);
    EXPECT_EQ(Main->Fields[0]->GetValue(), "beta");
    ModalAnswers.push_back([this, Entry](QDialog& Dialog) {
        EXPECT_EQ(Item->EntryIndex, Entry);
        Dialog.reject();
    });
    Press({XK_Return});
    EXPECT_TRUE(WaitUntil([&] { return ModalShows == 2; }));
}

} // namespace
} // namespace keplo::test
