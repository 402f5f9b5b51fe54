#pragma once
// TFSec: the section editor. It edits one section of the database in place: its title, the
// number of fields in use and the caption and kind of each of the six fields. The section list
// gives it SectionIndex before every show; OK writes the section, Cancel writes nothing.
#include "ui/Dialogs.h"

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace keplo {

class TPwd;

// The items of a kind box, in the order of the kinds (the item index is the kind).
inline const std::array<QString, 3> FieldKindNames = {
    QStringLiteral("Обычное"), QStringLiteral("Запускаемое"), QStringLiteral("Секретное")};

class TFSec : public TDialogForm {
    Q_OBJECT
public:
    explicit TFSec(TPwd& Pwd, QWidget* Owner = nullptr);
    ~TFSec() override;

    QLabel* Label1;
    QLineEdit* edTitle;
    QSpinBox* seCount;
    std::array<QLabel*, 6> lbField;   // lbField1 to lbField6
    std::array<QLineEdit*, 6> edName; // edName1 to edName6
    std::array<QComboBox*, 6> cbKind; // cbKind1 to cbKind6
    QPushButton* bbOk;
    QPushButton* bbCancel;
    QPushButton* bbHelp;

    // The index in Sections of the section being edited.
    std::int32_t SectionIndex = 0;

    void FormShow();
    void bbOkClick();
    void seCountChange();
    void bbHelpClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // Whether SectionIndex names a section of the database.
    bool ValidSection() const;

    TPwd& Pwd;
};

// The form object; start-up creates it after the section list.
extern TFSec* FSec;

} // namespace keplo
