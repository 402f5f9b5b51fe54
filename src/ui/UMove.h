#pragma once
// TFMove: moves one entry into another section. It lists the sections with the entry's own
// one chosen; OK gives the entry the chosen section. It changes the database in memory only;
// the window that opened it saves.
#include "ui/Dialogs.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

namespace keplo {

class TPwd;

class TFMove : public TDialogForm {
    Q_OBJECT
public:
    explicit TFMove(TPwd& Pwd, QWidget* Owner = nullptr);
    ~TFMove() override;

    QLabel* Label1;
    QComboBox* cbSecs;
    QPushButton* bbOk;
    QPushButton* bbCancel;
    QPushButton* bbHelp;

    // The index in Items of the entry to move; set before every show.
    std::int32_t EntryIndex = 0;

    void FormShow();
    void bbOkClick();
    void bbHelpClick();

    void setVisible(bool Visible) override;

private:
    TPwd& Pwd;
};

// The form object; start-up creates it.
extern TFMove* FMove;

} // namespace keplo
