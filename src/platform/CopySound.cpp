#include "platform/CopySound.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace keplo {
TQtCopySound::TQtCopySound() = default;
TQtCopySound::~TQtCopySound() = default;

bool TQtCopySound::Load() {
    FLoaded = QFile::exists(QString::fromLatin1(CopySoundResource));
    return FLoaded;
}

void TQtCopySound::Play() {
    if (!FLoaded) return;
    const QAudioDevice Output = QMediaDevices::defaultAudioOutput();
    if (Output.isNull()) return; // no sound card: silent, as a muted machine would be
    if (!Effect) {
        Effect = std::make_unique<QSoundEffect>(Output);
        Effect->setSource(QUrl(QStringLiteral("qrc") + QString::fromLatin1(CopySoundResource)));
    }
    Effect->play(); // returns at once; a sound not yet decoded starts when it is
}

std::unique_ptr<TCopySound> CreateCopySound() {
    return std::make_unique<TQtCopySound>();
}

} // namespace keplo
