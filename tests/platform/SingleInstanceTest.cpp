/*
 * Exercises the single-instance guard from two sides: in-process TSingleInstance objects check the
 * lock file, its mode and the wake-up handshake, and separate probe processes run through TProbe
 * play whole start-ups that share one runtime folder and one settings folder. The fixture gives
 * each test fresh temporary runtime and config folders, so lock files, socket files and the stored
 * Hwnd never carry over between tests. Probes report through standard output lines that the tests
 * match by prefix, and their exit codes (2 sent, 3 not sent, 0 normal end) tell how a start-up
 * went. Socket paths come from SocketOf, so the tests follow the guard's own naming.
 */
#include "platform/SingleInstance.h"

#include "platform/RegIniFile.h"
#include "platform/Settings.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace keplo {
namespace {

// Milliseconds; it bounds most waits on a process, a line or a deadline in this file, and those
// waits end as soon as their condition holds, so the length only matters when something hangs.
constexpr int Timeout = 15000;

// A program that plays a Keplo start-up (tests/platform/probe/instance_probe.cpp).
class TProbe {
public:
    // The probe inherits the test's environment except XDG_CONFIG_HOME, which points at the
    // fixture's config folder so its stored Hwnd lands in the same ini file that StoredHwnd()
    // reads. Standard error is forwarded to the test's output while standard output is captured
    // for Lines. Started records whether the launch succeeded within Timeout, and the tests check
    // it rather than the constructor asserting.
    TProbe(const QString& RuntimeDir, const QString& ConfigDir) {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert("XDG_CONFIG_HOME", ConfigDir);
        Process.setProcessEnvironment(Env);
        Process.setProgram(QStringLiteral(KEPLO_INSTANCE_PROBE));
        Process.setArguments({RuntimeDir});
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process.start();
        Started = Process.waitForStarted(Timeout);
    }
    // Kills a probe that is still running, so a test that stops early on a failed assertion leaves
    // no process holding the lock or the socket for the next test.
    ~TProbe() {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished(Timeout);
        }
    }
    TProbe(const TProbe&) = delete;
    TProbe& operator=(const TProbe&) = delete;

    bool Started = false;

    // The first line read so far that starts with Prefix, waiting for it when needed.
    QString WaitForLine(const QString& Prefix) {
        // Lines collected by an earlier wait are scanned again first, so a line already read is
        // found at once; otherwise it polls in 100 ms steps, reading whatever arrived, until the
        // deadline passes or the probe ends.
        const QDeadlineTimer Deadline(Timeout);
        for (;;) {
            for (const QString& Line : Lines)
                if (Line.startsWith(Prefix)) return Line;
            // A probe that has ended prints nothing more, so polling on would only spin until the
            // deadline.
            if (Deadline.hasExpired() || Process.state() == QProcess::NotRunning) break;
            Process.waitForReadyRead(100);
            ReadLines();
        }
        // One more read after the loop picks up output that arrived together with the process end,
        // so a final line such as "bye 1" is not missed; an empty string means no line matched.
        ReadLines();
        for (const QString& Line : Lines)
            if (Line.startsWith(Prefix)) return Line;
        return QString();
    }

    // Closes the probe's input (a running probe then ends) and waits for its end.
    int Finish() {
        // Closing standard input makes a listening probe read 0 bytes and end with "bye <count>";
        // a probe that has already exited is unaffected. An abnormal end, such as a crash or a
        // kill, gives -1, so it can never be mistaken for the exit codes 0, 2 or 3.
        Process.closeWriteChannel();
        Process.waitForFinished(Timeout);
        ReadLines();
        return Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
    }

    // SIGKILL leaves the probe no chance to run its clean end, which the tests rely on to find its
    // socket file still in place afterwards.
    void Kill() {
        ::kill(static_cast<pid_t>(Process.processId()), SIGKILL);
        Process.waitForFinished(Timeout);
        ReadLines();
    }

    // Counts whole lines equal to Line, for example how many "wakeup" lines a probe printed.
    int Count(const QString& Line) const { return static_cast<int>(Lines.count(Line)); }
    QStringList Lines;

private:
    // Output may arrive cut in the middle of a line, so bytes pile up in Pending and only complete
    // lines up to a '\n' move to Lines. For example, Pending "running 12\nwak" adds "running 12"
    // and keeps "wak" for the next read.
    void ReadLines() {
        Pending += Process.readAllStandardOutput();
        qsizetype End;
        while ((End = Pending.indexOf('\n')) >= 0) {
            Lines << QString::fromUtf8(Pending.left(End));
            Pending.remove(0, End + 1);
        }
    }

    QProcess Process;
    QByteArray Pending;
};

// A socket file left behind by an instance that is gone: bound once, never listened on.
void MakeStaleSocket(const QString& Path) {
    // bind alone creates the socket file; closing it without ever calling listen leaves a file
    // that refuses connections, as one left by an instance that was killed.
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(Fd, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const QByteArray Native = QFile::encodeName(Path);
    // The zero-initialised address supplies the terminating NUL after the copied name.
    std::copy(Native.begin(), Native.end(), Address.sun_path);
    ASSERT_EQ(::bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0);
    ::close(Fd);
    ASSERT_TRUE(QFileInfo::exists(Path));
}

// Connects to a socket file; -1 when nobody listens.
int ConnectTo(const QString& Path) {
    // On success the caller owns the returned descriptor and must close it.
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const QByteArray Native = QFile::encodeName(Path);
    std::copy(Native.begin(), Native.end(), Address.sun_path);
    if (::connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0) {
        ::close(Fd);
        return -1;
    }
    return Fd;
}

class SingleInstance : public ::testing::Test {
protected:
    QTemporaryDir Runtime; // made 0700 by QTemporaryDir
    QTemporaryDir Config;

    QString RuntimeDir() const { return Runtime.path(); }
    QString ConfigDir() const { return Config.path(); }
    QString IniFile() const { return Config.path() + "/MOX/Keplo.ini"; }
    // Opens a new TRegIniFile on each call, so no object is held open while the probes write the
    // file.
    int StoredHwnd() const {
        TRegIniFile RegFile(IniFile());
        return ReadHwnd(RegFile);
    }
    // A throw-away guard on the same runtime folder is built only to ask for the socket name, so
    // the tests hard-code no naming scheme.
    QString SocketOf(int Hwnd) const { return TSingleInstance(RuntimeDir()).SocketFileName(Hwnd); }
};

// Masking with 0777 drops the file-type bits before the permission check, e.g. a regular file's
// st_mode 0100600 gives 0600. Second fails to acquire while First holds the lock and so may not
// listen; once First is destroyed, the lock is free again.
TEST_F(SingleInstance, TheLockIsExclusiveAndFreedWithItsHolder) {
    auto First = std::make_unique<TSingleInstance>(RuntimeDir());
    EXPECT_TRUE(First->Acquire());
    EXPECT_TRUE(First->HoldsLock());
    const QString LockFile = RuntimeDir() + "/MoxKeploOneCopyMutex";
    EXPECT_EQ(First->LockFileName(), LockFile);
    struct stat St {};
    ASSERT_EQ(::stat(QFile::encodeName(LockFile).constData(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0600u);

    TSingleInstance Second(RuntimeDir());
    EXPECT_FALSE(Second.Acquire());
    EXPECT_FALSE(Second.Listen()) << "only the holder of the lock listens";
    First.reset();
    EXPECT_TRUE(Second.Acquire());
}

// A child started while the lock is held could inherit the lock's descriptor; the test expects the
// lock to be free once the guard is gone, even though the child still runs.
TEST_F(SingleInstance, ProgramsWeLaunchDoNotKeepTheLock) {
    auto Guard = std::make_unique<TSingleInstance>(RuntimeDir());
    ASSERT_TRUE(Guard->Acquire());
    QProcess Child; // a browser opened from a launchable field, say
    Child.start("sleep", {"30"});
    ASSERT_TRUE(Child.waitForStarted(Timeout));
    Guard.reset();
    TSingleInstance Next(RuntimeDir());
    EXPECT_TRUE(Next.Acquire());
    Child.kill();
    Child.waitForFinished(Timeout);
}

// With an empty runtime folder, Acquire still reports success so start-up goes on, but nothing is
// locked, nothing listens, Hwnd stays 0 and no wake-up can be sent.
TEST_F(SingleInstance, WithoutARuntimeFolderEveryStartRunsUnguarded) {
    TSingleInstance Guard{QString()};
    EXPECT_TRUE(Guard.Acquire());
    EXPECT_FALSE(Guard.HoldsLock());
    EXPECT_FALSE(Guard.Listen());
    EXPECT_EQ(Guard.Hwnd(), 0);
    EXPECT_FALSE(Guard.SendWakeUp(1234));
}

// The sender runs on another thread because SendWakeUp waits for the listener, and the listener
// side only runs while this thread processes events in the loop below. Hwnd here equals the
// process id.
TEST_F(SingleInstance, TheWakeUpReachesTheListenerInTheSameUsersProcess) {
    TSingleInstance Guard(RuntimeDir());
    ASSERT_TRUE(Guard.Acquire());
    ASSERT_TRUE(Guard.Listen());
    EXPECT_EQ(Guard.Hwnd(), static_cast<int>(::getpid()));
    int WakeUps = 0;
    QObject::connect(&Guard, &TSingleInstance::WakeUp, [&WakeUps] { ++WakeUps; });
    TSingleInstance Sender(RuntimeDir());
    std::future<bool> Sent =
        std::async(std::launch::async, [&] { return Sender.SendWakeUp(Guard.Hwnd()); });
    const QDeadlineTimer Deadline(Timeout);
    while (WakeUps == 0 && !Deadline.hasExpired()) QCoreApplication::processEvents();
    EXPECT_TRUE(Sent.get());
    EXPECT_EQ(WakeUps, 1);
}

// For each greeting (none, a foreign text, and the greeting for 4242 on the socket named for
// 4343), a send with a 500 ms limit must fail, and the sender must close without writing a single
// byte.
TEST_F(SingleInstance, NothingIsSentToASocketThatDoesNotNameItselfAsOurs) {
    // Someone else listens under the name that "Hwnd" points to and says nothing, or says
    // something else: the wake-up must not reach it.
    for (const QByteArray& Greeting :
         {QByteArray(), QByteArray("HELLO THERE!"), TSingleInstance::Greeting(4242)}) {
        const QString Path = SocketOf(4343);
        ::unlink(QFile::encodeName(Path).constData());
        // The unlink above removes the file bound in the previous round, or bind would fail.
        const int Listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        const QByteArray Native = QFile::encodeName(Path);
        std::copy(Native.begin(), Native.end(), Address.sun_path);
        ASSERT_EQ(::bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0);
        ASSERT_EQ(::listen(Listener, 4), 0);
        std::future<bool> Sent = std::async(std::launch::async, [&] {
            return TSingleInstance(RuntimeDir()).SendWakeUp(4343, 500);
        });
        // Accepted on the test thread while the sender, on its own thread, waits for a greeting.
        const int Peer = ::accept(Listener, nullptr, nullptr);
        ASSERT_GE(Peer, 0);
        if (!Greeting.isEmpty()) ::send(Peer, Greeting.constData(), Greeting.size(), 0);
        EXPECT_FALSE(Sent.get()) << Greeting.constData();
        char Buffer[64];
        // recv returns 0 only at an orderly close with no data queued, since any byte the sender
        // wrote would be returned first.
        EXPECT_EQ(::recv(Peer, Buffer, sizeof Buffer, 0), 0) << "the peer heard something";
        ::close(Peer);
        ::close(Listener);
    }
}

TEST_F(SingleInstance, ASecondStartWakesTheFirstExactlyOnceAndEnds) {
    TProbe First(RuntimeDir(), ConfigDir());
    ASSERT_TRUE(First.Started);
    const QString Running = First.WaitForLine("running ");
    ASSERT_FALSE(Running.isEmpty()) << First.Lines.join('|').toStdString();
    // mid(8) skips the eight characters of "running ", e.g. "running 4711" gives 4711.
    const int Hwnd = Running.mid(8).toInt();
    EXPECT_GT(Hwnd, 0);
    EXPECT_EQ(StoredHwnd(), Hwnd);
    EXPECT_TRUE(QFileInfo(SocketOf(Hwnd)).exists());

    TProbe Second(RuntimeDir(), ConfigDir());
    // The second start ends by itself, so Finish only collects exit code 2 and its single line.
    EXPECT_EQ(Second.Finish(), 2);
    EXPECT_EQ(Second.Lines, QStringList{"sent"});
    EXPECT_EQ(First.WaitForLine("wakeup"), "wakeup");
    EXPECT_EQ(StoredHwnd(), Hwnd) << "the second start leaves Hwnd alone";

    EXPECT_EQ(First.Finish(), 0);
    EXPECT_EQ(First.Count("wakeup"), 1) << First.Lines.join('|').toStdString();
    EXPECT_EQ(First.Lines.last(), "bye 1");
    EXPECT_FALSE(QFileInfo(SocketOf(Hwnd)).exists()) << "a clean end removes the socket";
}

TEST_F(SingleInstance, AStartAfterTheFirstWasKilledRunsNormally) {
    int KilledHwnd = 0;
    {
        // Scoped so that the killed probe is fully gone before the next one starts.
        TProbe First(RuntimeDir(), ConfigDir());
        const QString Running = First.WaitForLine("running ");
        ASSERT_FALSE(Running.isEmpty());
        KilledHwnd = Running.mid(8).toInt();
        First.Kill();
    }
    EXPECT_TRUE(QFileInfo(SocketOf(KilledHwnd)).exists()) << "SIGKILL leaves the socket behind";
    EXPECT_EQ(StoredHwnd(), KilledHwnd);

    TProbe Next(RuntimeDir(), ConfigDir());
    const QString Running = Next.WaitForLine("running ");
    ASSERT_FALSE(Running.isEmpty()) << Next.Lines.join('|').toStdString();
    // The new instance clears the stale socket left by the killed instance before it starts
    // listening.
    EXPECT_FALSE(QFileInfo(SocketOf(KilledHwnd)).exists()) << "the stale socket was cleared";

    TProbe Waker(RuntimeDir(), ConfigDir());
    EXPECT_EQ(Waker.Finish(), 2);
    EXPECT_EQ(Next.WaitForLine("wakeup"), "wakeup");
    EXPECT_EQ(Next.Finish(), 0);
    EXPECT_EQ(Next.Count("wakeup"), 1);
}

TEST_F(SingleInstance, AStaleSocketFileDoesNotBlock) {
    // A stale socket plus a stored Hwnd that names it looks like a crashed instance; with no lock
    // held, the probe starts normally and replaces 999999 with its own Hwnd.
    MakeStaleSocket(SocketOf(999999));
    {
        TRegIniFile RegFile(IniFile());
        WriteHwnd(RegFile, 999999);
    }
    TProbe First(RuntimeDir(), ConfigDir());
    const QString Running = First.WaitForLine("running ");
    ASSERT_FALSE(Running.isEmpty()) << First.Lines.join('|').toStdString();
    EXPECT_NE(StoredHwnd(), 999999);

    TProbe Second(RuntimeDir(), ConfigDir());
    EXPECT_EQ(Second.Finish(), 2);
    EXPECT_EQ(First.WaitForLine("wakeup"), "wakeup");
    EXPECT_EQ(First.Finish(), 0);
}

TEST_F(SingleInstance, AStaleHwndWhileTheLockIsHeldReachesNobody) {
    // The running instance is still starting: it holds the lock, but "Hwnd" is an old one.
    TSingleInstance Starting(RuntimeDir());
    // The lock is held here, so the probe cannot acquire it and tries the stale Hwnd 999998, whose
    // socket refuses connections: "not sent", exit 3.
    ASSERT_TRUE(Starting.Acquire());
    MakeStaleSocket(SocketOf(999998));
    {
        TRegIniFile RegFile(IniFile());
        WriteHwnd(RegFile, 999998);
    }
    TProbe Second(RuntimeDir(), ConfigDir());
    EXPECT_EQ(Second.Finish(), 3);
    EXPECT_EQ(Second.Lines, QStringList{"not sent"});
}

TEST_F(SingleInstance, AConnectionThatSaysAnythingElseIsIgnored) {
    TProbe First(RuntimeDir(), ConfigDir());
    const QString Running = First.WaitForLine("running ");
    ASSERT_FALSE(Running.isEmpty());
    const QString Socket = SocketOf(Running.mid(8).toInt());

    const QByteArray Message = TSingleInstance::WakeUpMessage();
    // The same length as the real message with one byte different, so only the content can tell
    // them apart; OtherParameter below works the same way.
    QByteArray OtherNumber = Message;
    OtherNumber[8] = static_cast<char>(0xD3); // 0x08D3
    QByteArray OtherParameter = Message;
    OtherParameter[12] = 1;
    // Empty, foreign text, one byte short, one byte too many, doubled, a changed byte, 4096 bytes
    // of junk and a greeting; each comes on its own connection and none may count as a wake-up.
    const QByteArray Others[] = {
        QByteArray(),   QByteArray("hello"),   Message.left(Message.size() - 1),
        Message + '\0', Message + Message,     OtherNumber,
        OtherParameter, QByteArray(4096, 'x'), TSingleInstance::Greeting(1),
    };
    for (const QByteArray& Other : Others) {
        const int Fd = ConnectTo(Socket);
        ASSERT_GE(Fd, 0);
        ::send(Fd, Other.constData(), Other.size(), MSG_NOSIGNAL);
        ::close(Fd);
    }
    // One that connects and then says nothing at all must not hold up the real wake-up.
    const int Idle = ConnectTo(Socket);
    ASSERT_GE(Idle, 0);

    TProbe Second(RuntimeDir(), ConfigDir());
    EXPECT_EQ(Second.Finish(), 2);
    EXPECT_EQ(First.WaitForLine("wakeup"), "wakeup");
    ::close(Idle);
    EXPECT_EQ(First.Finish(), 0);
    EXPECT_EQ(First.Count("wakeup"), 1) << First.Lines.join('|').toStdString();
    EXPECT_EQ(First.Lines.last(), "bye 1");
}

} // namespace
} // namespace keplo
