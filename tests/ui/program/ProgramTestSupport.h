#pragma once
// The fixture of the tests that start the program as real processes: the user's folders
// (settings, runtime folder) and the database in a throw-away folder, the program built for
// the tests (KEPLO_PROGRAM_UNDER_TEST) noting what it does in a log (OpenLog.h).
#include "OpenLog.h"
#include "platform/RegIniFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace keplo::test {

class TProgramTest : public ::testing::Test {
protected:
    static constexpr int Timeout = 20000;

    void SetUp() override {
        ASSERT_TRUE(Home.isValid());
        ASSERT_TRUE(QDir().mkdir(Runtime()));
        ASSERT_TRUE(QFile::setPermissions(Runtime(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        Env = QProcessEnvironment::systemEnvironment();
        Env.insert("XDG_RUNTIME_DIR", Runtime());
        Env.insert("XDG_CONFIG_HOME", Home.path() + "/config");
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        Env.insert(OpenLogVariable, OpenLog());
    }

    QString Runtime() const { return Home.path() + "/runtime"; }
    QString OpenLog() const { return Home.path() + "/open.log"; }
    QString Database() const { return Home.path() + "/data/my base.kvd"; }
    QString IniFile() const { return Home.path() + "/config/MOX/Keplo.ini"; }

    void Start(QProcess& Process,
               const QString& Program = QStringLiteral(KEPLO_PROGRAM_UNDER_TEST)) const {
        Process.setProcessEnvironment(Env);
        Process.setWorkingDirectory(Home.path());
        Process.setProgram(Program);
        Process.setArguments({"/FILE" + Database()});
        Process.setProcessChannelMode(QProcess::ForwardedChannels);
        Process.start();
        ASSERT_TRUE(Process.waitForStarted(Timeout));
    }
    static void Stop(QProcess& Process) {
        Process.kill();
        Process.waitForFinished(Timeout);
    }

    int Hwnd() const {
        TRegIniFile Ini(IniFile());
        return Ini.ReadInteger("", "Hwnd", 0);
    }
    QString ReadLog() const {
        QFile Log(OpenLog());
        return Log.open(QIODevice::ReadOnly) ? QString::fromUtf8(Log.readAll()) : QString();
    }

    // Waits until Done holds, or the time is up.
    template <class TDone> static bool WaitFor(TDone Done, int Milliseconds = Timeout) {
        const QDeadlineTimer Deadline(Milliseconds);
        while (!Done()) {
            if (Deadline.hasExpired()) return false;
            QThread::msleep(50);
        }
        return true;
    }

    QTemporaryDir Home;
    QProcessEnvironment Env;
};

} // namespace keplo::test
