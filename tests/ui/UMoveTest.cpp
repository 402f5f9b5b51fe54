// The move dialog: the list of sections with the entry's own one chosen, moving, OK on the
// own section, Cancel, and a list made anew at every show.
#include "UiTestSupport.h"

#include "ui/UMove.h"

#include <QComboBox>

namespace keplo::test {
namespace {

class MoveDialogTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        // The IDs 1, 5 and 2 do not match the list positions 0, 1 and 2, so a test that mixed up
        // an index and an ID would fail.
        Pwd.Sections = {MakeSection("Web", 1, 4), MakeSection("Почта", 5, 2),
                        MakeSection("Apps", 2, 4)};
        Pwd.SectionCount = 3;
        // The entries belong to sections 5, 2 and 1, so each one's own section sits at list
        // position 1, 2 and 0.
        Pwd.Items = {MakeItem(5, {"ящик"}), MakeItem(2, {"app"}), MakeItem(1, {"site"})};
        Pwd.ItemCount = 3;
        Move = std::make_unique<TFMove>(Pwd);
    }
    void TearDown() override {
        Move.reset();
        TUiTest::TearDown();
    }

    // The answer is queued before ShowModal because it runs while the dialog is up, and it has to
    // close the dialog itself with OK, Cancel, Esc or close().
    int Show(int Entry, std::function<void(QDialog&)> Answer) {
        Move->EntryIndex = Entry;
        ModalAnswers.push_back(std::move(Answer));
        return ShowModal(*Move);
    }
    // Reads both each row's text and its item data, so a test checks the shown title and the
    // section ID stored with that row.
    std::vector<std::pair<QString, int>> Listed() const {
        std::vector<std::pair<QString, int>> Result;
        for (int I = 0; I < Move->cbSecs->count(); ++I)
            Result.emplace_back(Move->cbSecs->itemText(I), Move->cbSecs->itemData(I).toInt());
        return Result;
    }

    TPwd Pwd;
    std::unique_ptr<TFMove> Move;
};

TEST_F(MoveDialogTest, TheFormHasItsComponents) {
    EXPECT_EQ(Move->objectName(), "FMove");
    EXPECT_EQ(FMove, Move.get());
    EXPECT_EQ(Move->windowTitle(), "Перемещение запись");
    EXPECT_EQ(Move->size(), QSize(273, 113));
    EXPECT_EQ(Move->Label1->text(), "Выберите раздел-приемник для записи:");
    EXPECT_TRUE(Move->Label1->wordWrap());
    EXPECT_EQ(Move->cbSecs->objectName(), "cbSecs");
    EXPECT_FALSE(Move->cbSecs->isEditable());
    EXPECT_EQ(Move->cbSecs->width(), 257);
    EXPECT_EQ(Move->bbOk->text(), "OK");
    EXPECT_TRUE(Move->bbOk->isDefault());
    EXPECT_EQ(Move->bbCancel->text(), "Отмена");
    EXPECT_EQ(Move->bbHelp->text(), "Справка");
    // One row of buttons below the list.
    EXPECT_EQ(Move->bbOk->y(), Move->bbCancel->y());
    EXPECT_EQ(Move->bbCancel->y(), Move->bbHelp->y());
    // The buttons must start below the bottom edge of the list, not beside it.
    EXPECT_GT(Move->bbOk->y(), Move->cbSecs->geometry().bottom());
    EXPECT_LT(Move->bbOk->x(), Move->bbCancel->x());
    EXPECT_LT(Move->bbCancel->x(), Move->bbHelp->x());
}

TEST_F(MoveDialogTest, TheListHoldsTheSectionsInOrderWithTheEntrysOwnChosen) {
    const std::vector<std::pair<QString, int>> Sections = {{"Web", 1}, {"Почта", 5}, {"Apps", 2}};
    // Each pair is an entry and the list index of its own section; for example, entry 0 has ID 5,
    // which is the second row, so index 1.
    for (const auto& [Entry, Own] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}}) {
        // Own is captured by an init-capture because C++17 lambdas cannot capture a structured
        // binding directly.
        Show(Entry, [&, Own = Own](QDialog& Dialog) {
            EXPECT_EQ(Listed(), Sections);
            EXPECT_EQ(Move->cbSecs->currentIndex(), Own);
            Click(Dialog, "bbCancel");
        });
    }
}

TEST_F(MoveDialogTest, OkGivesTheEntryTheChosenSection) {
    const int Result = Show(0, [&](QDialog& Dialog) {
        // Row 2 is "Apps" with ID 2, so OK must write 2 into the entry's SectionID and leave its
        // values alone.
        Move->cbSecs->setCurrentIndex(2);
        Click(Dialog, "bbOk");
    });
    EXPECT_EQ(Result, mrOk);
    EXPECT_EQ(Pwd.Items[0].SectionID, 2);
    EXPECT_EQ(Pwd.Items[0].Values[0], Cp("ящик"));
    EXPECT_EQ(Pwd.Items[1].SectionID, 2);
    // Only entry 0 moves; entries 1 and 2 keep their sections.
    EXPECT_EQ(Pwd.Items[2].SectionID, 1);
    // Next time the list opens on the new section; Enter is OK.
    EXPECT_EQ(Show(0,
                   [&](QDialog&) {
                       EXPECT_EQ(Move->cbSecs->currentIndex(), 2);
                       Move->cbSecs->setCurrentIndex(0);
                       // Return pressed in the combo box reaches the default OK button, which
                       // moves the entry back to row 0, ID 1.
                       QTest::keyClick(Move->cbSecs, Qt::Key_Return);
                   }),
              mrOk);
    EXPECT_EQ(Pwd.Items[0].SectionID, 1);
}

TEST_F(MoveDialogTest, OkOnTheOwnSectionChangesNothingButIsStillOk) {
    const std::vector<TPwdItem> Before = Pwd.Items;
    // Entry 1 already belongs to section 2, so OK returns mrOk and the entries compare equal to
    // their earlier copy.
    EXPECT_EQ(Show(1, [&](QDialog& Dialog) { Click(Dialog, "bbOk"); }), mrOk);
    EXPECT_EQ(Pwd.Items, Before);
}

TEST_F(MoveDialogTest, CancelEscAndTheCloseBoxLeaveTheEntryWhereItIs) {
    const std::vector<TPwdItem> Before = Pwd.Items;
    const std::function<void(QDialog&)> Ways[] = {
        [](QDialog& Dialog) { Click(Dialog, "bbCancel"); },
        [](QDialog& Dialog) { QTest::keyClick(&Dialog, Qt::Key_Escape); },
        [](QDialog& Dialog) { Dialog.close(); },
    };
    for (const auto& Leave : Ways) {
        const int Result = Show(0, [&](QDialog& Dialog) {
            // The choice is changed before leaving, so these checks show that a new selection is
            // never stored without OK.
            Move->cbSecs->setCurrentIndex(0);
            Leave(Dialog);
        });
        EXPECT_EQ(Result, mrCancel);
        EXPECT_EQ(Pwd.Items, Before);
    }
}

// The first show builds a list, then the sections change; the second show must reflect the renamed
// title and stop at SectionCount, so the fifth section stays out.
TEST_F(MoveDialogTest, TheListIsMadeAnewAtEveryShowFromTheCountedSections) {
    Show(2, [&](QDialog& Dialog) { Click(Dialog, "bbCancel"); });
    Pwd.Sections[0].Title = Cp("Сайты");
    Pwd.Sections.push_back(MakeSection("Ключи", 9, 1));
    Pwd.Sections.push_back(MakeSection("beyond the count", 10, 1));
    Pwd.SectionCount = 4;
    Show(2, [&](QDialog& Dialog) {
        const std::vector<std::pair<QString, int>> Expected = {
            {"Сайты", 1}, {"Почта", 5}, {"Apps", 2}, {"Ключи", 9}};
        EXPECT_EQ(Listed(), Expected);
        // Entry 2 belongs to ID 1, which is still at row 0 after the change.
        EXPECT_EQ(Move->cbSecs->currentIndex(), 0);
        Move->cbSecs->setCurrentIndex(3);
        Click(Dialog, "bbOk");
    });
    // Row 3 is the added section, so the entry takes its ID 9.
    EXPECT_EQ(Pwd.Items[2].SectionID, 9);
}

TEST_F(MoveDialogTest, AnEntryOfNoListedSectionStaysWhereItIs) {
    // ID 77 matches no listed section, so no row is chosen (index -1), and OK must leave the ID as
    // it is.
    Pwd.Items[1].SectionID = 77;
    EXPECT_EQ(Show(1,
                   [&](QDialog& Dialog) {
                       EXPECT_EQ(Move->cbSecs->currentIndex(), -1);
                       Click(Dialog, "bbOk");
                   }),
              mrOk);
    EXPECT_EQ(Pwd.Items[1].SectionID, 77);
}

TEST_F(MoveDialogTest, HelpShowsTheMainWindowsTopicAndKeepsTheDialogOpen) {
    Show(0, [&](QDialog& Dialog) {
        Click(Dialog, "bbHelp");
        EXPECT_TRUE(Dialog.isVisible());
        Click(Dialog, "bbCancel");
    });
    // Help is asked for context 10 exactly once, and the dialog stays open afterwards.
    EXPECT_EQ(HelpRecord->Contexts, std::vector<int>{10});
}

} // namespace
} // namespace keplo::test
