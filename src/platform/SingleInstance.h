#pragma once
// One running instance per user. The running instance holds an exclusive lock on the lock file
// "MoxKeploOneCopyMutex" in the user's private runtime folder; the kernel frees it when the
// process ends in any way, so an abandoned lock never blocks. A second start finds the lock
// taken and wakes the running instance through its local socket, whose name comes from the
// identifier the running instance stores as "Hwnd".
//
// The wake-up travels only between processes of the same user: the socket lies in a folder
// closed to others, the server checks the peer's user, and the sender sends nothing before
// the server has named itself with the identifier the sender aimed at.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace keplo {

// The window message that a second start posts to the running instance.
inline constexpr unsigned WM_WAKEUP = 0x08D2;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // RuntimeDir: where the lock file and the socket live; the user's private runtime folder
    // by default. An empty folder means no guard: every start runs.
    explicit TSingleInstance(QObject* Parent = nullptr);
    explicit TSingleInstance(const QString& RuntimeDir, QObject* Parent = nullptr);
    ~TSingleInstance() override;

    // Creates the lock file and tries to take the lock without waiting. True when this is the
    // running instance, also when no lock could be had at all (the program then runs
    // unguarded, and HoldsLock tells it to say so); false when another instance holds it.
    bool Acquire();
    bool HoldsLock() const { return LockFd >= 0; }

    // Starts the wake-up socket of the running instance (only while it holds the lock).
    bool Listen();
    // The identifier to store as "Hwnd" once the windows exist; 0 before Listen succeeded.
    int Hwnd() const { return ListenHwnd; }

    // Sends the wake-up message to the instance that stored Hwnd. True when it was delivered
    // to an instance of ours; a missing (0) or stale identifier reaches nobody.
    bool SendWakeUp(int Hwnd, int TimeoutMs = 2000) const;

    QString RuntimeDir() const { return Dir; }
    QString LockFileName() const;
    QString SocketFileName(int Hwnd) const;

    // The bytes on the wire: the server's greeting names its identifier; the message is the
    // window message with both parameters 0.
    static QByteArray Greeting(int Hwnd);
    static QByteArray WakeUpMessage();

signals:
    // The running instance received the wake-up message (delivered from the event loop).
    void WakeUp();

private:
    void AcceptConnections();
    void ReadFrom(QLocalSocket* Socket);
    void Finish(QLocalSocket* Socket);
    void RemoveStaleSockets() const;

    QString Dir;
    int LockFd = -1;
    int ListenHwnd = 0;
    std::unique_ptr<QLocalServer> Server;
    int OpenConnections = 0;
};

} // namespace keplo
