// The program itself on an X display with a window manager and no notification area, with the
// tray password on: Esc hides the window, what a task bar does to bring it back shows nothing
// of the database, and a second start asks the tray password before the window comes back.
#include "ProgramTestSupport.h"
#include "UiTestSupport.h"
#include "X11Windows.h"
#include "X11WmSupport.h"

#include <QElapsedTimer>
#include <QSettings>

namespace keplo::test {
namespace {

constexpr xcb_keysym_t XK_Escape = 0xff1b;

class ProgramNoTrayTest : public TProgramTest {
protected:
    void SetUp() override {
        TProgramTest::SetUp();
        if (!HaveWmDisplay()) return;
        ASSERT_TRUE(Other.Ok());
        Env.insert("QT_QPA_PLATFORM", "xcb");
        Env.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
        // The start-up prompt, then the tray password of a second start (wrong) and of a
        // third (right).
        Env.insert(AnswersVariable, "Секрет\nсекрет\nСекрет");
        QSettings Ini(IniFile(), QSettings::IniFormat);
        Ini.setValue("Sets/TrayPwd", "1");
        Ini.sync();
        ASSERT_TRUE(QDir().mkpath(Home.path() + "/data"));
        WriteDatabase(Database().toStdString(), {{MakeSection("Web", 1, 2, {"Сайт:", "Пароль:"})},
                                                 {MakeItem(1, {"bank", "p4ss"})},
                                                 Cp("Секрет")});
    }

    // The main window of the process: a client of the window manager with the process's id
    // and the main window's title.
    xcb_window_t MainWindowOf(const QProcess& Process) const {
        for (const std::uint32_t Window :
             Values32(Root(Other.Get()), "_NET_CLIENT_LIST", Other.Get())) {
            const std::vector<std::uint32_t> Pid = Values32(Window, "_NET_WM_PID", Other.Get());
            if (Pid.size() == 1 && Pid[0] == static_cast<std::uint32_t>(Process.processId()) &&
                Utf8Property(Window, "_NET_WM_NAME", Other.Get()) == "Кепломан 1.20")
                return Window;
        }
        return XCB_WINDOW_NONE;
    }

    // Whether the window ends withdrawn and stays so for a while (a map by another client
    // shows it for a moment, blank, before it is withdrawn again).
    bool StaysWithdrawn(xcb_window_t Window) const {
        QElapsedTimer Steady;
        Steady.start();
        return WaitFor([&] {
            if (!Withdrawn(Window, Other.Get())) Steady.start();
            return Steady.elapsed() >= 700;
        });
    }

    // A second start: it wakes the first and ends.
    void StartAgain() {
        QProcess Again;
        Start(Again);
        ASSERT_TRUE(Again.waitForFinished(Timeout));
        EXPECT_EQ(Again.exitCode(), 0);
    }

    mutable TOtherClient Other;
};

TEST_F(ProgramNoTrayTest, EscHidesTheWindowAndOnlyASecondStartBringsItBackThroughThePassword) {
    KEPLO_NEEDS_WM_DISPLAY();
    QProcess First;
    Start(First);
    xcb_window_t Window = XCB_WINDOW_NONE;
    ASSERT_TRUE(WaitFor([&] {
        Window = MainWindowOf(First);
        return (Window != XCB_WINDOW_NONE && Mapped(Window, Other.Get())) ||
               First.state() == QProcess::NotRunning;
    }));
    ASSERT_EQ(First.state(), QProcess::Running);
    ASSERT_TRUE(WaitFor([&] { return Hwnd() != 0; }));
    EXPECT_EQ(ReadLog(), "ask FPassword\n");

    // Esc on the keyboard, with the window active.
    SendToTheWindowManager(Window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0},
                           Other.Get());
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<std::uint32_t> Active =
            Values32(Root(Other.Get()), "_NET_ACTIVE_WINDOW", Other.Get());
        return Active.size() == 1 && Active[0] == Window;
    }));
    Other.Type(XK_Escape);
    EXPECT_TRUE(StaysWithdrawn(Window));

    // A click on the task bar's button, a pager: the window stays away, and nothing of the
    // database shows; nothing is asked either.
    BringBackAsATaskBarWould(Window, Other.Get());
    EXPECT_TRUE(StaysWithdrawn(Window));
    EXPECT_EQ(ReadLog(), "ask FPassword\n");

    // A second start asks the tray password; a wrong answer leaves the window away.
    StartAgain();
    const QString Wrong = QStringLiteral("ask FPassword\nopen\nask FTrayPwd\n") +
                          MessageLogLine("error", "Кепломан", "Пароль неверен!") + '\n';
    EXPECT_TRUE(WaitFor([&] { return ReadLog() == Wrong; })) << ReadLog().toStdString();
    EXPECT_TRUE(StaysWithdrawn(Window));
    // The right one brings it back.
    StartAgain();
    EXPECT_TRUE(WaitFor([&] { return ReadLog() == Wrong + "open\nask FTrayPwd\n"; }))
        << ReadLog().toStdString();
    EXPECT_TRUE(
        WaitFor([&] { return Mapped(Window, Other.Get()) && Managed(Window, Other.Get()); }));
    EXPECT_EQ(First.state(), QProcess::Running);
    Stop(First);
}

} // namespace
} // namespace keplo::test
