// The main window's place on a real X display with a window manager: start and exit any
// number of times and the window stays where the user left it; a maximised window stores its
// normal rectangle; after a trip to the tray it comes back where it was.
#include "UiTestSupport.h"
#include "X11Windows.h"
#include "X11WmSupport.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

namespace keplo::test {
namespace {

void AskAbout(QWidget& Window, const char* Type, std::array<std::uint32_t, 5> Data) {
    ASSERT_NE(Connection(), nullptr);
    SendToTheWindowManager(static_cast<xcb_window_t>(Window.winId()), Type, Data);
}

// The user drags the window: its frame's corner goes to the point.
void MoveByTheWindowManager(QWidget& Window, QPoint FrameCorner) {
    // North-west gravity (the point is the frame's corner), x and y given, from a pager.
    constexpr std::uint32_t Flags = 1 | 1 << 8 | 1 << 9 | 2 << 12;
    AskAbout(Window, "_NET_MOVERESIZE_WINDOW",
             {Flags, static_cast<std::uint32_t>(FrameCorner.x()),
              static_cast<std::uint32_t>(FrameCorner.y()), 0, 0});
}

// Asks the window manager to maximise the window, as its own key binding or a double click on
// the title bar would: the request does not go through Qt.
void MaximiseByTheWindowManager(QWidget& Window) {
    ASSERT_NE(Connection(), nullptr);
    // Add both maximised states, as a pager asks.
    AskAbout(Window, "_NET_WM_STATE",
             {1, Atom("_NET_WM_STATE_MAXIMIZED_VERT"), Atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
}

class MainPlacementTest : public TUiTest {
protected:
    // One start of the program on the same database and settings, the window mapped.
    TFMain& Start() {
        Open(DbPath());
        EXPECT_TRUE(Main->Loaded());
        EXPECT_TRUE(WaitFramed(*Main));
        return *Main;
    }
    // Esc sends the window to the tray; some time passes there.
    void ToTheTray() {
        QTest::keyClick(Main->edMask, Qt::Key_Escape);
        EXPECT_TRUE(WaitUntil([&] { return !Main->isVisible(); }));
        EXPECT_TRUE(Main->tiTray->Active());
        // The window manager lets the window go meanwhile.
        QTest::qWait(300);
    }
    // Back from the tray by the open action (the hot key, a click on the icon).
    void BackFromTheTray(const QRect& Inside) {
        Main->mnuOpenClick();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
        WaitUntil([&] { return Main->geometry() == Inside; }, 2000);
        QTest::qWait(100);
    }
    // The window stands exactly there: its inside, and its frame when Qt knows it (after a
    // window is shown again, Qt does not always learn the frame anew).
    void ExpectPlace(const QRect& Frame, const QRect& Inside) const {
        EXPECT_EQ(Main->geometry(), Inside);
        if (Main->frameGeometry() != Main->geometry()) {
            EXPECT_EQ(Main->frameGeometry(), Frame);
        }
    }
    // The exit command, as the user gives it, from the window or from the tray; the position
    // is stored on the way.
    void Exit(bool FromTray = false) {
        if (FromTray) ToTheTray();
        Main->mnuExit->trigger();
        QTest::qWait(50);
        Main.reset();
        TrayPwd.reset();
    }
    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(MainPlacementTest, FiveStartsAndExitsLeaveTheWindowExactlyWhereItWas) {
    KEPLO_NEEDS_WM_DISPLAY();
    Start();
    MoveByTheWindowManager(*Main, Available().topLeft() + QPoint(230, 170));
    ASSERT_TRUE(WaitUntil([&] { return Main->pos() == Available().topLeft() + QPoint(230, 170); }));
    const QRect Frame = Main->frameGeometry();
    const QRect Inside = Main->geometry();
    Exit();
    // Between the starts, the window visits the tray, and the exit comes from the window
    // or from the tray.
    for (int Cycle = 1; Cycle <= 5; ++Cycle) {
        SCOPED_TRACE(Cycle);
        Start();
        EXPECT_EQ(Main->frameGeometry(), Frame);
        EXPECT_EQ(Main->geometry(), Inside);
        if (Cycle % 2 == 1) {
            ToTheTray();
            BackFromTheTray(Inside);
            ExpectPlace(Frame, Inside);
        }
        Exit(Cycle == 2 || Cycle == 4);
    }
}

TEST_F(MainPlacementTest, ATallerWindowKeepsItsHeightAcrossStarts) {
    KEPLO_NEEDS_WM_DISPLAY();
    Start();
    Main->resize(Main->width(), Main->height() + 57);
    ASSERT_TRUE(WaitUntil([&] { return Main->height() == Main->minimumHeight() + 57; }));
    const QRect Inside = Main->geometry();
    Exit();
    Start();
    EXPECT_EQ(Main->geometry(), Inside);
    Exit();
}

TEST_F(MainPlacementTest, TheWindowOffersNoMaximiseAndAMaximisedExitStoresTheNormalRectangle) {
    KEPLO_NEEDS_WM_DISPLAY();
    Start();
    EXPECT_FALSE(Main->windowFlags() & Qt::WindowMaximizeButtonHint);
    MoveByTheWindowManager(*Main, Available().topLeft() + QPoint(150, 120));
    ASSERT_TRUE(WaitUntil([&] { return Main->pos() == Available().topLeft() + QPoint(150, 120); }));
    const QRect Normal = Main->geometry();
    // The window manager may maximise it all the same (its own key or a double click).
    MaximiseByTheWindowManager(*Main);
    ASSERT_TRUE(WaitUntil([&] { return Main->isMaximized() && Main->geometry() != Normal; }));
    Exit();
    Start();
    EXPECT_FALSE(Main->isMaximized());
    EXPECT_EQ(Main->geometry(), Normal);
    // The title bar can be reached: the frame starts on the screen.
    EXPECT_TRUE(Available().contains(Main->frameGeometry().topLeft()));
    Exit();
}

TEST_F(MainPlacementTest, AStoredPositionAboveTheScreenComesBackWithTheTitleBarOnIt) {
    KEPLO_NEEDS_WM_DISPLAY();
    Start();
    const QSize Size = Main->size();
    Exit();
    // What an older version stored after a maximised exit: the window's top at the screen's.
    const QRect Screen = QGuiApplication::primaryScreen()->geometry();
    WriteIni("NormPos", QStringLiteral("%1,%2,%3,%4")
                            .arg(Screen.left() + 40)
                            .arg(Screen.top() - 5)
                            .arg(Screen.left() + 40 + Size.width())
                            .arg(Screen.top() - 5 + Size.height()));
    const QSize ScreenSize = QGuiApplication::primaryScreen()->virtualSize();
    WriteIni(QStringLiteral("NormPos(%1x%2)").arg(ScreenSize.width()).arg(ScreenSize.height()),
             IniValue("NormPos"));
    Start();
    WaitUntil([&] { return Available().contains(Main->frameGeometry().topLeft()); }, 2000);
    EXPECT_TRUE(Available().contains(Main->frameGeometry().topLeft()))
        << Main->frameGeometry().x() << "," << Main->frameGeometry().y();
    EXPECT_EQ(Main->frameGeometry().top(), Available().top());
    Exit();
}

TEST_F(MainPlacementTest, TheWindowComesBackFromTheTrayWhereItWas) {
    KEPLO_NEEDS_WM_DISPLAY();
    Start();
    MoveByTheWindowManager(*Main, Available().topLeft() + QPoint(310, 60));
    ASSERT_TRUE(WaitUntil([&] { return Main->pos() == Available().topLeft() + QPoint(310, 60); }));
    const QRect Frame = Main->frameGeometry();
    const QRect Inside = Main->geometry();
    for (int Trip = 1; Trip <= 2; ++Trip) {
        SCOPED_TRACE(Trip);
        ToTheTray();
        BackFromTheTray(Inside);
        ExpectPlace(Frame, Inside);
    }
    Exit();
}

} // namespace
} // namespace keplo::test
