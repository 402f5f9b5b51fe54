// The main window's tabs and list: one tab per section, the section's entries through the
// filter in reading order, and the selected entry in the field rows.
#include "ui/UMain.h"

#include "base/Text.h"
#include "ui/ListBox.h"
#include "ui/QtText.h"
#include "ui/TabControl.h"
#include "ui/UMainLayout.h"

#include <QLabel>
#include <QLineEdit>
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

    // The filter ignores the case of the Latin letters only. The lines go in reading order
    // (see ReadingOrder), which is kept from the listing before while the section is unchanged.
    const SecureString Mask = ToCp1251(edMask->text());
    FOrder.Update(Pwd, Sec.ID);
    const std::vector<TSectionOrder::TMember>& Members = FOrder.Members();
    std::vector<int> Lines;
    Lines.reserve(Members.size());
    for (int Position : FOrder.Sorted()) {
        const TSectionOrder::TMember& Member = Members[Position];
        if (Mask.empty() || FindTextLatin(Member.Name.View(), Mask) != std::string_view::npos)
            Lines.push_back(Member.Entry);
    }
    lbxAccs->SetLines(std::move(Lines));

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
    mmMemo->setPlainText(TWipedText(Valid ? FromCp1251(Pwd.Items[Entry].Comment) : QString()).Text);
}

int TFMain::EntryOfLine(int Line) const {
    return lbxAccs->LineEntry(Line);
}

int TFMain::SelectedEntry() const {
    return lbxAccs->LineEntry(lbxAccs->SelectedLine());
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
