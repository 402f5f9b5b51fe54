#pragma once
// Helpers of the tests on the X display with a window manager.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLatin1String>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace keplo::test {

// True when the test script gave us an X display with a window manager: the tests then run
// on Qt's xcb platform (offscreen otherwise).
inline bool HaveWmDisplay() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

#define KEPLO_NEEDS_WM_DISPLAY()                                                                   \
    do {                                                                                           \
        if (!::keplo::test::HaveWmDisplay())                                                       \
            GTEST_SKIP() << "no X display with a window manager (KEPLO_TEST_WM_DISPLAY)";          \
    } while (false)

// Runs the event loop until the condition holds or the time is up; gives the condition.
inline bool WaitUntil(const std::function<bool()>& Condition, int Milliseconds = 5000) {
    QElapsedTimer Timer;
    Timer.start();
    while (!Condition()) {
        if (Timer.elapsed() > Milliseconds) return false;
        QTest::qWait(20);
    }
    return true;
}

// Waits until the window is mapped and the window manager has framed it (its frame is larger
// than the window itself), then lets pending events settle.
//
// A busy machine may deliver the frame's final place some time after the window's own, so
// the two are taken as settled only once the frame holds the window and neither has moved
// for 100 ms (for at most two seconds more).
inline bool WaitFramed(QWidget& Window) {
    const bool Ok = QTest::qWaitForWindowExposed(&Window, 5000) &&
                    WaitUntil([&] { return Window.frameGeometry() != Window.geometry(); });
    QRect Inside, Frame;
    QElapsedTimer Steady;
    WaitUntil(
        [&] {
            if (Window.geometry() != Inside || Window.frameGeometry() != Frame) {
                Inside = Window.geometry();
                Frame = Window.frameGeometry();
                Steady.start();
                return false;
            }
            return Frame.contains(Inside) && Steady.elapsed() >= 100;
        },
        2000);
    return Ok;
}

} // namespace keplo::test
