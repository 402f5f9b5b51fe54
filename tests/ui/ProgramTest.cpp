// The program itself, started as real processes: a second start on the same user's session
// wakes the running instance (its open action runs) and ends without a window, also when
// another user has taken the name of the lock's folder in the shared temporary folder.
#include "ProgramTestSupport.h"
#include "ui/Keplo.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace keplo::test {
namespace {

class ProgramTest : public TProgramTest {
protected:
    // The folders of a session without XDG_RUNTIME_DIR (su, ssh -X): the shared temporary
    // folder, the user's home and cache folders.
    QString Tmp() const { return Home.path() + "/tmp"; }
    QString Cache() const { return Home.path() + "/cache"; }
    QString TmpRuntime() const { return Tmp() + "/keplo-runtime-" + QString::number(::geteuid()); }
    void WithoutSessionRuntime() {
        ASSERT_TRUE(QDir().mkpath(Tmp()));
        ASSERT_TRUE(QDir().mkpath(Home.path() + "/home"));
        Env.remove("XDG_RUNTIME_DIR");
        Env.insert("TMPDIR", Tmp());
        Env.insert("HOME", Home.path() + "/home");
        Env.insert("XDG_CACHE_HOME", Cache());
    }
};

TEST_F(ProgramTest, ASecondStartWakesTheRunningInstanceAndEnds) {
    QProcess First;
    Start(First);
    // Running once its windows exist: "Hwnd" names it and the new database is on disk.
    ASSERT_TRUE(WaitFor([&] { return Hwnd() != 0 || First.state() == QProcess::NotRunning; }));
    ASSERT_EQ(First.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(Database()));
    EXPECT_FALSE(QFile::exists(OpenLog()));

    for (int Start2 = 1; Start2 <= 2; ++Start2) {
        QProcess Second;
        Start(Second);
        ASSERT_TRUE(Second.waitForFinished(Timeout));
        EXPECT_EQ(Second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Second.exitCode(), 0);
        // The first instance ran its open action once for every second start.
        EXPECT_TRUE(WaitFor([&] { return QFile(OpenLog()).size() == 5 * Start2; }))
            << QFile(OpenLog()).size();
        EXPECT_EQ(First.state(), QProcess::Running);
    }

    First.terminate();
    if (!First.waitForFinished(Timeout)) {
        First.kill();
        First.waitForFinished(Timeout);
    }
    QFile Log(OpenLog());
    ASSERT_TRUE(Log.open(QIODevice::ReadOnly));
    EXPECT_EQ(Log.readAll(), "open\nopen\n");
}

TEST_F(ProgramTest, AStartAfterAnInstanceWasKilledRunsNormally) {
    {
        QProcess First;
        Start(First);
        ASSERT_TRUE(WaitFor([&] { return Hwnd() != 0; }));
        First.kill();
        ASSERT_TRUE(First.waitForFinished(Timeout));
    }
    const int OldHwnd = Hwnd();
    QProcess Next;
    Start(Next);
    // It takes over: its own "Hwnd" replaces the dead one's, and it keeps running.
    ASSERT_TRUE(WaitFor([&] { return Hwnd() != OldHwnd || Next.state() == QProcess::NotRunning; }));
    EXPECT_EQ(Next.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(OpenLog()));
    Next.kill();
    Next.waitForFinished(Timeout);
}

// Without the session's runtime folder the lock and the wake-up socket go to a folder of ours
// in the temporary folder; when another user has made that folder first, they go to the
// user's cache folder instead, and a second start still finds and wakes the first.
TEST_F(ProgramTest, AnotherUsersFolderInTheTemporaryFolderLeavesTheGuardOn) {
    WithoutSessionRuntime();
    ASSERT_TRUE(QDir().mkdir(TmpRuntime()));
    ASSERT_EQ(::chmod(QFile::encodeName(TmpRuntime()).constData(), 0777), 0);
    if (::chown(QFile::encodeName(TmpRuntime()).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a folder to another user (needs root)";

    QProcess First;
    Start(First);
    ASSERT_TRUE(WaitFor([&] { return Hwnd() != 0 || First.state() == QProcess::NotRunning; }));
    ASSERT_EQ(First.state(), QProcess::Running);
    const QString Own = Cache() + "/keplo/runtime";
    EXPECT_TRUE(QFile::exists(Own + "/MoxKeploOneCopyMutex"));
    EXPECT_EQ(QDir(TmpRuntime())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList())
        << "nothing of ours goes into the other user's folder";

    QProcess Second;
    Start(Second);
    ASSERT_TRUE(Second.waitForFinished(Timeout));
    EXPECT_EQ(Second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Second.exitCode(), 0);
    EXPECT_TRUE(WaitFor([&] { return ReadLog() == "open\n"; })) << ReadLog().toStdString();
    EXPECT_EQ(First.state(), QProcess::Running);
    Stop(First);
}

// When no folder closed to others can be had at all, the program runs without the guard and
// says so at every start.
TEST_F(ProgramTest, WithoutAnyPrivateFolderEveryStartRunsAndWarns) {
    WithoutSessionRuntime();
    // Both names are taken by plain files: neither folder can be made.
    for (const QString& Blocker : {TmpRuntime(), Cache()}) {
        QFile File(Blocker);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    const QString Warning =
        MessageLogLine("warning", QStringLiteral("Кепломан"), UnguardedWarning) + '\n';

    QProcess First;
    Start(First);
    ASSERT_TRUE(WaitFor([&] { return ReadLog() == Warning; })) << ReadLog().toStdString();
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(Database()); }));
    EXPECT_EQ(First.state(), QProcess::Running);
    QProcess Second;
    Start(Second);
    EXPECT_TRUE(WaitFor([&] { return ReadLog() == Warning + Warning; })) << ReadLog().toStdString();
    // The second one stays: nothing told it of the first.
    EXPECT_FALSE(Second.waitForFinished(1000));
    EXPECT_EQ(Second.state(), QProcess::Running);
    EXPECT_EQ(First.state(), QProcess::Running);
    Stop(Second);
    Stop(First);
}

// The shipped program, once running, writes no core file and cannot be raised to one (its
// process is made non-dumpable in the same step; the start-up routine's test reads that back).
TEST_F(ProgramTest, TheShippedProgramWritesNoCore) {
    QProcess Program;
    Start(Program, QStringLiteral(KEPLO_SHIPPED_PROGRAM));
    ASSERT_TRUE(WaitFor([&] { return Hwnd() != 0 || Program.state() == QProcess::NotRunning; }));
    ASSERT_EQ(Program.state(), QProcess::Running);
    QFile Limits(QStringLiteral("/proc/%1/limits").arg(Program.processId()));
    ASSERT_TRUE(Limits.open(QIODevice::ReadOnly));
    const QStringList Lines = QString::fromLatin1(Limits.readAll()).split('\n');
    const auto Core = std::find_if(Lines.begin(), Lines.end(), [](const QString& Line) {
        return Line.startsWith(QLatin1String("Max core file size"));
    });
    ASSERT_NE(Core, Lines.end());
    EXPECT_EQ(Core->simplified(), QStringLiteral("Max core file size 0 0 bytes"));
    Program.kill();
    Program.waitForFinished(Timeout);
}

} // namespace
} // namespace keplo::test
