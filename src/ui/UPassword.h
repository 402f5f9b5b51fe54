#pragma once
// TFPassword: the database password prompt at start. Its caller reads Accepted and the text of
// edPassword, not the modal result; both keep their values between shows.
#include "ui/Dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace keplo {

class TFPassword : public TDialogForm {
    Q_OBJECT
public:
    explicit TFPassword(QWidget* Owner = nullptr);

    QLabel* Label1;
    QLineEdit* edPassword;
    QPushButton* bbOk;
    QPushButton* bbExit;

    bool Accepted = false;

    void FormShow();
    void bbOkClick();
    void bbExitClick();

    // Esc and the close box mean Exit, which must stay within reach.
    void reject() override { bbExitClick(); }

protected:
    void showEvent(QShowEvent* Event) override;
};

} // namespace keplo
