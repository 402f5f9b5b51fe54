// The main window's tabs and list: one tab per section, the section's entries through the
// filter in reading order, and the selected entry in the field rows.
#include "ui/UMain.h"

#include "base/Text.h"
#include "ui/QtText.h"
#include "ui/TabControl.h"
#include "ui/UMainLayout.h"

#include <QCollator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace keplo {

using namespace MainLayout;

void TFMain::RefreshTabs() {
    tcTabs->Clear();
    const int Count = Pwd.SectionsInUse();
    for (int S = 0; S < Count; ++S) tcTabs->AddTab(FromCp1251(Pwd.Sections[S].Title));
    UpdateCommands();
}

int TFMain::CurrentSection() const {
    const int Section = tcTabs->TabIndex();
    const bool Valid = Section >= 0 && Section < Pwd.SectionsInUse();
    return Valid ? Section : -1;
}

void TFMain::UpdateCommands() {
    // Without a section there is nothing to add an entry to, nor any entry.
    const bool HasSection = tcTabs->Count() > 0;
    for (QPushButton* Button : {bbAdd, bbEdit, bbMove, bbDel}) Button->setEnabled(HasSection);
    mnuAdd->setEnabled(HasSection);
    edMask->setEnabled(HasSection);
}

void TFMain::ShowSection(int Section) {
    lbxAccs->clear();
    const bool Valid = Section >= 0 && Section < Pwd.SectionsInUse();
    if (!Valid) {
        for (auto& Row : Fields)
            if (Row) Row->SetVisible(false);
        lbMemo->hide();
        mmMemo->hide();
        ShowItem(-1);
        return;
    }
    lbMemo->show();
    mmMemo->show();
    const TSection& Sec = Pwd.Sections[Section];

    // The filter ignores the case of the Latin letters only.
    const SecureString Mask = ToCp1251(edMask->text());
    // Sorted as people read a list, case aside, in the common order of the scripts (Latin
    // before Cyrillic); the collation is fixed, so the order does not change with the locale.
    // Each line's collation key is made once, so that the sort compares keys and not the texts
    // again and again.
    QCollator Collator{QLocale(QLocale::English, QLocale::UnitedStates)};
    Collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct TLine {
        QCollatorSortKey Key;
        QString Text;
        int Entry;
    };
    std::vector<TLine> Lines;
    const int Count = Pwd.ItemsInUse();
    for (int I = 0; I < Count; ++I) {
        const TPwdItem& Item = Pwd.Items[I];
        if (Item.SectionID != Sec.ID) continue;
        if (!Mask.empty() && FindTextLatin(Item.Values[0], Mask) == std::string_view::npos)
            continue;
        QString Text = FromCp1251(Item.Values[0]);
        QCollatorSortKey Key = Collator.sortKey(Text);
        Lines.push_back({std::move(Key), std::move(Text), I});
    }
    std::stable_sort(Lines.begin(), Lines.end(), [](const TLine& A, const TLine& B) {
        const int Order = A.Key.compare(B.Key);
        if (Order != 0) return Order < 0;
        return A.Text < B.Text;
    });
    {
        // Each item is complete before it joins the list: an item made inside the list
        // looks itself up there for every value set, which makes listing quadratic.
        const QSignalBlocker Quiet(lbxAccs);
        for (TLine& Line : Lines) {
            auto* Item = new QListWidgetItem(std::move(Line.Text));
            Item->setData(Qt::UserRole, Line.Entry);
            lbxAccs->addItem(Item);
        }
    }

    const int FieldCount = std::clamp<int>(Sec.FieldCount, 1, MaxFieldCount);
    for (int F = 0; F < MaxFieldCount; ++F) {
        if (!Fields[F]) continue;
        Fields[F]->SetCaption(FromCp1251(Sec.Captions[F]));
        Fields[F]->SetKind(Sec.Kinds[F]);
        Fields[F]->SetVisible(F < FieldCount);
    }
    const int T = RowTop(FieldCount);
    lbMemo->move(lbMemo->x(), T + 40);
    mmMemo->move(mmMemo->x(), T + 56);
    mmMemo->resize(mmMemo->width(), lbxAccs->y() + lbxAccs->height() - mmMemo->y());
    ShowItem(-1);
}

void TFMain::ShowItem(int Entry) {
    const bool Valid = Entry >= 0 && Entry < Pwd.ItemsInUse();
    for (int F = 0; F < MaxFieldCount; ++F)
        if (Fields[F])
            Fields[F]->SetValue(Valid ? FromCp1251(Pwd.Items[Entry].Values[F]) : QString());
    mmMemo->setPlainText(Valid ? FromCp1251(Pwd.Items[Entry].Comment) : QString());
}

int TFMain::EntryOfLine(int Line) const {
    const QListWidgetItem* Item = lbxAccs->item(Line);
    return Item ? Item->data(Qt::UserRole).toInt() : -1;
}

int TFMain::SelectedEntry() const {
    const QListWidgetItem* Item = lbxAccs->currentItem();
    if (!Item || !Item->isSelected()) return -1;
    return Item->data(Qt::UserRole).toInt();
}

void TFMain::lbxAccsClick() {
    const int Entry = SelectedEntry();
    if (Entry >= 0) ShowItem(Entry);
}

void TFMain::tcTabsChange() {
    ShowSection(tcTabs->TabIndex());
}

void TFMain::tcTabsMouseUp(Qt::MouseButton Button) {
    if (Button == Qt::RightButton) bbSecEditClick();
}

void TFMain::edMaskChange() {
    ApplyChanges();
}

} // namespace keplo
