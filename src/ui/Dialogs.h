#pragma once
// Message boxes and modal dialogs, each through one function, so that a test can answer them.
//
// The results are the class library's: OK = 1, Cancel = 2 and so on; a dialog of ours ends
// with one of them (its close box and Esc give Cancel unless the dialog says otherwise).
#include <QDialog>
#include <QString>

#include <functional>

class QWidget;

namespace keplo {

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

enum TMsgDlgBtn : int { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = int;

// One message box as the program asks for it.
struct TMessageBoxCall {
    QWidget* Owner;
    QString Caption;
    QString Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
};

// Answers a message box in place of the user (tests); gives the result.
using TMessageBoxHandler = std::function<int(const TMessageBoxCall&)>;
// Puts a handler in place (an empty one: the real boxes) and gives back the one before.
TMessageBoxHandler InstallMessageBoxHandler(TMessageBoxHandler Handler);

// A modal message box captioned with the application's title, with the icon of its type and
// the buttons given, in the dialog font; the result is the button chosen (mrOk, mrYes...).
int MessageDlg(QWidget* Owner, const QString& Text, TMsgDlgType Type, TMsgDlgButtons Buttons);

// Acts on a dialog that is on the screen, modal, as the user would (tests): types, clicks.
using TModalHandler = std::function<void(QDialog&)>;
// Puts a handler in place (an empty one: the real modal loop) and gives back the one before.
TModalHandler InstallModalHandler(TModalHandler Handler);

// Shows the dialog modally and gives its result. With a handler in place the dialog is
// shown, the handler answers it, and a dialog still open after that is cancelled.
int ShowModal(QDialog& Dialog);

// Puts the window's inside at the centre of the screen it belongs to (its owner's), as the
// program's dialogs and message boxes open.
void CentreOnScreen(QWidget& Window);

// The base of the program's dialogs: a result of the class library's kind; Esc and the
// close box give Cancel. Each opens centred on the screen, whatever its owner, and has the
// dialog font (DialogFont) from the start, so that its controls are made and measured in it.
class TDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TDialogForm(QWidget* Owner = nullptr);
    void reject() override { done(mrCancel); }
    void setVisible(bool Visible) override;

protected:
    // Enter presses the button that has the focus, as everywhere on the desktop, and the
    // dialog's default button when no button has it.
    void keyPressEvent(QKeyEvent* Event) override;
};

} // namespace keplo
