#pragma once
// The X side of the window tests: properties and states of windows as the X server and the
// window manager see them, requests to the window manager as a pager or a task bar sends
// them, and another client of the display.
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace keplo::test {

template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

// The connection of Qt's X11 platform (the test's own windows).
inline xcb_connection_t* Connection() {
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return X11 ? X11->connection() : nullptr;
}

inline xcb_window_t Root(xcb_connection_t* C = Connection()) {
    return xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
}

inline xcb_atom_t Atom(const char* Name, xcb_connection_t* C = Connection()) {
    TReply<xcb_intern_atom_reply_t> Reply(
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, std::strlen(Name), Name), nullptr),
        &std::free);
    return Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property of the window as raw 32-bit values (windows, atoms) or as bytes.
inline std::vector<std::uint32_t> Values32(xcb_window_t Window, const char* Property,
                                           xcb_connection_t* C = Connection()) {
    TReply<xcb_get_property_reply_t> Reply(
        xcb_get_property_reply(
            C,
            xcb_get_property(C, 0, Window, Atom(Property, C), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr),
        &std::free);
    if (!Reply || Reply->format != 32) return {};
    const auto* Data = static_cast<const std::uint32_t*>(xcb_get_property_value(Reply.get()));
    return {Data, Data + xcb_get_property_value_length(Reply.get()) / 4};
}

inline QString Utf8Property(xcb_window_t Window, const char* Property,
                            xcb_connection_t* C = Connection()) {
    TReply<xcb_get_property_reply_t> Reply(
        xcb_get_property_reply(
            C, xcb_get_property(C, 0, Window, Atom(Property, C), Atom("UTF8_STRING", C), 0, 4096),
            nullptr),
        &std::free);
    if (!Reply || Reply->format != 8) return QStringLiteral("<none>");
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(Reply.get())),
                             xcb_get_property_value_length(Reply.get()));
}

// Sends a request about the window to the window manager, as a pager or a task bar would
// (whose requests it obeys); the request does not go through Qt.
inline void SendToTheWindowManager(xcb_window_t Window, const char* Type,
                                   std::array<std::uint32_t, 5> Data,
                                   xcb_connection_t* C = Connection()) {
    xcb_client_message_event_t Event{};
    Event.response_type = XCB_CLIENT_MESSAGE;
    Event.format = 32;
    Event.window = Window;
    Event.type = Atom(Type, C);
    for (std::size_t I = 0; I < Data.size(); ++I) Event.data.data32[I] = Data[I];
    xcb_send_event(C, 0, Root(C),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&Event));
    xcb_flush(C);
}

// The ways a task bar or a pager brings a window back: activation (source 2, a pager), and a
// map request of the window itself (which the window manager honours by showing it).
inline void BringBackAsATaskBarWould(xcb_window_t Window, xcb_connection_t* C) {
    SendToTheWindowManager(Window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0}, C);
    xcb_map_window(C, Window);
    xcb_flush(C);
}

inline bool Mapped(xcb_window_t Window, xcb_connection_t* C = Connection()) {
    TReply<xcb_get_window_attributes_reply_t> Attributes(
        xcb_get_window_attributes_reply(C, xcb_get_window_attributes(C, Window), nullptr),
        &std::free);
    return Attributes && Attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Whether the window manager has the window among its clients (a task bar lists them).
inline bool Managed(xcb_window_t Window, xcb_connection_t* C = Connection()) {
    const std::vector<std::uint32_t> Clients = Values32(Root(C), "_NET_CLIENT_LIST", C);
    return std::find(Clients.begin(), Clients.end(), Window) != Clients.end();
}

// Hidden the way the tray hides a window: not mapped, and nothing the window manager, a task
// bar or a pager knows of.
inline bool Withdrawn(xcb_window_t Window, xcb_connection_t* C = Connection()) {
    return !Mapped(Window, C) && !Managed(Window, C);
}

// Another client of the display (a task bar, a pager, a script), on its own connection.
class TOtherClient {
public:
    TOtherClient() : X(xcb_connect(nullptr, nullptr)) {}
    ~TOtherClient() { xcb_disconnect(X); }
    TOtherClient(const TOtherClient&) = delete;
    TOtherClient& operator=(const TOtherClient&) = delete;
    bool Ok() const { return !xcb_connection_has_error(X); }
    xcb_connection_t* Get() const { return X; }

    // A press and release of the key, as from the keyboard (to the window with the focus).
    void Type(xcb_keysym_t Sym) {
        const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> Symbols(
            xcb_key_symbols_alloc(X), &xcb_key_symbols_free);
        TReply<xcb_keycode_t> Codes(xcb_key_symbols_get_keycode(Symbols.get(), Sym), &std::free);
        if (!Codes) return;
        for (const std::uint8_t Type : {XCB_KEY_PRESS, XCB_KEY_RELEASE})
            xcb_test_fake_input(X, Type, Codes.get()[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(X);
    }

private:
    xcb_connection_t* X;
};

} // namespace keplo::test
