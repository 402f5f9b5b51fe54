// The platform tests run on Qt's offscreen platform, with every folder of the user (settings,
// runtime, cache, temporary files) moved into a throw-away folder for the whole run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
