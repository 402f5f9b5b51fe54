// What the user types or pastes into the boxes that feed the database, the password boxes and
// the filter: a character that code page 1251 lacks, or text beyond a box's limit, is refused
// whole and told in a notice at the box, by every road of input; a paste into a one-line box
// keeps its first line; a password box that refused part of what was typed gives no password.
// Also: the lists show every line one line high, whatever an entry's text holds.
#include "UiTestSupport.h"

#include "ui/UMainLayout.h"

#include "ui/InputNotice.h"
#include "ui/OneLineDelegate.h"
#include "ui/QtText.h"
#include "ui/TabControl.h"
#include "ui/UItem.h"
#include "ui/UMove.h"
#include "ui/UOptions.h"
#include "ui/UPassword.h"
#include "ui/USec.h"
#include "ui/USection.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>

namespace keplo::test {
namespace {

// The boxes under test, each in the window that holds it.
enum class TBox {
    Value,
    Memo,
    Title,
    Caption,
    OptionsPassword,
    OptionsConfirm,
    Prompt,
    TrayPassword,
    Filter,
};

struct TBoxCase {
    TBox Box;
    const char* Name;
    bool Masked;
    bool OneLine;
};

const TBoxCase Boxes[] = {
    {TBox::Value, "entry value", false, true},
    {TBox::Memo, "comment memo", false, false},
    {TBox::Title, "section title", false, true},
    {TBox::Caption, "field caption", false, true},
    {TBox::OptionsPassword, "options: new password", true, true},
    {TBox::OptionsConfirm, "options: confirmation", true, true},
    {TBox::Prompt, "password prompt at start", true, true},
    {TBox::TrayPassword, "tray password", true, true},
    {TBox::Filter, "filter", false, true},
};

QString TextOf(QWidget& Box) {
    if (auto* Edit = qobject_cast<QLineEdit*>(&Box)) return Edit->text();
    return qobject_cast<QPlainTextEdit*>(&Box)->toPlainText();
}

// Empties the box as a user would: select everything, then Backspace.
void Empty(QWidget& Box) {
    QTest::keyClick(&Box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Box, Qt::Key_Backspace);
}

// Puts the cursor at the end of the text, no selection.
void ToEnd(QWidget& Box) {
    if (auto* Edit = qobject_cast<QLineEdit*>(&Box))
        Edit->end(false);
    else
        qobject_cast<QPlainTextEdit*>(&Box)->moveCursor(QTextCursor::End);
}

// The roads by which text gets into a box.
enum class TRoad { Typed, CtrlV, ShiftInsert, MenuPaste, Drop, InputMethod };

struct TRoadCase {
    TRoad Road;
    const char* Name;
};

const TRoadCase Roads[] = {
    {TRoad::Typed, "typed"},
    {TRoad::CtrlV, "Ctrl+V"},
    {TRoad::ShiftInsert, "Shift+Insert"},
    {TRoad::MenuPaste, "the context menu's paste"},
    {TRoad::Drop, "dropped"},
    {TRoad::InputMethod, "an input method's text"},
};

const TRoadCase Pastes[] = {
    {TRoad::CtrlV, "Ctrl+V"},
    {TRoad::ShiftInsert, "Shift+Insert"},
    {TRoad::MenuPaste, "the context menu's paste"},
    {TRoad::Drop, "dropped"},
};

void Put(QWidget& Box, TRoad Road, const QString& Text) {
    switch (Road) {
    case TRoad::Typed:
        TypeText(&Box, Text);
        return;
    case TRoad::CtrlV:
        QGuiApplication::clipboard()->setText(Text);
        QTest::keyClick(&Box, Qt::Key_V, Qt::ControlModifier);
        return;
    case TRoad::ShiftInsert:
        QGuiApplication::clipboard()->setText(Text);
        QTest::keyClick(&Box, Qt::Key_Insert, Qt::ShiftModifier);
        return;
    case TRoad::MenuPaste:
        // The context menu's "Paste" runs the box's paste slot.
        QGuiApplication::clipboard()->setText(Text);
        if (auto* Edit = qobject_cast<QLineEdit*>(&Box))
            Edit->paste();
        else
            qobject_cast<QPlainTextEdit*>(&Box)->paste();
        return;
    case TRoad::Drop: {
        QMimeData Data;
        Data.setText(Text);
        auto* Memo = qobject_cast<QPlainTextEdit*>(&Box);
        QWidget* Target = Memo ? Memo->viewport() : &Box;
        // At the end of the text: right of everything the box shows.
        const QPointF At(Target->width() - 2, Target->height() / 2.0);
        QDragEnterEvent Enter(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target, &Enter);
        QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target, &Drop);
        return;
    }
    case TRoad::InputMethod: {
        QInputMethodEvent Event;
        Event.setCommitString(Text);
        QApplication::sendEvent(&Box, &Event);
        return;
    }
    }
}

TInputNotice* Notice(QWidget& Box) {
    return TInputNotice::Of(Box);
}
bool NoticeShown(QWidget& Box) {
    return Notice(Box) && Notice(Box)->isVisible();
}
QString NoticeText(QWidget& Box) {
    return Notice(Box) ? Notice(Box)->text() : QString();
}
void HideNotice(QWidget& Box) {
    if (TInputNotice* N = Notice(Box)) N->hide();
}

class TypedTextTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        WriteDatabase(DbPath(), {{MakeSection("Web", 1, 3, {"Сайт:", "Логин:", "Пароль:"})},
                                 {MakeItem(1, {"site", "user", "pass"}, "memo")},
                                 ""});
        Open(DbPath());
        ASSERT_TRUE(Main && Main->Loaded());
        Item = std::make_unique<TFItem>(Main->Pwd);
        Sec = std::make_unique<TFSec>(Main->Pwd);
        Options = std::make_unique<TFOptions>(*Main);
        Prompt = std::make_unique<TFPassword>();
    }
    void TearDown() override {
        Prompt.reset();
        Options.reset();
        Sec.reset();
        Item.reset();
        TUiTest::TearDown();
    }

    // Shows the box's window, runs Body on the box while it stands, and closes the window with
    // its OK button when Ok is set (Cancel otherwise).
    void InBox(TBox Which, const std::function<void(QWidget&)>& Body, bool Ok = false) {
        // The box is looked up once the window stands (the entry dialog makes its rows then).
        auto Run = [&](QDialog& Dialog, std::function<QWidget&()> BoxOf) {
            ModalAnswers.push_back([&, Ok, BoxOf](QDialog&) {
                QWidget& Box = BoxOf();
                Box.setFocus();
                Body(Box);
                if (Ok) Click(Dialog, "bbOk");
            });
            ShowModal(Dialog);
        };
        Item->EntryIndex = 0;
        Item->SectionIndex = 0;
        Sec->SectionIndex = 0;
        switch (Which) {
        case TBox::Value:
            return Run(*Item, [this]() -> QWidget& { return *Item->Fields[0]->ValueEdit; });
        case TBox::Memo:
            return Run(*Item, [this]() -> QWidget& { return *Item->mmMemo; });
        case TBox::Title:
            return Run(*Sec, [this]() -> QWidget& { return *Sec->edTitle; });
        case TBox::Caption:
            return Run(*Sec, [this]() -> QWidget& { return *Sec->edName[1]; });
        case TBox::OptionsPassword:
            return Run(*Options, [this]() -> QWidget& { return *Options->edPassword; });
        case TBox::OptionsConfirm:
            return Run(*Options, [this]() -> QWidget& { return *Options->edConfirm; });
        case TBox::Prompt:
            return Run(*Prompt, [this]() -> QWidget& { return *Prompt->edPassword; });
        case TBox::TrayPassword:
            return Run(*TrayPwd, [this]() -> QWidget& { return *TrayPwd->edPwd; });
        case TBox::Filter:
            Main->edMask->setFocus();
            Body(*Main->edMask);
            return;
        }
    }

    std::unique_ptr<TFItem> Item;
    std::unique_ptr<TFSec> Sec;
    std::unique_ptr<TFOptions> Options;
    std::unique_ptr<TFPassword> Prompt;
};

TEST_F(TypedTextTest, ACharacterTheCodePageLacksIsRefusedWholeAndToldAtEveryBox) {
    struct TForeign {
        const char* Text;
        char32_t Named; // the character the notice names: a typed text's last, a paste's first
        const char* Code;
    };
    struct TInput {
        TForeign Typed;  // typed key by key
        TForeign Pasted; // put in by another road in one piece, with characters that fit
    };
    const TInput Inputs[] = {
        {{"ü", U'ü', "U+00FC"}, {"Zürich", U'ü', "U+00FC"}},
        {{"ł", U'ł', "U+0142"}, {"łódź", U'ł', "U+0142"}},
        {{"😀", U'😀', "U+1F600"}, {"ok 😀", U'😀', "U+1F600"}},
        {{"漢字", U'字', "U+5B57"}, {"漢字テキスト", U'漢', "U+6F22"}},
    };
    for (const TBoxCase& Case : Boxes) {
        InBox(Case.Box, [&](QWidget& Box) {
            Empty(Box);
            TypeText(&Box, "abc");
            ASSERT_EQ(TextOf(Box), "abc") << Case.Name;
            for (const TInput& Input : Inputs) {
                for (const TRoadCase& Road : Roads) {
                    const TForeign& Foreign =
                        Road.Road == TRoad::Typed ? Input.Typed : Input.Pasted;
                    const QString Character = QString::fromUcs4(&Foreign.Named, 1);
                    const auto Where =
                        std::string(Case.Name) + ", " + Road.Name + ": " + Foreign.Text;
                    HideNotice(Box);
                    ToEnd(Box);
                    Put(Box, Road.Road, QString::fromUtf8(Foreign.Text));
                    EXPECT_EQ(TextOf(Box), "abc") << Where;
                    ASSERT_TRUE(NoticeShown(Box)) << Where;
                    const QString Text = NoticeText(Box);
                    EXPECT_TRUE(Text.contains("1251")) << Where;
                    if (Case.Masked) {
                        // Nothing of the password on the screen: not even the refused character.
                        EXPECT_FALSE(Text.contains(Character)) << Where;
                        EXPECT_FALSE(Text.contains(Foreign.Code)) << Where;
                        EXPECT_TRUE(Text.contains("пароля")) << Where;
                    } else {
                        EXPECT_TRUE(Text.contains("«" + Character + "»")) << Where;
                        EXPECT_TRUE(Text.contains(Foreign.Code)) << Where;
                    }
                }
            }
            // What fits goes in without a notice.
            HideNotice(Box);
            ToEnd(Box);
            Put(Box, TRoad::CtrlV, "ё№€");
            EXPECT_EQ(TextOf(Box), "abcё№€") << Case.Name;
            EXPECT_FALSE(NoticeShown(Box)) << Case.Name;
        });
    }
}

TEST_F(TypedTextTest, TheNoticeIsPlainTextBesideTheBoxAndGoesWithTheFocus) {
    InBox(TBox::Value, [&](QWidget& Box) {
        Box.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Box.window()));
        TypeText(&Box, "<b>x</b>");
        Put(Box, TRoad::CtrlV, "<b>ü</b>");
        ASSERT_TRUE(NoticeShown(Box));
        const TInputNotice* N = Notice(Box);
        EXPECT_EQ(N->textFormat(), Qt::PlainText);
        EXPECT_EQ(N->objectName(), "InputNotice");
        // Its own window, which takes neither the focus nor the activation, just below the box.
        EXPECT_TRUE(N->isWindow());
        EXPECT_EQ(QApplication::activeWindow(), Box.window());
        EXPECT_EQ(QApplication::focusWidget(), &Box);
        const QPoint BoxBottom = Box.mapToGlobal(QPoint(0, Box.height()));
        EXPECT_EQ(N->geometry().left(), BoxBottom.x());
        EXPECT_GE(N->geometry().top(), BoxBottom.y());
        EXPECT_LE(N->geometry().top(), BoxBottom.y() + 8);
        // The key's release that follows a refused key press does not hide it.
        QTest::sendKeyEvent(QTest::Press, &Box, Qt::Key_unknown, "ü", Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, &Box, Qt::Key_unknown, "ü", Qt::NoModifier);
        EXPECT_TRUE(NoticeShown(Box));
        // Focus elsewhere takes it away.
        Item->mmMemo->setFocus();
        EXPECT_FALSE(NoticeShown(Box));
        Put(Box, TRoad::CtrlV, "ü");
        Box.setFocus();
        TypeText(&Box, "ü");
        EXPECT_TRUE(NoticeShown(Box));
        // A click on it takes it away too (it may stand over a button).
        ASSERT_NE(Notice(Box), nullptr);
        QTest::mouseClick(Notice(Box), Qt::LeftButton);
        EXPECT_FALSE(NoticeShown(Box));
        EXPECT_EQ(TextOf(Box), "<b>x</b>");
    });
    // The window closed: the notice went with it.
    EXPECT_FALSE(NoticeShown(*Item->Fields[0]->ValueEdit));
}

TEST_F(TypedTextTest, TheNoticeGoesByItselfAfterAFewSeconds) {
    QLineEdit Box;
    AcceptDatabaseText(Box);
    Box.show();
    TypeText(&Box, "ü");
    ASSERT_TRUE(NoticeShown(Box));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !NoticeShown(Box); }, TInputNotice::ShowMilliseconds + 5000));
}

TEST_F(TypedTextTest, APasteBeyondAValuesLimitIsRefusedWholeWithTheLimitTold) {
    struct TCase {
        const char* Name;
        int Before; // characters in the box before the paste
        int Pasted;
        bool Fits;
    };
    const TCase Cases[] = {
        {"256 into an empty box", 0, 256, false},
        {"300 into an empty box", 0, 300, false},
        {"255 into an empty box", 0, 255, true},
        {"253 after 3", 3, 253, false},
        {"252 after 3", 3, 252, true},
    };
    for (TBox Which : {TBox::Value, TBox::Title, TBox::Caption, TBox::OptionsPassword}) {
        for (const TCase& Case : Cases) {
            for (const TRoadCase& Road : Pastes) {
                InBox(Which, [&](QWidget& Box) {
                    const auto Where = std::string(Case.Name) + ", " + Road.Name + ", " +
                                       Box.objectName().toStdString();
                    Empty(Box);
                    TypeText(&Box, QString(Case.Before, 'a'));
                    HideNotice(Box);
                    Put(Box, Road.Road, QString(Case.Pasted, 'z'));
                    if (Case.Fits) {
                        EXPECT_EQ(TextOf(Box),
                                  QString(Case.Before, 'a') + QString(Case.Pasted, 'z'))
                            << Where;
                        EXPECT_FALSE(NoticeShown(Box)) << Where;
                        // A keystroke past the limit is refused and told the same way.
                        TypeText(&Box, "y");
                        EXPECT_EQ(TextOf(Box).size(), 255) << Where;
                    } else {
                        EXPECT_EQ(TextOf(Box), QString(Case.Before, 'a')) << Where;
                    }
                    ASSERT_EQ(NoticeShown(Box), true) << Where;
                    EXPECT_TRUE(NoticeText(Box).contains("255")) << Where;
                });
            }
        }
    }
    // What a value box took is what the entry keeps.
    InBox(
        TBox::Value,
        [&](QWidget& Box) {
            Empty(Box);
            Put(Box, TRoad::CtrlV, QString(300, 'x'));
            Put(Box, TRoad::CtrlV, QString(255, 'y'));
        },
        true);
    EXPECT_EQ(Main->Pwd.Items[0].Values[0], std::string(255, 'y'));
}

TEST_F(TypedTextTest, APasteBeyondTheCommentsLimitIsRefusedWholeWithTheLimitTold) {
    // 255 bytes at most, every line break counting two (CR LF).
    const auto Lines = [](int Letters, int Breaks) {
        QString Text(Letters - Breaks, 'm');
        for (int B = 0; B < Breaks; ++B) Text += QStringLiteral("\nm");
        return Text;
    };
    struct TCase {
        const char* Name;
        QString Text;
        bool Fits;
    };
    const TCase Cases[] = {
        {"256 letters", QString(256, 'm'), false},
        {"300 letters", QString(300, 'm'), false},
        {"200 letters in 29 lines: 256 bytes", Lines(200, 28), false},
        {"a CR LF text of 256 bytes", QString(253, 'm') + "\r\nm", false},
        {"255 letters", QString(255, 'm'), true},
        {"201 letters in 28 lines: 255 bytes", Lines(201, 27), true},
    };
    for (const TCase& Case : Cases) {
        for (const TRoadCase& Road : Pastes) {
            InBox(TBox::Memo, [&](QWidget& Box) {
                const auto Where = std::string(Case.Name) + ", " + Road.Name;
                Empty(Box);
                HideNotice(Box);
                Put(Box, Road.Road, Case.Text);
                if (Case.Fits) {
                    EXPECT_EQ(CommentBytes(Item->mmMemo->document()->toRawText()), 255) << Where;
                    EXPECT_FALSE(NoticeShown(Box)) << Where;
                    // Then even one more key is refused, and told: Enter most of all.
                    QTest::keyClick(&Box, Qt::Key_Return);
                    EXPECT_EQ(CommentBytes(Item->mmMemo->document()->toRawText()), 255) << Where;
                } else {
                    EXPECT_EQ(TextOf(Box), "") << Where;
                }
                ASSERT_TRUE(NoticeShown(Box)) << Where;
                EXPECT_TRUE(NoticeText(Box).contains("255")) << Where;
                EXPECT_TRUE(NoticeText(Box).contains("перевод строки")) << Where;
            });
        }
    }
}

TEST_F(TypedTextTest, APasteIntoAOneLineBoxKeepsItsFirstLineAndTheMemoKeepsEveryLine) {
    struct TCase {
        const char* Name;
        QString Text;
    };
    const TCase Breaks[] = {
        {"LF", "first\nsecond"},
        {"CR", "first\rsecond"},
        {"CR LF", "first\r\nsecond"},
        {"a trailing LF", "first\n"},
        {"a trailing CR LF", "first\r\n"},
        {"a line separator", QStringLiteral("first\u2028second")},
    };
    for (const TBoxCase& Case : Boxes) {
        if (!Case.OneLine) continue;
        for (const TCase& Break : Breaks) {
            for (const TRoadCase& Road : Pastes) {
                InBox(Case.Box, [&](QWidget& Box) {
                    const auto Where =
                        std::string(Case.Name) + ", " + Break.Name + ", " + Road.Name;
                    Empty(Box);
                    HideNotice(Box);
                    TypeText(&Box, "<>");
                    // Into the middle of the text: what stood after the cursor stays.
                    qobject_cast<QLineEdit*>(&Box)->setCursorPosition(1);
                    Put(Box, Road.Road, Break.Text);
                    if (Road.Road == TRoad::Drop) {
                        // A drop lands where it is let go: here, at the end.
                        EXPECT_EQ(TextOf(Box), "<>first") << Where;
                    } else {
                        EXPECT_EQ(TextOf(Box), "<first>") << Where;
                        EXPECT_EQ(qobject_cast<QLineEdit*>(&Box)->cursorPosition(), 6) << Where;
                    }
                    EXPECT_FALSE(NoticeShown(Box)) << Where;
                    // What is kept must still fit: a first line too long is refused whole.
                    Empty(Box);
                    HideNotice(Box);
                    Put(Box, Road.Road, QString(256, 'w') + "\nshort");
                    EXPECT_EQ(TextOf(Box), "") << Where;
                    EXPECT_TRUE(NoticeShown(Box)) << Where;
                    // And a foreign character after the first line break is not looked at.
                    Put(Box, Road.Road, "ok\nü");
                    EXPECT_EQ(TextOf(Box), "ok") << Where;
                });
            }
        }
    }
}

TEST_F(TypedTextTest, NoPastedLineBreakIsStoredOutsideTheComment) {
    Main->TrayPwd = false;
    // Pastes into the emptied box, then OK.
    const auto PasteAndOk = [&](TBox Which, const QString& Text) {
        InBox(
            Which,
            [&](QWidget& Box) {
                Empty(Box);
                Put(Box, TRoad::CtrlV, Text);
            },
            true);
    };
    for (const char* Pasted : {"Secr3t\n", "Secr3t\r", "Secr3t\r\nmore", "Secr3t\nmore\r\n"}) {
        const QString Text = QString::fromUtf8(Pasted);
        PasteAndOk(TBox::Value, Text);
        PasteAndOk(TBox::Memo, QStringLiteral("one\r\ntwo\nthree\rfour"));
        EXPECT_EQ(Main->Pwd.Items[0].Values[0], "Secr3t") << Pasted;
        EXPECT_EQ(Main->Pwd.Items[0].Comment, "one\r\ntwo\r\nthree\r\nfour") << Pasted;
        PasteAndOk(TBox::Title, Text);
        EXPECT_EQ(Main->Pwd.Sections[0].Title, "Secr3t") << Pasted;
        PasteAndOk(TBox::Caption, Text);
        EXPECT_EQ(Main->Pwd.Sections[0].Captions[1], "Secr3t") << Pasted;

        ModalAnswers.push_back([&](QDialog&) {
            for (QLineEdit* Box : {Options->edPassword, Options->edConfirm}) {
                Empty(*Box);
                Put(*Box, TRoad::CtrlV, Text);
            }
            Options->bbOk->click();
        });
        ShowModal(*Options);
        EXPECT_EQ(Main->Pwd.Password, "Secr3t") << Pasted;

        Empty(*Main->edMask);
        Put(*Main->edMask, TRoad::CtrlV, Text);
        EXPECT_EQ(Main->edMask->text(), "Secr3t") << Pasted;
    }
    // The tray password answered with a pasted line: the password without the break.
    Main->TrayPwd = true;
    Main->MinimizeApp();
    ModalAnswers.push_back([&](QDialog& Dialog) {
        Put(*TrayPwd->edPwd, TRoad::CtrlV, "Secr3t\n");
        Click(Dialog, "bbOk");
    });
    Main->mnuOpenClick();
    EXPECT_TRUE(Messages.empty());
    EXPECT_FALSE(Main->AppMinimized());
}

TEST_F(TypedTextTest, ALineBreakTheFileHoldsStaysWhereItStandsWhileTheUserEditsAround) {
    // Written elsewhere, with line breaks in a value and in the title.
    Main->Pwd.Items[0].Values[0] = "a\nb";
    Main->Pwd.Sections[0].Title = "T\r\nU";
    InBox(
        TBox::Value,
        [&](QWidget& Box) {
            EXPECT_EQ(TextOf(Box), "a\nb");
            ToEnd(Box);
            TypeText(&Box, "c");
            Put(Box, TRoad::CtrlV, "d\ne");
            EXPECT_EQ(TextOf(Box), "a\nbcd");
        },
        true);
    EXPECT_EQ(Main->Pwd.Items[0].Values[0], "a\nbcd");
    InBox(
        TBox::Title, [&](QWidget&) {}, true);
    EXPECT_EQ(Main->Pwd.Sections[0].Title, "T\r\nU");
}

TEST_F(TypedTextTest, GruesseTypedAsTheDatabasePasswordIsNeverStoredAsGre1) {
    Main->Pwd.Password = Cp("старый");
    const QString Typed = QStringLiteral("Grüße1");
    struct TCase {
        const char* Name;
        std::function<void(QLineEdit&)> Enter;
    };
    const TCase Cases[] = {
        {"typed", [&](QLineEdit& Box) { TypeText(&Box, Typed); }},
        {"pasted", [&](QLineEdit& Box) { Put(Box, TRoad::CtrlV, Typed); }},
        {"typed wholly in another script", [&](QLineEdit& Box) { TypeText(&Box, "日本語"); }},
        {"typed too long", [&](QLineEdit& Box) { TypeText(&Box, QString(256, 'p')); }},
    };
    for (const TCase& Case : Cases) {
        ModalAnswers.push_back([&](QDialog&) {
            for (QLineEdit* Box : {Options->edPassword, Options->edConfirm}) {
                Empty(*Box);
                Case.Enter(*Box);
            }
            Messages.clear();
            Options->bbOk->click();
            // Refused, with the password page in front and the old password in both boxes.
            ASSERT_EQ(Messages.size(), 1u) << Case.Name;
            EXPECT_EQ(Messages[0].Text, PasswordInputRefusedText) << Case.Name;
            EXPECT_TRUE(Options->isVisible()) << Case.Name;
            EXPECT_EQ(Options->pcOptions->currentWidget(), Options->tsPassword);
            EXPECT_EQ(Options->edPassword->text(), "старый") << Case.Name;
            EXPECT_EQ(Options->edConfirm->text(), "старый") << Case.Name;
            EXPECT_EQ(Options->focusWidget(), Options->edPassword);
            // A second OK keeps the old password too.
            Options->bbOk->click();
        });
        ShowModal(*Options);
        EXPECT_EQ(Main->Pwd.Password, Cp("старый")) << Case.Name;
    }
    // A new password typed over the old one, as the message asks, is taken.
    ModalAnswers.push_back([&](QDialog&) {
        TypeText(Options->edPassword, "Grü");
        ASSERT_TRUE(NoticeShown(*Options->edPassword));
        Options->bbOk->click();
        ASSERT_EQ(Options->edPassword->text(), "старый");
        for (QLineEdit* Box : {Options->edPassword, Options->edConfirm}) {
            Box->selectAll();
            TypeText(Box, "Gruesse1");
        }
        Options->bbOk->click();
    });
    ShowModal(*Options);
    EXPECT_EQ(Main->Pwd.Password, "Gruesse1");
}

TEST_F(TypedTextTest, APromptAnswerWithRefusedInputIsWrongEvenWhereWhatIsLeftMatches) {
    // A file keyed by what a box once kept of Grüße1.
    const std::string Path = DbPath("cut.kvd");
    WriteDatabase(Path, {{MakeSection("Web", 1, 1)}, {}, "Gre1"});
    Main.reset();
    TrayPwd.reset();
    QString TextAtSecondPrompt = "-";
    ModalAnswers.push_back(TypeAndClick("edPassword", "Grüße1", "bbOk"));
    ModalAnswers.push_back([&](QDialog& Dialog) {
        // The refused answer is not left in the box to be tried again.
        TextAtSecondPrompt = Dialog.findChild<QLineEdit*>("edPassword")->text();
        TypeAndClick("edPassword", "Gre1", "bbOk")(Dialog);
    });
    Open(Path);
    ASSERT_TRUE(Main->Loaded());
    EXPECT_EQ(TextAtSecondPrompt, "");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, MainLayout::WrongPassword);

    // The tray password the same way.
    Messages.clear();
    Main->TrayPwd = true;
    Main->MinimizeApp();
    ModalAnswers.push_back(TypeAndClick("edPwd", "Grüße1", "bbOk"));
    Main->mnuOpenClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, MainLayout::WrongPassword);
    EXPECT_TRUE(Main->AppMinimized());
    ModalAnswers.push_back(TypeAndClick("edPwd", "Gre1", "bbOk"));
    Main->mnuOpenClick();
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_FALSE(Main->AppMinimized());
}

TEST(OneLineTest, EveryLineBreakBecomesOneSpace) {
    EXPECT_EQ(OneLine("a\r\nb\nc\rd\u2028e\u2029f"), "a b c d e f");
    EXPECT_EQ(OneLine("\r\n\r\n"), "  ");
    EXPECT_EQ(OneLine("plain"), "plain");
}

TEST_F(TypedTextTest, ListLinesAreOneLineHighWhateverTheEntriesHold) {
    const auto RowHeights = [this](const std::vector<const char*>& Names) {
        Main.reset();
        TrayPwd.reset();
        std::vector<TPwdItem> Entries;
        for (const char* Name : Names) Entries.push_back(MakeItem(1, {Name}));
        const std::string Path = DbPath("list.kvd");
        WriteDatabase(Path, {{MakeSection("Web", 1, 1)}, Entries, ""});
        Open(Path);
        std::vector<int> Heights;
        for (int L = 0; L < Main->lbxAccs->count(); ++L)
            Heights.push_back(
                Main->lbxAccs->visualRect(Main->lbxAccs->model()->index(L, 0)).height());
        return Heights;
    };
    const std::vector<int> Plain = RowHeights({"alpha", "beta", "gamma"});
    ASSERT_EQ(Plain.size(), 3u);
    // The entry with line breaks sorts last: the list takes the size of all rows from it.
    const std::vector<int> Broken = RowHeights({"alpha", "beta", "zz\r\nyy\nxx"});
    EXPECT_EQ(Broken, Plain);
    const std::vector<int> FirstBroken = RowHeights({"a\nb\nc", "beta", "gamma"});
    EXPECT_EQ(FirstBroken, Plain);

    // The section list: a title with a line break is one line as high as the others.
    Main->Pwd.Sections = {MakeSection("Один", 1, 1), MakeSection("Два\nТри", 2, 1),
                          MakeSection("Четыре", 3, 1)};
    Main->Pwd.SectionCount = 3;
    TFSection List(Main->Pwd);
    ModalAnswers.push_back([&](QDialog&) {
        ASSERT_EQ(List.lbSects->count(), 3);
        const int Height = List.lbSects->visualItemRect(List.lbSects->item(0)).height();
        EXPECT_EQ(List.lbSects->visualItemRect(List.lbSects->item(1)).height(), Height);
        EXPECT_EQ(List.lbSects->visualItemRect(List.lbSects->item(2)).top(),
                  List.lbSects->visualItemRect(List.lbSects->item(0)).top() + 2 * Height);
    });
    ShowModal(List);
}

TEST_F(TypedTextTest, ATitleWithALineBreakShowsOnOneLineInTheTabsAndTheMoveList) {
    const std::string Path = DbPath("titles.kvd");
    WriteDatabase(Path, {{MakeSection("Web", 1, 1), MakeSection("Два\r\nТри", 2, 1),
                          MakeSection("A\nB", 3, 1)},
                         {MakeItem(1, {"alpha"})},
                         ""});
    Open(Path);
    const QTabBar& Tabs = *Main->tcTabs->Tabs();
    ASSERT_EQ(Tabs.count(), 3);
    EXPECT_EQ(Tabs.tabText(1), "Два Три");
    EXPECT_EQ(Tabs.tabText(2), "A B");
    // The caption itself stays what the file holds; only its picture is one line.
    EXPECT_EQ(Main->tcTabs->TabCaption(1), "Два\r\nТри");

    TFMove Move(Main->Pwd);
    Move.EntryIndex = 0;
    ModalAnswers.push_back([&](QDialog&) {
        QStringList Shown;
        for (int I = 0; I < Move.cbSecs->count(); ++I) Shown << Move.cbSecs->itemText(I);
        EXPECT_TRUE(Shown.contains("Два Три")) << Shown.join('|').toStdString();
        EXPECT_TRUE(Shown.contains("A B")) << Shown.join('|').toStdString();
    });
    ShowModal(Move);
}

} // namespace
} // namespace keplo::test
