// The main window's creation: the database file from the command line, the password loop,
// a load that fails, and a database without sections.
#include "UiTestSupport.h"

#include "database/DFPlus.h"
#include "ui/ListBox.h"
#include "ui/QtText.h"
#include "ui/TabControl.h"
#include "ui/UPassword.h"

#include <QDir>

namespace keplo::test {
namespace {

TEST(DatabaseFileNameTest, TheLastArgumentWithFileInPlaces2To5Counts) {
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Name;
    };
    const TCase Cases[] = {
        {{}, "Keplo.kvd"},
        {{"/fileD:\\x.kvd"}, "D:\\x.kvd"},
        {{"-FILED:\\x.kvd"}, "D:\\x.kvd"},
        {{"/file=x.kvd"}, "=x.kvd"},
        {{"/FILEX"}, "X"},
        {{"xFiLe/home/u/a b.kvd"}, "/home/u/a b.kvd"},
        {{"/FIL"}, "Keplo.kvd"},          // fewer than five characters
        {{"FILE.kvd"}, "Keplo.kvd"},      // "FILE" must stand at 2 to 5
        {{"/FILEa", "x", "/fileb"}, "b"}, // the last one counts
        {{"/FILE"}, ""},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(DatabaseFileName(Case.Arguments), Case.Name)
            << ::testing::PrintToString(Case.Arguments);
}

class StartupTest : public TUiTest {};

TEST_F(StartupTest, AMissingFileIsCreatedWithTheDefaultSectionsWithoutAPrompt) {
    const std::string Path = DbPath("new.kvd");
    TFMain& M = Open(Path);
    ASSERT_TRUE(M.Loaded());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path)));
    EXPECT_EQ(ModalShows, 0);
    EXPECT_TRUE(Messages.empty());
    ASSERT_EQ(M.tcTabs->Count(), 2);
    EXPECT_EQ(M.tcTabs->TabCaption(0), "Web");
    EXPECT_EQ(M.tcTabs->TabCaption(1), "Apps");
    EXPECT_EQ(M.tcTabs->TabIndex(), 0);
    EXPECT_EQ(M.Fields[0]->GetCaption(), "Аккаунт:");
    EXPECT_TRUE(M.isVisible());
    // The filter box has the focus when the window first shows.
    EXPECT_EQ(M.focusWidget(), M.edMask);
}

TEST_F(StartupTest, AWrongPasswordIsToldAndAskedAgainUntilItIsRight) {
    const std::string Path = DbPath();
    WriteDatabase(Path, {{MakeSection("Почта", 3, 2)}, {}, Cp("пароль")});
    QString TextAtSecondPrompt;
    ModalAnswers.push_back(TypeAndClick("edPassword", "ПАРОЛЬ", "bbOk"));
    ModalAnswers.push_back([&](QDialog& Dialog) {
        auto* Box = Dialog.findChild<QLineEdit*>("edPassword");
        TextAtSecondPrompt = Box->text();
        // The last attempt stays, selected, so typing replaces it.
        EXPECT_EQ(Box->selectedText(), Box->text());
        TypeText(Box, "пароль");
        Click(Dialog, "bbOk");
    });
    TFMain& M = Open(Path);
    ASSERT_TRUE(M.Loaded());
    EXPECT_EQ(ModalShows, 2);
    EXPECT_EQ(ModalDialogs.front(), "FPassword");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Пароль неверен!");
    EXPECT_EQ(Messages[0].Caption, "Кепломан");
    EXPECT_EQ(Messages[0].Type, mtError);
    EXPECT_EQ(Messages[0].Buttons, mbOK);
    EXPECT_EQ(TextAtSecondPrompt, "ПАРОЛЬ");
    // The password keys the file by its code page bytes.
    EXPECT_EQ(M.Pwd.Password, "\xEF\xE0\xF0\xEE\xEB\xFC");
    EXPECT_EQ(M.tcTabs->TabCaption(0), "Почта");
}

TEST_F(StartupTest, ExitAtThePromptShowsNoWindowAndWritesNoState) {
    const std::string Path = DbPath();
    WriteDatabase(Path, {{MakeSection("Web", 1, 4)}, {}, "secret"});
    const QByteArray Before = ReadBytes(QString::fromStdString(Path));
    // The first answer is wrong; Exit at the second prompt, and the close box at another run.
    for (const bool UseCloseBox : {false, true}) {
        Messages.clear();
        ModalAnswers.push_back(TypeAndClick("edPassword", "nope", "bbOk"));
        ModalAnswers.push_back([&](QDialog& Dialog) {
            if (UseCloseBox)
                Dialog.close();
            else
                Click(Dialog, "bbExit");
        });
        TFMain& M = Open(Path);
        EXPECT_FALSE(M.Loaded());
        EXPECT_FALSE(M.FPassword->Accepted);
        ASSERT_NE(Application(), nullptr);
        EXPECT_FALSE(Application()->ShowMainForm);
        EXPECT_TRUE(Application()->Terminated());
        // What the loop would do: nothing is shown.
        EXPECT_EQ(Application()->Run(M), 0);
        EXPECT_FALSE(M.isVisible());
        EXPECT_EQ(Messages.size(), 1u);
        Main.reset();
        TrayPwd.reset();
        EXPECT_FALSE(IniHas("State/LastTab"));
        EXPECT_FALSE(IniHas("State/LastItem"));
        EXPECT_FALSE(IniHas("NormPos"));
        EXPECT_EQ(ReadBytes(QString::fromStdString(Path)), Before);
        Application()->ResetRun();
    }
}

TEST_F(StartupTest, ThePromptRefusesWhatTheCodePageCannotHoldAndTextBeyondAStreamString) {
    TFPassword Dialog;
    QLineEdit* Box = Dialog.edPassword;
    Dialog.show();
    TypeText(Box, "ab");
    TypeText(Box, "ā日😀"); // none of them is a code page 1251 character
    TypeText(Box, "ё€№");
    EXPECT_EQ(Box->text(), "abё€№");
    // Pasted text with one foreign character is refused whole, not turned into '?'.
    Box->clear();
    Box->insert("pass\u0101word");
    EXPECT_EQ(Box->text(), "");
    Box->insert(QString(255, 'x'));
    EXPECT_EQ(Box->text().size(), 255);
    TypeText(Box, "y");
    EXPECT_EQ(Box->text().size(), 255);
    // Shown as one '*' for every character.
    EXPECT_EQ(Box->displayText(), QString(255, '*'));
    Dialog.hide();
}

TEST(Cp1251ValidatorTest, AcceptsCodePageTextUpToItsLimit) {
    const TCp1251Validator Validator(5);
    struct TCase {
        QString Text;
        QValidator::State State;
    };
    const TCase Cases[] = {
        {"", QValidator::Acceptable},        {"abcde", QValidator::Acceptable},
        {"abcdef", QValidator::Invalid},     {"Ёжик", QValidator::Acceptable},
        {"\u0101", QValidator::Invalid},     {"\u00A0\u00AB\u2116", QValidator::Acceptable},
        {"\U0001F600", QValidator::Invalid},
    };
    for (const TCase& Case : Cases) {
        QString Text = Case.Text;
        int Position = 0;
        EXPECT_EQ(Validator.validate(Text, Position), Case.State) << Case.Text.toStdString();
    }
}

TEST_F(StartupTest, ALoadThatFailsIsShownAndTheProgramEndsWithoutSaving) {
    // A folder where the file should be, and a file with the tag whose stream ends early.
    const std::string FolderPath = DbPath("folder.kvd");
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(FolderPath)));
    const std::string Damaged = DbPath("damaged.kvd");
    {
        TCipherManager Manager;
        TDF Data(&Manager);
        Data.SetPassword("");
        Data.WriteStr(PwdStreamTag);
        Data.WriteInt(3); // three sections announced, none follows
        Data.SaveToFile(Damaged);
    }
    for (const std::string& Path : {FolderPath, Damaged}) {
        Messages.clear();
        const QByteArray Before = ReadBytes(QString::fromStdString(Path));
        TFMain& M = Open(Path);
        EXPECT_FALSE(M.Loaded()) << Path;
        ASSERT_EQ(Messages.size(), 1u) << Path;
        EXPECT_EQ(Messages[0].Type, mtError);
        EXPECT_EQ(Messages[0].Caption, "Кепломан");
        EXPECT_FALSE(Messages[0].Text.isEmpty());
        if (Path == FolderPath) {
            EXPECT_EQ(Messages[0].Text,
                      QString::fromStdString("Cannot open file " + Path + "\nЭто папка: " + Path));
        }
        EXPECT_TRUE(Application()->Terminated());
        EXPECT_FALSE(Application()->ShowMainForm);
        EXPECT_EQ(ModalShows, 0);
        // Nothing of it can be saved or shown.
        M.Changed = true;
        M.SaveBase();
        EXPECT_EQ(M.Pwd.SectionCount, 0);
        Main.reset();
        TrayPwd.reset();
        EXPECT_EQ(ReadBytes(QString::fromStdString(Path)), Before) << Path;
        EXPECT_FALSE(IniHas("State/LastTab"));
        Application()->ResetRun();
    }
}

TEST_F(StartupTest, ADatabaseWithoutSectionsShowsNoTabAndOffersNoEntryCommand) {
    const std::string Path = DbPath();
    // An entry whose section is gone stays in the file, unseen.
    WriteDatabase(Path, {{}, {MakeItem(1, {"orphan"})}, ""});
    TFMain& M = Open(Path);
    ASSERT_TRUE(M.Loaded());
    EXPECT_EQ(M.tcTabs->Count(), 0);
    EXPECT_EQ(M.tcTabs->TabIndex(), -1);
    EXPECT_EQ(M.lbxAccs->count(), 0);
    for (QPushButton* B : {M.bbAdd, M.bbEdit, M.bbMove, M.bbDel}) EXPECT_FALSE(B->isEnabled());
    EXPECT_FALSE(M.mnuAdd->isEnabled());
    for (const auto& Row : M.Fields) EXPECT_FALSE(Row->GetVisible());
    // Any section index is out of range and reads nothing.
    for (int S : {-1, 0, 1, 5}) {
        M.ShowSection(S);
        EXPECT_EQ(M.lbxAccs->count(), 0);
    }
    M.ShowItem(3);
    EXPECT_EQ(M.Fields[0]->GetValue(), "");
    // The other commands still work: the exit writes the state.
    QTest::mouseClick(M.bbExit, Qt::LeftButton);
    EXPECT_EQ(IniValue("State/LastTab"), "-1");
}

} // namespace
} // namespace keplo::test
