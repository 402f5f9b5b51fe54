#include "ui/Dialogs.h"

#include "ui/Application.h"
#include "ui/DialogFont.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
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

// A message box centred on the screen once it knows its size, which it works out as it is
// shown; it is not mapped yet then.
class TCentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* Event) override {
        QMessageBox::showEvent(Event);
        CentreOnScreen(*this);
    }
};

int RealMessageBox(const TMessageBoxCall& Call) {
    TCentredMessageBox Box(IconOf(Call.Type), Call.Caption, Call.Text, QMessageBox::NoButton,
                           Call.Owner);
    SetDialogFont(Box);
    // The text may quote the database or a file name: shown as it stands, never as markup.
    Box.setTextFormat(Qt::PlainText);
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

void CentreOnScreen(QWidget& Window) {
    const QWidget* Owner = Window.parentWidget();
    QScreen* Screen = Owner ? Owner->screen() : Window.screen();
    if (!Screen) Screen = QGuiApplication::primaryScreen();
    if (!Screen) return;
    QRect Place(QPoint(), Window.size());
    Place.moveCenter(Screen->geometry().center());
    // Not above or left of the screen, so that the title bar can be reached.
    const QRect Whole = Screen->geometry();
    Place.moveTopLeft(
        QPoint(std::max(Place.left(), Whole.left()), std::max(Place.top(), Whole.top())));
    Window.setGeometry(Place);
}

TDialogForm::TDialogForm(QWidget* Owner) : QDialog(Owner) {
    SetDialogFont(*this);
}

void TDialogForm::setVisible(bool Visible) {
    // Sized already (the dialogs that size themselves at every show do it before this).
    if (Visible && !isVisible()) CentreOnScreen(*this);
    QDialog::setVisible(Visible);
}

void TDialogForm::keyPressEvent(QKeyEvent* Event) {
    // The keys and modifiers with which the dialog itself would press its default button.
    const bool Enter = (Event->key() == Qt::Key_Return && Event->modifiers() == Qt::NoModifier) ||
                       (Event->key() == Qt::Key_Enter &&
                        (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    auto* Focused = qobject_cast<QPushButton*>(focusWidget());
    if (Enter && Focused && Focused->isVisible() && Focused->isEnabled()) {
        Focused->click();
        return;
    }
    QDialog::keyPressEvent(Event);
}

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
