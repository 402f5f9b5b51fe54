#pragma once
// The hot key on X11: a passive key grab on the root window, on the xcb connection of Qt's own
// X11 platform, so that the presses come through Qt's event loop (modal dialogs included).
#include "platform/HotKeyBackend.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace keplo {

class TX11HotKeyBackend final : public THotKeyBackend, public QAbstractNativeEventFilter {
public:
    // The connection must be the application's (events are read by Qt).
    explicit TX11HotKeyBackend(xcb_connection_t* Connection);
    ~TX11HotKeyBackend() override;
    TX11HotKeyBackend(const TX11HotKeyBackend&) = delete;
    TX11HotKeyBackend& operator=(const TX11HotKeyBackend&) = delete;

    bool Register(TShortCut Key, std::function<void()> Pressed) override;
    void Unregister() override;

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    struct TGrab {
        std::uint32_t Root;
        std::uint8_t KeyCode;
        std::uint16_t Modifiers;
    };
    void Ungrab(const std::vector<TGrab>& Grabs);
    bool ConnectionAlive() const;

    xcb_connection_t* Connection;
    QPointer<QObject> Application; // the connection closes with it
    std::vector<std::uint32_t> Roots;
    std::vector<TGrab> Grabs;
    std::vector<std::uint8_t> KeyCodes;
    std::uint16_t Modifiers = 0;
    std::uint16_t LockMasks = 0; // Caps Lock and Num Lock, which a press may carry or not
    std::function<void()> Pressed;
    QObject Receiver; // queued presses die with the back end
};

} // namespace keplo
