/*
 * Keeps one replaceable clipboard for the program: Clipboard() makes the system one on first use
 * unless InstallClipboard has put another in place, and the system one sets text through Qt.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace keplo {
namespace {

std::unique_ptr<TClipboard>& Installed() {
    static std::unique_ptr<TClipboard> Instance;
    return Instance;
}

} // namespace

void TSystemClipboard::SetText(const QString& Text, bool Secret) {
    QClipboard* Board = QGuiApplication::clipboard();
    if (!Board) return;
    auto Data = std::make_unique<QMimeData>();
    Data->setText(Text);
    if (Secret) Data->setData(QString::fromLatin1(PasswordManagerHintFormat), "secret");
    Board->setMimeData(Data.release(), QClipboard::Clipboard); // the clipboard takes it
}

TClipboard& Clipboard() {
    std::unique_ptr<TClipboard>& Instance = Installed();
    if (!Instance) Instance = std::make_unique<TSystemClipboard>();
    return *Instance;
}

std::unique_ptr<TClipboard> InstallClipboard(std::unique_ptr<TClipboard> NewClipboard) {
    // The previous clipboard, possibly empty, is handed back so the caller can reinstall it;
    // installing an empty one makes the next Clipboard() create a system one again.
    std::unique_ptr<TClipboard> Old = std::move(Installed());
    Installed() = std::move(NewClipboard);
    return Old;
}

} // namespace keplo
