// The link label (the link it builds, its hint, its look under the mouse, the click that opens
// the link through the shell) and the about box that holds two of them.
#include "UiTestSupport.h"

#include "ui/UAbout.h"
#include "ui/UrlLabel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QImage>

namespace keplo::test {
namespace {

// Each test gets a fresh label with the text "link", 100 by 13 pixels, so the points used by Enter
// and by the mouse clicks at (5, 5) fall inside it. Enter and Leave send their events directly to
// the label.
class UrlLabelTest : public TUiTest {
protected:
    // The base fixture is set up before the label is made, so whatever it installs is already in
    // place when the label is built.
    void SetUp() override {
        TUiTest::SetUp();
        Label = std::make_unique<TUrlLabel>();
        Label->setText("link");
        Label->resize(100, 13);
    }
    // The label is destroyed before the base teardown, the reverse of the order in SetUp.
    void TearDown() override {
        Label.reset();
        TUiTest::TearDown();
    }
    void Enter() {
        // The local, window and screen positions are all (2, 2), inside the 100 by 13 label.
        // sendEvent delivers the event at once, so its effect can be checked on the very next
        // line.
        QEnterEvent Event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(Label.get(), &Event);
    }
    void Leave() {
        QEvent Event(QEvent::Leave);
        QApplication::sendEvent(Label.get(), &Event);
    }
    // Gives the addresses the shell record has received, as text and in the order they were
    // opened.
    std::vector<QString> Opened() const {
        std::vector<QString> Result;
        for (const QUrl& Url : ShellRecord->Urls) Result.push_back(Url.toString());
        return Result;
    }

    std::unique_ptr<TUrlLabel> Label;
};

// With mouse detection on, the font starts without underline and the font colour equals the
// inactive navy. The hint is empty because a custom link with an empty address builds an empty
// string.
TEST_F(UrlLabelTest, ANewLabelIsANavyHandPointerThatFollowsTheMouseAndShowsTheLinkAsHint) {
    EXPECT_TRUE(Label->DetectMouse());
    EXPECT_TRUE(Label->ShowUrlHint());
    EXPECT_EQ(Label->URLType(), utCustom);
    EXPECT_EQ(Label->URL(), "");
    EXPECT_EQ(Label->CustomURLType(), "");
    EXPECT_EQ(Label->MailSubject(), "");
    EXPECT_EQ(Label->MailBody(), "");
    EXPECT_EQ(Label->ActiveColor(), QColor(0, 0, 255));
    EXPECT_EQ(Label->InactiveColor(), QColor(0, 0, 128));
    EXPECT_EQ(Label->FontColor(), QColor(0, 0, 128));
    EXPECT_EQ(Label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(Label->font().underline());
    EXPECT_EQ(Label->toolTip(), "");
    // Compared against LinkFontName over the installed families, so this holds whichever fonts the
    // machine has.
    EXPECT_EQ(Label->font().family(), LinkFontName(QFontDatabase::families()));
}

// The whole name must match, ignoring case: "VERDANA" yields the spelling "Verdana", while
// "Verdana Pro" does not count and falls back to Arial, as an empty list does.
TEST(LinkFontNameTest, VerdanaWhenInstalledInAnyCaseOtherwiseArial) {
    EXPECT_EQ(LinkFontName({"Arial", "Verdana"}), "Verdana");
    EXPECT_EQ(LinkFontName({"VERDANA"}), "Verdana");
    EXPECT_EQ(LinkFontName({"DejaVu Sans", "Verdana Pro"}), "Arial");
    EXPECT_EQ(LinkFontName({}), "Arial");
}

TEST_F(UrlLabelTest, BuildLinkJoinsThePartsAsTheyAre) {
    struct TCase {
        TUrlType Type;
        const char* Custom;
        const char* Url;
        const char* Subject;
        const char* Body;
        const char* Link;
    };
    // The parts are joined as given, with no escaping, trimming or check for a scheme already
    // present. A custom link is the prefix followed by the address, and the custom prefix is
    // ignored for every other kind. For mail, "S & T" and "B=1" give "?Subject=S & T&Body=B=1",
    // while a body alone gets "?Body=".
    const TCase Cases[] = {
        {utCustom, "", "https://keplo.example.org/", "", "", "https://keplo.example.org/"},
        {utCustom, "x-app:", "open?a b", "", "", "x-app:open?a b"},
        {utFile, "", "/home/u/a.txt", "", "", "file:///home/u/a.txt"},
        {utFtp, "", "ftp.example.org", "", "", "ftp://ftp.example.org"},
        {utGopher, "", "g.example.org", "", "", "gopher://g.example.org"},
        {utHttp, "", "www.example.org", "", "", "http://www.example.org"},
        {utHttp, "", "http://already", "", "", "http://http://already"}, // never checked
        {utHttps, "", "example.org/a", "", "", "https://example.org/a"},
        {utMail, "", "me@example.org", "", "", "mailto:me@example.org"},
        {utMail, "", "me@example.org", "Привет", "", "mailto:me@example.org?Subject=Привет"},
        {utMail, "", "me@example.org", "", "Текст", "mailto:me@example.org?Body=Текст"},
        {utMail, "", "me@example.org", "S & T", "B=1",
         "mailto:me@example.org?Subject=S & T&Body=B=1"},
        {utMail, "ignored", "", "", "", "mailto:"},
        {utNews, "", "comp.lang", "", "", "news:comp.lang"},
        {utTelnet, "", "host", "", "", "telnet:host"},
        {utWais, "", "host", "", "", "wais:host"},
    };
    // One label serves every row, so all five setters run each time; otherwise a subject or prefix
    // left over from the previous row would change the link.
    for (const TCase& Case : Cases) {
        Label->SetURLType(Case.Type);
        Label->SetCustomURLType(QString::fromUtf8(Case.Custom));
        Label->SetURL(QString::fromUtf8(Case.Url));
        Label->SetMailSubject(QString::fromUtf8(Case.Subject));
        Label->SetMailBody(QString::fromUtf8(Case.Body));
        // Streaming the expected link names the row that failed.
        EXPECT_EQ(Label->BuildLink(), QString::fromUtf8(Case.Link)) << Case.Link;
    }
}

TEST_F(UrlLabelTest, TheHintFollowsTheLinkWhileShowUrlHintIsOn) {
    Label->SetURLType(utHttp);
    Label->SetURL("example.org");
    EXPECT_EQ(Label->toolTip(), "http://example.org");
    // The kind and the custom prefix leave the hint as it was.
    Label->SetURLType(utHttps);
    Label->SetCustomURLType("zz");
    EXPECT_EQ(Label->toolTip(), "http://example.org");
    // The type change alone leaves the hint alone. The subject set next rebuilds it from the
    // current state, so it picks up the mail kind chosen here.
    Label->SetURLType(utMail);
    Label->SetMailSubject("s");
    EXPECT_EQ(Label->toolTip(), "mailto:example.org?Subject=s");
    Label->SetMailBody("b");
    EXPECT_EQ(Label->toolTip(), "mailto:example.org?Subject=s&Body=b");
    // Off: a hint that shows the link goes, a hint of another text stays.
    Label->SetShowUrlHint(false);
    // The hint equalled the link, so switching the hint off clears it.
    EXPECT_EQ(Label->toolTip(), "");
    Label->SetURL("other");
    // While the hint is off, a new address does not bring the hint back.
    EXPECT_EQ(Label->toolTip(), "");
    Label->SetShowUrlHint(true);
    // Switched on again, the hint is rebuilt from the current state, so it has the address "other"
    // and keeps the subject and body.
    EXPECT_EQ(Label->toolTip(), "mailto:other?Subject=s&Body=b");
    Label->setToolTip("Напишите нам");
    Label->SetShowUrlHint(false);
    // The text set by hand is not the link, so switching the hint off leaves it in place.
    EXPECT_EQ(Label->toolTip(), "Напишите нам");
}

TEST_F(UrlLabelTest, TheMouseBringsTheActiveColourAndUnderlineAloneAndTakesThemAway) {
    // The bold and italic set here are given up once the mouse enters.
    QFont Bold = Label->font();
    Bold.setBold(true);
    Bold.setItalic(true);
    Label->setFont(Bold);
    Label->SetActiveColor(Qt::yellow);
    Label->SetInactiveColor(Qt::cyan);
    std::vector<std::string> Events;
    // Both handlers must receive the label itself as Sender.
    Label->OnMouseEnter = [&](QObject* Sender) {
        EXPECT_EQ(Sender, Label.get());
        Events.push_back("enter");
    };
    Label->OnMouseLeave = [&](QObject* Sender) {
        EXPECT_EQ(Sender, Label.get());
        Events.push_back("leave");
    };
    Enter();
    EXPECT_EQ(Label->FontColor(), QColor(Qt::yellow));
    EXPECT_TRUE(Label->font().underline());
    // Entering replaces the whole font style, so the underline is the only style flag left.
    EXPECT_FALSE(Label->font().bold());
    EXPECT_FALSE(Label->font().italic());
    Leave();
    EXPECT_EQ(Label->FontColor(), QColor(Qt::cyan));
    EXPECT_FALSE(Label->font().underline());
    EXPECT_FALSE(Label->font().bold()); // bold from the design is gone for good
    // Each event is raised once, enter before leave.
    EXPECT_EQ(Events, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(UrlLabelTest, WithoutDetectMouseTheLabelStaysUnderlinedButStillRaisesTheEvents) {
    QFont Bold = Label->font();
    Bold.setBold(true);
    Label->setFont(Bold);
    // With mouse detection off, the label is underlined at once and other style flags such as bold
    // remain.
    Label->SetDetectMouse(false);
    EXPECT_TRUE(Label->font().underline());
    EXPECT_TRUE(Label->font().bold()); // other style flags stay
    const QColor Before = Label->FontColor();
    int Enters = 0, Leaves = 0;
    Label->OnMouseEnter = [&](QObject*) { ++Enters; };
    Label->OnMouseLeave = [&](QObject*) { ++Leaves; };
    Enter();
    // The colour does not follow the mouse, but the handlers still run, as the counts below show.
    EXPECT_EQ(Label->FontColor(), Before);
    EXPECT_TRUE(Label->font().underline());
    Leave();
    EXPECT_TRUE(Label->font().underline());
    EXPECT_TRUE(Label->font().bold());
    EXPECT_EQ(Enters, 1);
    EXPECT_EQ(Leaves, 1);
    // Switched on again, the underline goes.
    Label->SetDetectMouse(true);
    // Switching detection back on removes the underline before any mouse event arrives.
    EXPECT_FALSE(Label->font().underline());
}

TEST_F(UrlLabelTest, AClickOpensTheLinkThroughTheShellAsAnAddress) {
    Label->SetURLType(utMail);
    Label->SetURL("me@example.org");
    Label->SetMailSubject("Кепломан");
    // Press and release both at (5, 5), inside the label, count as a click.
    QTest::mouseClick(Label.get(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(ShellRecord->Urls.size(), 1u);
    EXPECT_EQ(ShellRecord->Urls[0].scheme(), "mailto");
    // The Cyrillic subject reaches the shell unchanged when the address is read back as text.
    EXPECT_EQ(ShellRecord->Urls[0].toString(), "mailto:me@example.org?Subject=Кепломан");
    // Another button, or a press that ends outside the label, opens nothing.
    QTest::mouseClick(Label.get(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mousePress(Label.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // The release at x = 500 lies outside the 100-pixel label, so this press opens nothing.
    QTest::mouseRelease(Label.get(), Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(ShellRecord->Urls.size(), 1u);
    // Whatever the link holds, it reaches the shell as one address, never a command line.
    Label->SetURLType(utCustom);
    Label->SetURL("https://example.org/a;rm -rf ~|echo");
    // Click() takes the same path as a mouse click, without any mouse event.
    Label->Click();
    ASSERT_EQ(ShellRecord->Urls.size(), 2u);
    EXPECT_EQ(ShellRecord->Urls[1].scheme(), "https");
    // The semicolon, the pipe and the rest parse as part of the path of an https address at
    // example.org.
    EXPECT_EQ(ShellRecord->Urls[1].host(), "example.org");
}

TEST_F(UrlLabelTest, AClickOpensTheLinkAsBuiltWithNothingTrimmed) {
    struct TCase {
        TUrlType Type;
        const char* Url;
        const char* Subject;
        const char* Opened; // the address the shell gets, as text
    };
    const TCase Cases[] = {
        {utCustom, "https://example.org/a b ", "", "https://example.org/a b "},
        {utHttp, "example.org/x\t", "", "http://example.org/x\t"},
        {utMail, "me@example.org", "Тема ", "mailto:me@example.org?Subject=Тема "},
        {utFtp, "files.example.org/пусть ", "", "ftp://files.example.org/пусть "},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Url);
        // The record is cleared for each row, so index 0 always holds this row's address.
        ShellRecord->Urls.clear();
        Label->SetURLType(Case.Type);
        Label->SetURL(QString::fromUtf8(Case.Url));
        Label->SetMailSubject(QString::fromUtf8(Case.Subject));
        const QString Link = Label->BuildLink();
        // BuildLink keeps the trailing space and tab. Only the address the shell receives is
        // parsed, in tolerant mode, on the next comparisons.
        EXPECT_EQ(Link, QString::fromUtf8(Case.Opened));
        Label->Click();
        ASSERT_EQ(ShellRecord->Urls.size(), 1u);
        EXPECT_EQ(ShellRecord->Urls[0], QUrl(Link, QUrl::TolerantMode));
    }
    // A link that is no address, once its blanks count, opens nothing.
    ShellRecord->Urls.clear();
    Label->SetURLType(utCustom);
    Label->SetURL(" www.example.org");
    Label->Click();
    EXPECT_TRUE(ShellRecord->Urls.empty());
}

// Each test gets a fresh about box, destroyed before the base teardown.
class AboutTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        About = std::make_unique<TFAbout>();
    }
    void TearDown() override {
        About.reset();
        TUiTest::TearDown();
    }
    std::unique_ptr<TFAbout> About;
};

TEST_F(AboutTest, ShowsNameLinksAndThanksOnItsBlackPanels) {
    TFAbout& A = *About;
    EXPECT_EQ(A.objectName(), "FAbout");
    EXPECT_EQ(A.windowTitle(), "О программе");
    EXPECT_TRUE(A.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(A.plOuter->geometry(), QRect(0, 0, 289, 217));
    // The inner panel is inset by 8 pixels on each side: 289 - 2 × 8 = 273 wide and 217 - 2 × 8 =
    // 201 high.
    EXPECT_EQ(A.plInner->geometry(), QRect(8, 8, 273, 201));
    EXPECT_EQ(A.plInner->frameShadow(), QFrame::Sunken);
    // The box and both of its panels have black windows.
    for (QWidget* Panel : {static_cast<QWidget*>(&A), static_cast<QWidget*>(A.plOuter),
                           static_cast<QWidget*>(A.plInner)})
        EXPECT_EQ(Panel->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(A.Label1->text(), "Кепломан 1.20");
    EXPECT_EQ(A.Label1->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_TRUE(A.Label1->font().bold());
    EXPECT_TRUE(A.Label1->font().italic());
    EXPECT_TRUE(A.Label1->font().underline());
    EXPECT_EQ(A.Label1->font().pixelSize(), 19);
    EXPECT_EQ(A.Label1->geometry().left(), 40);
    EXPECT_EQ(A.Label1->width(), 225);
    EXPECT_EQ(A.Label2->text(), AboutNotice);
    EXPECT_EQ(A.Label3->text(), "Новые версии программы всегда на сайте:");
    EXPECT_EQ(A.Label4->text(), "Вопросы? Предложения? Пожелания? Пишите:");
    EXPECT_EQ(A.Label5->text(), "Спасибо, что Вы используете программу Кепломан!");
    EXPECT_TRUE(A.Label5->wordWrap());
    EXPECT_EQ(A.Label5->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // The upper bevel sits at y 56 and the lower at y 128; the site link and the mail link lie
    // between them.
    EXPECT_EQ(A.Bevel2->y(), 56);
    EXPECT_EQ(A.Bevel1->y(), 128);
    EXPECT_EQ(A.Image1->geometry(), QRect(8, 8, 105, 105));
    EXPECT_FALSE(A.Image1->pixmap().isNull());
    EXPECT_EQ(A.SpeedButton1->text(), "ОК");
    EXPECT_EQ(A.SpeedButton1->size(), QSize(257, 22));
    EXPECT_TRUE(A.SpeedButton1->isFlat());
    EXPECT_TRUE(A.SpeedButton1->font().bold());

    struct TLink {
        TUrlLabel* Label;
        TUrlType Type;
        QString Address;
        QString Link;
    };
    // The site is a custom link with an empty prefix, so its built link is the address itself. The
    // mail link gains the "mailto:" prefix.
    const TLink Links[] = {
        {A.ulSite, utCustom, AboutSiteUrl, AboutSiteUrl},
        {A.ulMail, utMail, AboutMailAddress, "mailto:" + AboutMailAddress},
    };
    for (const TLink& L : Links) {
        SCOPED_TRACE(L.Address.toStdString());
        EXPECT_EQ(L.Label->URLType(), L.Type);
        EXPECT_EQ(L.Label->URL(), L.Address);
        EXPECT_EQ(L.Label->text(), L.Address);
        EXPECT_EQ(L.Label->BuildLink(), L.Link);
        EXPECT_EQ(L.Label->CustomURLType(), "");
        // 257 wide; 13 high unless a line of the font needs more.
        EXPECT_EQ(L.Label->width(), 257);
        EXPECT_GE(L.Label->height(), 13);
        // The height must fit one line of the label's own font, so a taller font may raise it
        // above 13.
        EXPECT_GE(L.Label->height(), L.Label->fontMetrics().height());
        EXPECT_EQ(L.Label->InactiveColor(), QColor(0, 255, 255));
        EXPECT_EQ(L.Label->ActiveColor(), QColor(255, 255, 0));
        EXPECT_EQ(L.Label->FontColor(), QColor(0, 255, 255));
        EXPECT_TRUE(L.Label->DetectMouse());
        // With the hint off, the tooltip stays empty even though the address is set.
        EXPECT_FALSE(L.Label->ShowUrlHint());
        EXPECT_EQ(L.Label->toolTip(), "");
        EXPECT_EQ(L.Label->font().pixelSize(), 11);
        EXPECT_TRUE(L.Label->alignment() & Qt::AlignHCenter);
    }
    // The site's address carries its scheme.
    EXPECT_TRUE(AboutSiteUrl.startsWith("https://"));
}

TEST_F(AboutTest, TheUnderlineUnderTheMouseIsDrawnWithinTheLinkLabels) {
    TFAbout& A = *About;
    // Each label stays clear of what follows it.
    EXPECT_LE(A.ulSite->geometry().bottom(), A.Label4->y());
    EXPECT_LE(A.ulMail->geometry().bottom(), A.Bevel1->y());
    for (TUrlLabel* Label : {A.ulSite, A.ulMail}) {
        SCOPED_TRACE(Label->objectName().toStdString());
        // MouseEnter is called directly, so no event or mouse position is needed.
        Label->MouseEnter();
        ASSERT_TRUE(Label->font().underline());
        const QImage Underlined = Label->grab().toImage();
        // The same look without the underline: the pictures differ only where it is drawn.
        QFont Plain = Label->font();
        Plain.setUnderline(false);
        Label->setFont(Plain);
        const QImage Without = Label->grab().toImage();
        ASSERT_EQ(Underlined.size(), Without.size());
        // The scan keeps overwriting Below, so it ends at the last, lowest row that differs.
        int Below = -1; // the lowest row where the underline shows
        for (int Y = 0; Y < Underlined.height(); ++Y)
            for (int X = 0; X < Underlined.width(); ++X)
                if (Underlined.pixel(X, Y) != Without.pixel(X, Y)) Below = Y;
        EXPECT_GE(Below, 0) << "no underline shows";
        // Below the text's baseline, inside the label.
        EXPECT_GT(Below * 1.0 / Underlined.devicePixelRatio(), Label->fontMetrics().ascent());
        // Ends the hover before the next label is checked.
        Label->MouseLeave();
    }
}

TEST_F(AboutTest, TheBoxTakesTheSizeOfItsOuterPanelAtEveryShowAndOkClosesIt) {
    // The box is resized to 500 by 400 before it is shown, yet the dialog shows at 289 by 217, so
    // showing takes the size from the outer panel.
    About->resize(500, 400);
    ModalAnswers.push_back([&](QDialog& Dialog) {
        EXPECT_EQ(Dialog.size(), QSize(289, 217));
        // Clicking OK hides the dialog while the modal run is still in progress.
        QTest::mouseClick(About->SpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(Dialog.isVisible());
    });
    ShowModal(*About);
    // The panel is resized between two shows, and the second show follows the new size.
    About->plOuter->resize(300, 250);
    ModalAnswers.push_back([&](QDialog& Dialog) { EXPECT_EQ(Dialog.size(), QSize(300, 250)); });
    ShowModal(*About);
    EXPECT_EQ(ModalShows, 2);
}

TEST_F(AboutTest, TheLinksOpenTheSiteAndAMailToTheMaker) {
    ModalAnswers.push_back([&](QDialog&) {
        // x = 100 lies within the 257-pixel-wide link labels.
        QTest::mouseClick(About->ulSite, Qt::LeftButton, {}, QPoint(100, 5));
        QTest::mouseClick(About->ulMail, Qt::LeftButton, {}, QPoint(100, 5));
        // Opening a link leaves the about box open.
        EXPECT_TRUE(About->isVisible());
    });
    ShowModal(*About);
    ASSERT_EQ(ShellRecord->Urls.size(), 2u);
    // The shell receives the addresses in the order of the clicks: site first, then mail.
    EXPECT_EQ(ShellRecord->Urls[0], QUrl(AboutSiteUrl));
    EXPECT_EQ(ShellRecord->Urls[1], QUrl("mailto:" + AboutMailAddress));
}

} // namespace
} // namespace keplo::test
