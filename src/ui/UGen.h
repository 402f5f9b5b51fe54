#pragma once
// TFGen: the password generator. It builds a random password of the chosen length from the
// chosen groups of characters and copies it to the clipboard on request; it gives nothing
// back to the window that opened it. It is made once, and its choices and its last password
// stay as they are from one opening to the next.
#include "ui/Dialogs.h"

#include <QSpinBox>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace keplo {

class TFGen : public TDialogForm {
    Q_OBJECT
public:
    class TRxSpinEdit;

    explicit TFGen(QWidget* Owner = nullptr);
    ~TFGen() override;

    QGroupBox* GroupBox1;
    QCheckBox* cbCapLat;
    QCheckBox* cbStrLat;
    QCheckBox* cbDig;
    QCheckBox* cbCapRus;
    QCheckBox* cbStrRus;
    QCheckBox* cbSpec;
    QLabel* lbPwdLen;
    TRxSpinEdit* seLen;
    QLineEdit* edPassword;
    QPushButton* bbOk;
    QPushButton* bbHelp;
    QPushButton* bbCreate;
    QPushButton* bbCopy;

    void bbCreateClick();
    void bbCopyClick();
    void bbOkClick();
    void bbHelpClick();

    // The six groups' check boxes in the groups' order (1 to 6).
    std::array<QCheckBox*, 6> GroupBoxes() const;
};

// The spin edit of the password's length. Its integer value stays within its range: a value
// set is clamped, and so is the text when the control loses the focus; text that is no
// number reads as the lower bound. Only digits can be typed.
class TFGen::TRxSpinEdit : public QSpinBox {
public:
    explicit TRxSpinEdit(QWidget* Parent);
    // The integer value the text stands for now, within the range.
    int Value() const;

    QValidator::State validate(QString& Input, int& Position) const override;
    void fixup(QString& Input) const override;

protected:
    int valueFromText(const QString& Text) const override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    int ValueOf(const QString& Text) const;
};

// The form object; start-up creates it.
extern TFGen* FGen;

} // namespace keplo
