/*
 * Builds the password prompt shown at start: a wrapped message, a masked box that takes only
 * database text, and OK and Exit buttons. Each show selects whatever the box still holds and gives
 * it the focus. OK and Exit each record their answer in Accepted before closing the dialog with
 * their modal result.
 */
#include "ui/UPassword.h"

#include "ui/Application.h"
#include "ui/BitButton.h"
#include "ui/Glyphs.h"
#include "ui/Label.h"
#include "ui/QtText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace keplo {

TFPassword::TFPassword(QWidget* Owner) : TDialogForm(Owner) {
    setObjectName(QStringLiteral("FPassword"));
    setWindowTitle(ApplicationTitle);
    setFixedSize(316, 113);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new TLabel(
        QStringLiteral("Для доступа к базе данных Вы должны подтвердить своё право введя пароль:"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(8, 8, 297, 33);

    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setGeometry(8, 48, 297, 21);
    SetPasswordChar(*edPassword, true);
    // The password keys the file by its code page bytes: a character the code page cannot
    // hold could never be part of it.
    AcceptDatabaseText(*edPassword);

    bbOk = BitButton(this, "bbOk", GlyphIcon(TGlyph::Ok), QStringLiteral("OK"), {152, 80, 74, 25});
    bbOk->setDefault(true);
    bbExit = BitButton(this, "bbExit", GlyphIcon(TGlyph::Exit), QStringLiteral("Выход"),
                       {232, 80, 74, 25});

    connect(bbOk, &QPushButton::clicked, this, [this] { Guarded([this] { bbOkClick(); }); });
    connect(bbExit, &QPushButton::clicked, this, [this] { Guarded([this] { bbExitClick(); }); });
}

void TFPassword::showEvent(QShowEvent* Event) {
    TDialogForm::showEvent(Event);
    FormShow();
}

void TFPassword::FormShow() {
    // Selecting before focusing means the text kept from an earlier show is replaced by the first
    // key typed, not extended.
    edPassword->selectAll();
    edPassword->setFocus();
}

void TFPassword::bbOkClick() {
    // Accepted is set before done(), so it already holds the answer when the modal loop returns to
    // the caller.
    Accepted = true;
    done(mrOk);
}

// reject() also calls this, so Esc and the close box leave Accepted false just like Exit does.
void TFPassword::bbExitClick() {
    Accepted = false;
    done(mrCancel);
}

} // namespace keplo
