#pragma once
// TFSection: the section list. It lists the sections in their order and adds, edits (through
// the section editor FSec), deletes and reorders them; every change goes straight into the
// database's arrays and takes effect at once, so the list has no Cancel. The main window saves
// after it closes.
#include "database/PwdDefs.h"
#include "ui/Dialogs.h"

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

namespace keplo {

// The ID of a section added now: one more than the greatest ID of the sections, and never
// below 2 (the first new one beside the default sections 1 and 2 gets 3). When the greatest
// ID leaves no room above it, the smallest positive ID that neither a section nor an entry
// uses.
std::int32_t NewSectionID(const TPwd& Pwd);
// A new section as the list adds it: "(новый раздел)" with four normal fields.
TSection NewSection(std::int32_t ID);

// The question before a delete, and the refusal to delete the only section.
inline const QString DeleteSectionText =
    QStringLiteral("Вы действительно хотите удалить этот раздел?");
inline const QString LastSectionText =
    QStringLiteral("Единственный раздел удалить нельзя: в базе данных должен остаться хотя бы "
                   "один раздел.");

class TFSection : public TDialogForm {
    Q_OBJECT
public:
    explicit TFSection(TPwd& Pwd, QWidget* Owner = nullptr);
    ~TFSection() override;

    QLabel* lbSections;
    QListWidget* lbSects;
    QPushButton* bbOk;
    QPushButton* bbHelp;
    QPushButton* bbAdd;
    QPushButton* bbEdit;
    QPushButton* bbDel;
    QPushButton* bbUp;
    QPushButton* bbDown;

    // Lists every section's title; each line carries its section's index.
    void RefreshList();

    void FormShow();
    void bbAddClick();
    void bbEditClick();
    void bbDelClick();
    void bbUpClick();
    void bbDownClick();
    void bbOkClick();
    void bbHelpClick();

    // The index of the selected section; -1 when no line is selected.
    int Selected() const;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // The sections of the database: SectionCount, within the array.
    int Count() const;

    TPwd& Pwd;
};

// The form object; start-up creates it right after the main window.
extern TFSection* FSection;

} // namespace keplo
