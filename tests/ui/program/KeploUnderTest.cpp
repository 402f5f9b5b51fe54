// The program as the tests start it: the shipped program's start-up, with the open action,
// the password dialogs and the message boxes noted in the file the environment names (see
// OpenLog.h), the message boxes answered with OK and the password dialogs, when asked to,
// answered from the environment.
#include "OpenLog.h"
#include "ui/Dialogs.h"
#include "ui/Keplo.h"
#include "ui/UMain.h"

#include <QByteArray>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace {

void Note(const QString& Line) {
    const QByteArray Log = qgetenv(OpenLogVariable);
    if (Log.isEmpty()) return;
    QFile File(QString::fromLocal8Bit(Log));
    if (File.open(QIODevice::WriteOnly | QIODevice::Append)) File.write((Line + '\n').toUtf8());
}

void NoteOpen() {
    Note(QStringLiteral("open"));
}

const char* TypeName(keplo::TMsgDlgType Type) {
    switch (Type) {
    case keplo::mtWarning:
        return "warning";
    case keplo::mtError:
        return "error";
    case keplo::mtInformation:
        return "information";
    case keplo::mtConfirmation:
        return "confirmation";
    }
    return "?";
}

int NoteMessage(const keplo::TMessageBoxCall& Call) {
    Note(MessageLogLine(TypeName(Call.Type), Call.Caption, Call.Text));
    return keplo::mrOk;
}

void AnswerPasswordDialog(QDialog& Dialog) {
    static QStringList Answers = QString::fromUtf8(qgetenv(AnswersVariable)).split('\n');
    Note(QStringLiteral("ask ") + Dialog.objectName());
    if (Answers.isEmpty()) return; // cancelled by the caller
    const QString Answer = Answers.takeFirst();
    auto* Box = Dialog.findChild<QLineEdit*>();
    auto* Ok = Dialog.findChild<QPushButton*>(QStringLiteral("bbOk"));
    if (Answer == CancelAnswer || !Box || !Ok) return;
    Box->setText(Answer);
    Ok->click();
}

} // namespace

int main(int argc, char** argv) {
    keplo::SetOpenActionObserver(NoteOpen);
    if (!qEnvironmentVariableIsEmpty(OpenLogVariable)) keplo::InstallMessageBoxHandler(NoteMessage);
    if (qEnvironmentVariableIsSet(AnswersVariable))
        keplo::InstallModalHandler(AnswerPasswordDialog);
    return keplo::KeploMain(argc, argv);
}
