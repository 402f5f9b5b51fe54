#include "ui/USection.h"

#include "base/Wipe.h"
#include "platform/Help.h"
#include "ui/Application.h"
#include "ui/BitButton.h"
#include "ui/Glyphs.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/OneLineDelegate.h"
#include "ui/QtText.h"
#include "ui/USec.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>

#include <algorithm>
#include <limits>
#include <set>

namespace keplo {

TFSection* FSection = nullptr;

namespace {

constexpr int ClientWidth = 287;
constexpr int ClientHeight = 233;
constexpr int HelpContext = 60;
constexpr int ButtonLeft = 176;
constexpr int ButtonWidth = 103;

// Overwrites a text of the database before it is dropped, whatever string type holds it.
template <class TText> void WipeText(TText& Text) {
    SecureWipe(Text.data(), Text.size());
    Text.clear();
}

// The glyph of the narrow move buttons: a filled arrow head, up or down.
QIcon ArrowGlyph(bool Up) {
    QIcon Icon;
    for (int Size : {16, 24, 32}) {
        QPixmap Pixmap(Size, Size);
        Pixmap.fill(Qt::transparent);
        QPainter Painter(&Pixmap);
        Painter.setRenderHint(QPainter::Antialiasing);
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(QColor(0x2e, 0x6d, 0xb4));
        const double S = Size, Top = S * 0.25, Bottom = S * 0.75;
        QPolygonF Head;
        if (Up)
            Head << QPointF(S / 2, Top) << QPointF(S * 0.85, Bottom) << QPointF(S * 0.15, Bottom);
        else
            Head << QPointF(S * 0.15, Top) << QPointF(S * 0.85, Top) << QPointF(S / 2, Bottom);
        Painter.drawPolygon(Head);
        Icon.addPixmap(Pixmap);
    }
    return Icon;
}

} // namespace

std::int32_t NewSectionID(const TPwd& Pwd) {
    const int Count = Pwd.SectionsInUse();
    std::int32_t Greatest = 1;
    for (int S = 0; S < Count; ++S) Greatest = std::max(Greatest, Pwd.Sections[S].ID);
    if (Greatest < std::numeric_limits<std::int32_t>::max()) return Greatest + 1;
    // No ID is left above the greatest: take one that nothing refers to, so that no entry,
    // not even one left without its section, ever lands in the new section.
    std::set<std::int32_t> Used;
    for (int S = 0; S < Count; ++S) Used.insert(Pwd.Sections[S].ID);
    const int Items = Pwd.ItemsInUse();
    for (int I = 0; I < Items; ++I) Used.insert(Pwd.Items[I].SectionID);
    std::int32_t ID = 1;
    while (Used.count(ID)) ++ID;
    return ID;
}

TSection NewSection(std::int32_t ID) {
    TSection Section;
    Section.ID = ID;
    Section.Title = ToCp1251(QStringLiteral("(новый раздел)"));
    Section.FieldCount = 4;
    const QString Captions[MaxFieldCount] = {
        QStringLiteral("Название:"),         QStringLiteral("Имя пользователя:"),
        QStringLiteral("Пароль:"),           QStringLiteral("(не используется)"),
        QStringLiteral("(не используется)"), QStringLiteral("(не используется)")};
    for (int F = 0; F < MaxFieldCount; ++F) {
        Section.Captions[F] = ToCp1251(Captions[F]);
        Section.Kinds[F] = fkNormal;
    }
    return Section;
}

TFSection::TFSection(TPwd& Pwd, QWidget* Owner) : TDialogForm(Owner), Pwd(Pwd) {
    setObjectName(QStringLiteral("FSection"));
    setWindowTitle(QStringLiteral("Редактор разделов"));
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    lbSections = new TLabel(QStringLiteral("Разделы:"), this);
    lbSections->setObjectName(QStringLiteral("lbSections"));
    lbSections->setGeometry(8, 8, 161, 13);
    lbSects = new QListWidget(this);
    lbSects->setObjectName(QStringLiteral("lbSects"));
    lbSects->setGeometry(8, 24, 161, 201);
    lbSects->setSelectionMode(QAbstractItemView::SingleSelection);
    lbSects->setSortingEnabled(false);
    // A title with a line break (from a file written elsewhere) shows as one line.
    lbSects->setItemDelegate(new TOneLineDelegate(lbSects));
    // The line the list gets the focus on is selected, so that Править acts on the line shown.
    KeepCurrentLineSelected(*lbSects);
    lbSections->setBuddy(lbSects);

    bbOk = BitButton(this, "bbOk", GlyphIcon(TGlyph::Ok), QStringLiteral("OK"),
                     {ButtonLeft, 24, ButtonWidth, 25});
    bbOk->setDefault(true);
    bbHelp = BitButton(this, "bbHelp", GlyphIcon(TGlyph::Help), QStringLiteral("Справка"),
                       {ButtonLeft, 56, ButtonWidth, 25});
    bbAdd = BitButton(this, "bbAdd", GlyphIcon(TGlyph::Add), QStringLiteral("Добавить"),
                      {ButtonLeft, 96, ButtonWidth, 25});
    bbEdit = BitButton(this, "bbEdit", GlyphIcon(TGlyph::Edit), QStringLiteral("Править"),
                       {ButtonLeft, 128, ButtonWidth, 25});
    bbDel = BitButton(this, "bbDel", GlyphIcon(TGlyph::Delete), QStringLiteral("Удалить"),
                      {ButtonLeft, 160, ButtonWidth, 25});
    bbUp = BitButton(this, "bbUp", ArrowGlyph(true), QString(), {ButtonLeft, 200, 49, 25});
    bbDown =
        BitButton(this, "bbDown", ArrowGlyph(false), QString(), {ButtonLeft + 54, 200, 49, 25});
    bbUp->setAccessibleName(QStringLiteral("Выше"));
    bbDown->setAccessibleName(QStringLiteral("Ниже"));

    setTabOrder(lbSects, bbOk);
    setTabOrder(bbOk, bbHelp);
    setTabOrder(bbHelp, bbAdd);
    setTabOrder(bbAdd, bbEdit);
    setTabOrder(bbEdit, bbDel);
    setTabOrder(bbDel, bbUp);
    setTabOrder(bbUp, bbDown);

    auto On = [this](QPushButton* Button, void (TFSection::*Handler)()) {
        connect(Button, &QPushButton::clicked, this,
                [this, Handler] { Guarded([this, Handler] { (this->*Handler)(); }); });
    };
    On(bbOk, &TFSection::bbOkClick);
    On(bbHelp, &TFSection::bbHelpClick);
    On(bbAdd, &TFSection::bbAddClick);
    On(bbEdit, &TFSection::bbEditClick);
    On(bbDel, &TFSection::bbDelClick);
    On(bbUp, &TFSection::bbUpClick);
    On(bbDown, &TFSection::bbDownClick);
    if (!FSection) FSection = this;
}

TFSection::~TFSection() {
    if (FSection == this) FSection = nullptr;
}

int TFSection::Count() const {
    return Pwd.SectionsInUse();
}

int TFSection::Selected() const {
    const QListWidgetItem* Item = lbSects->currentItem();
    if (!Item || !Item->isSelected()) return -1;
    const int Index = lbSects->row(Item);
    return Index < Count() ? Index : -1;
}

void TFSection::showEvent(QShowEvent* Event) {
    TDialogForm::showEvent(Event);
    Guarded([this] { FormShow(); });
}

void TFSection::FormShow() {
    RefreshList();
}

void TFSection::RefreshList() {
    lbSects->clear();
    for (int S = 0; S < Count(); ++S) {
        auto* Line = new QListWidgetItem(FromCp1251(Pwd.Sections[S].Title), lbSects);
        Line->setData(Qt::UserRole, S);
    }
}

void TFSection::bbAddClick() {
    if (!FSec) return; // no editor to shape the new section with
    const std::int32_t ID = NewSectionID(Pwd);
    const int Index = Count();
    Pwd.Sections.resize(Index + 1);
    Pwd.Sections[Index] = NewSection(ID);
    Pwd.SectionCount = Index + 1;
    FSec->SectionIndex = Index;
    if (ShowModal(*FSec) == mrCancel) {
        // Taken back before anyone saw it: its ID is not used up.
        Pwd.SectionCount = Index;
        Pwd.Sections.resize(Index);
    }
    RefreshList();
}

void TFSection::bbEditClick() {
    const int Index = Selected();
    if (Index < 0 || !FSec) return;
    FSec->SectionIndex = Index;
    // The editor has written the section itself when it ended with OK.
    ShowModal(*FSec);
    RefreshList();
}

void TFSection::bbDelClick() {
    const int Index = Selected();
    if (Index < 0) return;
    // The main window always shows a section: the last one stays.
    if (Count() <= 1) {
        MessageDlg(this, LastSectionText, mtWarning, mbOK);
        return;
    }
    if (MessageDlg(this, DeleteSectionText, mtConfirmation, mbYes | mbNo) != mrYes) return;
    TSection& Gone = Pwd.Sections[Index];
    const std::int32_t ID = Gone.ID;
    // The section's texts are overwritten before it goes; the later sections move down one
    // place, and the array ends with the database.
    WipeText(Gone.Title);
    for (auto& Caption : Gone.Captions) WipeText(Caption);
    Pwd.Sections.resize(Count());
    Pwd.Sections.erase(Pwd.Sections.begin() + Index);
    Pwd.SectionCount = static_cast<std::int32_t>(Pwd.Sections.size());
    // The section's entries go with it, their secrets overwritten as when one entry is
    // deleted; the others keep their order. The emptied entries travel behind the count by
    // swaps, which copy no text, and the array keeps its length.
    const int Items = Pwd.ItemsInUse();
    int Kept = 0;
    for (int I = 0; I < Items; ++I) {
        TPwdItem& Item = Pwd.Items[I];
        if (Item.SectionID == ID) {
            for (auto& Value : Item.Values) WipeText(Value);
            WipeText(Item.Comment);
            Item.SectionID = 0;
            continue;
        }
        if (I != Kept) std::swap(Pwd.Items[Kept], Item);
        ++Kept;
    }
    Pwd.ItemCount = Kept;
    RefreshList();
}

void TFSection::bbUpClick() {
    const int Index = Selected();
    if (Index <= 0) return;
    std::swap(Pwd.Sections[Index], Pwd.Sections[Index - 1]);
    RefreshList();
    lbSects->setCurrentRow(Index - 1);
}

void TFSection::bbDownClick() {
    const int Index = Selected();
    if (Index < 0 || Index >= Count() - 1) return;
    std::swap(Pwd.Sections[Index], Pwd.Sections[Index + 1]);
    RefreshList();
    lbSects->setCurrentRow(Index + 1);
}

void TFSection::bbOkClick() {
    done(mrOk);
}

void TFSection::bbHelpClick() {
    HelpSystem().ShowContext(HelpContext);
}

} // namespace keplo
