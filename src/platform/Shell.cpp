#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>

namespace keplo {
namespace {

std::unique_ptr<TShell>& Installed() {
    static std::unique_ptr<TShell> Instance;
    return Instance;
}

QUrl FileUrl(const QString& Path) {
    return QUrl::fromLocalFile(QDir::cleanPath(Path));
}

// The address of a text as it stands (the callers decide about surrounding blanks).
QUrl UrlFromText(const QString& Text, const QString& WorkingDir) {
    if (Text.isEmpty()) return QUrl();
    if (Text == QLatin1String("~")) return FileUrl(QDir::homePath());
    if (Text.startsWith(QLatin1String("~/"))) return FileUrl(QDir::homePath() + Text.mid(1));
    if (Text.startsWith('/')) return FileUrl(Text);

    // "scheme:rest", with a scheme of two letters at least (a lone letter is a Windows drive)
    // and a rest that is not just a port number ("localhost:8080" is a host, not a scheme).
    static const QRegularExpression Scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression Port(QStringLiteral("^\\d+(/.*)?$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch M = Scheme.match(Text);
        M.hasMatch() && !Port.match(M.captured(2)).hasMatch()) {
        const QUrl Url(Text, QUrl::TolerantMode);
        return Url.isValid() ? Url : QUrl();
    }

    if (!WorkingDir.isEmpty()) {
        const QFileInfo Relative(QDir(WorkingDir), Text);
        if (Relative.exists()) return FileUrl(Relative.absoluteFilePath());
    }

    static const QRegularExpression Mail(QStringLiteral("^[^@\\s/:]+@[^@\\s/:]+\\.[^@\\s/:]+$"));
    if (Mail.match(Text).hasMatch()) return QUrl(QStringLiteral("mailto:") + Text);

    // A web address needs a host with a dot in it (or the machine itself): a bare word such
    // as "calc" is a program name on other systems, and we never run programs. The guess
    // would drop surrounding blanks, so text that has them is no web address.
    if (Text != Text.trimmed()) return QUrl();
    const QUrl Web = QUrl::fromUserInput(Text);
    const QString Host = Web.host();
    const bool Addressable = Host.contains('.') || Host.contains(':') || Host == "localhost";
    return Web.isValid() && Addressable ? Web : QUrl();
}

} // namespace

QUrl ShellUrlFromValue(const QString& Value, const QString& WorkingDir) {
    return UrlFromText(Value.trimmed(), WorkingDir);
}

QUrl ShellUrlFromLink(const QString& Link, const QString& WorkingDir) {
    return UrlFromText(Link, WorkingDir);
}

bool TDesktopShell::OpenUrl(const QUrl& Url) {
    return Url.isValid() && QDesktopServices::openUrl(Url);
}

TShell& Shell() {
    std::unique_ptr<TShell>& Instance = Installed();
    if (!Instance) Instance = std::make_unique<TDesktopShell>();
    return *Instance;
}

std::unique_ptr<TShell> InstallShell(std::unique_ptr<TShell> NewShell) {
    std::unique_ptr<TShell> Old = std::move(Installed());
    Installed() = std::move(NewShell);
    return Old;
}

bool ShellOpen(const QString& Value) {
    const QUrl Url = ShellUrlFromValue(Value);
    return Url.isValid() && Shell().OpenUrl(Url);
}

bool ShellOpenLink(const QString& Link) {
    const QUrl Url = ShellUrlFromLink(Link);
    return Url.isValid() && Shell().OpenUrl(Url);
}

} // namespace keplo
