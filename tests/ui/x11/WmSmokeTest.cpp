// The display of these tests really has a window manager: a shown window gets a frame.
#include "X11WmSupport.h"

#include <QWidget>

namespace keplo::test {
namespace {

TEST(WindowManager, FramesAShownWindow) {
    KEPLO_NEEDS_WM_DISPLAY();
    QWidget Window;
    Window.resize(200, 100);
    Window.show();
    ASSERT_TRUE(WaitFramed(Window));
    EXPECT_GT(Window.frameGeometry().height(), Window.geometry().height());
}

} // namespace
} // namespace keplo::test
