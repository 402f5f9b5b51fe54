#include "platform/HotKeyX11.h"

#include "platform/X11Connection.h"

#include <QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace keplo {
namespace {

constexpr xcb_keysym_t XK_Num_Lock = 0xff7f;
constexpr xcb_keysym_t XK_Alt_L = 0xffe9;
constexpr xcb_keysym_t XK_Alt_R = 0xffea;

struct TSymbolsFree {
    void operator()(xcb_key_symbols_t* Symbols) const { xcb_key_symbols_free(Symbols); }
};
using TSymbols = std::unique_ptr<xcb_key_symbols_t, TSymbolsFree>;

struct TFree {
    void operator()(void* P) const { std::free(P); }
};

// Which of the eight modifier bits carry Alt and Num Lock in the present keyboard map.
struct TModifierBits {
    std::uint16_t Alt = 0;
    std::uint16_t NumLock = 0;
};

TModifierBits FindModifierBits(xcb_connection_t* Connection, xcb_key_symbols_t* Symbols) {
    TModifierBits Bits;
    const std::unique_ptr<xcb_get_modifier_mapping_reply_t, TFree> Reply(
        xcb_get_modifier_mapping_reply(Connection, xcb_get_modifier_mapping(Connection), nullptr));
    if (Reply) {
        const xcb_keycode_t* Codes = xcb_get_modifier_mapping_keycodes(Reply.get());
        const int PerModifier = Reply->keycodes_per_modifier;
        for (int Mod = 0; Mod < 8; ++Mod)
            for (int K = 0; K < PerModifier; ++K) {
                const xcb_keycode_t Code = Codes[Mod * PerModifier + K];
                if (Code == 0) continue;
                for (int Column = 0; Column < 4; ++Column) {
                    const xcb_keysym_t Sym = xcb_key_symbols_get_keysym(Symbols, Code, Column);
                    if (Sym == XK_Num_Lock && !Bits.NumLock) Bits.NumLock = 1u << Mod;
                    if ((Sym == XK_Alt_L || Sym == XK_Alt_R) && !Bits.Alt) Bits.Alt = 1u << Mod;
                }
            }
    }
    if (!Bits.Alt) Bits.Alt = XCB_MOD_MASK_1; // where every keyboard map puts it
    return Bits;
}

// Symbols whose keys the X server keeps for itself at Ctrl+Alt: the switch to a text console
// (Ctrl+Alt+F1 to F12), the server's grab and video-mode keys, and its termination. No client
// ever sees such a press, so a grab of it would be a hot key that never fires.
bool IsServerControlSymbol(xcb_keysym_t Sym) {
    return (Sym >= 0x1008fe00 && Sym <= 0x1008feff) || Sym == 0xfed5;
}

bool ServerKeepsCtrlAlt(xcb_key_symbols_t* Symbols, xcb_keycode_t Code) {
    for (int Column = 0; Column < 8; ++Column)
        if (IsServerControlSymbol(xcb_key_symbols_get_keysym(Symbols, Code, Column))) return true;
    return false;
}

std::vector<std::uint8_t> KeyCodesOf(xcb_key_symbols_t* Symbols, xcb_keysym_t Sym) {
    std::vector<std::uint8_t> Codes;
    const std::unique_ptr<xcb_keycode_t, TFree> List(xcb_key_symbols_get_keycode(Symbols, Sym));
    if (List)
        for (const xcb_keycode_t* C = List.get(); *C != XCB_NO_SYMBOL; ++C)
            if (std::find(Codes.begin(), Codes.end(), *C) == Codes.end()) Codes.push_back(*C);
    return Codes;
}

} // namespace

TX11HotKeyBackend::TX11HotKeyBackend(xcb_connection_t* Connection)
    : Connection(Connection), Application(QCoreApplication::instance()) {
    for (xcb_screen_iterator_t It = xcb_setup_roots_iterator(xcb_get_setup(Connection)); It.rem;
         xcb_screen_next(&It))
        Roots.push_back(It.data->root);
    if (QCoreApplication* App = QCoreApplication::instance()) App->installNativeEventFilter(this);
}

TX11HotKeyBackend::~TX11HotKeyBackend() {
    Unregister();
    if (QCoreApplication* App = QCoreApplication::instance()) App->removeNativeEventFilter(this);
}

bool TX11HotKeyBackend::ConnectionAlive() const {
    return Application && !xcb_connection_has_error(Connection);
}

bool TX11HotKeyBackend::Register(TShortCut Key, std::function<void()> OnPressed) {
    Unregister();
    const std::uint32_t Sym = VirtualKeyToKeySym(ShortCutVirtualKey(Key));
    if (Sym == 0 || !ConnectionAlive()) return false;
    const TSymbols Symbols(xcb_key_symbols_alloc(Connection));
    if (!Symbols) return false;
    const std::vector<std::uint8_t> Codes = KeyCodesOf(Symbols.get(), Sym);
    if (Codes.empty()) return false;
    const TModifierBits Bits = FindModifierBits(Connection, Symbols.get());

    std::uint16_t Mods = 0;
    if (Key & scShift) Mods |= XCB_MOD_MASK_SHIFT;
    if (Key & scCtrl) Mods |= XCB_MOD_MASK_CONTROL;
    if (Key & scAlt) Mods |= Bits.Alt;
    if ((Key & scCtrl) && (Key & scAlt))
        for (std::uint8_t Code : Codes)
            if (ServerKeepsCtrlAlt(Symbols.get(), Code)) return false;
    // The grab matches the modifiers exactly, so it is taken once for every state of the
    // lock keys; otherwise Num Lock or Caps Lock switched on would silence the hot key.
    const std::uint16_t Locks = XCB_MOD_MASK_LOCK | Bits.NumLock;
    std::vector<std::uint16_t> Variants;
    for (std::uint16_t V : {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), Bits.NumLock,
                            static_cast<std::uint16_t>(Locks)})
        if (std::find(Variants.begin(), Variants.end(), V) == Variants.end()) Variants.push_back(V);

    std::vector<TGrab> Taken;
    std::vector<xcb_void_cookie_t> Cookies;
    for (std::uint32_t Root : Roots)
        for (std::uint8_t Code : Codes)
            for (std::uint16_t V : Variants) {
                const TGrab G{Root, Code, static_cast<std::uint16_t>(Mods | V)};
                Taken.push_back(G);
                // Not owner events: every press goes to the root window, never to whichever
                // of our windows has the focus.
                Cookies.push_back(xcb_grab_key_checked(Connection, 0, G.Root, G.Modifiers,
                                                       G.KeyCode, XCB_GRAB_MODE_ASYNC,
                                                       XCB_GRAB_MODE_ASYNC));
            }
    bool Accepted = true;
    for (xcb_void_cookie_t Cookie : Cookies)
        if (xcb_generic_error_t* Error = xcb_request_check(Connection, Cookie)) {
            Accepted = false; // BadAccess: another client holds the combination
            std::free(Error);
        }
    if (!Accepted) {
        // Half a hot key would work only in some lock states: give back what we got.
        Ungrab(Taken);
        return false;
    }
    Grabs = std::move(Taken);
    KeyCodes = Codes;
    Modifiers = Mods;
    LockMasks = Locks;
    Pressed = std::move(OnPressed);
    return true;
}

void TX11HotKeyBackend::Ungrab(const std::vector<TGrab>& List) {
    if (List.empty() || !ConnectionAlive()) return;
    // Ungrabbing releases only grabs of this client, so asking for one we never got is harmless.
    for (const TGrab& G : List) xcb_ungrab_key(Connection, G.KeyCode, G.Root, G.Modifiers);
    xcb_flush(Connection);
}

void TX11HotKeyBackend::Unregister() {
    Ungrab(Grabs);
    Grabs.clear();
    KeyCodes.clear();
    Pressed = nullptr;
}

bool TX11HotKeyBackend::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) {
    if (Grabs.empty() || EventType != "xcb_generic_event_t") return false;
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    const std::uint8_t Type = Event->response_type & 0x7F;
    if (Type != XCB_KEY_PRESS && Type != XCB_KEY_RELEASE) return false;
    const auto* Key = reinterpret_cast<const xcb_key_press_event_t*>(Event);
    if (std::find(Roots.begin(), Roots.end(), Key->event) == Roots.end() ||
        std::find(KeyCodes.begin(), KeyCodes.end(), Key->detail) == KeyCodes.end())
        return false;
    // Only the eight modifier bits count (not the buttons or the keyboard group), and the lock
    // keys are either way.
    const std::uint16_t State = Key->state & 0xFF & ~LockMasks;
    if (State != Modifiers) return false;
    if (Type == XCB_KEY_PRESS && Pressed)
        // Queued: the handler may open a modal dialog, which must not run inside Qt's
        // dispatch of X events.
        QMetaObject::invokeMethod(&Receiver, Pressed, Qt::QueuedConnection);
    return true;
}

std::unique_ptr<THotKeyBackend> CreateHotKeyBackend() {
    if (xcb_connection_t* Connection = ApplicationX11Connection())
        return std::make_unique<TX11HotKeyBackend>(Connection);
    return std::make_unique<TNullHotKeyBackend>();
}

} // namespace keplo
