#pragma once
// A second X client for the hot-key tests: it plays the keyboard through the X test extension
// and can grab keys as "another program" would.
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace keplo::test {

extern QGuiApplication* X11App;

inline constexpr xcb_keysym_t XK_F5 = 0xffc2;
inline constexpr xcb_keysym_t XK_F6 = 0xffc3;
inline constexpr xcb_keysym_t XK_a = 0x0061;
inline constexpr xcb_keysym_t XK_Control_L = 0xffe3;
inline constexpr xcb_keysym_t XK_Alt_L = 0xffe9;
inline constexpr xcb_keysym_t XK_Shift_L = 0xffe1;
inline constexpr xcb_keysym_t XK_Num_Lock = 0xff7f;
inline constexpr xcb_keysym_t XK_Caps_Lock = 0xffe5;

class TXClient {
public:
    TXClient();
    ~TXClient();
    TXClient(const TXClient&) = delete;
    TXClient& operator=(const TXClient&) = delete;

    bool Ok() const { return Connection && !xcb_connection_has_error(Connection); }
    xcb_keycode_t KeyCode(xcb_keysym_t Sym) const;
    // Presses the keys in order and lets them go in reverse order.
    void Chord(std::initializer_list<xcb_keysym_t> Keys);
    void Tap(xcb_keysym_t Sym) { Chord({Sym}); }
    // The modifier and lock state of the keyboard (the pointer query's mask).
    std::uint16_t State();
    // Grabs the key on the root window as another program would; true when the server agreed.
    bool Grab(xcb_keysym_t Sym, std::uint16_t Modifiers);
    // Waits until the server has handled everything sent so far.
    void Sync();
    xcb_connection_t* Raw() const { return Connection; }

private:
    void Fake(std::uint8_t Type, xcb_keysym_t Sym);

    xcb_connection_t* Connection = nullptr;
    xcb_key_symbols_t* Symbols = nullptr;
    xcb_window_t Root = 0;
};

// While it lives, the key of Sym carries that symbol alone: the keyboard map of a desktop where
// the X server does not keep Ctrl+Alt+F<n> for switching to a text console (the default map
// of Xvfb does, and then no client sees those presses).
class TPlainKey {
public:
    TPlainKey(TXClient& Client, xcb_keysym_t Sym);
    ~TPlainKey();
    TPlainKey(const TPlainKey&) = delete;
    TPlainKey& operator=(const TPlainKey&) = delete;

private:
    TXClient& Client;
    xcb_keycode_t Code;
    std::uint8_t PerKeyCode = 0;
    std::vector<xcb_keysym_t> Saved;
};

// Makes sure the application's own connection has sent everything and the server handled it.
void SyncApplication();

// Runs the event loop until Done() or a few seconds have passed.
template <class TPredicate> bool ProcessUntil(TPredicate Done, int TimeoutMs = 5000);

} // namespace keplo::test

#include "X11Support.inl"
