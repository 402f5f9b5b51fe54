// The program itself, started as real processes: a second start on the same user's session
// wakes the running instance (its open action runs) and ends without a window.
#include "ProgramTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace keplo::test {
namespace {

using ProgramTest = TProgramTest;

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
