// On an X display with a window manager and no notification area (openbox alone, as a tiling
// window manager or a stock GNOME session): with the tray password on, every way of minimising
// hides the window as the tray would, and what a task bar or a pager does to bring a window
// back (activation, a map request) does not bring it back; only the open action does, through
// the password. Without the password the window minimises as an ordinary window and the window
// manager brings it back.
#include "UiTestSupport.h"
#include "X11Windows.h"
#include "X11WmSupport.h"

#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QToolButton>

#include <functional>
#include <string>

namespace keplo::test {
namespace {

// Counts what is drawn of the window and its controls while it is hidden.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget& Window) : Window(Window) { qApp->installEventFilter(this); }
    ~TPaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && !Window.isVisible() && Watched->isWidgetType() &&
            static_cast<QWidget*>(Watched)->window() == &Window)
            ++Count;
        return false;
    }
    int Count = 0;

private:
    QWidget& Window;
};

// ICCCM's window states; the iconic one is asked with WM_CHANGE_STATE, as the minimise box of
// the frame does.
constexpr std::uint32_t NormalState = 1;
constexpr std::uint32_t IconicState = 3;

class NoTrayTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        if (!HaveWmDisplay()) return;
        // What the desktop really has.
        TTrayIcon::SetAvailableForTests(std::nullopt);
        ASSERT_TRUE(Other.Ok());
    }

    // The database has a password, which is also the tray password.
    void Start(bool TrayPwdOn) {
        WriteIni("Sets/TrayPwd", TrayPwdOn ? "1" : "0");
        const std::string Path = DbPath();
        WriteDatabase(Path, {{MakeSection("Web", 1, 2, {"Сайт:", "Пароль:"})},
                             {MakeItem(1, {"bank", "p4ss"})},
                             Cp("Секрет")});
        ModalAnswers.push_back(TypeAndClick("edPassword", "Секрет", "bbOk"));
        Open(Path);
        ASSERT_TRUE(Main->Loaded());
        // On the screen, and the window manager's: its requests about the window work.
        // (Whether Qt has learnt the frame does not matter here.)
        Id = static_cast<xcb_window_t>(Main->winId());
        ASSERT_TRUE(WaitUntil(
            [&] { return Main->windowHandle()->isExposed() && Mapped(Id) && Managed(Id); }));
    }

    // Whether the window ends withdrawn and stays so for a while, the window manager's and
    // our own events handled meanwhile (a map by another client shows the window for a moment
    // before it is withdrawn again), and nothing of the window was drawn all that time.
    bool StaysWithdrawn() const {
        TPaintCounter Paints(*Main);
        QElapsedTimer Steady;
        Steady.start();
        const bool Settled = WaitUntil([&] {
            if (!Withdrawn(Id) || Main->isVisible()) Steady.start();
            return Steady.elapsed() >= 700;
        });
        EXPECT_EQ(Paints.Count, 0) << "something of the hidden window was drawn";
        return Settled;
    }

    void OpenWith(const QString& Answer, const char* Button = "bbOk") {
        ModalAnswers.push_back(TypeAndClick("edPwd", Answer, Button));
        Main->mnuOpenClick();
    }

    TOtherClient Other;
    xcb_window_t Id = XCB_WINDOW_NONE;
};

TEST_F(NoTrayTest, TheDisplayHasNoNotificationArea) {
    KEPLO_NEEDS_WM_DISPLAY();
    EXPECT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
}

// The test's way of bringing a window back does bring back a window that nothing guards.
TEST_F(NoTrayTest, ATaskBarsMapRequestShowsAHiddenWindowThatNothingGuards) {
    KEPLO_NEEDS_WM_DISPLAY();
    QWidget Plain;
    Plain.resize(200, 100);
    Plain.show();
    ASSERT_TRUE(WaitFramed(Plain));
    const auto PlainId = static_cast<xcb_window_t>(Plain.winId());
    Plain.hide();
    ASSERT_TRUE(WaitUntil([&] { return Withdrawn(PlainId); }));
    BringBackAsATaskBarWould(PlainId, Other.Get());
    EXPECT_TRUE(WaitUntil([&] { return Mapped(PlainId) && Managed(PlainId); }));
}

TEST_F(NoTrayTest, WithTheTrayPasswordEveryWayOfMinimisingHidesTheWindowUntilThePassword) {
    KEPLO_NEEDS_WM_DISPLAY();
    struct TWay {
        const char* Name;
        std::function<void()> Run;
    };
    const TWay Ways[] = {
        {"Esc", [this] { QTest::keyClick(Main->edMask, Qt::Key_Escape); }},
        {"minimise button", [this] { QTest::mouseClick(Main->sbMinimize, Qt::LeftButton); }},
        {"the frame's minimise box",
         [this] {
             SendToTheWindowManager(Id, "WM_CHANGE_STATE", {IconicState, 0, 0, 0, 0});
         }},
        {"the frame's close box, refused",
         [this] {
             SendToTheWindowManager(Id, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0});
         }},
        {"Cancel in the open action", [this] { OpenWith("Секрет", "bbCancel"); }},
        {"a wrong answer in the open action", [this] { OpenWith("секрет"); }},
    };
    for (const TWay& Way : Ways) {
        SCOPED_TRACE(Way.Name);
        Messages.clear();
        Start(true);
        if (HasFatalFailure()) return;
        Way.Run();
        EXPECT_TRUE(StaysWithdrawn());
        EXPECT_TRUE(Main->isHidden());
        // A click on a task bar's button, a pager: nothing comes back, and nothing is asked.
        BringBackAsATaskBarWould(Id, Other.Get());
        EXPECT_TRUE(StaysWithdrawn());
        EXPECT_TRUE(Main->isHidden());
        EXPECT_TRUE(ModalAnswers.empty());
        // The open action asks the password: a wrong one leaves the window where it is, the
        // right one brings it back.
        OpenWith("неверно");
        EXPECT_TRUE(StaysWithdrawn());
        OpenWith("Секрет");
        EXPECT_TRUE(WaitUntil([&] { return Mapped(Id) && Managed(Id); }));
        EXPECT_TRUE(Main->isVisible());
        EXPECT_TRUE(ModalAnswers.empty());
        ASSERT_GE(Messages.size(), 1u);
        EXPECT_EQ(Messages.back().Text, "Пароль неверен!");
        Main->mnuExit->trigger();
        Main.reset();
        TrayPwd.reset();
    }
}

TEST_F(NoTrayTest, WithoutTheTrayPasswordTheWindowMinimisesAndTheWindowManagerBringsItBack) {
    KEPLO_NEEDS_WM_DISPLAY();
    Start(false);
    if (HasFatalFailure()) return;
    QTest::keyClick(Main->edMask, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !Mapped(Id); }));
    EXPECT_TRUE(Main->isMinimized());
    EXPECT_TRUE(Managed(Id)) << "an ordinary minimised window stays on the task bar";
    EXPECT_EQ(Values32(Id, "WM_STATE"), (std::vector<std::uint32_t>{IconicState, XCB_WINDOW_NONE}));
    SendToTheWindowManager(Id, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0}, Other.Get());
    EXPECT_TRUE(WaitUntil([&] { return Mapped(Id); }));
    EXPECT_EQ(Values32(Id, "WM_STATE"), (std::vector<std::uint32_t>{NormalState, XCB_WINDOW_NONE}));
    Main->mnuExit->trigger();
}

} // namespace
} // namespace keplo::test
