// Texts of a hostile database show as they stand, never as rich text: markup in titles,
// captions, values and comments (fonts, colours, links, an image of a FIFO) is shown literally
// on the main window and on every dialog that shows it, no label or message box of the
// program reads it as markup, and nothing opens the file an image names.
#include "UiTestSupport.h"

#include "ui/TabControl.h"
#include "ui/UItem.h"
#include "ui/UMove.h"
#include "ui/USec.h"
#include "ui/USection.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QTabBar>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace keplo::test {
namespace {

// A FIFO that nobody writes: a reader would wait on it for ever. The watch lets every reader
// go at once (it opens the writing end and closes it, so the reader sees an empty file) and
// counts it, so that a window that reads the file is seen and the test never hangs.
class TFifoWatch {
public:
    explicit TFifoWatch(std::string Path) : FPath(std::move(Path)) {
        FMade = ::mkfifo(FPath.c_str(), 0600) == 0;
        if (FMade) FThread = std::thread([this] { Watch(); });
    }
    ~TFifoWatch() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
    }
    TFifoWatch(const TFifoWatch&) = delete;
    TFifoWatch& operator=(const TFifoWatch&) = delete;

    bool Made() const { return FMade; }
    // How many times somebody had the FIFO open for reading.
    int Readers() const { return FReaders; }

private:
    void Watch() {
        while (!FStop) {
            // Opens only while a reader has it open (or waits in its open).
            const int Fd = ::open(FPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (Fd >= 0) {
                ++FReaders;
                ::close(Fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::string FPath;
    bool FMade = false;
    std::atomic<bool> FStop{false};
    std::atomic<int> FReaders{0};
    std::thread FThread;
};

// Answers the next real message box (no test handler in place) once it is on the screen:
// looks at it, then closes it. A box that never comes fails the test instead of waiting.
class TMessageBoxWatch {
public:
    explicit TMessageBoxWatch(std::function<void(QMessageBox&)> Look) : FLook(std::move(Look)) {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            for (QWidget* Window : QApplication::topLevelWidgets()) {
                auto* Box = qobject_cast<QMessageBox*>(Window);
                if (!Box || !Box->isVisible()) continue;
                FTimer.stop();
                ++FSeen;
                FLook(*Box);
                if (!Box->buttons().isEmpty()) Box->buttons().front()->click();
                if (Box->isVisible()) Box->done(0);
                return;
            }
        });
        FTimer.start(5);
    }
    int Seen() const { return FSeen; }

private:
    std::function<void(QMessageBox&)> FLook;
    QTimer FTimer;
    int FSeen = 0;
};

// The texts of the database: every one of them is markup, some of it harmful.
struct THostileTexts {
    explicit THostileTexts(const QString& Fifo) {
        const QString Image = "<img src='file://" + Fifo + "'>";
        Titles = {"<b>Почта</b> & <i>веб</i> &amp; &#1060;",
                  "<font color=red size=7>&Second</font>" + Image};
        Captions = {Image + "Аккаунт:",
                    "<font color='#ff0000' size=7>Пароль:</font>",
                    "<a href='https://example.org/'>Сайт</a>",
                    "<h1>Заголовок</h1><p>абзац</p>",
                    "<table><tr><td>ячейка</td></tr></table>",
                    "&lt;&amp;&gt; <br>строка"};
        Values = {"<b>первая запись</b>", Image + "секрет", "<a href='https://example.org'>x</a>",
                  "<i>курсив</i>",        "<u>4</u>",       "<s>5</s>"};
        Comment = Image + "<h1>Комментарий</h1><b>жирный</b>";
        Second = "<i>вторая запись</i>" + Image;
    }
    std::vector<QString> All() const {
        std::vector<QString> Result = Titles;
        Result.insert(Result.end(), Captions.begin(), Captions.end());
        Result.insert(Result.end(), Values.begin(), Values.end());
        Result.push_back(Comment);
        Result.push_back(Second);
        return Result;
    }

    std::vector<QString> Titles;
    std::vector<QString> Captions;
    std::vector<QString> Values;
    QString Comment;
    QString Second;
};

std::string Bytes(const QString& Text) {
    return Cp(Text.toUtf8().constData());
}

// Whether the label shows the text itself, laid out as the characters it holds.
void ExpectLiteralLabel(const QLabel* Label, const QString& Text) {
    ASSERT_NE(Label, nullptr);
    EXPECT_EQ(Label->text(), Text);
    EXPECT_EQ(Label->textFormat(), Qt::PlainText) << Text.toStdString();
    // Rendered as markup, the text would be far narrower than its characters.
    EXPECT_GE(Label->sizeHint().width(), Label->fontMetrics().horizontalAdvance(Text) - 2)
        << Text.toStdString();
}

// No label of the window reads its text as markup, and no hint holds markup of the
// database (a hint is read as rich text when it looks like it).
void ExpectNothingRich(const QWidget& Window, const std::vector<QString>& Texts) {
    for (const QLabel* Label : Window.findChildren<QLabel*>())
        EXPECT_EQ(Label->textFormat(), Qt::PlainText)
            << Window.objectName().toStdString() << ": " << Label->objectName().toStdString() << " "
            << Label->text().toStdString();
    std::vector<const QWidget*> Widgets{&Window};
    for (const QWidget* W : Window.findChildren<QWidget*>()) Widgets.push_back(W);
    for (const QWidget* W : Widgets) {
        EXPECT_FALSE(W->toolTip().contains('<')) << W->objectName().toStdString();
        for (const QString& Text : Texts) EXPECT_FALSE(W->windowTitle().contains(Text));
    }
}

// The box's text label (the only one with a text) shows the text as it stands.
void ExpectPlainBoxLabels(const QMessageBox& Box) {
    int Texts = 0;
    for (const QLabel* Label : Box.findChildren<QLabel*>()) {
        if (Label->text().isEmpty()) continue;
        ++Texts;
        EXPECT_EQ(Label->text(), Box.text());
        EXPECT_EQ(Label->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(Texts, 1);
}

class PlainTextTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        Fifo = std::make_unique<TFifoWatch>((Folder.path() + "/image.fifo").toStdString());
        ASSERT_TRUE(Fifo->Made());
        Texts = std::make_unique<THostileTexts>(Folder.path() + "/image.fifo");
        std::array<std::string, 6> Captions, Values;
        for (int F = 0; F < 6; ++F) {
            Captions[F] = Bytes(Texts->Captions[F]);
            Values[F] = Bytes(Texts->Values[F]);
        }
        TSection First;
        First.ID = 1;
        First.Title = Bytes(Texts->Titles[0]);
        First.FieldCount = 6;
        TSection Second = First;
        Second.ID = 2;
        Second.Title = Bytes(Texts->Titles[1]);
        TPwdItem Entry, Other;
        Entry.SectionID = Other.SectionID = 1;
        Other.Values[0] = Bytes(Texts->Second);
        for (int F = 0; F < 6; ++F) {
            First.Captions[F] = Second.Captions[F] = Captions[F];
            First.Kinds[F] = Second.Kinds[F] = static_cast<TFieldKind>(F % 3);
            Entry.Values[F] = Values[F];
        }
        Entry.Comment = Bytes(Texts->Comment);
        for (std::size_t Size : {First.Title.size(), Second.Title.size(), Entry.Comment.size()})
            ASSERT_LE(Size, 255u);
        Path = DbPath();
        WriteDatabase(Path, {{First, Second}, {Entry, Other}, ""});
        Open(Path);
        ASSERT_TRUE(Main->Loaded());
        Section = std::make_unique<TFSection>(Main->Pwd);
        Sec = std::make_unique<TFSec>(Main->Pwd);
        Item = std::make_unique<TFItem>(Main->Pwd);
        Move = std::make_unique<TFMove>(Main->Pwd);
        Main->tcTabs->SetTabIndex(0);
        Main->ShowSection(0);
    }
    void TearDown() override {
        Move.reset();
        Item.reset();
        Sec.reset();
        Section.reset();
        TUiTest::TearDown();
        Fifo.reset();
    }

    // Selects the entry with this first value.
    void Select(const QString& First) {
        for (int L = 0; L < Main->lbxAccs->count(); ++L)
            if (Main->lbxAccs->LineText(L) == First) Main->lbxAccs->setCurrentRow(L);
        ASSERT_EQ(Main->lbxAccs->LineText(Main->lbxAccs->SelectedLine()), First);
    }

    std::string Path;
    std::unique_ptr<TFifoWatch> Fifo;
    std::unique_ptr<THostileTexts> Texts;
    std::unique_ptr<TFSection> Section;
    std::unique_ptr<TFSec> Sec;
    std::unique_ptr<TFItem> Item;
    std::unique_ptr<TFMove> Move;
};

TEST_F(PlainTextTest, TheMainWindowShowsEveryTextOfTheDatabaseAsItStands) {
    Select(Texts->Values[0]);
    QApplication::processEvents();
    Main->grab(); // painted once, everything laid out

    // The tabs: the titles as they stand, an ampersand no mnemonic.
    auto* Tabs = Main->tcTabs->findChild<QTabBar*>("Tabs");
    ASSERT_NE(Tabs, nullptr);
    ASSERT_EQ(Main->tcTabs->Count(), 2);
    for (int T = 0; T < 2; ++T) EXPECT_EQ(Main->tcTabs->TabCaption(T), Texts->Titles[T]);
    // "&S" of the second title is two characters, not a mnemonic that Alt+S would follow.
    QApplication::setActiveWindow(Main.get());
    QTest::keyClick(Main.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(Main->tcTabs->TabIndex(), 0);
    // The list's lines.
    std::vector<std::string> Expected{Texts->Second.toStdString(), Texts->Values[0].toStdString()};
    std::vector<std::string> Shown = Lines();
    std::sort(Shown.begin(), Shown.end());
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Shown, Expected);
    // The rows: captions, values; and the comment.
    for (int F = 0; F < 6; ++F) {
        ExpectLiteralLabel(Main->Fields[F]->CaptionLabel, Texts->Captions[F]);
        EXPECT_EQ(Main->Fields[F]->GetValue(), Texts->Values[F]);
    }
    EXPECT_EQ(Main->mmMemo->toPlainText(), Texts->Comment);
    ExpectNothingRich(*Main, Texts->All());
    EXPECT_EQ(Fifo->Readers(), 0);
}

TEST_F(PlainTextTest, TheEntryDialogShowsTheEntryAsItStands) {
    Select(Texts->Values[0]);
    bool Answered = false;
    ModalAnswers.push_back([&](QDialog& Dialog) {
        Answered = true;
        Dialog.grab();
        for (int F = 0; F < 6; ++F) {
            ExpectLiteralLabel(Item->Fields[F]->CaptionLabel, Texts->Captions[F]);
            EXPECT_EQ(Item->Fields[F]->GetValue(), Texts->Values[F]);
        }
        EXPECT_EQ(Item->mmMemo->toPlainText(), Texts->Comment);
        ExpectNothingRich(Dialog, Texts->All());
        // The long captions run under the buttons, which still take their clicks.
        for (QPushButton* Button : {Item->bbOk, Item->bbCancel, Item->bbHelp, Item->bbPassword})
            EXPECT_EQ(Dialog.childAt(Button->geometry().center()), Button)
                << Button->objectName().toStdString();
        Click(Dialog, "bbOk");
    });
    QTest::mouseClick(Main->bbEdit, Qt::LeftButton);
    EXPECT_TRUE(Answered);
    // Stored back as it came.
    EXPECT_EQ(Main->Pwd.Items[0].Comment, Bytes(Texts->Comment));
    EXPECT_EQ(Main->Pwd.Items[0].Values[1], Bytes(Texts->Values[1]));
    EXPECT_EQ(Fifo->Readers(), 0);
}

TEST_F(PlainTextTest, TheMoveDialogShowsTheSectionTitlesAsTheyStand) {
    Select(Texts->Values[0]);
    bool Answered = false;
    ModalAnswers.push_back([&](QDialog& Dialog) {
        Answered = true;
        Dialog.grab();
        ASSERT_EQ(Move->cbSecs->count(), 2);
        for (int S = 0; S < 2; ++S) EXPECT_EQ(Move->cbSecs->itemText(S), Texts->Titles[S]);
        EXPECT_EQ(Move->cbSecs->currentText(), Texts->Titles[0]);
        ExpectNothingRich(Dialog, Texts->All());
        Click(Dialog, "bbCancel");
    });
    QTest::mouseClick(Main->bbMove, Qt::LeftButton);
    EXPECT_TRUE(Answered);
    EXPECT_EQ(Fifo->Readers(), 0);
}

TEST_F(PlainTextTest, TheSectionListAndEditorShowTitlesAndCaptionsAsTheyStand) {
    int Answered = 0;
    ModalAnswers.push_back([&](QDialog& Dialog) {
        ++Answered;
        Dialog.grab();
        ASSERT_EQ(Section->lbSects->count(), 2);
        for (int S = 0; S < 2; ++S) EXPECT_EQ(Section->lbSects->item(S)->text(), Texts->Titles[S]);
        ExpectNothingRich(Dialog, Texts->All());
        Section->lbSects->setCurrentRow(1);
        Click(Dialog, "bbEdit");
        Click(Dialog, "bbOk");
    });
    ModalAnswers.push_back([&](QDialog& Dialog) {
        ++Answered;
        Dialog.grab();
        EXPECT_EQ(Sec->edTitle->text(), Texts->Titles[1]);
        for (int F = 0; F < 6; ++F) EXPECT_EQ(Sec->edName[F]->text(), Texts->Captions[F]);
        ExpectNothingRich(Dialog, Texts->All());
        Click(Dialog, "bbCancel");
    });
    QTest::mouseClick(Main->bbSecEdit, Qt::LeftButton);
    EXPECT_EQ(Answered, 2);
    EXPECT_EQ(Fifo->Readers(), 0);
    // Listed again after the section list: still as they stand.
    for (int F = 0; F < 6; ++F)
        ExpectLiteralLabel(Main->Fields[F]->CaptionLabel, Texts->Captions[F]);
    EXPECT_EQ(Fifo->Readers(), 0);
}

// A message box shows what it quotes (here an error naming a file whose name is markup) as
// it stands.
TEST_F(PlainTextTest, MessageBoxesShowTheirTextAsItStands) {
    const QString Quoted = "<img src='file://" + Folder.path() + "/image.fifo'><b>жирный</b>";
    TMessageBoxHandler Recording = InstallMessageBoxHandler({});
    TMessageBoxWatch Watch([&](QMessageBox& Box) {
        EXPECT_EQ(Box.text(), Quoted);
        EXPECT_EQ(Box.textFormat(), Qt::PlainText);
        ExpectPlainBoxLabels(Box);
        EXPECT_EQ(Box.windowTitle(), "Кепломан");
    });
    EXPECT_EQ(MessageDlg(Main.get(), Quoted, mtError, mbOK), mrOk);
    InstallMessageBoxHandler(std::move(Recording));
    EXPECT_EQ(Watch.Seen(), 1);
    EXPECT_EQ(Fifo->Readers(), 0);
}

// The error of a database that cannot be opened names the file, and the name shows as it
// stands.
TEST_F(PlainTextTest, AnErrorThatNamesAFileShowsTheNameAsItStands) {
    const QString Folder2 = Folder.path() + "/<b>папка</b>";
    ASSERT_TRUE(QDir().mkpath(Folder2 + "/<i>база</i>.kvd"));
    const QString Named = Folder2 + "/<i>база</i>.kvd";
    TMessageBoxHandler Recording = InstallMessageBoxHandler({});
    TMessageBoxWatch Watch([&](QMessageBox& Box) {
        EXPECT_TRUE(Box.text().contains(Named)) << Box.text().toStdString();
        EXPECT_EQ(Box.textFormat(), Qt::PlainText);
        ExpectPlainBoxLabels(Box);
    });
    Main.reset();
    Main = std::make_unique<TFMain>(std::vector<std::string>{FileArgument(Named.toStdString())});
    InstallMessageBoxHandler(std::move(Recording));
    EXPECT_EQ(Watch.Seen(), 1);
    EXPECT_FALSE(Main->Loaded());
}

} // namespace
} // namespace keplo::test
