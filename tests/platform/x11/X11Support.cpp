/*
 * Implements the test X client and the keyboard-map helper on an xcb connection of their own,
 * separate from the application's. Because xcb only queues requests, each change that must be in
 * effect before a test goes on is followed by a round trip (Sync, or SyncApplication for the
 * application's connection). KeyCode turns symbols into key codes through the key-symbol table
 * loaded at connect time; Fake, Grab and TPlainKey all depend on it.
 */
#include "X11Support.h"

#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

namespace keplo::test {

// xcb_connect returns a connection object even when connecting fails; Symbols and Root then stay
// unset, Ok() reports false, and the destructor still disconnects it.
TXClient::TXClient() {
    const QByteArray Display = qgetenv("KEPLO_TEST_DISPLAY");
    Connection = xcb_connect(Display.constData(), nullptr);
    if (xcb_connection_has_error(Connection)) return;
    Symbols = xcb_key_symbols_alloc(Connection);
    Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
}

TXClient::~TXClient() {
    if (Symbols) xcb_key_symbols_free(Symbols);
    if (Connection) xcb_disconnect(Connection);
}

xcb_keycode_t TXClient::KeyCode(xcb_keysym_t Sym) const {
    // The library returns a list of key codes that the caller must free; the first one is used,
    // and 0 means no key carries the symbol.
    xcb_keycode_t* Codes = xcb_key_symbols_get_keycode(Symbols, Sym);
    const xcb_keycode_t Code = Codes ? Codes[0] : 0;
    std::free(Codes);
    return Code;
}

void TXClient::Fake(std::uint8_t Type, xcb_keysym_t Sym) {
    // Press or release, depending on Type; no sync here, since Chord syncs once after the whole
    // sequence.
    xcb_test_fake_input(Connection, Type, KeyCode(Sym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void TXClient::Chord(std::initializer_list<xcb_keysym_t> Keys) {
    for (xcb_keysym_t Sym : Keys) Fake(XCB_KEY_PRESS, Sym);
    // Releasing in reverse order keeps the modifiers held until the main key is up; the final Sync
    // returns only after the server has handled every fake event.
    for (auto It = std::rbegin(Keys); It != std::rend(Keys); ++It) Fake(XCB_KEY_RELEASE, *It);
    Sync();
}

std::uint16_t TXClient::State() {
    // The pointer query's mask carries the modifier and lock bits, e.g. XCB_MOD_MASK_LOCK while
    // Caps Lock is on; 0 when there is no reply.
    xcb_query_pointer_reply_t* Reply =
        xcb_query_pointer_reply(Connection, xcb_query_pointer(Connection, Root), nullptr);
    const std::uint16_t Mask = Reply ? Reply->mask : 0;
    std::free(Reply);
    return Mask;
}

bool TXClient::Grab(xcb_keysym_t Sym, std::uint16_t Modifiers) {
    // A checked request, and xcb_request_check waits for the server's answer, so a grab refused
    // because another client holds the key shows up here as an error.
    xcb_generic_error_t* Error = xcb_request_check(
        Connection, xcb_grab_key_checked(Connection, 0, Root, Modifiers, KeyCode(Sym),
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool Granted = Error == nullptr;
    std::free(Error);
    return Granted;
}

void TXClient::Sync() {
    // GetInputFocus is a small request that has a reply; once the reply arrives, the server has
    // processed every earlier request on this connection.
    std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
}

TPlainKey::TPlainKey(TXClient& Client, xcb_keysym_t Sym)
    : Client(Client), Code(Client.KeyCode(Sym)) {
    xcb_connection_t* C = Client.Raw();
    // Reads the key's current row of symbols into Saved, then writes a row with Sym in the first
    // column and zeros elsewhere. Without a reply, Saved stays empty and the destructor restores
    // nothing.
    xcb_get_keyboard_mapping_reply_t* Reply =
        xcb_get_keyboard_mapping_reply(C, xcb_get_keyboard_mapping(C, Code, 1), nullptr);
    if (!Reply) return;
    PerKeyCode = Reply->keysyms_per_keycode;
    const xcb_keysym_t* Syms = xcb_get_keyboard_mapping_keysyms(Reply);
    Saved.assign(Syms, Syms + PerKeyCode);
    std::free(Reply);
    std::vector<xcb_keysym_t> Plain(PerKeyCode, 0);
    Plain[0] = Sym;
    xcb_change_keyboard_mapping(C, 1, Code, PerKeyCode, Plain.data());
    Client.Sync();
}

TPlainKey::~TPlainKey() {
    if (Saved.empty()) return;
    xcb_change_keyboard_mapping(Client.Raw(), 1, Code, PerKeyCode, Saved.data());
    Client.Sync();
}

void SyncApplication() {
    // The same round trip as Sync, but on the application's own connection, reached through Qt's
    // native X11 interface.
    auto* X11 = X11App->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* Connection = X11->connection();
    std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
}

} // namespace keplo::test
