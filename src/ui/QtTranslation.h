#pragma once
// Qt's own texts (the edit boxes' context menus, the standard buttons and dialogs) in Russian,
// as every other caption of the program, whatever the user's locale.
#include <QString>

class QCoreApplication;

namespace keplo {

// The file of Qt's Russian texts, in the folder of Qt's translations.
inline const QString QtTranslationFile = QStringLiteral("qtbase_ru.qm");

// The folder where the installed Qt keeps its translations, as Qt itself reports it. Neither
// the current folder nor a folder that the command line or the environment names is ever
// looked in: a translation file supplies every text of Qt's windows.
QString QtTranslationsFolder();

// Installs Qt's Russian texts from the folder (an absolute one) into the application for the
// rest of its run. Where the file is missing or holds no translation, nothing changes: Qt's
// texts stay in English and false is given.
bool LoadQtTranslation(QCoreApplication& App, const QString& Folder = QtTranslationsFolder());

} // namespace keplo
