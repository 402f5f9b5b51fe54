// The entry dialog: rows and layout by the section's field count, editing and filling in
// entries, Cancel, the code page and the length at input, the comment's line breaks, the
// generator button and help.
#include "UiTestSupport.h"

#include "ui/QtText.h"
#include "ui/UGen.h"
#include "ui/UItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace keplo::test {
namespace {

TPwdItem EmptyEntry(std::int32_t SectionID) {
    TPwdItem Entry;
    Entry.SectionID = SectionID;
    return Entry;
}

class ItemDialogTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        // Section k - 1 uses k fields (1 to 6); entry k - 1 belongs to it and has values in
        // all six fields, also beyond the count.
        for (int K = 1; K <= 6; ++K) {
            TSection S;
            S.Title = "S" + std::to_string(K);
            S.ID = 10 + K;
            S.FieldCount = static_cast<std::uint8_t>(K);
            for (int F = 0; F < 6; ++F) {
                S.Captions[F] = Cp("Поле ") + std::to_string(F + 1) + ":";
                S.Kinds[F] = F == 1 ? fkSecret : (F == 2 ? fkLaunchable : fkNormal);
            }
            Pwd.Sections.push_back(S);
            TPwdItem I;
            I.SectionID = S.ID;
            for (int F = 0; F < 6; ++F)
                I.Values[F] = Cp("значение ") + std::to_string(K) + "." + std::to_string(F + 1);
            I.Comment = Cp("комментарий ") + std::to_string(K);
            Pwd.Items.push_back(I);
        }
        Pwd.SectionCount = 6;
        Pwd.ItemCount = 6;
        Item = std::make_unique<TFItem>(Pwd);
    }
    void TearDown() override {
        Generator.reset();
        Item.reset();
        TUiTest::TearDown();
    }

    int Show(int Entry, int Section, std::function<void(QDialog&)> Answer) {
        Item->EntryIndex = Entry;
        Item->SectionIndex = Section;
        ModalAnswers.push_back(std::move(Answer));
        return ShowModal(*Item);
    }
    QLineEdit* Edit(int Row) const { return Item->Fields[Row - 1]->ValueEdit; }

    TPwd Pwd;
    std::unique_ptr<TFItem> Item;
    std::unique_ptr<TFGen> Generator;
};

TEST_F(ItemDialogTest, TheFormHasItsComponentsWhereTheyBelong) {
    EXPECT_EQ(Item->objectName(), "FItem");
    EXPECT_EQ(Item->windowTitle(), "Запись");
    EXPECT_EQ(FItem, Item.get());
    struct TButton {
        QPushButton* Button;
        const char* Name;
        const char* Caption;
        int Top;
    };
    const TButton Buttons[] = {{Item->bbOk, "bbOk", "ОК", 8},
                               {Item->bbCancel, "bbCancel", "Отмена", 40},
                               {Item->bbHelp, "bbHelp", "Справка", 72},
                               {Item->bbPassword, "bbPassword", "Пароль...", 112}};
    for (const TButton& B : Buttons) {
        EXPECT_EQ(B.Button, Item->findChild<QPushButton*>(B.Name)) << B.Name;
        EXPECT_EQ(B.Button->text(), QString::fromUtf8(B.Caption));
        EXPECT_EQ(B.Button->geometry(), QRect(216, B.Top, 81, 25)) << B.Name;
    }
    EXPECT_TRUE(Item->bbOk->isDefault());
    EXPECT_FALSE(Item->bbPassword->icon().isNull());
    EXPECT_EQ(Item->lbMemo->text(), "Комментарии:");
    EXPECT_EQ(Item->mmMemo->objectName(), "mmMemo");
    EXPECT_EQ(Item->mmMemo->x(), 24);
    EXPECT_EQ(Item->mmMemo->size(), QSize(177, 65));
    EXPECT_EQ(Item->mmMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // No rows before the first show.
    EXPECT_EQ(Item->Fields[0], nullptr);
}

TEST_F(ItemDialogTest, RowsLayoutAndHeightFollowTheFieldCountOfTheSection) {
    for (int K = 1; K <= 6; ++K) {
        SCOPED_TRACE(K);
        const int Result = Show(K - 1, K - 1, [&](QDialog& Dialog) {
            for (int Row = 1; Row <= 6; ++Row) {
                const TField& F = *Item->Fields[Row - 1];
                EXPECT_EQ(F.GetVisible(), Row <= K) << Row;
                EXPECT_EQ(F.ValueEdit->isHidden(), Row > K) << Row;
                // All six rows are filled, the hidden ones too.
                EXPECT_EQ(F.GetCaption(), QString("Поле %1:").arg(Row));
                EXPECT_EQ(F.GetValue(), QString("значение %1.%2").arg(K).arg(Row));
                EXPECT_EQ(F.GetTop(), 40 * Row - 32);
                EXPECT_EQ(F.ValueEdit->geometry(), QRect(24, 40 * Row - 16, 177, 21));
                EXPECT_EQ(F.CaptionLabel->x(), 8);
                EXPECT_EQ(F.ActionButton, nullptr);
            }
            EXPECT_EQ(Item->mmMemo->toPlainText(), QString("комментарий %1").arg(K));
            EXPECT_EQ(Item->lbMemo->y(), 40 * K + 8);
            EXPECT_EQ(Item->mmMemo->y(), 40 * K + 24);
            // Inside, the window is the memo's bottom and 8, at least 149 (the outer 172 less
            // the designed caption bar of 19 and 4 of frame), whatever the window manager's
            // caption bar.
            const int Heights[] = {149, 177, 217, 257, 297, 337};
            EXPECT_EQ(Dialog.height(), Heights[K - 1]);
            EXPECT_EQ(Dialog.height(), std::max(149, Item->mmMemo->y() + 65 + 8));
            EXPECT_EQ(Dialog.width(), 311);
            EXPECT_EQ(Dialog.minimumWidth(), 311);
            EXPECT_EQ(Dialog.maximumWidth(), 311);
            // The first value has the focus, all of it selected.
            EXPECT_EQ(Dialog.focusWidget(), Item->Fields[0]->ValueEdit);
            EXPECT_EQ(Item->Fields[0]->ValueEdit->selectedText(), Item->Fields[0]->GetValue());
            Click(Dialog, "bbCancel");
        });
        EXPECT_EQ(Result, mrCancel);
    }
    // With one field the computed height is below the least one; with six, the comment
    // stands where the design has it and the window has the design's size.
    Show(0, 0, [&](QDialog& Dialog) {
        EXPECT_EQ(Item->lbMemo->y(), 48);
        EXPECT_EQ(Item->mmMemo->y(), 64);
        EXPECT_EQ(Dialog.height(), 149);
        // The buttons stay inside the window.
        EXPECT_LE(Item->bbPassword->geometry().bottom(), Dialog.height());
    });
    Show(5, 5, [&](QDialog& Dialog) {
        EXPECT_EQ(Item->lbMemo->y(), 248);
        EXPECT_EQ(Item->mmMemo->y(), 264);
        EXPECT_EQ(Dialog.size(), QSize(311, 337));
    });
}

TEST_F(ItemDialogTest, OkStoresTheSixValuesAndTheCommentAndKeepsThoseBeyondTheCount) {
    // Section 4 uses four fields; its entry still holds values in fields 5 and 6.
    const TPwdItem Before = Pwd.Items[3];
    const std::vector<TPwdItem> Others = {Pwd.Items[0], Pwd.Items[5]};
    const int Result = Show(3, 3, [&](QDialog& Dialog) {
        TypeText(Edit(1), "Пётр"); // replaces the selected value
        Edit(2)->setText("");
        Edit(4)->selectAll();
        TypeText(Edit(4), "a b;c");
        Item->mmMemo->selectAll();
        TypeText(Item->mmMemo, "строка 1");
        QTest::keyClick(Item->mmMemo, Qt::Key_Return); // a new line, not OK
        EXPECT_TRUE(Dialog.isVisible());
        TypeText(Item->mmMemo, "строка 2");
        Click(Dialog, "bbOk");
    });
    EXPECT_EQ(Result, mrOk);
    const TPwdItem& After = Pwd.Items[3];
    EXPECT_EQ(After.SectionID, Before.SectionID);
    EXPECT_EQ(After.Values[0], Cp("Пётр"));
    EXPECT_EQ(After.Values[1], "");
    EXPECT_EQ(After.Values[2], Before.Values[2]);
    EXPECT_EQ(After.Values[3], "a b;c");
    EXPECT_EQ(After.Values[4], Before.Values[4]);
    EXPECT_EQ(After.Values[5], Before.Values[5]);
    // Line breaks are stored as CR LF.
    EXPECT_EQ(After.Comment, Cp("строка 1\r\nстрока 2"));
    EXPECT_EQ(Pwd.Items[0], Others[0]);
    EXPECT_EQ(Pwd.Items[5], Others[1]);
    EXPECT_EQ(Pwd.ItemCount, 6);
    // Enter in a value box is OK.
    EXPECT_EQ(Show(0, 0,
                   [&](QDialog&) {
                       TypeText(Edit(1), "x");
                       QTest::keyClick(Edit(1), Qt::Key_Return);
                   }),
              mrOk);
    EXPECT_EQ(Pwd.Items[0].Values[0], "x");
}

TEST_F(ItemDialogTest, CancelEscAndTheCloseBoxChangeNothing) {
    const std::vector<TPwdItem> Before = Pwd.Items;
    const std::function<void(QDialog&)> Ways[] = {
        [](QDialog& Dialog) { Click(Dialog, "bbCancel"); },
        [](QDialog& Dialog) { QTest::keyClick(Dialog.focusWidget(), Qt::Key_Escape); },
        [](QDialog& Dialog) { Dialog.close(); },
    };
    for (const auto& Leave : Ways) {
        const int Result = Show(5, 5, [&](QDialog& Dialog) {
            for (int Row = 1; Row <= 6; ++Row) Edit(Row)->setText("changed");
            Item->mmMemo->setPlainText("changed");
            Leave(Dialog);
        });
        EXPECT_EQ(Result, mrCancel);
        EXPECT_EQ(Pwd.Items, Before);
    }
}

TEST_F(ItemDialogTest, ANewEntryIsFilledInOrKeptEmpty) {
    // What the main window does before it shows the dialog for a new entry.
    auto Append = [this](int Section) {
        Pwd.Items.resize(Pwd.ItemCount + 1);
        Pwd.Items[Pwd.ItemCount] = TPwdItem{};
        Pwd.Items[Pwd.ItemCount].SectionID = Pwd.Sections[Section].ID;
        return Pwd.ItemCount++;
    };
    const int Empty = Append(1);
    EXPECT_EQ(Show(Empty, 1,
                   [&](QDialog& Dialog) {
                       EXPECT_EQ(Edit(1)->text(), "");
                       EXPECT_EQ(Item->mmMemo->toPlainText(), "");
                       Click(Dialog, "bbOk");
                   }),
              mrOk);
    EXPECT_EQ(Pwd.Items[Empty], EmptyEntry(12));

    const int Filled = Append(2);
    EXPECT_EQ(Show(Filled, 2,
                   [&](QDialog& Dialog) {
                       TypeText(Edit(1), "mail.ru");
                       TypeText(Edit(2), "секрет");
                       TypeText(Edit(3), "https://mail.ru");
                       TypeText(Item->mmMemo, "новая");
                       Click(Dialog, "bbOk");
                   }),
              mrOk);
    EXPECT_EQ(Pwd.Items[Filled].SectionID, 13);
    EXPECT_EQ(Pwd.Items[Filled].Values[0], "mail.ru");
    EXPECT_EQ(Pwd.Items[Filled].Values[1], Cp("секрет"));
    EXPECT_EQ(Pwd.Items[Filled].Values[2], "https://mail.ru");
    EXPECT_EQ(Pwd.Items[Filled].Comment, Cp("новая"));
    // A new entry in a section of six fields, then Cancel: the dialog leaves it empty (the
    // main window takes it back).
    const int Cancelled = Append(5);
    EXPECT_EQ(Show(Cancelled, 5,
                   [&](QDialog& Dialog) {
                       TypeText(Edit(6), "x");
                       Click(Dialog, "bbCancel");
                   }),
              mrCancel);
    EXPECT_EQ(Pwd.Items[Cancelled], EmptyEntry(16));
}

TEST_F(ItemDialogTest, SecretValuesShowInClear) {
    Show(5, 5, [&](QDialog& Dialog) {
        for (int Row = 1; Row <= 6; ++Row) {
            EXPECT_EQ(Edit(Row)->echoMode(), QLineEdit::Normal) << Row;
            EXPECT_FALSE(Edit(Row)->isReadOnly());
            EXPECT_EQ(Item->Fields[Row - 1]->Kind(), NoFieldKind);
        }
        EXPECT_EQ(Edit(2)->displayText(), "значение 6.2");
        Click(Dialog, "bbCancel");
    });
}

TEST_F(ItemDialogTest, TheBoxesRefuseWhatTheDatabaseCannotHold) {
    Show(0, 0, [&](QDialog& Dialog) {
        QLineEdit* Box = Edit(1);
        Box->clear();
        TypeText(Box, "Ωmega 日本 😀 Ёё№€");
        EXPECT_EQ(Box->text(), "mega   Ёё№€");
        Box->clear();
        Box->insert("pass\u0101word"); // a paste with one foreign character goes whole
        EXPECT_EQ(Box->text(), "");
        // So does one beyond the limit; one that fits goes in.
        Box->insert(QString(300, 'x'));
        EXPECT_EQ(Box->text(), "");
        Box->insert(QString(255, 'x'));
        EXPECT_EQ(Box->text().size(), 255);

        QPlainTextEdit* Memo = Item->mmMemo;
        Memo->clear();
        TypeText(Memo, "ā日😀ok");
        EXPECT_EQ(Memo->toPlainText(), "ok");
        // 255 bytes at most, a line break counting two (CR LF).
        Memo->clear();
        TypeText(Memo, QString(252, 'a'));
        QTest::keyClick(Memo, Qt::Key_Return);
        EXPECT_EQ(CommentBytes(Memo->document()->toRawText()), 254);
        QTest::keyClick(Memo, Qt::Key_Return, Qt::ShiftModifier); // would be 256
        EXPECT_EQ(CommentBytes(Memo->document()->toRawText()), 254);
        TypeText(Memo, "bc"); // the second would be the 256th
        EXPECT_EQ(Memo->toPlainText(), QString(252, 'a') + "\nb");
        // A paste that would pass the limit, or holds a foreign character, is refused whole;
        // one that fits goes in.
        Memo->clear();
        QGuiApplication::clipboard()->setText(QString(200, 'z') + "\n" + QString(54, 'z'));
        Memo->paste();
        EXPECT_EQ(Memo->toPlainText(), "");
        QGuiApplication::clipboard()->setText("line\u0101");
        Memo->paste();
        EXPECT_EQ(Memo->toPlainText(), "");
        QGuiApplication::clipboard()->setText("one\r\ntwo\nthree");
        Memo->paste();
        // Replacing the selection counts what goes away.
        TypeText(Memo, QString(240, 'q'));
        EXPECT_EQ(CommentBytes(Memo->document()->toRawText()), 255);
        Memo->selectAll();
        TypeText(Memo, "Ё");
        EXPECT_EQ(Memo->toPlainText(), "Ё");
        Memo->setPlainText("one\ntwo\nthree");
        Click(Dialog, "bbOk");
    });
    EXPECT_EQ(Pwd.Items[0].Values[0].size(), 255u);
    EXPECT_EQ(Pwd.Items[0].Comment, "one\r\ntwo\r\nthree");
}

TEST_F(ItemDialogTest, AnUntouchedCommentKeepsItsBytesAndAChangedOneIsChecked) {
    // Written elsewhere with bare line feeds, 255 bytes: as CR LF it would be 260.
    Pwd.Items[0].Comment = std::string(50, 'x') + "\n" + std::string(50, 'x') + "\n" +
                           std::string(50, 'x') + "\n" + std::string(50, 'x') + "\n" +
                           std::string(50, 'x') + "\n";
    ASSERT_EQ(Pwd.Items[0].Comment.size(), 255u);
    const std::string Legacy(Pwd.Items[0].Comment.View());
    // Untouched: back byte for byte while a value changes.
    EXPECT_EQ(Show(0, 0,
                   [&](QDialog& Dialog) {
                       EXPECT_EQ(Item->mmMemo->document()->blockCount(), 6);
                       TypeText(Edit(1), "new");
                       Click(Dialog, "bbOk");
                   }),
              mrOk);
    EXPECT_EQ(Pwd.Items[0].Comment, Legacy);
    EXPECT_EQ(Pwd.Items[0].Values[0], "new");
    // Changed but still too long for CR LF breaks: told, and nothing is stored.
    EXPECT_EQ(Show(0, 0,
                   [&](QDialog& Dialog) {
                       QPlainTextEdit* Memo = Item->mmMemo;
                       TypeText(Memo, "y"); // refused: the text is already over the limit
                       EXPECT_EQ(Memo->document()->toRawText(),
                                 FromCp1251(Legacy).replace('\n', QChar::ParagraphSeparator));
                       QTextCursor Cursor = Memo->textCursor();
                       Cursor.movePosition(QTextCursor::End);
                       Cursor.deletePreviousChar();
                       Memo->setTextCursor(Cursor);
                       TypeText(Edit(1), "other");
                       Click(Dialog, "bbOk");
                       EXPECT_TRUE(Dialog.isVisible());
                       ASSERT_EQ(Messages.size(), 1u);
                       EXPECT_EQ(Messages[0].Type, mtError);
                       EXPECT_EQ(Messages[0].Buttons, mbOK);
                       EXPECT_EQ(Messages[0].Owner, &Dialog);
                       EXPECT_EQ(Messages[0].Caption, "Кепломан");
                       // Shortened to fit, it goes in as CR LF.
                       Memo->setPlainText("a\nb");
                       Click(Dialog, "bbOk");
                   }),
              mrOk);
    EXPECT_EQ(Pwd.Items[0].Comment, "a\r\nb");
    EXPECT_EQ(Pwd.Items[0].Values[0], "other");
}

TEST_F(ItemDialogTest, CommentLineBreaksConvertBothWays) {
    EXPECT_EQ(CommentToCp1251(QStringLiteral("a\u2029b\u2028c")), "a\r\nb\r\nc");
    EXPECT_EQ(CommentToCp1251(QStringLiteral("Ёж\u2029")), "\xA8\xE6\r\n");
    EXPECT_THROW(CommentToCp1251(QStringLiteral("\u0101")), ECodePageError);
    EXPECT_EQ(CommentBytes(QStringLiteral("a\u2029b\u2028")), 6);
    // A comment of the file with CR LF shows as its lines and goes back the same.
    Pwd.Items[2].Comment = "first\r\nsecond";
    Show(2, 2, [&](QDialog& Dialog) {
        EXPECT_EQ(Item->mmMemo->document()->blockCount(), 2);
        EXPECT_EQ(Item->mmMemo->toPlainText(), "first\nsecond");
        Item->mmMemo->moveCursor(QTextCursor::End);
        TypeText(Item->mmMemo, "!");
        Click(Dialog, "bbOk");
    });
    EXPECT_EQ(Pwd.Items[2].Comment, "first\r\nsecond!");
}

TEST_F(ItemDialogTest, TheGeneratorShowsAndTheValuesStayUntilAPaste) {
    Generator = std::make_unique<TFGen>();
    const TPwdItem Before = Pwd.Items[4];
    QString Generated;
    const int Result = Show(4, 4, [&](QDialog& Dialog) {
        ModalAnswers.push_back([&](QDialog& Gen) {
            EXPECT_EQ(&Gen, Generator.get());
            Generator->cbDig->setChecked(true);
            Click(Gen, "bbCreate");
            Click(Gen, "bbCopy");
            Generated = Generator->edPassword->text();
            Click(Gen, "bbOk");
        });
        Click(Dialog, "bbPassword");
        EXPECT_TRUE(Dialog.isVisible());
        for (int Row = 1; Row <= 6; ++Row)
            EXPECT_EQ(Edit(Row)->text(), FromCp1251(Before.Values[Row - 1])) << Row;
        // The generator's password reached the clipboard.
        EXPECT_EQ(ClipboardRecord->Text, Generated);
        Click(Dialog, "bbOk");
    });
    EXPECT_EQ(Result, mrOk);
    EXPECT_EQ(ModalDialogs, (std::vector<QString>{"FItem", "FGen"}));
    EXPECT_EQ(Generated.size(), 10);
    EXPECT_EQ(Pwd.Items[4], Before);
    // Without a generator the button does nothing.
    Generator.reset();
    EXPECT_EQ(FGen, nullptr);
    Show(4, 4, [&](QDialog& Dialog) {
        Click(Dialog, "bbPassword");
        Click(Dialog, "bbCancel");
    });
    EXPECT_EQ(ModalDialogs, (std::vector<QString>{"FItem", "FGen", "FItem"}));
}

TEST_F(ItemDialogTest, HelpShowsTheEntryTopicAndKeepsTheDialogOpen) {
    Show(0, 0, [&](QDialog& Dialog) {
        Click(Dialog, "bbHelp");
        EXPECT_TRUE(Dialog.isVisible());
        Click(Dialog, "bbCancel");
    });
    EXPECT_EQ(HelpRecord->Contexts, std::vector<int>{80});
}

TEST_F(ItemDialogTest, RowsAreMadeOnceAndEveryShowRefreshesEverything) {
    std::array<TField*, 6> First{};
    Show(5, 5, [&](QDialog& Dialog) {
        for (int Row = 0; Row < 6; ++Row) First[Row] = Item->Fields[Row].get();
        Edit(1)->setText("left over");
        Item->mmMemo->setPlainText("left over");
        Click(Dialog, "bbCancel");
    });
    Pwd.Sections[0].Captions[0] = Cp("Имя:");
    Show(0, 0, [&](QDialog& Dialog) {
        for (int Row = 0; Row < 6; ++Row) EXPECT_EQ(Item->Fields[Row].get(), First[Row]);
        EXPECT_EQ(Item->Fields[0]->GetCaption(), "Имя:");
        EXPECT_EQ(Edit(1)->text(), "значение 1.1");
        EXPECT_EQ(Item->mmMemo->toPlainText(), "комментарий 1");
        EXPECT_FALSE(Item->Fields[1]->GetVisible());
        Click(Dialog, "bbCancel");
    });
    // Captions come from the section given, values from the entry given.
    Show(0, 5, [&](QDialog& Dialog) {
        EXPECT_TRUE(Item->Fields[5]->GetVisible());
        EXPECT_EQ(Edit(6)->text(), "значение 1.6");
        Click(Dialog, "bbCancel");
    });
}

// Once the dialog is closed, however, nothing of the entry stays in its boxes: no value, no
// comment, no undo step that would bring one back; the dialog's copy of the comment is gone,
// and the next show still fills everything and can undo what is typed.
TEST_F(ItemDialogTest, ClosingLeavesNoTextOfTheEntryInTheBoxes) {
    const auto Edited = [&](const char* Button) {
        return [&, Button](QDialog& Dialog) {
            Edit(2)->selectAll();
            TypeText(Edit(2), "новый секрет");
            Item->mmMemo->selectAll();
            TypeText(Item->mmMemo, "новый комментарий");
            // The histories hold the old texts now.
            EXPECT_TRUE(Edit(2)->isUndoAvailable());
            EXPECT_TRUE(Item->mmMemo->document()->isUndoAvailable());
            EXPECT_EQ(Item->ShownComment(), "комментарий 6");
            Click(Dialog, Button);
        };
    };
    const auto ExpectEmpty = [&](const char* How) {
        for (int Row = 1; Row <= 6; ++Row) {
            EXPECT_EQ(Edit(Row)->text(), "") << How << Row;
            EXPECT_EQ(Edit(Row)->displayText(), "") << How << Row;
            EXPECT_FALSE(Edit(Row)->isUndoAvailable()) << How << Row;
            EXPECT_FALSE(Edit(Row)->isRedoAvailable()) << How << Row;
            Edit(Row)->undo();
            EXPECT_EQ(Edit(Row)->text(), "") << How << Row;
        }
        QTextDocument* Memo = Item->mmMemo->document();
        EXPECT_TRUE(Memo->isEmpty()) << How;
        EXPECT_EQ(Memo->availableUndoSteps(), 0) << How;
        EXPECT_EQ(Memo->availableRedoSteps(), 0) << How;
        Memo->undo();
        EXPECT_TRUE(Memo->isEmpty()) << How;
        EXPECT_TRUE(Item->ShownComment().isEmpty()) << How;
    };
    EXPECT_EQ(Show(5, 5, Edited("bbOk")), mrOk);
    EXPECT_EQ(Pwd.Items[5].Values[1], Cp("новый секрет"));
    ExpectEmpty("OK ");
    Pwd.Items[5].Values[1] = Cp("значение 6.2");
    Pwd.Items[5].Comment = Cp("комментарий 6");
    EXPECT_EQ(Show(5, 5, Edited("bbCancel")), mrCancel);
    ExpectEmpty("Cancel ");
    EXPECT_EQ(Show(5, 5, [&](QDialog& Dialog) { QTest::keyClick(&Dialog, Qt::Key_Escape); }),
              mrCancel);
    ExpectEmpty("Esc ");

    Show(5, 5, [&](QDialog& Dialog) {
        EXPECT_EQ(Edit(2)->text(), "значение 6.2");
        EXPECT_FALSE(Edit(2)->isUndoAvailable());
        EXPECT_EQ(Item->mmMemo->toPlainText(), "комментарий 6");
        EXPECT_EQ(Item->mmMemo->document()->availableUndoSteps(), 0);
        TypeText(Item->mmMemo, "!");
        EXPECT_TRUE(Item->mmMemo->document()->isUndoAvailable());
        Click(Dialog, "bbCancel");
    });
}

TEST_F(ItemDialogTest, TabGoesThroughTheValuesTheCommentAndTheButtons) {
    Show(5, 5, [&](QDialog& Dialog) {
        std::vector<QWidget*> Order;
        QWidget* W = Edit(1);
        do {
            if (W->focusPolicy() & Qt::TabFocus) Order.push_back(W);
            W = W->nextInFocusChain();
        } while (W != Edit(1));
        const std::vector<QWidget*> Expected = {
            Edit(1),      Edit(2),    Edit(3),        Edit(4),      Edit(5),         Edit(6),
            Item->mmMemo, Item->bbOk, Item->bbCancel, Item->bbHelp, Item->bbPassword};
        EXPECT_EQ(Order, Expected);
        Click(Dialog, "bbCancel");
    });
}

TEST_F(ItemDialogTest, IndexesOutsideTheArraysAreReportedAndChangeNothing) {
    const std::vector<TPwdItem> Before = Pwd.Items;
    Show(17, 0, [&](QDialog& Dialog) {
        EXPECT_EQ(Messages.size(), 1u);
        Click(Dialog, "bbOk");
        EXPECT_TRUE(Dialog.isVisible());
        Click(Dialog, "bbCancel");
    });
    EXPECT_EQ(Pwd.Items, Before);
    EXPECT_EQ(Messages.size(), 2u);
}

} // namespace
} // namespace keplo::test
