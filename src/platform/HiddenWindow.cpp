#include "platform/HiddenWindow.h"

#include "platform/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace keplo {

class THiddenWindowGuard::TX11Filter final : public QAbstractNativeEventFilter {
public:
    TX11Filter(QWidget& Window, xcb_connection_t* Connection)
        : Window(&Window), Connection(Connection), Application(QCoreApplication::instance()) {
        Application->installNativeEventFilter(this);
    }
    ~TX11Filter() override {
        if (Application) Application->removeNativeEventFilter(this);
    }
    TX11Filter(const TX11Filter&) = delete;
    TX11Filter& operator=(const TX11Filter&) = delete;

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override {
        if (EventType != "xcb_generic_event_t" || !Window) return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        if ((Event->response_type & 0x7F) != XCB_MAP_NOTIFY) return false;
        const auto* Map = static_cast<const xcb_map_notify_event_t*>(Message);
        if (Map->window != Window->internalWinId() || Window->isVisible()) return false;
        Withdraw(Map->window);
        // Qt sees the map and then the unmap, and its idea of the window follows.
        return false;
    }

private:
    // What hiding a window does (ICCCM): unmap it and tell the window manager, through the
    // root window, that it is withdrawn, so that it leaves the window alone from then on.
    void Withdraw(xcb_window_t Id) const {
        xcb_unmap_window(Connection, Id);
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> Tree(
            xcb_query_tree_reply(Connection, xcb_query_tree(Connection, Id), nullptr), &std::free);
        if (Tree) {
            xcb_unmap_notify_event_t Unmap{};
            Unmap.response_type = XCB_UNMAP_NOTIFY;
            Unmap.event = Tree->root;
            Unmap.window = Id;
            Unmap.from_configure = 0;
            xcb_send_event(Connection, 0, Tree->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(&Unmap));
        }
        xcb_flush(Connection);
    }

    QPointer<QWidget> Window;
    xcb_connection_t* Connection;
    QPointer<QCoreApplication> Application; // the connection closes with it
};

THiddenWindowGuard::THiddenWindowGuard(QWidget& Window) {
    if (xcb_connection_t* Connection = ApplicationX11Connection())
        Filter = std::make_unique<TX11Filter>(Window, Connection);
}

THiddenWindowGuard::~THiddenWindowGuard() = default;

} // namespace keplo
