// The main of the Qt test executables (the platform layer's and the program's): every folder of
// the user (settings, runtime, cache, temporary files) moves into a throw-away folder for the
// whole run, and the tests run under one application object.
//
// The target says what it needs:
//   KEPLO_TEST_PROGRAM_APPLICATION  the program's own application object, with the library
//                                   started (the program's tests); otherwise a plain one.
//   KEPLO_TEST_DISPLAY_VARIABLE     the environment variable that names an X display to run
//                                   on (Qt's xcb platform); without it, or when it is empty,
//                                   the tests run on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef KEPLO_TEST_PROGRAM_APPLICATION
#include "crypto/Library.h"
#include "ui/Application.h"
#endif

namespace {

bool MoveUserFoldersInto(const QTemporaryDir& Home) {
    if (!Home.isValid()) return false;
    for (const char* Name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qputenv(Name, (Home.path() + '/' + Name).toLocal8Bit());
    const QString Runtime = Home.path() + "/XDG_RUNTIME_DIR";
    if (!QDir().mkdir(Runtime) ||
        !QFile::setPermissions(Runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    qputenv("XDG_RUNTIME_DIR", Runtime.toLocal8Bit());
    qputenv("TMPDIR", Home.path().toLocal8Bit());
    return true;
}

void ChoosePlatform() {
    QByteArray Display;
#ifdef KEPLO_TEST_DISPLAY_VARIABLE
    Display = qgetenv(KEPLO_TEST_DISPLAY_VARIABLE);
#endif
    if (Display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("DISPLAY", Display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir Home;
    if (!MoveUserFoldersInto(Home)) return 1;
    ChoosePlatform();
#ifdef KEPLO_TEST_PROGRAM_APPLICATION
    keplo::TLibraryScope Library;
    keplo::TApplication App(argc, argv);
    App.Initialize();
#else
    QApplication App(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
