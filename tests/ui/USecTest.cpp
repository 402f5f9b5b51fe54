// The section editor: what it shows of a section, the rows that follow the field count, what
// OK writes (all six rows, as code page bytes) and Cancel does not, text refused at input.
#include "DialogTestSupport.h"
#include "UiTestSupport.h"

#include "ui/USec.h"

#include <QComboBox>
#include <QSpinBox>

namespace keplo::test {
namespace {

class SectionEditorTest : public TUiTest {
protected:
    // Two sections, the first with four of six fields in use and a kind given for each row, the
    // second with one field; one entry with six values lets the tests check that editing a section
    // leaves the entry values alone.
    void SetUp() override {
        TUiTest::SetUp();
        Pwd.Sections = {
            MakeSection("Web", 1, 4, {"Сайт:", "Логин:", "Пароль:", "Почта:", "Пять", "Шесть"},
                        {fkLaunchable, fkNormal, fkSecret, fkNormal, fkSecret, fkLaunchable}),
            MakeSection("Один", 2, 1, {"Только:", "b", "c", "d", "e", "f"}),
        };
        Pwd.SectionCount = 2;
        Pwd.Items = {MakeItem(1, {"v1", "v2", "v3", "v4", "v5", "v6"})};
        Pwd.ItemCount = 1;
        // The editor works on this Pwd, and the tests read it back after OK.
        Editor = std::make_unique<TFSec>(Pwd);
    }
    void TearDown() override {
        Editor.reset();
        TUiTest::TearDown();
    }

    // Shows the editor on a section and lets Answer act on it.
    int Edit(int Section, std::function<void(TFSec&)> Answer) {
        // SectionIndex is set before each show, since the show loads the controls from that
        // section; indexes that name no section are tested at the end.
        Editor->SectionIndex = Section;
        ModalAnswers.push_back([this, Answer](QDialog&) { Answer(*Editor); });
        return ShowModal(*Editor);
    }
    // Also checks that each row's caption box and kind box share the label's enabled state, so one
    // bool stands for the whole row.
    std::vector<bool> RowsEnabled() const {
        std::vector<bool> Result;
        for (int K = 0; K < 6; ++K) {
            const bool Label = Editor->lbField[K]->isEnabled();
            EXPECT_EQ(Editor->edName[K]->isEnabled(), Label) << K;
            EXPECT_EQ(Editor->cbKind[K]->isEnabled(), Label) << K;
            Result.push_back(Label);
        }
        return Result;
    }
    // For example, FirstRows(2) gives true, true and four false.
    static std::vector<bool> FirstRows(int N) {
        std::vector<bool> Result;
        for (int K = 1; K <= 6; ++K) Result.push_back(K <= N);
        return Result;
    }

    TPwd Pwd;
    std::unique_ptr<TFSec> Editor;
};

TEST_F(SectionEditorTest, LaysOutItsRowsAsDesigned) {
    EXPECT_EQ(Editor->objectName(), "FSec");
    EXPECT_EQ(Editor->windowTitle(), "Раздел");
    EXPECT_EQ(Editor->size(), QSize(265, 329));
    EXPECT_EQ(Editor->Label1->text(), "Название:");
    // The count box sits to the right of the title box.
    EXPECT_GT(Editor->seCount->x(), Editor->edTitle->geometry().right());
    EXPECT_EQ(Editor->seCount->minimum(), 1);
    EXPECT_EQ(Editor->seCount->maximum(), 6);
    EXPECT_EQ(Editor->seCount->value(), 4); // at design
    for (int K = 0; K < 6; ++K) {
        SCOPED_TRACE(K);
        EXPECT_EQ(Editor->lbField[K]->objectName(), QStringLiteral("lbField%1").arg(K + 1));
        EXPECT_EQ(Editor->lbField[K]->text(), QStringLiteral("Поле №%1 и его тип:").arg(K + 1));
        // Rows are 40 pixels apart from y 48, so the third row (K 2) is at 128.
        EXPECT_EQ(Editor->lbField[K]->y(), 48 + 40 * K);
        EXPECT_EQ(Editor->edName[K]->objectName(), QStringLiteral("edName%1").arg(K + 1));
        EXPECT_EQ(Editor->edName[K]->width(), 129);
        EXPECT_EQ(Editor->cbKind[K]->objectName(), QStringLiteral("cbKind%1").arg(K + 1));
        EXPECT_EQ(Editor->cbKind[K]->width(), 96);
        EXPECT_FALSE(Editor->cbKind[K]->isEditable());
        // Asserted, so that the three itemText reads below exist.
        ASSERT_EQ(Editor->cbKind[K]->count(), 3);
        EXPECT_EQ(Editor->cbKind[K]->itemText(0), "Обычное");
        EXPECT_EQ(Editor->cbKind[K]->itemText(1), "Запускаемое");
        EXPECT_EQ(Editor->cbKind[K]->itemText(2), "Секретное");
    }
    EXPECT_EQ(Editor->bbOk->text(), "OK");
    EXPECT_TRUE(Editor->bbOk->isDefault());
    EXPECT_EQ(Editor->bbCancel->text(), "Отмена");
    EXPECT_EQ(Editor->bbHelp->text(), "Справка");
    EXPECT_EQ(Editor->bbOk->y(), Editor->bbHelp->y());
    // The tab order: title, count, each row's caption and kind, the buttons.
    std::vector<QWidget*> Order = {Editor->edTitle, Editor->seCount};
    for (int K = 0; K < 6; ++K) {
        Order.push_back(Editor->edName[K]);
        Order.push_back(Editor->cbKind[K]);
    }
    Order.insert(Order.end(), {Editor->bbOk, Editor->bbCancel, Editor->bbHelp});
    EXPECT_EQ(FocusOrder(Editor->edTitle, Order), Order);
}

TEST_F(SectionEditorTest, ShowsTheSectionWithTheTitleSelectedAndFocused) {
    Edit(0, [](TFSec& E) {
        EXPECT_EQ(E.edTitle->text(), "Web");
        EXPECT_EQ(E.edTitle->selectedText(), "Web");
        EXPECT_EQ(E.focusWidget(), E.edTitle);
        EXPECT_EQ(E.seCount->value(), 4);
        const char* Captions[] = {"Сайт:", "Логин:", "Пароль:", "Почта:", "Пять", "Шесть"};
        // Combo index by kind: fkNormal 0, fkLaunchable 1, fkSecret 2, so the section's kinds give
        // 1, 0, 2, 0, 2, 1.
        const int Kinds[] = {1, 0, 2, 0, 2, 1};
        for (int K = 0; K < 6; ++K) {
            EXPECT_EQ(E.edName[K]->text(), QString::fromUtf8(Captions[K])) << K;
            EXPECT_EQ(E.cbKind[K]->currentIndex(), Kinds[K]) << K;
        }
    });
}

TEST_F(SectionEditorTest, TheRowsInUseFollowTheFieldCountFromOneToSix) {
    // Each count gets a fresh show that is cancelled, so the section is not rewritten between
    // rounds.
    for (int Count = 1; Count <= 6; ++Count) {
        SCOPED_TRACE(Count);
        Pwd.Sections[0].FieldCount = static_cast<std::uint8_t>(Count);
        Edit(0, [&](TFSec& E) {
            EXPECT_EQ(E.seCount->value(), Count);
            EXPECT_EQ(RowsEnabled(), FirstRows(Count));
            E.bbCancel->click();
        });
    }
    // The count shown before equals the one of the next section: the rows still follow it.
    Pwd.Sections[1].FieldCount = 4;
    Edit(1, [&](TFSec&) { EXPECT_EQ(RowsEnabled(), FirstRows(4)); });
}

TEST_F(SectionEditorTest, TheSpinButtonsEnableTheRowsOneByOneAndDisabledRowsKeepTheirTexts) {
    Edit(1, [&](TFSec& E) {
        EXPECT_EQ(RowsEnabled(), FirstRows(1));
        for (int Count = 2; Count <= 6; ++Count) {
            // Each step up enables exactly one more row.
            E.seCount->stepUp();
            EXPECT_EQ(RowsEnabled(), FirstRows(Count));
        }
        // Past the end nothing changes.
        E.seCount->stepUp();
        EXPECT_EQ(E.seCount->value(), 6);
        for (int Count = 5; Count >= 1; --Count) {
            // The Down key steps the count back one at a time.
            QTest::keyClick(E.seCount, Qt::Key_Down);
            EXPECT_EQ(E.seCount->value(), Count);
            EXPECT_EQ(RowsEnabled(), FirstRows(Count));
        }
        // Row six is disabled but still shows its caption "f".
        EXPECT_EQ(E.edName[5]->text(), "f");
        // The count is not typed.
        QTest::keyClick(E.seCount, Qt::Key_5);
        EXPECT_EQ(E.seCount->value(), 1);
        // Values outside 1 to 6 are clamped: 9 gives 6 and 0 gives 1.
        E.seCount->setValue(9);
        EXPECT_EQ(E.seCount->value(), 6);
        E.seCount->setValue(0);
        EXPECT_EQ(E.seCount->value(), 1);
    });
}

TEST_F(SectionEditorTest, OkWritesTitleCountKindsAndAllSixCaptions) {
    const int Result = Edit(0, [](TFSec& E) {
        E.edTitle->clear();
        TypeText(E.edTitle, "Почта €");
        // Raised to 6 first, so that every row is enabled for typing, then lowered before OK.
        E.seCount->setValue(6);
        const int Kinds[] = {2, 1, 0, 2, 1, 0};
        for (int K = 0; K < 6; ++K) {
            E.edName[K]->clear();
            TypeText(E.edName[K], QStringLiteral("Поле %1").arg(K + 1));
            E.cbKind[K]->setCurrentIndex(Kinds[K]);
        }
        E.edName[3]->clear();   // an empty caption is stored as it is
        E.seCount->setValue(2); // the rows out of use are written all the same
        QTest::mouseClick(E.bbOk, Qt::LeftButton);
    });
    EXPECT_EQ(Result, mrOk);
    EXPECT_FALSE(Editor->isVisible());
    const TSection& S = Pwd.Sections[0];
    EXPECT_EQ(S.Title, "\xcf\xee\xf7\xf2\xe0 \x88"); // "Почта €" in code page 1251
    EXPECT_EQ(S.FieldCount, 2);
    // The section ID is kept.
    EXPECT_EQ(S.ID, 1);
    const TFieldKind Kinds[] = {fkSecret, fkLaunchable, fkNormal, fkSecret, fkLaunchable, fkNormal};
    for (int K = 0; K < 6; ++K) {
        EXPECT_EQ(S.Kinds[K], Kinds[K]) << K;
        // Captions are compared as code page bytes built with Cp.
        EXPECT_EQ(S.Captions[K], K == 3 ? "" : Cp("Поле ") + std::to_string(K + 1)) << K;
    }
    // The other section and the entries are untouched; the entry keeps fields 3 to 6.
    EXPECT_EQ(Pwd.Sections[1].Title, Cp("Один"));
    EXPECT_EQ(Pwd.Items[0].Values[5], "v6");
}

TEST_F(SectionEditorTest, LoweringTheCountKeepsTheHiddenFieldsForLater) {
    Pwd.Sections[0].FieldCount = 6;
    Edit(0, [](TFSec& E) {
        E.seCount->setValue(2);
        E.bbOk->click();
    });
    EXPECT_EQ(Pwd.Sections[0].FieldCount, 2);
    // The hidden sixth row keeps its caption and kind after the count is lowered.
    EXPECT_EQ(Pwd.Sections[0].Captions[5], Cp("Шесть"));
    EXPECT_EQ(Pwd.Sections[0].Kinds[5], fkLaunchable);
    Edit(0, [](TFSec& E) {
        EXPECT_EQ(E.edName[5]->text(), "Шесть");
        E.seCount->setValue(6);
        E.bbOk->click();
    });
    EXPECT_EQ(Pwd.Sections[0].FieldCount, 6);
    // The entry's six values are unchanged through both edits.
    EXPECT_EQ(Pwd.Items[0].Values,
              (std::array<SecureString, 6>{"v1", "v2", "v3", "v4", "v5", "v6"}));
}

TEST_F(SectionEditorTest, CancelEscAndTheCloseBoxWriteNothing) {
    // The whole section is copied and compared afterwards with ==.
    const TSection Before = Pwd.Sections[0];
    const std::function<void(TFSec&)> Ends[] = {
        [](TFSec& E) { QTest::mouseClick(E.bbCancel, Qt::LeftButton); },
        [](TFSec& E) { QTest::keyClick(&E, Qt::Key_Escape); },
        [](TFSec& E) { E.close(); },
    };
    for (const auto& End : Ends) {
        const int Result = Edit(0, [&](TFSec& E) {
            // Title, count, a kind and a caption are all changed before each way out.
            TypeText(E.edTitle, "другое");
            E.seCount->setValue(1);
            E.cbKind[0]->setCurrentIndex(0);
            TypeText(E.edName[2], "x");
            End(E);
        });
        EXPECT_EQ(Result, mrCancel);
        EXPECT_EQ(Pwd.Sections[0], Before);
    }
    // The next show loads the section again, not what was typed.
    Edit(0, [](TFSec& E) {
        EXPECT_EQ(E.edTitle->text(), "Web");
        EXPECT_EQ(E.seCount->value(), 4);
        EXPECT_EQ(E.edName[2]->text(), "Пароль:");
    });
}

TEST_F(SectionEditorTest, TextThatTheDatabaseCannotHoldIsRefusedAtInput) {
    Edit(0, [](TFSec& E) {
        E.edTitle->clear();
        // The checkmark and the CJK characters are dropped, while the Cyrillic, the space and the
        // euro sign are kept.
        TypeText(E.edTitle, "Банк✓ 漢字€");
        EXPECT_EQ(E.edTitle->text(), "Банк €");
        // At most 255 characters: the stream's length byte counts them.
        E.edName[0]->clear();
        TypeText(E.edName[0], QString(300, QChar(u'ж')));
        // 300 typed, 255 kept.
        EXPECT_EQ(E.edName[0]->text().size(), 255);
        E.bbOk->click();
    });
    EXPECT_EQ(Pwd.Sections[0].Title, Cp("Банк €"));
    // Each of the 255 characters is stored as a single byte.
    EXPECT_EQ(Pwd.Sections[0].Captions[0], std::string(255, '\xe6'));
}

TEST_F(SectionEditorTest, HelpAsksForContext70AndLeavesTheEditorOpen) {
    Edit(0, [](TFSec& E) {
        E.bbHelp->click();
        EXPECT_TRUE(E.isVisible());
        E.bbCancel->click();
    });
    // HelpRecord lists the contexts asked for: exactly one, 70.
    EXPECT_EQ(HelpRecord->Contexts, (std::vector<int>{70}));
}

TEST_F(SectionEditorTest, AnIndexThatNamesNoSectionWritesNothing) {
    const std::vector<TSection> Before = Pwd.Sections;
    // -1 is before the first section, 2 is one past the last of two, and 99 is far beyond.
    for (int Index : {-1, 2, 99}) {
        const int Result = Edit(Index, [](TFSec& E) {
            EXPECT_FALSE(E.bbOk->isEnabled());
            // The handler is called directly, since clicking a disabled button does nothing; still
            // nothing is written and the result is mrCancel.
            E.bbOkClick();
        });
        EXPECT_EQ(Result, mrCancel) << Index;
        EXPECT_EQ(Pwd.Sections, Before);
    }
}

} // namespace
} // namespace keplo::test
