/*
 * Builds the modal dialog that asks for the password before the program comes back from the tray.
 * OK and Cancel only end the dialog with mrOk or mrCancel, and the caller reads the result and
 * edPwd afterwards. Each show first runs the base class's show handling, then passes edPwd to
 * ClearSecretBoxes and puts the focus in it.
 */
#include "ui/UTrayPwd.h"

#include "ui/Application.h"
#include "ui/BitButton.h"
#include "ui/Glyphs.h"
#include "ui/Label.h"
#include "ui/QtText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace keplo {

TFTrayPwd* FTrayPwd = nullptr;

TFTrayPwd::TFTrayPwd(QWidget* Owner) : TDialogForm(Owner) {
    setObjectName(QStringLiteral("FTrayPwd"));
    setWindowTitle(ApplicationTitle);
    setFixedSize(225, 121);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 =
        new TLabel(QStringLiteral("Вы должны ввести пароль для выхода программы из трея:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(8, 8, 209, 45);

    edPwd = new QLineEdit(this);
    edPwd->setObjectName(QStringLiteral("edPwd"));
    edPwd->setGeometry(8, 56, 209, 21);
    SetPasswordChar(*edPwd, true);
    AcceptDatabaseText(*edPwd);

    bbOk = BitButton(this, "bbOk", GlyphIcon(TGlyph::Ok), QStringLiteral("OK"), {48, 88, 81, 25});
    bbOk->setDefault(true);
    bbCancel = BitButton(this, "bbCancel", GlyphIcon(TGlyph::Cancel), QStringLiteral("Отмена"),
                         {136, 88, 81, 25});

    connect(bbOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(bbCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Only the first dialog built becomes FTrayPwd; a later one leaves the pointer as it is.
    if (!FTrayPwd) FTrayPwd = this;
}

TFTrayPwd::~TFTrayPwd() {
    // Only the registered dialog clears the pointer, so destroying a second one cannot clear the
    // first one's registration.
    if (FTrayPwd == this) FTrayPwd = nullptr;
}

void TFTrayPwd::showEvent(QShowEvent* Event) {
    TDialogForm::showEvent(Event);
    FormShow();
}

void TFTrayPwd::FormShow() {
    // This runs on every show, not only the first, because showEvent calls it each time after the
    // base handling.
    ClearSecretBoxes({edPwd});
    edPwd->setFocus();
}

} // namespace keplo
