#pragma once
// The program built for the tests notes, in the file that KEPLO_TEST_OPEN_LOG names, one line
// for each of these, so that a test sees what happens in another process:
//   "open"                             the open action ran (a wake-up arrived, say)
//   "ask <dialog>"                     a password dialog was shown (FPassword, FTrayPwd)
//   "message <type> <caption>: <text>" a message box (answered with OK); line breaks as "\n"
// KEPLO_TEST_ANSWERS holds the answers of the password dialogs, one a line, in turn: each is
// typed into the dialog's box and OK is clicked; "<cancel>" cancels the dialog. A dialog asked
// past the last answer is cancelled. Without the variable the dialogs are the real ones.
#include <QString>

inline constexpr const char* OpenLogVariable = "KEPLO_TEST_OPEN_LOG";
inline constexpr const char* AnswersVariable = "KEPLO_TEST_ANSWERS";
inline const QString CancelAnswer = QStringLiteral("<cancel>");

// The log line of a message box.
inline QString MessageLogLine(const char* Type, const QString& Caption, QString Text) {
    return QStringLiteral("message %1 %2: %3")
        .arg(QLatin1String(Type), Caption, Text.replace('\n', QLatin1String("\\n")));
}
