#pragma once
// TFItem: the entry dialog. It shows the six values and the comment of one entry under the
// field captions of its section, as many rows as the section uses, and writes them back on
// OK; it serves both to edit an entry and to fill in a new one. It changes the database in
// memory only; the window that opened it saves. Secret values show in clear here.
#include "base/SecureString.h"
#include "ui/Dialogs.h"
#include "ui/UField.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace keplo {

class TPwd;

class TFItem : public TDialogForm {
    Q_OBJECT
public:
    explicit TFItem(TPwd& Pwd, QWidget* Owner = nullptr);
    ~TFItem() override;

    QLabel* lbMemo;
    QPlainTextEdit* mmMemo;
    QPushButton* bbOk;
    QPushButton* bbCancel;
    QPushButton* bbHelp;
    QPushButton* bbPassword;

    // Rows 1 to 6 at 0 to 5; made at the first show and kept for the run.
    std::array<std::unique_ptr<TField>, 6> Fields;
    // The index in Items of the entry shown; set before every show.
    std::int32_t EntryIndex = 0;
    // The index in Sections of the section whose captions are shown; set before every show.
    std::int32_t SectionIndex = 0;

    void FormShow();
    void bbOkClick();
    void bbPasswordClick();
    void bbHelpClick();

    void setVisible(bool Visible) override;
    // The comment as the last show put it into the memo (empty once the dialog is closed).
    const QString& ShownComment() const { return FShownComment; }

private:
    // Empties the value boxes and the memo, with their undo histories, and wipes the texts
    // of ours (run when the dialog closes, however it closes).
    void ClearTexts();

    TPwd& Pwd;
    // The memo's text as the show put it there: an untouched comment goes back byte for byte.
    QString FShownComment;
};

// A comment of the memo (line breaks as paragraph or line separators) in the database's form:
// code page 1251 with CR LF line breaks. Raises ECodePageError for a character the code page
// cannot hold.
SecureString CommentToCp1251(const QString& Text);
// How many bytes the text takes as a comment in the database.
int CommentBytes(const QString& Text);

// The form object; start-up creates it.
extern TFItem* FItem;

} // namespace keplo
