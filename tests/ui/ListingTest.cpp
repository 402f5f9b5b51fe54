// The main window's list with a few thousand entries: every line in the order the list has
// always had (by a plain comparison with the collator, case aside, ties by the text), each
// with its entry's index, through the filter too, and the stored line selected at the start.
// The order kept between listings is checked against a fresh listing after every kind of
// change to the entries; the list box itself with the keyboard, the mouse and bad lines.
#include "UiTestSupport.h"

#include "base/Text.h"
#include "ui/ListBox.h"
#include "ui/TabControl.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <random>

namespace keplo::test {
namespace {

class ListingTest : public TUiTest {
protected:
    static constexpr std::int32_t WebID = 10;
    static constexpr std::int32_t MailID = 20;

    // Names of mixed case and scripts, with repeats and names that differ only in case, two
    // thirds of them in the first section.
    void OpenMany(int Count) {
        TDatabase Db;
        Db.Sections = {MakeSection("Web", WebID, 2, {"Сайт:", "Пароль:"}, {fkNormal, fkSecret}),
                       MakeSection("Почта", MailID, 1, {"Ящик:"})};
        std::mt19937 Random(1234);
        const std::vector<std::string> Letters = {"a", "B", "c", "Z", "x", "ё", "Я", "б",
                                                  "Ж", "1", " ", "-", "e", "E", "й"};
        std::uniform_int_distribution<std::size_t> Letter(0, Letters.size() - 1);
        std::uniform_int_distribution<int> Length(0, 6);
        for (int I = 0; I < Count; ++I) {
            std::string Name;
            for (int N = Length(Random); N > 0; --N) Name += Letters[Letter(Random)];
            Db.Items.push_back(MakeItem(I % 3 == 2 ? MailID : WebID, {Name.c_str(), "p"}));
        }
        WriteDatabase(DbPath(), Db);
        Open(DbPath());
        ASSERT_TRUE(Main->Loaded());
    }

    // The lines of a section as the list has always ordered them, worked out here on its own:
    // the entries of the section whose field 1 holds the filter (Latin letters in any case),
    // stably sorted with the collator, ties broken by the text.
    std::vector<int> Expected(std::int32_t SectionID, const QString& Filter = QString()) const {
        auto UpperLatin = [](auto Text) {
            for (char& C : Text)
                if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
            return Text;
        };
        const std::string Mask = UpperLatin(Utf8ToCp1251(Filter.toStdString()));
        std::vector<int> Entries;
        for (int I = 0; I < Main->Pwd.ItemCount; ++I) {
            const TPwdItem& Item = Main->Pwd.Items[I];
            if (Item.SectionID != SectionID) continue;
            if (!Mask.empty() && UpperLatin(Item.Values[0]).find(Mask) == std::string::npos)
                continue;
            Entries.push_back(I);
        }
        QCollator Collator{QLocale(QLocale::English, QLocale::UnitedStates)};
        Collator.setCaseSensitivity(Qt::CaseInsensitive);
        auto Text = [&](int I) {
            return QString::fromStdString(Cp1251ToUtf8(Main->Pwd.Items[I].Values[0]));
        };
        std::stable_sort(Entries.begin(), Entries.end(), [&](int A, int B) {
            const int Order = Collator.compare(Text(A), Text(B));
            return Order != 0 ? Order < 0 : Text(A) < Text(B);
        });
        return Entries;
    }

    // The list shows exactly the lines of a listing made afresh, texts included, with no
    // line selected.
    void ExpectFreshListing(std::int32_t SectionID, const QString& Filter = QString()) const {
        const std::vector<int> Entries = Expected(SectionID, Filter);
        ASSERT_EQ(LineEntries(), Entries);
        for (int L = 0; L < Main->lbxAccs->count(); ++L)
            ASSERT_EQ(Main->lbxAccs->LineText(L).toStdString(),
                      Cp1251ToUtf8(Main->Pwd.Items[Entries[L]].Values[0]))
                << L;
        EXPECT_EQ(Main->SelectedEntry(), -1);
        EXPECT_EQ(Main->lbxAccs->SelectedLine(), -1);
    }

    // The index of the first entry of the section at or after From.
    int EntryOf(std::int32_t SectionID, int From = 0) const {
        for (int I = From; I < Main->Pwd.ItemCount; ++I)
            if (Main->Pwd.Items[I].SectionID == SectionID) return I;
        return -1;
    }
};

TEST_F(ListingTest, ThousandsOfEntriesAreListedInOrderWithTheirIndexes) {
    OpenMany(4000);
    const std::vector<int> Web = Expected(WebID);
    ASSERT_EQ(Web.size(), 2667u);
    EXPECT_EQ(LineEntries(), Web);
    for (int L = 0; L < Main->lbxAccs->count(); ++L)
        ASSERT_EQ(Main->lbxAccs->LineText(L).toStdString(),
                  Cp1251ToUtf8(Main->Pwd.Items[Web[L]].Values[0]))
            << L;
    // Another tab, and the filter (Latin letters in any case, others exactly).
    Main->tcTabs->SetTabIndex(1);
    EXPECT_EQ(LineEntries(), Expected(MailID));
    for (const char* Filter : {"e", "ZX", "ё", "Я", "a-", ""}) {
        SCOPED_TRACE(Filter);
        Main->edMask->setText(QString::fromUtf8(Filter));
        EXPECT_EQ(LineEntries(), Expected(MailID, QString::fromUtf8(Filter)));
    }
}

TEST_F(ListingTest, TheStoredLineIsSelectedAtTheStartAmongThousands) {
    WriteIni("State/LastTab", "0");
    WriteIni("State/LastItem", "1234");
    OpenMany(3000);
    const std::vector<int> Web = Expected(WebID);
    EXPECT_EQ(Main->lbxAccs->currentRow(), 1234);
    EXPECT_EQ(Main->SelectedEntry(), Web[1234]);
    EXPECT_EQ(Main->Fields[0]->GetValue().toStdString(),
              Cp1251ToUtf8(Main->Pwd.Items[Web[1234]].Values[0]));
    // The exit stores the line's position again, not the entry's index.
    Main->mnuExit->trigger();
    EXPECT_EQ(IniValue("State/LastItem"), "1234");
}

TEST_F(ListingTest, EveryChangeOfTheEntriesListsAsAFreshListingWould) {
    OpenMany(3000);
    // Each change is made to the database the way the commands make it, and the list is
    // shown again; the changes add up from case to case.
    TPwd& Pwd = Main->Pwd;
    auto Relist = [this] { Main->ApplyChanges(); };
    struct TCase {
        const char* What;
        int Tab;
        const char* Filter;
        std::function<void()> Change;
    };
    const TCase Cases[] = {
        {"the same listing again", 0, "", [] {}},
        {"field 1 edited, same length", 0, "",
         [&] { Pwd.Items[EntryOf(WebID)].Values[0] = Utf8ToCp1251("ЖЖЖ"); }},
        {"field 1 edited in case only", 0, "",
         [&] {
             // Names that collate alike swap places by their codes alone.
             Pwd.Items[EntryOf(WebID)].Values[0] = "abc";
             Pwd.Items[EntryOf(WebID, EntryOf(WebID) + 1)].Values[0] = "ABC";
         }},
        {"field 1 swapped between two entries", 0, "",
         [&] {
             const int A = EntryOf(WebID), B = EntryOf(WebID, A + 1);
             std::swap(Pwd.Items[A].Values[0], Pwd.Items[B].Values[0]);
         }},
        {"field 1 emptied", 0, "a", [&] { Pwd.Items[EntryOf(WebID, 100)].Values[0].clear(); }},
        {"the other fields edited", 0, "", [&] { Pwd.Items[EntryOf(WebID)].Values[1] = "new"; }},
        {"an entry added at the end", 0, "",
         [&] {
             Pwd.Items.push_back(MakeItem(WebID, {"aaaa", "p"}));
             ++Pwd.ItemCount;
         }},
        {"an entry deleted", 0, "",
         [&] {
             // As the delete command does: the ones after it move down by one place.
             const int Deleted = EntryOf(WebID, 500);
             Pwd.Items.erase(Pwd.Items.begin() + Deleted);
             --Pwd.ItemCount;
         }},
        {"the last entry out of the count", 0, "",
         [&] {
             Pwd.Items.back().SectionID = WebID;
             --Pwd.ItemCount;
         }},
        {"an entry moved to the other section", 0, "",
         [&] { Pwd.Items[EntryOf(WebID, 10)].SectionID = MailID; }},
        {"the other section after the move", 1, "", [] {}},
        {"an entry moved back", 0, "", [&] { Pwd.Items[EntryOf(MailID, 10)].SectionID = WebID; }},
        {"two entries swapped in place", 0, "",
         [&] { std::swap(Pwd.Items[EntryOf(WebID)], Pwd.Items[EntryOf(WebID, 1000)]); }},
        {"the filter set", 0, "e", [] {}},
        {"the filter changed", 0, "ZX", [] {}},
        {"the filter cleared", 0, "", [] {}},
        {"the filter set on the other tab", 1, "b", [] {}},
        {"edited under the filter", 1, "b", [&] { Pwd.Items[EntryOf(MailID)].Values[0] = "BBB"; }},
        {"back to the first tab", 0, "", [] {}},
        {"all entries gone from the section", 0, "",
         [&] {
             for (int I = 0; I < Pwd.ItemCount; ++I)
                 if (Pwd.Items[I].SectionID == WebID) Pwd.Items[I].SectionID = MailID;
         }},
        {"an entry back in the empty section", 0, "",
         [&] { Pwd.Items[EntryOf(MailID)].SectionID = WebID; }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // A selection of the listing before must not outlive the relisting.
        if (Main->lbxAccs->count() > 0) Main->lbxAccs->setCurrentRow(0);
        Case.Change();
        Main->tcTabs->SetTabIndex(Case.Tab);
        if (Main->edMask->text() != QString::fromUtf8(Case.Filter))
            Main->edMask->setText(QString::fromUtf8(Case.Filter));
        Relist();
        ExpectFreshListing(Case.Tab == 0 ? WebID : MailID, QString::fromUtf8(Case.Filter));
    }
}

TEST_F(ListingTest, TheKeyboardAndTheMouseSelectALineAndShowItsEntry) {
    OpenMany(300);
    TListBox& List = *Main->lbxAccs;
    auto Shows = [this](int Line) {
        EXPECT_EQ(Main->lbxAccs->SelectedLine(), Line);
        EXPECT_EQ(Main->SelectedEntry(), Main->EntryOfLine(Line));
        EXPECT_EQ(Main->Fields[0]->GetValue(), Main->lbxAccs->LineText(Line));
    };
    List.setFocus();
    List.setCurrentRow(0);
    Shows(0);
    QTest::keyClick(&List, Qt::Key_Down);
    Shows(1);
    QTest::keyClick(&List, Qt::Key_End);
    Shows(List.count() - 1);
    QTest::keyClick(&List, Qt::Key_Home);
    Shows(0);
    const QRect Third = List.visualRect(List.model()->index(2, 0));
    ASSERT_TRUE(Third.isValid());
    QTest::mouseClick(List.viewport(), Qt::LeftButton, {}, Third.center());
    Shows(2);
    // A line out of range selects none, and asks for nothing beyond the lines.
    List.setCurrentRow(List.count());
    EXPECT_EQ(List.SelectedLine(), -1);
    EXPECT_EQ(Main->SelectedEntry(), -1);
    for (int Line : {-1, List.count(), List.count() + 1000}) {
        EXPECT_EQ(List.LineEntry(Line), -1) << Line;
        EXPECT_EQ(List.LineText(Line), QString()) << Line;
    }
    // The view asks its model for the texts: they are the lines' names.
    EXPECT_EQ(List.model()->rowCount(), List.count());
    EXPECT_EQ(List.model()->data(List.model()->index(5, 0)).toString(), List.LineText(5));
}

} // namespace
} // namespace keplo::test
