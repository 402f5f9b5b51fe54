#include "ui/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace keplo {

QString QtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool LoadQtTranslation(QCoreApplication& App, const QString& Folder) {
    // A relative folder would be looked up from the current folder.
    if (Folder.isEmpty() || QDir::isRelativePath(Folder)) return false;
    // The exact file or nothing: the translator's own search would go on to shorter names.
    const QFileInfo File(QDir(Folder).filePath(QtTranslationFile));
    if (!File.isFile() || !File.isReadable()) return false;
    auto Translator = std::make_unique<QTranslator>();
    if (!Translator->load(File.absoluteFilePath()) || !App.installTranslator(Translator.get()))
        return false;
    // The application keeps it, installed, to the end of the run.
    Translator.release()->setParent(&App);
    return true;
}

} // namespace keplo
