#pragma once
// A hidden window stays off the screen. On X11 any client that knows a window's id can map it
// (a task bar, a pager, a script); the window manager then takes the window in and shows it,
// though we hid it, and it would take input there. While the widget is hidden such a map is
// undone at once: the window is withdrawn again, as hiding it did. Where nobody else can show
// our windows (Wayland, offscreen) this does nothing.
#include <memory>

class QWidget;

namespace keplo {

class THiddenWindowGuard {
public:
    // Guards the top-level widget's window for the guard's life (the widget must outlive it).
    explicit THiddenWindowGuard(QWidget& Window);
    ~THiddenWindowGuard();
    THiddenWindowGuard(const THiddenWindowGuard&) = delete;
    THiddenWindowGuard& operator=(const THiddenWindowGuard&) = delete;

private:
    class TX11Filter;
    std::unique_ptr<TX11Filter> Filter; // none where there is nothing to guard against
};

} // namespace keplo
