#pragma once
// What the global hot key needs of the desktop: register one key combination for the whole
// session, unregister it, and hear of its presses on the user-interface thread.
#include "platform/ShortCut.h"

#include <functional>
#include <memory>

namespace keplo {

class THotKeyBackend {
public:
    virtual ~THotKeyBackend() = default;
    // Registers the combination (virtual key with Shift, Ctrl, Alt); Pressed then runs on the
    // user-interface thread, from its event loop, for every press. False when the desktop
    // refuses the combination (another program holds it, the keyboard has no such key).
    virtual bool Register(TShortCut Key, std::function<void()> Pressed) = 0;
    // Releases what Register took; nothing when nothing is registered.
    virtual void Unregister() = 0;
};

// Where there is no X11 (Wayland, offscreen): every registration is refused.
class TNullHotKeyBackend final : public THotKeyBackend {
public:
    bool Register(TShortCut, std::function<void()>) override { return false; }
    void Unregister() override {}
};

// The back end for the platform the application runs on: a key grab on X11, the null one
// everywhere else. Needs the application object.
std::unique_ptr<THotKeyBackend> CreateHotKeyBackend();

} // namespace keplo
