#include "platform/SingleInstance.h"

#include "platform/PrivateDir.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace keplo {
namespace {

const QString LockName = QStringLiteral("MoxKeploOneCopyMutex");
const QString SocketPrefix = QStringLiteral("keplo-wake-");
const QByteArray Magic = QByteArrayLiteral("MOXKEPLO");

// A connection that has not finished its message by then is dropped.
constexpr int ConnectionTimeoutMs = 3000;
// More open connections than this at once are refused; only a misbehaving client gets there.
constexpr int MaxConnections = 8;

void AppendLe32(QByteArray& Bytes, std::uint32_t Value) {
    for (int I = 0; I < 4; ++I) Bytes.append(static_cast<char>((Value >> (8 * I)) & 0xFF));
}

bool PeerIsSameUser(int Fd) {
    struct ucred Cred {};
    socklen_t Length = sizeof Cred;
    if (::getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &Cred, &Length) != 0) return false;
    return Length == sizeof Cred && Cred.uid == ::geteuid();
}

class TFd {
public:
    explicit TFd(int Fd) : Fd(Fd) {}
    ~TFd() {
        if (Fd >= 0) ::close(Fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return Fd; }

private:
    int Fd;
};

using TClock = std::chrono::steady_clock;

int MsLeft(TClock::time_point Deadline) {
    const auto Left =
        std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now()).count();
    return Left > 0 ? static_cast<int>(Left) : 0;
}

// Reads exactly Size bytes unless the peer closes, fails or the deadline passes.
QByteArray ReadExactly(int Fd, qsizetype Size, TClock::time_point Deadline) {
    QByteArray Data;
    char Chunk[64];
    while (Data.size() < Size) {
        pollfd P{Fd, POLLIN, 0};
        const int Ready = ::poll(&P, 1, MsLeft(Deadline));
        if (Ready < 0 && errno == EINTR) continue;
        if (Ready <= 0) break;
        const ssize_t N =
            ::recv(Fd, Chunk, std::min<qsizetype>(sizeof Chunk, Size - Data.size()), 0);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Data.append(Chunk, N);
    }
    return Data;
}

bool WriteAll(int Fd, const QByteArray& Data, TClock::time_point Deadline) {
    qsizetype Done = 0;
    while (Done < Data.size()) {
        pollfd P{Fd, POLLOUT, 0};
        const int Ready = ::poll(&P, 1, MsLeft(Deadline));
        if (Ready < 0 && errno == EINTR) continue;
        if (Ready <= 0) return false;
        // MSG_NOSIGNAL: a server that went away must not kill the sender with SIGPIPE.
        const ssize_t N = ::send(Fd, Data.constData() + Done, Data.size() - Done, MSG_NOSIGNAL);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) return false;
        Done += N;
    }
    return true;
}

} // namespace

TSingleInstance::TSingleInstance(QObject* Parent) : TSingleInstance(PrivateRuntimeDir(), Parent) {}

TSingleInstance::TSingleInstance(const QString& RuntimeDir, QObject* Parent)
    : QObject(Parent), Dir(RuntimeDir) {}

TSingleInstance::~TSingleInstance() {
    // Conversations still open end here, before anything they would report to is gone.
    for (QLocalSocket* Socket : findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)) {
        Socket->disconnect(this);
        delete Socket;
    }
    if (Server) Server->close(); // removes the socket file
    Server.reset();
    if (LockFd >= 0) ::close(LockFd); // and the kernel frees the lock
}

QString TSingleInstance::LockFileName() const {
    return Dir + '/' + LockName;
}

QString TSingleInstance::SocketFileName(int Hwnd) const {
    return Dir + '/' + SocketPrefix + QString::number(Hwnd);
}

QByteArray TSingleInstance::Greeting(int Hwnd) {
    QByteArray Bytes = Magic;
    AppendLe32(Bytes, static_cast<std::uint32_t>(Hwnd));
    return Bytes;
}

QByteArray TSingleInstance::WakeUpMessage() {
    QByteArray Bytes = Magic;
    AppendLe32(Bytes, WM_WAKEUP);
    AppendLe32(Bytes, 0); // both parameters of the message are 0
    AppendLe32(Bytes, 0);
    return Bytes;
}

bool TSingleInstance::Acquire() {
    if (LockFd >= 0) return true;
    if (Dir.isEmpty()) return true;
    // O_CLOEXEC: programs we launch must not inherit the lock and keep it after we end.
    const int Fd = ::open(QFile::encodeName(LockFileName()).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (Fd < 0) return true;
    int Result;
    do Result = ::flock(Fd, LOCK_EX | LOCK_NB);
    while (Result != 0 && errno == EINTR);
    if (Result == 0) {
        LockFd = Fd;
        return true;
    }
    const bool Taken = errno == EWOULDBLOCK;
    ::close(Fd);
    return !Taken;
}

void TSingleInstance::RemoveStaleSockets() const {
    // Only the holder of the lock listens, so while we hold it every socket of ours in the
    // folder belongs to an instance that has ended without cleaning up.
    const QStringList Names =
        QDir(Dir).entryList({SocketPrefix + '*'}, QDir::System | QDir::Hidden | QDir::Files);
    for (const QString& Name : Names) {
        const QByteArray Path = QFile::encodeName(Dir + '/' + Name);
        struct stat St {};
        if (::lstat(Path.constData(), &St) == 0 && S_ISSOCK(St.st_mode) && St.st_uid == ::geteuid())
            ::unlink(Path.constData());
    }
}

bool TSingleInstance::Listen() {
    if (Server) return true;
    if (LockFd < 0) return false;
    RemoveStaleSockets();
    const int Id = static_cast<int>(::getpid());
    auto NewServer = std::make_unique<QLocalServer>();
    NewServer->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(SocketFileName(Id));
    if (!NewServer->listen(SocketFileName(Id))) return false;
    connect(NewServer.get(), &QLocalServer::newConnection, this,
            &TSingleInstance::AcceptConnections);
    Server = std::move(NewServer);
    ListenHwnd = Id;
    return true;
}

void TSingleInstance::AcceptConnections() {
    while (QLocalSocket* Socket = Server->nextPendingConnection()) {
        Socket->setParent(this);
        if (OpenConnections >= MaxConnections || !PeerIsSameUser(Socket->socketDescriptor())) {
            Socket->abort();
            Socket->deleteLater();
            continue;
        }
        ++OpenConnections;
        connect(Socket, &QLocalSocket::readyRead, this, [this, Socket] { ReadFrom(Socket); });
        connect(Socket, &QLocalSocket::disconnected, this, [this, Socket] { Finish(Socket); });
        QTimer::singleShot(ConnectionTimeoutMs, Socket, [Socket] { Socket->abort(); });
        Socket->write(Greeting(ListenHwnd));
        if (Socket->state() != QLocalSocket::ConnectedState) Finish(Socket);
    }
}

void TSingleInstance::ReadFrom(QLocalSocket* Socket) {
    // Gather what the sender says; drop it as soon as it can no longer be our message.
    const QByteArray Message = WakeUpMessage();
    const QByteArray Got = Socket->property("keplo.received").toByteArray() + Socket->readAll();
    Socket->setProperty("keplo.received", Got);
    if (Got.size() > Message.size() || !Message.startsWith(Got)) Socket->abort();
}

void TSingleInstance::Finish(QLocalSocket* Socket) {
    if (Socket->property("keplo.finished").toBool()) return;
    Socket->setProperty("keplo.finished", true);
    --OpenConnections;
    // The whole conversation must be the message, nothing more and nothing less.
    const bool Exact = Socket->property("keplo.received").toByteArray() == WakeUpMessage();
    Socket->deleteLater();
    if (Exact)
        QMetaObject::invokeMethod(
            this, [this] { emit WakeUp(); }, Qt::QueuedConnection);
}

bool TSingleInstance::SendWakeUp(int Hwnd, int TimeoutMs) const {
    if (Dir.isEmpty() || Hwnd <= 0) return false;
    const QByteArray Path = QFile::encodeName(SocketFileName(Hwnd));
    sockaddr_un Address{};
    if (static_cast<std::size_t>(Path.size()) >= sizeof Address.sun_path) return false;
    Address.sun_family = AF_UNIX;
    std::copy(Path.begin(), Path.end(), Address.sun_path);
    const TFd Socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (Socket.Get() < 0) return false;
    if (::connect(Socket.Get(), reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0)
        return false;
    if (!PeerIsSameUser(Socket.Get())) return false;
    const auto Deadline = TClock::now() + std::chrono::milliseconds(TimeoutMs);
    // Say nothing until the other side has named itself as the instance we aimed at.
    const QByteArray Expected = Greeting(Hwnd);
    if (ReadExactly(Socket.Get(), Expected.size(), Deadline) != Expected) return false;
    return WriteAll(Socket.Get(), WakeUpMessage(), Deadline);
}

} // namespace keplo
