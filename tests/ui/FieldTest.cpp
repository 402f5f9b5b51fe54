// The field rows of the main window: masking of secrets, copying, opening, long values.
#include "UiTestSupport.h"

#include "ui/ListBox.h"
#include "ui/TabControl.h"

#include <QToolButton>

namespace keplo::test {
namespace {

class FieldTest : public TUiTest {
protected:
    void OpenRows(bool HidePwds = true, bool CopySound = true) {
        WriteIni("Sets/HidePwds", HidePwds ? "1" : "0");
        WriteIni("Sets/CopySound", CopySound ? "1" : "0");
        const std::string Path = DbPath();
        WriteDatabase(Path, {{MakeSection("Web", 1, 3, {"Имя:", "Сайт:", "Пароль:"},
                                          {fkNormal, fkLaunchable, fkSecret})},
                             {MakeItem(1, {"Иван", "www.example.ru", "Сезам, откройся"})},
                             ""});
        Open(Path);
        ASSERT_TRUE(Main->Loaded());
        Main->lbxAccs->setCurrentRow(0);
    }
    TField& Row(int F) { return *Main->Fields[F - 1]; }
};

TEST_F(FieldTest, ASecretShowsAsStarsWhileHiddenAndTheOthersNever) {
    OpenRows();
    EXPECT_TRUE(Row(3).ShowsMasked());
    EXPECT_EQ(Row(3).ValueEdit->displayText(), QString(15, '*'));
    EXPECT_EQ(Row(3).GetValue(), "Сезам, откройся");
    EXPECT_FALSE(Row(1).ShowsMasked());
    EXPECT_FALSE(Row(2).ShowsMasked());
    EXPECT_EQ(Row(2).ValueEdit->displayText(), "www.example.ru");
    // The hide/show item shows the secret and keeps the choice in the settings.
    Main->mnPwds->trigger();
    EXPECT_FALSE(Main->HidePwds);
    EXPECT_FALSE(Row(3).ShowsMasked());
    EXPECT_EQ(Row(3).ValueEdit->displayText(), "Сезам, откройся");
    EXPECT_EQ(IniValue("Sets/HidePwds"), "0");
    Main->mnPwds->trigger();
    EXPECT_TRUE(Row(3).ShowsMasked());
    // SetMasked never masks a row of another kind.
    Row(2).SetMasked(true);
    EXPECT_FALSE(Row(2).ShowsMasked());
}

TEST_F(FieldTest, SecretsShowInClearWhenTheSettingSaysSo) {
    OpenRows(false);
    EXPECT_FALSE(Row(3).ShowsMasked());
}

TEST_F(FieldTest, TheCopyButtonCopiesTheRealValueWithTheSound) {
    OpenRows();
    QTest::mouseClick(Row(3).ActionButton, Qt::LeftButton);
    EXPECT_EQ(ClipboardRecord->Text, "Сезам, откройся");
    EXPECT_TRUE(ClipboardRecord->Secret);
    EXPECT_EQ(SoundRecord->Plays, 1);
    EXPECT_EQ(Row(3).ValueEdit->selectedText(), Row(3).GetValue());
    QTest::mouseClick(Row(1).ActionButton, Qt::LeftButton);
    EXPECT_EQ(ClipboardRecord->Text, "Иван");
    EXPECT_FALSE(ClipboardRecord->Secret);
    EXPECT_EQ(SoundRecord->Plays, 2);
    EXPECT_TRUE(ShellRecord->Urls.empty());
    EXPECT_EQ(Row(1).ActionButton->toolTip(), "Копировать");
}

TEST_F(FieldTest, WithTheSoundOffACopyIsSilent) {
    OpenRows(true, false);
    QTest::mouseClick(Row(1).ActionButton, Qt::LeftButton);
    EXPECT_EQ(ClipboardRecord->Copies, 1);
    EXPECT_EQ(SoundRecord->Plays, 0);
}

TEST_F(FieldTest, TheOpenButtonHandsTheValueToTheShellWithoutSoundOrClipboard) {
    OpenRows();
    EXPECT_EQ(Row(2).ActionButton->toolTip(), "Открыть");
    QTest::mouseClick(Row(2).ActionButton, Qt::LeftButton);
    ASSERT_EQ(ShellRecord->Urls.size(), 1u);
    EXPECT_EQ(ShellRecord->Urls[0].host(), "www.example.ru");
    EXPECT_EQ(SoundRecord->Plays, 0);
    EXPECT_EQ(ClipboardRecord->Copies, 0);
    // A failure of the shell is not reported.
    ShellRecord->Result = false;
    QTest::mouseClick(Row(2).ActionButton, Qt::LeftButton);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(FieldTest, AValueLongerThanItsRowShowsItsBeginning) {
    const std::string Long = "ABCDE" + std::string(80, 'x') + "VWXYZ";
    const std::string Other = "abcde" + std::string(80, 'y') + "vwxyz";
    const std::string Path = DbPath();
    WriteDatabase(Path, {{MakeSection("Web", 1, 3, {"Имя:", "Сайт:", "Пароль:"},
                                      {fkNormal, fkLaunchable, fkSecret})},
                         {MakeItem(1, {Long.c_str(), Long.c_str(), Long.c_str()}),
                          MakeItem(1, {Other.c_str(), Other.c_str(), Other.c_str()})},
                         ""});
    Open(Path);
    ASSERT_TRUE(Main->Loaded());
    // Where the box shows its text: the cursor it scrolls to stands at its left edge.
    auto ShowsBeginning = [this](int F) {
        QLineEdit& Box = *Row(F).ValueEdit;
        Box.grab(); // the box works out its scrolling as it draws
        const QRect Cursor = Box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return Box.cursorPosition() == 0 && Cursor.left() < Box.width() / 4;
    };
    for (int Line : {0, 1, 0}) {
        Main->lbxAccs->setCurrentRow(Line);
        ASSERT_EQ(Row(1).GetValue().size(), 90);
        for (int F = 1; F <= 3; ++F) EXPECT_TRUE(ShowsBeginning(F)) << Line << ' ' << F;
    }
    // A copy selects the whole value and still shows where it begins; so does the secret
    // shown in clear and masked again.
    QTest::mouseClick(Row(1).ActionButton, Qt::LeftButton);
    EXPECT_EQ(Row(1).ValueEdit->selectedText(), Row(1).GetValue());
    EXPECT_TRUE(ShowsBeginning(1));
    for (int Toggle = 0; Toggle < 2; ++Toggle) {
        Main->mnPwds->trigger();
        EXPECT_TRUE(ShowsBeginning(3)) << Toggle;
    }
}

TEST_F(FieldTest, ARowWithoutKindDoesNothingAndTheFirstKindAlwaysTakesEffect) {
    OpenRows();
    TField Fresh(*Main, Main.get());
    EXPECT_EQ(Fresh.Kind(), NoFieldKind);
    Fresh.ButtonClick();
    EXPECT_EQ(ClipboardRecord->Copies, 0);
    EXPECT_EQ(ShellRecord->Urls.size(), 0u);
    EXPECT_TRUE(Fresh.ActionButton->toolTip().isEmpty());
    Fresh.SetKind(fkNormal);
    EXPECT_EQ(Fresh.ActionButton->toolTip(), "Копировать");
    // A row of a dialog has no button and an editable value.
    QWidget Dialog;
    TField DialogRow(Dialog, nullptr);
    EXPECT_EQ(DialogRow.ActionButton, nullptr);
    EXPECT_FALSE(DialogRow.ValueEdit->isReadOnly());
    EXPECT_EQ(DialogRow.ValueEdit->geometry(), QRect(24, 16, 177, 21));
    DialogRow.SetTop(8);
    EXPECT_EQ(DialogRow.ValueEdit->y(), 24);
}

} // namespace
} // namespace keplo::test
