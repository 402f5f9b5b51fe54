#include "ui/UMove.h"

#include "database/PwdDefs.h"
#include "platform/Help.h"
#include "ui/Application.h"
#include "ui/BitButton.h"
#include "ui/Glyphs.h"
#include "ui/Label.h"
#include "ui/OneLineDelegate.h"
#include "ui/QtText.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace keplo {

TFMove* FMove = nullptr;

namespace {

// The dialog has no help page of its own; the main window's page tells what moving does.
constexpr int HelpContext = 10;

} // namespace

TFMove::TFMove(TPwd& Database, QWidget* Owner) : TDialogForm(Owner), Pwd(Database) {
    setObjectName(QStringLiteral("FMove"));
    setWindowTitle(QStringLiteral("Перемещение запись"));
    setFixedSize(273, 113);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new TLabel(QStringLiteral("Выберите раздел-приемник для записи:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(8, 8, 257, 30);

    cbSecs = new QComboBox(this);
    cbSecs->setObjectName(QStringLiteral("cbSecs"));
    cbSecs->setEditable(false); // a choice from the list only
    cbSecs->setGeometry(8, 44, 257, 21);
    Label1->setBuddy(cbSecs);

    bbOk = BitButton(this, "bbOk", GlyphIcon(TGlyph::Ok), QStringLiteral("OK"), {8, 80, 81, 25});
    bbOk->setDefault(true);
    bbCancel = BitButton(this, "bbCancel", GlyphIcon(TGlyph::Cancel), QStringLiteral("Отмена"),
                         {96, 80, 81, 25});
    bbHelp = BitButton(this, "bbHelp", GlyphIcon(TGlyph::Help), QStringLiteral("Справка"),
                       {184, 80, 81, 25});

    setTabOrder(cbSecs, bbOk);
    setTabOrder(bbOk, bbCancel);
    setTabOrder(bbCancel, bbHelp);

    connect(bbOk, &QPushButton::clicked, this, [this] { Guarded([this] { bbOkClick(); }); });
    connect(bbCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(bbHelp, &QPushButton::clicked, this, [this] { Guarded([this] { bbHelpClick(); }); });
    if (!FMove) FMove = this;
}

TFMove::~TFMove() {
    if (FMove == this) FMove = nullptr;
}

void TFMove::setVisible(bool Visible) {
    // The list is made before the window is placed and shown.
    if (Visible && !isVisible()) Guarded([this] { FormShow(); });
    TDialogForm::setVisible(Visible);
}

void TFMove::FormShow() {
    cbSecs->clear();
    const TPwdItem& Entry = Pwd.Items.at(static_cast<std::size_t>(EntryIndex));
    const int Count = Pwd.SectionsInUse();
    int Own = -1;
    for (int S = 0; S < Count; ++S) {
        const TSection& Section = Pwd.Sections[S];
        cbSecs->addItem(OneLine(FromCp1251(Section.Title)), Section.ID);
        if (Section.ID == Entry.SectionID) Own = S;
    }
    // Chosen once the list is complete: the list would choose its first item by itself.
    cbSecs->setCurrentIndex(Own);
}

void TFMove::bbOkClick() {
    const int Chosen = cbSecs->currentIndex();
    // No section chosen (the entry's own one is not in the list): the entry stays where it is.
    if (Chosen >= 0)
        Pwd.Items.at(static_cast<std::size_t>(EntryIndex)).SectionID =
            cbSecs->itemData(Chosen).toInt();
    done(mrOk);
}

void TFMove::bbHelpClick() {
    HelpSystem().ShowContext(HelpContext);
}

} // namespace keplo
