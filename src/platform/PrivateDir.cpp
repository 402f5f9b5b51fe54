#include "platform/PrivateDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace keplo {
namespace {

// A folder that exists, is no link, belongs to us and lets nobody else in.
bool IsPrivateDir(const QByteArray& Path) {
    struct stat St {};
    if (::lstat(Path.constData(), &St) != 0) return false;
    return S_ISDIR(St.st_mode) && St.st_uid == ::geteuid() && (St.st_mode & 077) == 0;
}

QString UidText() {
    return QString::number(::geteuid());
}

} // namespace

bool EnsurePrivateDir(const QString& Path) {
    if (Path.isEmpty() || !QDir::isAbsolutePath(Path)) return false;
    const QByteArray Native = QFile::encodeName(QDir::cleanPath(Path));
    const QString Parent = QFileInfo(QDir::cleanPath(Path)).absolutePath();
    if (Parent != QDir::cleanPath(Path) && !QDir().mkpath(Parent)) return false;
    if (::mkdir(Native.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat St {};
    if (::lstat(Native.constData(), &St) != 0) return false;
    if (!S_ISDIR(St.st_mode) || St.st_uid != ::geteuid()) return false;
    if ((St.st_mode & 077) != 0 && ::chmod(Native.constData(), 0700) != 0) return false;
    return IsPrivateDir(Native);
}

namespace {

// "<tmp>/<TempName><uid>" when that folder is ours or can be made so; otherwise, since anyone
// may have taken that name in the shared folder first, CacheName in the user's cache folder.
QString OwnTempOrCacheDir(const QString& TempName, const QString& CacheName) {
    const QString Own = QDir::tempPath() + '/' + TempName + UidText();
    if (EnsurePrivateDir(Own)) return Own;
    const QString Cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (Cache.isEmpty()) return QString();
    const QString Fallback = Cache + '/' + CacheName;
    return EnsurePrivateDir(Fallback) ? Fallback : QString();
}

} // namespace

QString PrivateRuntimeDir() {
    const QString Session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!Session.isEmpty() && QDir::isAbsolutePath(Session) &&
        IsPrivateDir(QFile::encodeName(QDir::cleanPath(Session))))
        return QDir::cleanPath(Session);
    return OwnTempOrCacheDir(QStringLiteral("keplo-runtime-"), QStringLiteral("keplo/runtime"));
}

QString PrivateTempDir() {
    return OwnTempOrCacheDir(QStringLiteral("keplo-"), QStringLiteral("keplo/tmp"));
}

} // namespace keplo
