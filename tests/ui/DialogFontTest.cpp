// One font for every window, whatever the desktop's font: the dialogs' layouts are measured in
// pixels for the small dialog font, so at a larger desktop font a window that took the
// desktop's font would cut its captions and buttons, and would look unlike the others. Here
// the application font is 13 points, as a desktop with a larger font gives it, and every
// caption of every window must still fit its control.
#include "UiTestSupport.h"

#include "ui/UAbout.h"
#include "ui/UField.h"
#include "ui/UGen.h"
#include "ui/UItem.h"
#include "ui/UMove.h"
#include "ui/UOptions.h"
#include "ui/UPassword.h"
#include "ui/USec.h"
#include "ui/USection.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <sstream>

namespace keplo::test {
namespace {

// The room a control's caption needs, from the control's own font and the style's metrics,
// against the room the control gives it. Empty when it fits.
std::string CutOf(const QWidget& Control) {
    const QFontMetrics Metrics(Control.font());
    const QStyle* Style = Control.style();
    std::ostringstream Out;
    auto Cut = [&](const QString& Text, int Needs, int Has, const char* What) {
        if (Needs > Has)
            Out << Control.window()->objectName().toStdString() << '/'
                << Control.objectName().toStdString() << " \"" << Text.toStdString() << "\" needs "
                << Needs << " of its " << What << ", has " << Has;
    };
    if (const auto* Label = qobject_cast<const QLabel*>(&Control)) {
        if (Label->text().isEmpty()) return {};
        const int Margin = Label->margin();
        const QRect Room = Label->contentsRect().adjusted(Margin, Margin, -Margin, -Margin);
        int Flags = static_cast<int>(Label->alignment());
        if (Label->wordWrap()) Flags |= Qt::TextWordWrap;
        if (Label->buddy()) Flags |= Qt::TextShowMnemonic;
        const QRect Needs = Metrics.boundingRect(Room, Flags, Label->text());
        Cut(Label->text(), Needs.width(), Room.width(), "width");
        // A wrapped label loses its last lines when they fall below it.
        if (Label->wordWrap()) Cut(Label->text(), Needs.height(), Room.height(), "height");
    } else if (const auto* Check = qobject_cast<const QCheckBox*>(&Control)) {
        QStyleOptionButton Option;
        Option.initFrom(Check);
        const int Needs = Style->pixelMetric(QStyle::PM_IndicatorWidth, &Option, Check) +
                          Style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &Option, Check) +
                          Metrics.size(Qt::TextShowMnemonic, Check->text()).width();
        Cut(Check->text(), Needs, Check->width(), "width");
    } else if (const auto* Button = qobject_cast<const QPushButton*>(&Control)) {
        if (Button->text().isEmpty()) return {};
        QStyleOptionButton Option;
        Option.initFrom(Button);
        // The text, the glyph beside it with the 4 pixels between them, the button's margin
        // and its frame on both sides.
        int Needs = Metrics.size(Qt::TextShowMnemonic, Button->text()).width() +
                    Style->pixelMetric(QStyle::PM_ButtonMargin, &Option, Button) +
                    2 * Style->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, Button);
        if (!Button->icon().isNull()) Needs += Button->iconSize().width() + 4;
        Cut(Button->text(), Needs, Button->width(), "width");
    } else if (const auto* Group = qobject_cast<const QGroupBox*>(&Control)) {
        // The title stands on the frame, indented from both ends.
        Cut(Group->title(), Metrics.horizontalAdvance(Group->title()) + 16, Group->width(),
            "width");
    }
    return Out.str();
}

// Every cut caption among the window's visible controls (not those of the dialogs it owns).
std::vector<std::string> CutCaptions(const QWidget& Window) {
    std::vector<std::string> Cuts;
    for (const QWidget* Control : Window.findChildren<QWidget*>())
        if (Control->window() == &Window && Control->isVisibleTo(&Window))
            if (std::string Cut = CutOf(*Control); !Cut.empty()) Cuts.push_back(Cut);
    return Cuts;
}

// The controls whose font is not the window's rule: every label, button and edit box takes the
// window's font, apart from the ones given (a font of their own by design).
std::vector<std::string> OtherFonts(const QWidget& Window, const QFont& Rule,
                                    const std::vector<const QWidget*>& OwnFont = {}) {
    std::vector<std::string> Others;
    auto Check = [&](const QWidget& W) {
        if (std::find(OwnFont.begin(), OwnFont.end(), &W) != OwnFont.end()) return;
        if (W.font() != Rule)
            Others.push_back(Window.objectName().toStdString() + '/' +
                             W.objectName().toStdString() + ": " +
                             W.font().toString().toStdString());
    };
    Check(Window);
    for (const QWidget* W : Window.findChildren<QWidget*>()) {
        if (W->window() != &Window) continue; // a control of a dialog that the window owns
        if (qobject_cast<const QLabel*>(W) || qobject_cast<const QAbstractButton*>(W) ||
            qobject_cast<const QLineEdit*>(W) || qobject_cast<const QGroupBox*>(W))
            Check(*W);
    }
    return Others;
}

class DialogFontTest : public TUiTest {
protected:
    void SetUp() override {
        OldFont = QApplication::font();
        // Before any window is made: the windows measure their captions as they are made.
        QFont Large(QStringLiteral("DejaVu Sans"));
        Large.setPointSize(13);
        QApplication::setFont(Large);
        TUiTest::SetUp();
        Open(DbPath());
        ASSERT_TRUE(Main->Loaded());
        // An entry in the section with the most fields, so that the entry dialog shows its
        // six rows with the default captions.
        int Widest = 0;
        for (int S = 0; S < Pwd().SectionCount; ++S)
            if (Pwd().Sections[S].FieldCount > Pwd().Sections[Widest].FieldCount) Widest = S;
        Pwd().Items = {MakeItem(Pwd().Sections[Widest].ID, {"site", "me", "secret"}, "note")};
        Pwd().ItemCount = 1;
        Item = std::make_unique<TFItem>(Pwd(), Main.get());
        Item->SectionIndex = Widest;
        Gen = std::make_unique<TFGen>(Item.get());
        Move = std::make_unique<TFMove>(Pwd(), Main.get());
        Options = std::make_unique<TFOptions>(*Main, Main.get());
        Section = std::make_unique<TFSection>(Pwd(), Main.get());
        Sec = std::make_unique<TFSec>(Pwd(), Section.get());
        About = std::make_unique<TFAbout>(Main.get());
    }
    void TearDown() override {
        for (QDialog* D : Dialogs()) D->hide();
        Sec.reset();
        Section.reset();
        About.reset();
        Options.reset();
        Move.reset();
        Gen.reset();
        Item.reset();
        TUiTest::TearDown();
        QApplication::setFont(OldFont);
    }
    TPwd& Pwd() { return Main->Pwd; }

    // The five dialogs that once took the desktop's font, then the others.
    std::vector<QDialog*> Dialogs() const {
        return {Item.get(),    Gen.get(),     Move.get(), Main->FPassword, TrayPwd.get(),
                Options.get(), Section.get(), Sec.get(),  About.get()};
    }

    QFont OldFont;
    std::unique_ptr<TFItem> Item;
    std::unique_ptr<TFGen> Gen;
    std::unique_ptr<TFMove> Move;
    std::unique_ptr<TFOptions> Options;
    std::unique_ptr<TFSection> Section;
    std::unique_ptr<TFSec> Sec;
    std::unique_ptr<TFAbout> About;
};

TEST_F(DialogFontTest, AtALargeDesktopFontNoCaptionOrButtonIsCut) {
    for (QDialog* Dialog : Dialogs()) {
        // Shown, so that the dialogs that lay themselves out at every show have done it.
        Dialog->show();
        EXPECT_EQ(CutCaptions(*Dialog), std::vector<std::string>())
            << Dialog->objectName().toStdString();
        // The options dialog on each of its pages.
        if (Dialog == Options.get())
            for (int Page = 1; Page < Options->pcOptions->count(); ++Page) {
                Options->pcOptions->setCurrentIndex(Page);
                EXPECT_EQ(CutCaptions(*Dialog), std::vector<std::string>()) << Page;
            }
        Dialog->hide();
    }
    EXPECT_EQ(CutCaptions(*Main), std::vector<std::string>());
}

TEST_F(DialogFontTest, EveryWindowHasTheOptionsDialogsFontWhateverTheDesktopsFont) {
    const QFont Rule = Options->font();
    // Not the desktop's font, and the same in every window: the five dialogs that once took
    // the desktop's, their password boxes (a style sheet gave them the desktop's font), the
    // section dialogs and the main window.
    EXPECT_NE(Rule, QApplication::font());
    EXPECT_EQ(Rule.pointSize(), 8);
    for (QDialog* Dialog : Dialogs()) {
        if (Dialog == About.get()) continue; // its texts have their own fonts by design
        Dialog->show();
        // The generator's password shows in a typewriter face of its own.
        EXPECT_EQ(OtherFonts(*Dialog, Rule, {Gen->edPassword}), std::vector<std::string>())
            << Dialog->objectName().toStdString();
        Dialog->hide();
    }
    EXPECT_EQ(OtherFonts(*Main->FPassword, Rule), std::vector<std::string>());
    EXPECT_EQ(OtherFonts(*Options, Rule), std::vector<std::string>());
    // The main window's boxes, the masked value of a secret field among them.
    EXPECT_TRUE(std::any_of(Main->Fields.begin(), Main->Fields.end(),
                            [](const auto& Row) { return Row && Row->ShowsMasked(); }));
    EXPECT_EQ(OtherFonts(*Main, Rule), std::vector<std::string>());
}

TEST_F(DialogFontTest, MessageBoxesHaveTheDialogFont) {
    const QFont Rule = Options->font();
    // The real message box, read and closed while it runs.
    TMessageBoxHandler Answering = InstallMessageBoxHandler({});
    std::vector<std::string> Fonts, Cuts;
    bool Seen = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* W : QApplication::topLevelWidgets()) {
            auto* Box = qobject_cast<QMessageBox*>(W);
            if (!Box || !Box->isVisible()) continue;
            Seen = true;
            Box->setObjectName(QStringLiteral("MessageBox"));
            Fonts = OtherFonts(*Box, Rule);
            Cuts = CutCaptions(*Box);
            Box->button(QMessageBox::Ok) ? Box->button(QMessageBox::Ok)->click()
                                         : Box->buttons().front()->click();
        }
    });
    MessageDlg(Main.get(), QStringLiteral("Пароль неверен!"), mtError, mbOK | mbCancel);
    InstallMessageBoxHandler(std::move(Answering));
    EXPECT_TRUE(Seen);
    EXPECT_EQ(Fonts, std::vector<std::string>());
    EXPECT_EQ(Cuts, std::vector<std::string>());
}

} // namespace
} // namespace keplo::test
