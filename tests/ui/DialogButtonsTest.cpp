// Enter in a dialog: on a button that has the focus it presses that button, as everywhere on
// the desktop; anywhere else it presses the dialog's default button. Enter on a focused
// "Отмена" must never save or move what the user meant to leave alone.
#include "UiTestSupport.h"

#include "ui/UField.h"
#include "ui/UGen.h"
#include "ui/UItem.h"
#include "ui/UMove.h"
#include "ui/UOptions.h"
#include "ui/UPassword.h"
#include "ui/USec.h"
#include "ui/USection.h"

#include <QSignalSpy>

#include <map>
#include <string_view>

namespace keplo::test {
namespace {

class DialogButtonsTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        Open(DbPath());
        ASSERT_TRUE(Main->Loaded());
        Pwd().Items = {MakeItem(Pwd().Sections[0].ID, {"site", "me"}, "note")};
        Pwd().ItemCount = 1;
    }
    TPwd& Pwd() { return Main->Pwd; }

    // Shows the dialog, puts the focus on Focused and presses Enter there. Gives how often
    // each button of the dialog was clicked and the dialog's modal result.
    struct TPress {
        std::map<QString, int> Clicks;
        int Result;
    };
    using TFinder = std::function<QWidget*(QDialog&)>;
    static TFinder Named(const char* Name) {
        return [Name](QDialog& Dialog) { return Dialog.findChild<QWidget*>(QLatin1String(Name)); };
    }
    TPress PressEnterOn(QDialog& Dialog, const TFinder& Focused) {
        TPress Press{};
        ModalAnswers.push_back([&](QDialog& Shown) {
            std::vector<std::unique_ptr<QSignalSpy>> Spies;
            const auto Buttons = Shown.findChildren<QPushButton*>();
            for (QPushButton* B : Buttons)
                Spies.push_back(std::make_unique<QSignalSpy>(B, &QPushButton::clicked));
            QWidget* Target = Focused(Shown);
            ASSERT_NE(Target, nullptr);
            Shown.activateWindow();
            Target->setFocus(Qt::TabFocusReason);
            QTest::keyClick(Target, Qt::Key_Return);
            for (qsizetype I = 0; I < Buttons.size(); ++I)
                Press.Clicks[Buttons[I]->objectName()] = static_cast<int>(Spies[I]->count());
        });
        Press.Result = ShowModal(Dialog);
        return Press;
    }
};

TEST_F(DialogButtonsTest, EnterPressesTheFocusedButtonAndElsewhereTheDefaultOne) {
    const std::vector<TSection> SectionsBefore = Pwd().Sections;
    const std::vector<TPwdItem> ItemsBefore = Pwd().Items;
    struct TCase {
        const char* Dialog;
        const char* Focused; // where Enter is pressed
        const char* Pressed; // the button that must be clicked
        int Result;          // the dialog's modal result
    };
    const TCase Cases[] = {
        {"FItem", "bbCancel", "bbCancel", mrCancel},
        {"FItem", "the first value", "bbOk", mrOk},
        {"FMove", "bbCancel", "bbCancel", mrCancel},
        {"FMove", "cbSecs", "bbOk", mrOk},
        {"FSec", "bbCancel", "bbCancel", mrCancel},
        {"FSec", "edTitle", "bbOk", mrOk},
        {"FOptions", "bbCancel", "bbCancel", mrCancel},
        {"FTrayPwd", "bbCancel", "bbCancel", mrCancel},
        {"FTrayPwd", "edPwd", "bbOk", mrOk},
        {"FGen", "bbCreate", "bbCreate", mrNone},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Dialog) + " " + Case.Focused);
        std::unique_ptr<QDialog> Dialog;
        const std::string Name = Case.Dialog;
        if (Name == "FItem") {
            auto Item = std::make_unique<TFItem>(Pwd(), Main.get());
            Item->EntryIndex = 0;
            Item->SectionIndex = 0;
            Dialog = std::move(Item);
        } else if (Name == "FMove") {
            auto Move = std::make_unique<TFMove>(Pwd(), Main.get());
            Move->EntryIndex = 0;
            Dialog = std::move(Move);
        } else if (Name == "FSec") {
            auto Sec = std::make_unique<TFSec>(Pwd(), Main.get());
            Sec->SectionIndex = 0;
            Dialog = std::move(Sec);
        } else if (Name == "FOptions") {
            Dialog = std::make_unique<TFOptions>(*Main, Main.get());
        } else if (Name == "FTrayPwd") {
            Dialog = std::make_unique<TFTrayPwd>(Main.get());
        } else {
            Dialog = std::make_unique<TFGen>(Main.get());
        }
        const TFinder Focused = std::string_view(Case.Focused) == "the first value"
                                    ? TFinder([](QDialog& Shown) -> QWidget* {
                                          return static_cast<TFItem&>(Shown).Fields[0]->ValueEdit;
                                      })
                                    : Named(Case.Focused);
        const TPress Press = PressEnterOn(*Dialog, Focused);
        for (const auto& [Button, Clicks] : Press.Clicks)
            EXPECT_EQ(Clicks, Button == Case.Pressed ? 1 : 0) << Button.toStdString();
        if (Case.Result != mrNone) {
            EXPECT_EQ(Press.Result, Case.Result);
        }
        Dialog.reset();
    }
    // Cancel changed nothing, and the OKs changed nothing either, since nothing was edited
    // and the entry stayed in its own section.
    EXPECT_EQ(Pwd().Sections, SectionsBefore);
    EXPECT_EQ(Pwd().Items, ItemsBefore);
}

// The section list has no Cancel: Enter on one of its commands runs that command and leaves
// the list open. At the next show, Enter in the list itself closes it with OK: the command's
// button did not stay the default.
TEST_F(DialogButtonsTest, EnterOnACommandOfTheSectionListRunsThatCommand) {
    TFSection List(Pwd(), Main.get());
    TPress Press = PressEnterOn(List, Named("bbDown"));
    EXPECT_EQ(Press.Clicks["bbDown"], 1);
    EXPECT_EQ(Press.Clicks["bbOk"], 0);
    Press = PressEnterOn(List, Named("lbSects"));
    EXPECT_EQ(Press.Clicks["bbOk"], 1);
    EXPECT_EQ(Press.Result, mrOk);
}

// At start the prompt's Exit button, focused, ends the program rather than trying the text.
TEST_F(DialogButtonsTest, EnterOnThePromptsExitButtonLeaves) {
    TFPassword Prompt;
    const TPress Press = PressEnterOn(Prompt, Named("bbExit"));
    EXPECT_EQ(Press.Clicks.at("bbExit"), 1);
    EXPECT_EQ(Press.Clicks.at("bbOk"), 0);
    EXPECT_FALSE(Prompt.Accepted);
}

} // namespace
} // namespace keplo::test
