#pragma once
// The shell's "open" for launchable values and links: the value becomes a web address, a mail
// address or a file, and the desktop's opener shows it. A value is never run as a command and
// never passes through a command interpreter.
#include <QDir>
#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

namespace keplo {

// What a value opens: an address with its scheme as it stands ("https://...", "mailto:..."),
// a file or folder path (absolute, "~/...", or relative to WorkingDir when it exists there),
// a bare mail address as "mailto:", anything else as a web address ("www.example.ru"). An
// empty or unusable value gives an invalid URL.
QUrl ShellUrlFromValue(const QString& Value, const QString& WorkingDir = QDir::currentPath());
// The same reading for a link as it was built (the link label's): nothing is trimmed, so an
// address with its scheme reaches the opener exactly as it stands, blanks and all.
QUrl ShellUrlFromLink(const QString& Link, const QString& WorkingDir = QDir::currentPath());

class TShell {
public:
    virtual ~TShell() = default;
    // Hands the address to the desktop's opener; false when it could not.
    virtual bool OpenUrl(const QUrl& Url) = 0;
};

class TDesktopShell final : public TShell {
public:
    bool OpenUrl(const QUrl& Url) override;
};

TShell& Shell();
std::unique_ptr<TShell> InstallShell(std::unique_ptr<TShell> Shell);

// Opens a launchable value (a field's text, a link); false when there is nothing to open or
// the opener failed. The callers do not report a failure.
bool ShellOpen(const QString& Value);
// Opens a link as it was built; false when it is no address or the opener failed.
bool ShellOpenLink(const QString& Link);

} // namespace keplo
