// The X11 tests run on the display of KEPLO_TEST_DISPLAY (an Xvfb the test script started),
// with Qt on its xcb platform. Without that display every test skips.
#include "X11Support.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>

namespace keplo::test {
QGuiApplication* X11App = nullptr;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QByteArray Display = qgetenv("KEPLO_TEST_DISPLAY");
    std::unique_ptr<QGuiApplication> App;
    if (!Display.isEmpty() && !GTEST_FLAG_GET(list_tests)) {
        qputenv("DISPLAY", Display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        App = std::make_unique<QGuiApplication>(argc, argv);
        keplo::test::X11App = App.get();
    }
    return RUN_ALL_TESTS();
}
