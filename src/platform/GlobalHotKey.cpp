/*
 * Keeps one desktop-wide key registered with a back end while the component is enabled and the key
 * is nonzero. FRegistered mirrors whether the back end accepted it, which makes repeated register
 * and unregister calls harmless. Changing Key or Enabled takes effect immediately, and the
 * destructor releases the key.
 */
#include "platform/GlobalHotKey.h"

namespace keplo {

TGlobalHotKey::TGlobalHotKey(QObject* Owner) : TGlobalHotKey(Owner, CreateHotKeyBackend()) {}

TGlobalHotKey::TGlobalHotKey(QObject* Owner, std::unique_ptr<THotKeyBackend> Backend)
    : QObject(Owner),
      Backend(Backend ? std::move(Backend) : std::make_unique<TNullHotKeyBackend>()) {}

TGlobalHotKey::~TGlobalHotKey() {
    UnregisterKey();
}

void TGlobalHotKey::Loaded() {
    if (FEnabled) RegisterKey();
}

void TGlobalHotKey::SetEnabled(bool Value) {
    FEnabled = Value;
    if (Value)
        RegisterKey();
    else
        UnregisterKey();
}

void TGlobalHotKey::SetKey(TShortCut Value) {
    if (Value == FKey) return;
    FKey = Value;
    UnregisterKey();
    if (FEnabled) RegisterKey();
}

void TGlobalHotKey::RegisterKey() {
    if (FRegistered || FKey == 0) return;
    FRegistered = Backend->Register(FKey, [this] { HotKeyPressed(); });
}

void TGlobalHotKey::UnregisterKey() {
    if (!FRegistered) return;
    Backend->Unregister();
    FRegistered = false;
}

void TGlobalHotKey::HotKeyPressed() {
    if (OnHotKey) OnHotKey(this);
}

} // namespace keplo
