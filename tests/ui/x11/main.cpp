// The window tests that need a real X server with a window manager (stacking, frames,
// placement) run on the display of KEPLO_TEST_WM_DISPLAY: an Xvfb with openbox that the test
// script started. Every folder of the user is moved into a throw-away folder, as for the
// offscreen tests. Without that display every test skips.
#include "X11WmSupport.h"
#include "crypto/Library.h"
#include "ui/Application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace keplo::test {
bool HaveWmDisplay = false;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QTemporaryDir Home;
    if (!Home.isValid()) return 1;
    for (const char* Name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qputenv(Name, (Home.path() + '/' + Name).toLocal8Bit());
    const QString Runtime = Home.path() + "/XDG_RUNTIME_DIR";
    if (!QDir().mkdir(Runtime) ||
        !QFile::setPermissions(Runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return 1;
    qputenv("XDG_RUNTIME_DIR", Runtime.toLocal8Bit());
    qputenv("TMPDIR", Home.path().toLocal8Bit());
    const QByteArray Display = qgetenv("KEPLO_TEST_WM_DISPLAY");
    keplo::test::HaveWmDisplay = !Display.isEmpty();
    if (keplo::test::HaveWmDisplay) {
        qputenv("DISPLAY", Display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    keplo::TLibraryScope Library;
    keplo::TApplication App(argc, argv);
    App.Initialize();
    return RUN_ALL_TESTS();
}
