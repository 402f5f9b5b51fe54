#include "ui/Dialogs.h"

#include "ui/Application.h"

#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace keplo {
namespace {

TMessageBoxHandler& MessageBoxHandler() {
    static TMessageBoxHandler Handler;
    return Handler;
}

TModalHandler& ModalHandler() {
    static TModalHandler Handler;
    return Handler;
}

QMessageBox::Icon IconOf(TMsgDlgType Type) {
    switch (Type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

int RealMessageBox(const TMessageBoxCall& Call) {
    QMessageBox Box(IconOf(Call.Type), Call.Caption, Call.Text, QMessageBox::NoButton, Call.Owner);
    struct TButton {
        TMsgDlgBtn Flag;
        QString Text;
        QMessageBox::ButtonRole Role;
        int Result;
    };
    const TButton Buttons[] = {
        {mbYes, QStringLiteral("&Да"), QMessageBox::YesRole, mrYes},
        {mbNo, QStringLiteral("&Нет"), QMessageBox::NoRole, mrNo},
        {mbOK, QStringLiteral("OK"), QMessageBox::AcceptRole, mrOk},
        {mbCancel, QStringLiteral("Отмена"), QMessageBox::RejectRole, mrCancel},
    };
    std::vector<std::pair<QAbstractButton*, int>> Made;
    for (const TButton& B : Buttons)
        if (Call.Buttons & B.Flag) Made.emplace_back(Box.addButton(B.Text, B.Role), B.Result);
    if (Made.empty())
        Made.emplace_back(Box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk);
    Box.setDefaultButton(static_cast<QPushButton*>(Made.front().first));
    Box.exec();
    for (const auto& [Button, Result] : Made)
        if (Box.clickedButton() == Button) return Result;
    // Closed without a button: the answer that does nothing.
    if (Call.Buttons & mbCancel) return mrCancel;
    if (Call.Buttons & mbNo) return mrNo;
    return mrOk;
}

} // namespace

TMessageBoxHandler InstallMessageBoxHandler(TMessageBoxHandler Handler) {
    return std::exchange(MessageBoxHandler(), std::move(Handler));
}

int MessageDlg(QWidget* Owner, const QString& Text, TMsgDlgType Type, TMsgDlgButtons Buttons) {
    const TMessageBoxCall Call{Owner, ApplicationTitle, Text, Type, Buttons};
    if (MessageBoxHandler()) return MessageBoxHandler()(Call);
    return RealMessageBox(Call);
}

TModalHandler InstallModalHandler(TModalHandler Handler) {
    return std::exchange(ModalHandler(), std::move(Handler));
}

int ShowModal(QDialog& Dialog) {
    if (!ModalHandler()) return Dialog.exec();
    // A copy: the handler may install another one while it runs.
    const TModalHandler Handler = ModalHandler();
    Dialog.setResult(mrNone);
    Dialog.setWindowModality(Qt::ApplicationModal);
    Dialog.show();
    Handler(Dialog);
    if (Dialog.isVisible()) Dialog.done(mrCancel);
    return Dialog.result();
}

} // namespace keplo
