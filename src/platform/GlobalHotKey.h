#pragma once
// TGlobalHotKey: one key combination for the whole desktop; OnHotKey runs when the user presses
// it, whichever program has the focus. The main window's hkTray brings the program back from
// the tray with it.
#include "platform/HotKeyBackend.h"
#include "platform/ShortCut.h"

#include <QObject>

#include <functional>
#include <memory>

namespace keplo {

using TNotifyEvent = std::function<void(QObject* Sender)>;

class TGlobalHotKey : public QObject {
    Q_OBJECT
public:
    // With the back end of the platform the application runs on (the null one without X11).
    explicit TGlobalHotKey(QObject* Owner = nullptr);
    TGlobalHotKey(QObject* Owner, std::unique_ptr<THotKeyBackend> Backend);
    ~TGlobalHotKey() override;

    bool Enabled() const { return FEnabled; }
    bool Registered() const { return FRegistered; }
    TShortCut Key() const { return FKey; }

    // Called with the component as sender, on the user-interface thread.
    TNotifyEvent OnHotKey;

    // After the owner has set the properties up: registers the key when enabled.
    void Loaded();
    void SetEnabled(bool Value);
    // A new key replaces the registered one; the same key again changes nothing. Key 0 is no
    // key: the present one is unregistered and nothing is registered in its place.
    void SetKey(TShortCut Value);
    // Registers Key unless it is registered already or is 0 (an X11 grab of "no key" would take
    // every key press of the desktop). A refusal leaves Registered false and says nothing.
    void RegisterKey();
    void UnregisterKey();

private:
    void HotKeyPressed();

    bool FEnabled = true;
    bool FRegistered = false;
    TShortCut FKey = 0;
    std::unique_ptr<THotKeyBackend> Backend;
};

} // namespace keplo
