// The start-up password prompt, its error box and the tray password dialog open centred on
// the screen, on a real X display with a window manager.
#include "UiTestSupport.h"
#include "X11WmSupport.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

namespace keplo::test {
namespace {

class DialogCentringTest : public TUiTest {
protected:
    // Where a dialog stood once shown and (mostly) framed by the window manager.
    struct TPlace {
        QRect Inside;
        QRect Frame;
    };
    static TPlace PlaceOf(QWidget& Window) {
        // A busy window manager may frame it late; the inside is what is placed.
        WaitFramed(Window);
        return {Window.geometry(), Window.frameGeometry()};
    }
    // The centre of the inside is the screen's; the frame's is off by no more than the frame
    // (its title bar) makes it.
    static void ExpectCentred(const TPlace& Place) {
        const QPoint Centre = QGuiApplication::primaryScreen()->geometry().center();
        const QPoint Inside = Place.Inside.center() - Centre;
        EXPECT_LE(std::abs(Inside.x()), 2) << Place.Inside.x();
        EXPECT_LE(std::abs(Inside.y()), 2) << Place.Inside.y();
        if (Place.Frame == Place.Inside) return; // not framed in time
        const QPoint Frame = Place.Frame.center() - Centre;
        EXPECT_LE(std::abs(Frame.x()), 2);
        EXPECT_LE(std::abs(Frame.y()), (Place.Frame.height() - Place.Inside.height()) / 2 + 2);
    }
};

TEST_F(DialogCentringTest, TheStartUpPromptAndItsErrorBoxAreCentredOnTheScreen) {
    KEPLO_NEEDS_WM_DISPLAY();
    WriteDatabase(DbPath(), {{MakeSection("Web", 1, 4)}, {MakeItem(1, {"a"})}, "pw"});
    TPlace Prompt;
    TPlace ErrorBox;
    // The wrong password first: the real error box is shown, and closed from here.
    ModalAnswers.push_back([&](QDialog& Dialog) {
        Prompt = PlaceOf(Dialog);
        TypeAndClick("edPassword", "wrong", "bbOk")(Dialog);
    });
    ModalAnswers.push_back(TypeAndClick("edPassword", "pw", "bbOk"));
    QTimer Watch;
    bool Answered = false;
    QObject::connect(&Watch, &QTimer::timeout, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box || Answered) return;
        Answered = true;
        ErrorBox = PlaceOf(*Box);
        Box->buttons().front()->click();
    });
    Watch.start(20);
    const TMessageBoxHandler Fake = InstallMessageBoxHandler({});
    Open(DbPath(), false);
    InstallMessageBoxHandler(Fake);
    EXPECT_TRUE(Answered);
    ASSERT_TRUE(Main->Loaded());
    EXPECT_EQ(ModalShows, 2);
    SCOPED_TRACE("prompt");
    ExpectCentred(Prompt);
    SCOPED_TRACE("error box");
    ExpectCentred(ErrorBox);
}

TEST_F(DialogCentringTest, TheTrayPasswordDialogIsCentredOnTheScreen) {
    KEPLO_NEEDS_WM_DISPLAY();
    WriteIni("Sets/TrayPwd", "1");
    WriteDatabase(DbPath(), {{MakeSection("Web", 1, 4)}, {MakeItem(1, {"a"})}, ""});
    Open(DbPath());
    ASSERT_TRUE(Main->Loaded());
    ASSERT_TRUE(WaitFramed(*Main));
    // The main window stands elsewhere: the dialog is centred on the screen all the same.
    Main->move(20, 30);
    TPlace Dialog;
    ModalAnswers.push_back([&](QDialog& D) {
        Dialog = PlaceOf(D);
        Click(D, "bbCancel");
    });
    Main->mnuOpenClick();
    EXPECT_EQ(ModalShows, 1);
    ExpectCentred(Dialog);
}

} // namespace
} // namespace keplo::test
