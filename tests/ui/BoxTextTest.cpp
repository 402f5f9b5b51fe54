// The boxes the program empties or fills anew keep no undo history of the text they held (it
// would give the text back on Ctrl+Z), masked or not; a memo emptied so can still undo what
// is typed next.
#include "UiTestSupport.h"

#include "ui/QtText.h"

#include <QTextDocument>

namespace keplo::test {
namespace {

TEST(BoxText, ABoxFilledAnewOrEmptiedKeepsNoUndoOfTheTextBefore) {
    for (const bool Masked : {false, true}) {
        QLineEdit Box;
        SetPasswordChar(Box, Masked);
        TypeText(&Box, "старый секрет");
        ReplaceBoxText(Box, "новый");
        EXPECT_EQ(Box.text(), "новый");
        EXPECT_EQ(Box.displayText(), Masked ? QString(5, '*') : QString("новый"));
        // Undo is offered for unmasked text only.
        SetPasswordChar(Box, false);
        EXPECT_FALSE(Box.isUndoAvailable()) << Masked;
        Box.undo();
        EXPECT_EQ(Box.text(), "новый");

        SetPasswordChar(Box, Masked);
        TypeText(&Box, "!");
        ClearSecretBoxes({&Box});
        EXPECT_EQ(Box.text(), "");
        EXPECT_EQ(Box.displayText(), "");
        SetPasswordChar(Box, false);
        EXPECT_FALSE(Box.isUndoAvailable()) << Masked;
        Box.undo();
        EXPECT_EQ(Box.text(), "") << Masked;
    }
}

TEST(BoxText, AnEmptiedMemoKeepsNoUndoButUndoesWhatIsTypedNext) {
    QPlainTextEdit Memo;
    TypeText(&Memo, "старый комментарий");
    ASSERT_TRUE(Memo.document()->isUndoAvailable());
    ClearMemo(Memo);
    EXPECT_TRUE(Memo.document()->isEmpty());
    EXPECT_EQ(Memo.document()->availableUndoSteps(), 0);
    EXPECT_EQ(Memo.document()->availableRedoSteps(), 0);
    Memo.undo();
    EXPECT_TRUE(Memo.document()->isEmpty());
    EXPECT_TRUE(Memo.document()->isUndoRedoEnabled());
    TypeText(&Memo, "новый");
    Memo.undo();
    EXPECT_TRUE(Memo.document()->isEmpty());
}

} // namespace
} // namespace keplo::test
