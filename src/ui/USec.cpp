/*
 * Edits one section of the database: its title, how many fields it uses, and each field's caption
 * and kind. SectionIndex chooses the section. Each show loads that section into the boxes, and the
 * count box enables only as many rows as are in use. OK builds a complete copy of the section from
 * the boxes and replaces the stored section with it. Help opens a fixed help page.
 */
#include "ui/USec.h"

#include "database/PwdDefs.h"
#include "platform/Help.h"
#include "ui/Application.h"
#include "ui/BitButton.h"
#include "ui/Glyphs.h"
#include "ui/Label.h"
#include "ui/QtText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace keplo {

// The first dialog constructed registers itself here. The destructor clears the pointer only if it
// still points to that dialog.
TFSec* FSec = nullptr;

namespace {

constexpr int ClientWidth = 265;
constexpr int ClientHeight = 329;
// bbHelpClick passes this page number to the help system.
constexpr int HelpContext = 70;

// The label of field row k (1 to 6) stands at this top; its boxes 16 pixels lower.
constexpr int RowTop(int Row) {
    // For example, row 1 puts the label at 48 and the boxes at 64. Row 6 puts the label at 248 and
    // the boxes at 264, so they end at 285, above the buttons at 296.
    return 8 + 40 * Row;
}

} // namespace

TFSec::TFSec(TPwd& Pwd, QWidget* Owner) : TDialogForm(Owner), Pwd(Pwd) {
    setObjectName(QStringLiteral("FSec"));
    setWindowTitle(QStringLiteral("Раздел"));
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new TLabel(QStringLiteral("Название:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 193, 13);
    edTitle = new QLineEdit(this);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    edTitle->setGeometry(8, 24, 193, 21);
    AcceptDatabaseText(*edTitle);

    seCount = new QSpinBox(this);
    seCount->setObjectName(QStringLiteral("seCount"));
    seCount->setGeometry(208, 24, 49, 21);
    seCount->setRange(1, MaxFieldCount);
    // This value is shown only until FormShow loads a valid section.
    seCount->setValue(4);
    // The count changes only by the arrows: its box takes no typing.
    if (auto* Editor = seCount->findChild<QLineEdit*>()) {
        Editor->setReadOnly(true);
        Editor->setMaxLength(1);
    }

    for (int K = 0; K < MaxFieldCount; ++K) {
        const int Top = RowTop(K + 1);
        const QString Number = QString::number(K + 1);
        lbField[K] = new TLabel(QStringLiteral("Поле №%1 и его тип:").arg(Number), this);
        lbField[K]->setObjectName(QStringLiteral("lbField") + Number);
        lbField[K]->setGeometry(8, Top, 249, 13);
        edName[K] = new QLineEdit(this);
        edName[K]->setObjectName(QStringLiteral("edName") + Number);
        edName[K]->setGeometry(8, Top + 16, 129, 21);
        AcceptDatabaseText(*edName[K]);
        cbKind[K] = new QComboBox(this);
        cbKind[K]->setObjectName(QStringLiteral("cbKind") + Number);
        cbKind[K]->setGeometry(161, Top + 16, 96, 21);
        cbKind[K]->setEditable(false);
        // The item index is used as the kind value: FormShow selects Kinds[K] by index, and
        // bbOkClick casts the chosen index back to TFieldKind.
        for (const QString& Name : FieldKindNames) cbKind[K]->addItem(Name);
    }

    bbOk = BitButton(this, "bbOk", GlyphIcon(TGlyph::Ok), QStringLiteral("OK"), {8, 296, 75, 25});
    bbOk->setDefault(true);
    bbCancel = BitButton(this, "bbCancel", GlyphIcon(TGlyph::Cancel), QStringLiteral("Отмена"),
                         {95, 296, 75, 25});
    bbHelp = BitButton(this, "bbHelp", GlyphIcon(TGlyph::Help), QStringLiteral("Справка"),
                       {182, 296, 75, 25});

    // The tab order: the title, the count, then every row's caption and kind, the buttons.
    QWidget* Previous = edTitle;
    // Each call links the previous widget to W, so the calls below build one chain in order.
    auto Next = [&](QWidget* W) {
        setTabOrder(Previous, W);
        Previous = W;
    };
    Next(seCount);
    for (int K = 0; K < MaxFieldCount; ++K) {
        Next(edName[K]);
        Next(cbKind[K]);
    }
    Next(bbOk);
    Next(bbCancel);
    Next(bbHelp);

    connect(seCount, &QSpinBox::valueChanged, this,
            [this] { Guarded([this] { seCountChange(); }); });
    connect(bbOk, &QPushButton::clicked, this, [this] { Guarded([this] { bbOkClick(); }); });
    connect(bbCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(bbHelp, &QPushButton::clicked, this, [this] { Guarded([this] { bbHelpClick(); }); });
    if (!FSec) FSec = this;
}

TFSec::~TFSec() {
    if (FSec == this) FSec = nullptr;
}

bool TFSec::ValidSection() const {
    // The index must be below both the section count in use and the size of the vector. With
    // SectionCount 3, index 5 is refused even if the vector holds more entries.
    return SectionIndex >= 0 && SectionIndex < Pwd.SectionCount &&
           SectionIndex < static_cast<std::int32_t>(Pwd.Sections.size());
}

void TFSec::showEvent(QShowEvent* Event) {
    TDialogForm::showEvent(Event);
    Guarded([this] { FormShow(); });
}

void TFSec::FormShow() {
    // Without a section to edit there is nothing to write back.
    bbOk->setEnabled(ValidSection());
    if (!ValidSection()) return;
    const TSection& Section = Pwd.Sections[SectionIndex];
    edTitle->setText(FromCp1251(Section.Title));
    for (int K = 0; K < MaxFieldCount; ++K) {
        edName[K]->setText(FromCp1251(Section.Captions[K]));
        // A kind beyond MaxFieldKind leaves no item chosen. bbOkClick then keeps the stored kind
        // instead of overwriting it.
        cbKind[K]->setCurrentIndex(Section.Kinds[K] <= MaxFieldKind ? Section.Kinds[K] : -1);
    }
    {
        // The rows follow the count below in any case, changed or not.
        const QSignalBlocker Quiet(seCount);
        // QSpinBox clamps to its range, so a stored FieldCount of 0 is shown as 1.
        seCount->setValue(Section.FieldCount);
    }
    // The blocker kept the signal from firing, and an unchanged value would not fire it anyway, so
    // the rows are updated here directly.
    seCountChange();
    edTitle->selectAll();
    edTitle->setFocus();
}

void TFSec::seCountChange() {
    const int Count = seCount->value();
    // Row 0 is always enabled, since the count is at least 1. With a count of 3, rows 0 to 2 are
    // enabled and the rest are disabled.
    for (int K = 1; K < MaxFieldCount; ++K) {
        const bool Used = Count >= K + 1;
        lbField[K]->setEnabled(Used);
        edName[K]->setEnabled(Used);
        cbKind[K]->setEnabled(Used);
    }
}

void TFSec::bbOkClick() {
    if (!ValidSection()) return;
    // Everything is turned into the database's bytes first, so that the section is written
    // whole or not at all.
    TSection Edited = Pwd.Sections[SectionIndex];
    Edited.Title = ToCp1251(edTitle->text());
    // The spin box range keeps this between 1 and MaxFieldCount.
    Edited.FieldCount = static_cast<std::uint8_t>(seCount->value());
    for (int K = 0; K < MaxFieldCount; ++K) {
        // A box with no item chosen keeps the kind the field had.
        if (cbKind[K]->currentIndex() >= 0)
            Edited.Kinds[K] = static_cast<TFieldKind>(cbKind[K]->currentIndex());
        // Captions of disabled rows are saved as well, so raising the count later brings them
        // back.
        Edited.Captions[K] = ToCp1251(edName[K]->text());
    }
    // The stored section changes in one assignment, only after every conversion has succeeded.
    Pwd.Sections[SectionIndex] = std::move(Edited);
    done(mrOk);
}

void TFSec::bbHelpClick() {
    HelpSystem().ShowContext(HelpContext);
}

} // namespace keplo
