// On an X display with a window manager, with "Поверх всех окон" on: every dialog, opened as
// the program opens it, is the topmost mapped window, in front of the window that opened it,
// and its title on the display is exactly its caption.
#include "UiTestSupport.h"
#include "X11Windows.h"
#include "X11WmSupport.h"

#include "ui/Keplo.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace keplo::test {
namespace {

// The children of a window, bottom to top, and its parent.
struct TTree {
    xcb_window_t Parent = XCB_WINDOW_NONE;
    std::vector<xcb_window_t> Children;
};
TTree Tree(xcb_window_t Window) {
    xcb_connection_t* C = Connection();
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> Reply(
        xcb_query_tree_reply(C, xcb_query_tree(C, Window), nullptr), &std::free);
    if (!Reply) return {};
    const xcb_window_t* Kids = xcb_query_tree_children(Reply.get());
    return {Reply->parent, {Kids, Kids + xcb_query_tree_children_length(Reply.get())}};
}

// The child of the root that holds the window: the frame the window manager put around it.
xcb_window_t TopLevelOf(xcb_window_t Window) {
    const xcb_window_t RootWindow = Root();
    for (int Depth = 0; Depth < 16 && Window != XCB_WINDOW_NONE; ++Depth) {
        const TTree T = Tree(Window);
        if (T.Parent == RootWindow) return Window;
        Window = T.Parent;
    }
    return XCB_WINDOW_NONE;
}

// Whether the window is mapped and shows on the screen (the window manager keeps a mapped
// helper window of its own off the screen, which nobody sees).
bool Visible(xcb_window_t Window) {
    xcb_connection_t* C = Connection();
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> Attributes(
        xcb_get_window_attributes_reply(C, xcb_get_window_attributes(C, Window), nullptr),
        &std::free);
    if (!Attributes || Attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> Geometry(
        xcb_get_geometry_reply(C, xcb_get_geometry(C, Window), nullptr), &std::free);
    return Geometry && Geometry->x + Geometry->width > 0 && Geometry->y + Geometry->height > 0;
}

// The topmost child of the root that is mapped and on the screen.
xcb_window_t TopmostMapped() {
    const std::vector<xcb_window_t> Children = Tree(Root()).Children;
    for (auto It = Children.rbegin(); It != Children.rend(); ++It)
        if (Visible(*It)) return *It;
    return XCB_WINDOW_NONE;
}

// The top client of the window manager's stacking list.
xcb_window_t TopClient() {
    const std::vector<std::uint32_t> Stacking = Values32(Root(), "_NET_CLIENT_LIST_STACKING");
    return Stacking.empty() ? xcb_window_t{XCB_WINDOW_NONE} : Stacking.back();
}

// Where a top-level window stands among the root's children (higher is more in front).
int StackPlace(xcb_window_t TopLevel) {
    const std::vector<xcb_window_t> Children = Tree(Root()).Children;
    for (std::size_t I = 0; I < Children.size(); ++I)
        if (Children[I] == TopLevel) return static_cast<int>(I);
    return -1;
}

class DialogStackingTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        if (!HaveWmDisplay()) return;
        ASSERT_NE(Connection(), nullptr);
        WriteIni("Sets/OnTop", "1");
        const std::string Path = DbPath();
        WriteDatabase(Path, {{MakeSection("Web", 10, 2, {"Сайт:", "Пароль:"})},
                             {MakeItem(10, {"site", "secret"})},
                             ""});
        Forms = std::make_unique<TForms>(std::vector<std::string>{FileArgument(Path)});
        ASSERT_TRUE(Forms->Main.Loaded());
        Forms->Main.SoundRes = std::make_unique<TNullCopySound>();
        Forms->Main.show();
        ASSERT_TRUE(WaitFramed(Forms->Main));
    }
    void TearDown() override {
        Forms.reset();
        TUiTest::TearDown();
    }

    // The dialog on the screen is the topmost mapped window, in front of its opener, and the
    // display shows its caption as its title.
    void ExpectInFront(QDialog& Dialog, QWidget& Opener, const char* Title) {
        SCOPED_TRACE(Dialog.objectName().toStdString());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog, 5000));
        const auto Window = static_cast<xcb_window_t>(Dialog.winId());
        WaitUntil([&] { return TopClient() == Window && TopmostMapped() == TopLevelOf(Window); });
        EXPECT_EQ(TopClient(), Window) << "not the top of the window manager's stacking";
        const xcb_window_t Frame = TopLevelOf(Window);
        ASSERT_NE(Frame, XCB_WINDOW_NONE);
        EXPECT_EQ(TopmostMapped(), Frame) << "another window is mapped above it";
        EXPECT_GT(StackPlace(Frame),
                  StackPlace(TopLevelOf(static_cast<xcb_window_t>(Opener.window()->winId()))));
        EXPECT_EQ(Utf8Property(Window, "_NET_WM_NAME"), QString::fromUtf8(Title));
        ++Checked;
    }

    std::unique_ptr<TForms> Forms;
    int Checked = 0;
};

TEST_F(DialogStackingTest, WithOnTopEveryDialogOpensInFrontOfTheWindowThatOpensIt) {
    KEPLO_NEEDS_WM_DISPLAY();
    TFMain& M = Forms->Main;
    // The main window does stay on top, and shows its caption alone.
    const auto MainWindow = static_cast<xcb_window_t>(M.winId());
    const std::vector<std::uint32_t> State = Values32(MainWindow, "_NET_WM_STATE");
    EXPECT_NE(std::find(State.begin(), State.end(), Atom("_NET_WM_STATE_ABOVE")), State.end());
    EXPECT_EQ(Utf8Property(MainWindow, "_NET_WM_NAME"), "Кепломан 1.20");

    // The section list, and the section editor it opens.
    ModalAnswers.push_back([&](QDialog& List) {
        ExpectInFront(List, M, "Редактор разделов");
        ModalAnswers.push_back([&](QDialog& Editor) {
            ExpectInFront(Editor, List, "Раздел");
            Click(Editor, "bbCancel");
        });
        Click(List, "bbAdd");
        Click(List, "bbOk");
    });
    M.bbSecEditClick();

    // The entry dialog, and the generator it opens.
    ModalAnswers.push_back([&](QDialog& Entry) {
        ExpectInFront(Entry, M, "Запись");
        // Two fields: the layout's own height, whatever the window manager's caption bar.
        EXPECT_EQ(Entry.size(), QSize(311, 177));
        ModalAnswers.push_back([&](QDialog& Gen) {
            ExpectInFront(Gen, Entry, "Генератор паролей");
            EXPECT_GE(Forms->Gen.lbPwdLen->width(), Forms->Gen.lbPwdLen->sizeHint().width());
            Click(Gen, "bbOk");
        });
        Click(Entry, "bbPassword");
        Click(Entry, "bbCancel");
    });
    M.bbAddClick();

    // The move dialog, for the selected entry.
    M.lbxAccs->setCurrentRow(0);
    ASSERT_EQ(M.SelectedEntry(), 0);
    ModalAnswers.push_back([&](QDialog& Move) {
        ExpectInFront(Move, M, "Перемещение запись");
        Click(Move, "bbCancel");
    });
    M.bbMoveClick();

    ModalAnswers.push_back([&](QDialog& Options) {
        ExpectInFront(Options, M, "Опции программы");
        Click(Options, "bbCancel");
    });
    M.mnOptionsClick();

    ModalAnswers.push_back([&](QDialog& About) { ExpectInFront(About, M, "О программе"); });
    M.mnAboutClick();

    // The tray password, which the open action shows.
    ModalAnswers.push_back([&](QDialog& Ask) {
        ExpectInFront(Ask, M, "Кепломан");
        Click(Ask, "bbCancel");
    });
    ShowModal(Forms->TrayPwd);

    EXPECT_EQ(Checked, 8);
    EXPECT_TRUE(ModalAnswers.empty());
}

} // namespace
} // namespace keplo::test
