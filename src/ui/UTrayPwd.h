#pragma once
// TFTrayPwd: the password that brings the program back from the tray when the option
// "TrayPwd" is on. Its caller uses the modal result and the text of edPwd.
#include "ui/Dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace keplo {

class TFTrayPwd : public TDialogForm {
    Q_OBJECT
public:
    explicit TFTrayPwd(QWidget* Owner = nullptr);
    ~TFTrayPwd() override;

    QLabel* Label1;
    QLineEdit* edPwd;
    QPushButton* bbOk;
    QPushButton* bbCancel;

    void FormShow();

protected:
    void showEvent(QShowEvent* Event) override;
};

// The form object; start-up creates it, after the main window.
extern TFTrayPwd* FTrayPwd;

} // namespace keplo
