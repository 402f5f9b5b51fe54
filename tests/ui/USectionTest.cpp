// The section list: listing, adding through the section editor (kept on OK, taken back on
// Cancel), editing, deleting a section with its entries, reordering, the IDs of new sections.
#include "DialogTestSupport.h"
#include "UiTestSupport.h"

#include "ui/USec.h"
#include "ui/USection.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>

#include <limits>

namespace keplo::test {
namespace {

class SectionListTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        List = std::make_unique<TFSection>(Pwd);
        Editor = std::make_unique<TFSec>(Pwd);
    }
    void TearDown() override {
        Editor.reset();
        List.reset();
        TUiTest::TearDown();
    }

    void Fill(std::vector<TSection> Sections, std::vector<TPwdItem> Items = {}) {
        Pwd.Sections = std::move(Sections);
        Pwd.SectionCount = static_cast<std::int32_t>(Pwd.Sections.size());
        Pwd.Items = std::move(Items);
        Pwd.ItemCount = static_cast<std::int32_t>(Pwd.Items.size());
    }
    // Sections A (ID 1), B (ID 2), C (ID 3).
    void FillThree(std::vector<TPwdItem> Items = {}) {
        Fill({MakeSection("A", 1, 4), MakeSection("Б", 2, 4), MakeSection("C", 3, 4)},
             std::move(Items));
    }

    // What the list shows and the section index each line carries.
    std::vector<std::string> Shown() const {
        std::vector<std::string> Result;
        for (int L = 0; L < List->lbSects->count(); ++L)
            Result.push_back(List->lbSects->item(L)->text().toStdString());
        return Result;
    }
    std::vector<int> Attached() const {
        std::vector<int> Result;
        for (int L = 0; L < List->lbSects->count(); ++L)
            Result.push_back(List->lbSects->item(L)->data(Qt::UserRole).toInt());
        return Result;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> Result;
        for (int S = 0; S < Pwd.SectionCount; ++S)
            Result.push_back(Cp1251ToUtf8(Pwd.Sections[S].Title));
        return Result;
    }
    std::vector<std::int32_t> EntrySections() const {
        std::vector<std::int32_t> Result;
        for (int I = 0; I < Pwd.ItemCount; ++I) Result.push_back(Pwd.Items[I].SectionID);
        return Result;
    }
    void Select(int Row) { List->lbSects->setCurrentRow(Row); }

    // The editor's answers.
    static std::function<void(QDialog&)> EditorOk(const QString& Title = QString()) {
        return [Title](QDialog& Dialog) {
            if (!Title.isNull()) {
                auto* Edit = Dialog.findChild<QLineEdit*>("edTitle");
                Edit->clear();
                TypeText(Edit, Title);
            }
            Click(Dialog, "bbOk");
        };
    }

    TPwd Pwd;
    std::unique_ptr<TFSection> List;
    std::unique_ptr<TFSec> Editor;
};

TEST(NewSectionIDTest, OneMoreThanTheGreatestAndNeverBelowTwo) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    struct TCase {
        std::vector<std::int32_t> IDs;
        std::vector<std::int32_t> EntryIDs;
        int SectionCount; // -1: all of them
        std::int32_t Expected;
    };
    const TCase Cases[] = {
        {{1, 2}, {}, -1, 3},       // the default sections
        {{}, {}, -1, 2},           // no section at all
        {{1, 2, 5}, {}, -1, 6},    //
        {{5, 1, 2}, {}, -1, 6},    // order does not matter
        {{-7, 0}, {}, -1, 2},      // never below 2
        {{40}, {}, -1, 41},        //
        {{1, 99}, {}, 1, 2},       // a section past the count is no section
        {{Max, 1}, {2, 4}, -1, 3}, // nothing left above: the smallest ID nothing uses
        {{Max, 2, 1}, {}, -1, 3},  //
        {{Max - 1}, {}, -1, Max},  // the last ID there is
    };
    for (const TCase& Case : Cases) {
        TPwd Pwd;
        for (std::int32_t ID : Case.IDs) Pwd.Sections.push_back(MakeSection("S", ID, 4));
        Pwd.SectionCount =
            Case.SectionCount < 0 ? static_cast<std::int32_t>(Case.IDs.size()) : Case.SectionCount;
        for (std::int32_t ID : Case.EntryIDs) Pwd.Items.push_back(MakeItem(ID, {"x"}));
        Pwd.ItemCount = static_cast<std::int32_t>(Pwd.Items.size());
        EXPECT_EQ(NewSectionID(Pwd), Case.Expected) << ::testing::PrintToString(Case.IDs);
    }
}

TEST(NewSectionTest, HoldsTheDefaultsOfANewSection) {
    const TSection S = NewSection(9);
    EXPECT_EQ(S.ID, 9);
    EXPECT_EQ(S.Title, Cp("(новый раздел)"));
    EXPECT_EQ(S.FieldCount, 4);
    const char* Captions[] = {"Название:",         "Имя пользователя:", "Пароль:",
                              "(не используется)", "(не используется)", "(не используется)"};
    for (int F = 0; F < 6; ++F) {
        EXPECT_EQ(S.Captions[F], Cp(Captions[F])) << F;
        EXPECT_EQ(S.Kinds[F], fkNormal) << F;
    }
}

TEST_F(SectionListTest, LaysOutItsControlsAsDesigned) {
    EXPECT_EQ(List->objectName(), "FSection");
    EXPECT_EQ(List->windowTitle(), "Редактор разделов");
    EXPECT_EQ(List->size(), QSize(287, 233));
    EXPECT_EQ(List->lbSections->text(), "Разделы:");
    EXPECT_EQ(List->lbSects->size(), QSize(161, 201));
    EXPECT_FALSE(List->lbSects->isSortingEnabled());
    const std::pair<QPushButton*, const char*> Captions[] = {
        {List->bbOk, "OK"},        {List->bbHelp, "Справка"}, {List->bbAdd, "Добавить"},
        {List->bbEdit, "Править"}, {List->bbDel, "Удалить"},  {List->bbUp, ""},
        {List->bbDown, ""},
    };
    for (const auto& [Button, Caption] : Captions) {
        EXPECT_EQ(Button->text(), QString::fromUtf8(Caption)) << Button->objectName().toStdString();
        EXPECT_FALSE(Button->icon().isNull());
        EXPECT_GE(Button->x(), List->lbSects->geometry().right());
    }
    EXPECT_TRUE(List->bbOk->isDefault());
    EXPECT_EQ(List->findChild<QPushButton*>("bbCancel"), nullptr); // every change is at once
    // The two narrow buttons side by side at the bottom.
    EXPECT_EQ(List->bbUp->y(), List->bbDown->y());
    EXPECT_LT(List->bbUp->width(), List->bbOk->width() / 2 + 1);
    // The tab order.
    const std::vector<QWidget*> Order = {List->lbSects, List->bbOk,  List->bbHelp, List->bbAdd,
                                         List->bbEdit,  List->bbDel, List->bbUp,   List->bbDown};
    EXPECT_EQ(FocusOrder(List->lbSects, Order), Order);
}

TEST_F(SectionListTest, ShowingListsEveryTitleWithItsIndexAndNothingSelected) {
    Fill({MakeSection("Web", 1, 4), MakeSection("Почта", 7, 2), MakeSection("Банки", 3, 1)});
    // A section past the count is not part of the database.
    Pwd.Sections.push_back(MakeSection("Лишний", 8, 1));
    List->lbSects->addItem("stale");
    ModalAnswers.push_back([&](QDialog&) {
        EXPECT_EQ(Shown(), (std::vector<std::string>{"Web", "Почта", "Банки"}));
        EXPECT_EQ(Attached(), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(List->Selected(), -1);
    });
    ShowModal(*List);
    EXPECT_EQ(ModalShows, 1);
}

TEST_F(SectionListTest, OkClosesWithOkAndHelpAsksForContext60) {
    FillThree();
    ModalAnswers.push_back([](QDialog& Dialog) {
        Click(Dialog, "bbHelp");
        EXPECT_TRUE(Dialog.isVisible());
        Click(Dialog, "bbOk");
    });
    EXPECT_EQ(ShowModal(*List), mrOk);
    EXPECT_EQ(HelpRecord->Contexts, (std::vector<int>{60}));
}

TEST_F(SectionListTest, AddThenOkKeepsTheNewSectionAtTheEndWithTheDefaults) {
    Fill(DefaultSections());
    const std::vector<std::string> Before = Titles();
    ModalAnswers.push_back([&](QDialog& Dialog) {
        EXPECT_EQ(&Dialog, Editor.get());
        EXPECT_EQ(Editor->SectionIndex, 2);
        // The editor shows the new section while it is open.
        EXPECT_EQ(Editor->edTitle->text(), "(новый раздел)");
        EXPECT_EQ(Editor->seCount->value(), 4);
        Click(Dialog, "bbOk");
    });
    List->bbAddClick();
    ASSERT_EQ(Pwd.SectionCount, 3);
    ASSERT_EQ(Pwd.Sections.size(), 3u);
    EXPECT_EQ(Pwd.Sections[2], NewSection(3));
    std::vector<std::string> After = Before;
    After.push_back("(новый раздел)");
    EXPECT_EQ(Shown(), After);
    EXPECT_EQ(List->Selected(), -1);
}

TEST_F(SectionListTest, AddThenCancelTakesTheSectionBackAndUsesUpNoID) {
    FillThree({MakeItem(2, {"e"})});
    const std::vector<TSection> Before = Pwd.Sections;
    // Every way of ending the editor without OK.
    const std::function<void(QDialog&)> Cancels[] = {
        [](QDialog& Dialog) { Click(Dialog, "bbCancel"); },
        [](QDialog& Dialog) { QTest::keyClick(&Dialog, Qt::Key_Escape); },
        [](QDialog& Dialog) { Dialog.close(); },
    };
    for (const auto& Cancel : Cancels) {
        ModalAnswers.push_back([&](QDialog& Dialog) {
            TypeText(Editor->edTitle, "изменено");
            Cancel(Dialog);
        });
        List->bbAddClick();
        EXPECT_EQ(Pwd.SectionCount, 3);
        EXPECT_EQ(Pwd.Sections, Before);
        EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "Б", "C"}));
    }
    EXPECT_EQ(ModalShows, 3);
    // The ID the cancelled sections would have had is still the next one.
    ModalAnswers.push_back(EditorOk());
    List->bbAddClick();
    ASSERT_EQ(Pwd.SectionCount, 4);
    EXPECT_EQ(Pwd.Sections[3].ID, 4);
    EXPECT_EQ(EntrySections(), (std::vector<std::int32_t>{2}));
}

TEST_F(SectionListTest, AnIDFreedByADeleteIsGivenAgain) {
    Fill({MakeSection("a", 1, 4), MakeSection("b", 2, 4), MakeSection("e", 5, 4)});
    ModalAnswers.push_back(EditorOk(QStringLiteral("шестой")));
    List->bbAddClick();
    ASSERT_EQ(Pwd.SectionCount, 4);
    EXPECT_EQ(Pwd.Sections[3].ID, 6);
    EXPECT_EQ(Pwd.Sections[3].Title, Cp("шестой"));
    // Its entries go with it, so nothing can point to 6 any more.
    Pwd.Items = {MakeItem(6, {"x"}), MakeItem(1, {"y"})};
    Pwd.ItemCount = 2;
    Select(3);
    MessageAnswers.push_back(mrYes);
    List->bbDelClick();
    ASSERT_EQ(Pwd.SectionCount, 3);
    EXPECT_EQ(EntrySections(), (std::vector<std::int32_t>{1}));
    ModalAnswers.push_back(EditorOk());
    List->bbAddClick();
    EXPECT_EQ(Pwd.Sections[3].ID, 6);
}

TEST_F(SectionListTest, EditShowsTheEditorOnTheSelectedSectionAndRelists) {
    FillThree();
    // Without a selection nothing happens.
    List->RefreshList();
    List->bbEditClick();
    EXPECT_EQ(ModalShows, 0);

    Select(1);
    ModalAnswers.push_back([&](QDialog& Dialog) {
        EXPECT_EQ(Editor->SectionIndex, 1);
        EXPECT_EQ(Editor->edTitle->text(), "Б");
        EditorOk(QStringLiteral("Банки"))(Dialog);
    });
    List->bbEditClick();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "Банки", "C"}));
    EXPECT_EQ(List->Selected(), -1);

    // Cancel writes nothing; the list is built again all the same.
    Select(2);
    ModalAnswers.push_back([&](QDialog& Dialog) {
        TypeText(Editor->edTitle, "zzz");
        Click(Dialog, "bbCancel");
    });
    List->bbEditClick();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "Банки", "C"}));
    EXPECT_EQ(List->Selected(), -1);
}

TEST_F(SectionListTest, TheLineTheListGetsTheFocusOnIsSelectedAndEditActsOnIt) {
    FillThree();
    List->show();
    List->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(List.get()));
    List->RefreshList();
    EXPECT_EQ(List->Selected(), -1);
    // The list taken by the keyboard shows line 1 selected, and Down goes on to line 2.
    List->bbOk->setFocus();
    QTest::keyClick(List->bbOk, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), List->lbSects);
    EXPECT_EQ(List->Selected(), 0);
    EXPECT_EQ(List->lbSects->currentRow(), 0);
    QTest::keyClick(List->lbSects, Qt::Key_Down);
    EXPECT_EQ(List->Selected(), 1);
    ModalAnswers.push_back([&](QDialog& Dialog) {
        EXPECT_EQ(Editor->SectionIndex, 1);
        Click(Dialog, "bbCancel");
    });
    QTest::mouseClick(List->bbEdit, Qt::LeftButton);
    EXPECT_EQ(ModalShows, 1);
    // Listed again, nothing selected; the list taken again selects the line it shows.
    EXPECT_EQ(List->Selected(), -1);
    List->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(List.get()));
    List->lbSects->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(List->Selected(), 0);
    ModalAnswers.push_back([&](QDialog& Dialog) {
        EXPECT_EQ(Editor->SectionIndex, 0);
        Click(Dialog, "bbCancel");
    });
    QTest::mouseClick(List->bbEdit, Qt::LeftButton);
    EXPECT_EQ(ModalShows, 2);
    List->hide();
}

TEST_F(SectionListTest, DeleteAsksFirstAndTakesTheSectionsEntriesAlong) {
    // Entries of section 2 at the start, in a run of two and at the end; a stale element past
    // the count belongs to a kept section and must not come back.
    FillThree({MakeItem(2, {"b0"}), MakeItem(1, {"a1"}), MakeItem(2, {"b2"}), MakeItem(2, {"b3"}),
               MakeItem(3, {"c4"}), MakeItem(1, {"a5"}), MakeItem(2, {"b6"}),
               MakeItem(3, {"stale"})});
    Pwd.ItemCount = 7;
    List->RefreshList();
    Select(1);

    // No: nothing changes.
    const std::vector<TSection> Sections = Pwd.Sections;
    const std::vector<TPwdItem> Items = Pwd.Items;
    MessageAnswers.push_back(mrNo);
    List->bbDelClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Owner, List.get());
    EXPECT_EQ(Messages[0].Caption, "Кепломан");
    EXPECT_EQ(Messages[0].Text, "Вы действительно хотите удалить этот раздел?");
    EXPECT_EQ(Messages[0].Type, mtConfirmation);
    EXPECT_EQ(Messages[0].Buttons, mbYes | mbNo);
    EXPECT_EQ(Pwd.Sections, Sections);
    EXPECT_EQ(Pwd.Items, Items);
    EXPECT_EQ(Pwd.ItemCount, 7);

    // Yes: the section and all its entries go; the rest keep their order.
    MessageAnswers.push_back(mrYes);
    List->bbDelClick();
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Pwd.Sections.size(), 2u);
    ASSERT_EQ(Pwd.ItemCount, 3);
    const char* Kept[] = {"a1", "c4", "a5"};
    for (int I = 0; I < 3; ++I) EXPECT_EQ(Pwd.Items[I].Values[0], Kept[I]) << I;
    // The deleted entries' texts are overwritten: behind the count, the array holds them
    // emptied (as a deleted entry is), and the stale element as it was.
    ASSERT_EQ(Pwd.Items.size(), 8u);
    for (int I = 3; I < 7; ++I) EXPECT_EQ(Pwd.Items[I], TPwdItem()) << I;
    EXPECT_EQ(Pwd.Items[7], Items[7]);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Attached(), (std::vector<int>{0, 1}));
    EXPECT_EQ(List->Selected(), -1);
}

TEST_F(SectionListTest, DeleteOverwritesTheTextsOfTheSectionsEntries) {
    // Texts too long to sit inside the string object: their bytes live in a buffer of their
    // own, which goes with the emptied entry behind the count.
    const std::string Secret(40, 'S'), Note(60, 'N');
    FillThree({MakeItem(1, {"a"}), MakeItem(2, {}), MakeItem(3, {"c"})});
    for (SecureString& Value : Pwd.Items[1].Values) Value = Secret;
    Pwd.Items[1].Comment = Note;
    List->RefreshList();
    Select(1);
    MessageAnswers.push_back(mrYes);
    List->bbDelClick();
    ASSERT_EQ(Pwd.ItemCount, 2);
    ASSERT_EQ(Pwd.Items.size(), 3u);
    const TPwdItem& Gone = Pwd.Items[2];
    EXPECT_EQ(Gone, TPwdItem());
    auto Zeros = [](const SecureString& Text, std::size_t Length) {
        return Text.capacity() >= Length &&
               std::all_of(Text.data(), Text.data() + Length, [](char C) { return C == 0; });
    };
    for (const SecureString& Value : Gone.Values) EXPECT_TRUE(Zeros(Value, Secret.size()));
    EXPECT_TRUE(Zeros(Gone.Comment, Note.size()));
    EXPECT_EQ(Pwd.Items[0].Values[0], "a");
    EXPECT_EQ(Pwd.Items[1].Values[0], "c");
}

TEST_F(SectionListTest, DeleteWithoutASelectionOrOfTheOnlySectionDeletesNothing) {
    FillThree({MakeItem(1, {"a"})});
    List->RefreshList();
    List->bbDelClick();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Pwd.SectionCount, 3);

    // Down to one section: that one stays, and the user is told why.
    Fill({MakeSection("Один", 4, 2)}, {MakeItem(4, {"x"})});
    List->RefreshList();
    Select(0);
    MessageAnswers.push_back(mrYes);
    List->bbDelClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Type, mtWarning);
    EXPECT_EQ(Messages[0].Buttons, mbOK);
    EXPECT_EQ(Messages[0].Text, LastSectionText);
    EXPECT_EQ(Pwd.SectionCount, 1);
    EXPECT_EQ(Pwd.ItemCount, 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Один"}));
}

TEST_F(SectionListTest, UpAndDownSwapNeighboursAndKeepTheMovedSectionSelected) {
    struct TCase {
        const char* Name;
        int Row; // -1: no selection
        bool Up;
        std::vector<std::string> Titles;
        int Selected;
    };
    const TCase Cases[] = {
        {"up on the first", 0, true, {"A", "Б", "C", "D"}, 0},
        {"down on the last", 3, false, {"A", "Б", "C", "D"}, 3},
        {"up on the third", 2, true, {"A", "C", "Б", "D"}, 1},
        {"down on the first", 0, false, {"Б", "A", "C", "D"}, 1},
        {"up without a selection", -1, true, {"A", "Б", "C", "D"}, -1},
        {"down without a selection", -1, false, {"A", "Б", "C", "D"}, -1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Fill({MakeSection("A", 1, 4), MakeSection("Б", 2, 4), MakeSection("C", 3, 4),
              MakeSection("D", 4, 4)},
             {MakeItem(3, {"c"}), MakeItem(1, {"a"})});
        List->RefreshList();
        if (Case.Row >= 0) Select(Case.Row);
        if (Case.Up)
            QTest::mouseClick(List->bbUp, Qt::LeftButton);
        else
            QTest::mouseClick(List->bbDown, Qt::LeftButton);
        EXPECT_EQ(Titles(), Case.Titles);
        EXPECT_EQ(Shown(), Case.Titles);
        EXPECT_EQ(Attached(), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(List->Selected(), Case.Selected);
        // Entries name sections by ID: moving changes none of them.
        EXPECT_EQ(EntrySections(), (std::vector<std::int32_t>{3, 1}));
    }
}

TEST_F(SectionListTest, ChangesStayWhenTheListIsClosedByItsCloseBox) {
    Fill(DefaultSections());
    ModalAnswers.push_back([&](QDialog& Dialog) {
        Click(Dialog, "bbAdd"); // answered by the editor's answer below
        List->lbSects->setCurrentRow(0);
        Click(Dialog, "bbDown");
        Dialog.close();
    });
    ModalAnswers.push_back(EditorOk(QStringLiteral("Карты")));
    EXPECT_EQ(ShowModal(*List), mrCancel);
    EXPECT_EQ(ModalDialogs, (std::vector<QString>{"FSection", "FSec"}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Apps", "Web", "Карты"}));
    EXPECT_EQ(Pwd.Sections[2].ID, 3);
}

} // namespace
} // namespace keplo::test
