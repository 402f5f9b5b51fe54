// The main window's list with a few thousand entries: every line in the order the list has
// always had (by a plain comparison with the collator, case aside, ties by the text), each
// with its entry's index, through the filter too, and the stored line selected at the start.
#include "UiTestSupport.h"

#include "ui/TabControl.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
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
};

TEST_F(ListingTest, ThousandsOfEntriesAreListedInOrderWithTheirIndexes) {
    OpenMany(4000);
    const std::vector<int> Web = Expected(WebID);
    ASSERT_EQ(Web.size(), 2667u);
    EXPECT_EQ(LineEntries(), Web);
    for (int L = 0; L < Main->lbxAccs->count(); ++L)
        ASSERT_EQ(Main->lbxAccs->item(L)->text().toStdString(),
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

} // namespace
} // namespace keplo::test
