/*
 * Checks TGlobalHotKey against a fake backend that logs each register and unregister call into a
 * shared TFakeDesktop and keeps the press callback it was given. The tests follow which key
 * changes, enable changes, loading and destruction reach the backend, and that a press calls
 * OnHotKey with the component as sender. The last test takes the backend made for the running
 * platform, which offscreen must be the null one.
 */
#include "platform/GlobalHotKey.h"

#include <QCoreApplication>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keplo {
namespace {

// A desktop that records what the component asks of it and can press the registered key.
class TFakeDesktop {
public:
    std::vector<std::string> Calls;
    bool Accept = true;
    // Set by an accepted registration and cleared by Unregister; Press calls it only while it is
    // set.
    std::function<void()> Pressed;

    void Press() {
        if (Pressed) Pressed();
    }
};

class TFakeBackend final : public THotKeyBackend {
public:
    explicit TFakeBackend(TFakeDesktop& Desktop) : Desktop(Desktop) {}
    bool Register(TShortCut Key, std::function<void()> OnPressed) override {
        Desktop.Calls.push_back("register " + std::to_string(Key));
        // A refused key is logged, but its callback is not kept.
        if (!Desktop.Accept) return false;
        Desktop.Pressed = std::move(OnPressed);
        return true;
    }
    void Unregister() override {
        Desktop.Calls.push_back("unregister");
        Desktop.Pressed = nullptr;
    }

private:
    TFakeDesktop& Desktop;
};

using TCalls = std::vector<std::string>;

class GlobalHotKey : public ::testing::Test {
protected:
    TFakeDesktop Desktop;
    // The component owns the backend, which only refers to Desktop; Desktop is declared first, so
    // it is built before HotKey and still exists when HotKey unregisters on destruction.
    TGlobalHotKey HotKey{nullptr, std::make_unique<TFakeBackend>(Desktop)};
};

TEST_F(GlobalHotKey, StartsEnabledUnregisteredWithoutAKey) {
    EXPECT_TRUE(HotKey.Enabled());
    EXPECT_FALSE(HotKey.Registered());
    EXPECT_EQ(HotKey.Key(), 0);
    EXPECT_TRUE(Desktop.Calls.empty());
}

TEST_F(GlobalHotKey, KeyZeroIsNeverRegistered) {
    // While the key is 0, neither loading, registering nor enabling reaches the backend.
    HotKey.Loaded(); // the main window's design value is 0
    HotKey.RegisterKey();
    HotKey.SetEnabled(true);
    EXPECT_FALSE(HotKey.Registered());
    EXPECT_TRUE(Desktop.Calls.empty()) << "a grab of no key would take every key press";
}

TEST_F(GlobalHotKey, SetKeyRegistersAndTheSameKeyAgainChangesNothing) {
    HotKey.SetKey(0xC074);
    EXPECT_TRUE(HotKey.Registered());
    EXPECT_EQ(HotKey.Key(), 0xC074);
    // The log shows the key in decimal: 0xC074 is 49268.
    EXPECT_EQ(Desktop.Calls, (TCalls{"register 49268"}));
    HotKey.SetKey(0xC074);
    EXPECT_EQ(Desktop.Calls, (TCalls{"register 49268"}));
    HotKey.RegisterKey(); // never twice
    EXPECT_EQ(Desktop.Calls, (TCalls{"register 49268"}));
    HotKey.SetKey(0xC075);
    // A different key gives back the old one before taking the new one.
    EXPECT_EQ(Desktop.Calls, (TCalls{"register 49268", "unregister", "register 49269"}));
    EXPECT_TRUE(HotKey.Registered());
}

TEST_F(GlobalHotKey, SetKeyZeroUnregistersAndRegistersNothing) {
    HotKey.SetKey(0xC074);
    HotKey.SetKey(0);
    EXPECT_FALSE(HotKey.Registered());
    EXPECT_EQ(HotKey.Key(), 0);
    EXPECT_EQ(Desktop.Calls, (TCalls{"register 49268", "unregister"}));
}

TEST_F(GlobalHotKey, ARefusedKeyStaysUnregisteredUntilAnotherKeyIsTaken) {
    Desktop.Accept = false;
    HotKey.SetKey(0xC074);
    EXPECT_FALSE(HotKey.Registered());
    HotKey.UnregisterKey(); // nothing to give back
    // A refused key was never held, so UnregisterKey made no backend call.
    EXPECT_EQ(Desktop.Calls, (TCalls{"register 49268"}));
    Desktop.Accept = true;
    HotKey.SetKey(0xC075);
    EXPECT_TRUE(HotKey.Registered());
    // The next key is tried without an unregister before it.
    EXPECT_EQ(Desktop.Calls, (TCalls{"register 49268", "register 49269"}));
}

TEST_F(GlobalHotKey, DisablingUnregistersAndEnablingRegistersThePresentKey) {
    HotKey.SetKey(0xC074);
    HotKey.SetEnabled(false);
    EXPECT_FALSE(HotKey.Enabled());
    EXPECT_FALSE(HotKey.Registered());
    HotKey.SetKey(0xC075); // taken while disabled: remembered, not registered
    EXPECT_FALSE(HotKey.Registered());
    HotKey.Loaded();
    EXPECT_FALSE(HotKey.Registered());
    HotKey.SetEnabled(true);
    EXPECT_TRUE(HotKey.Registered());
    // Enabling registers 0xC075, the key set while disabled, not the one registered before.
    EXPECT_EQ(Desktop.Calls, (TCalls{"register 49268", "unregister", "register 49269"}));
}

TEST_F(GlobalHotKey, APressCallsOnHotKeyWithTheComponentAsSender) {
    HotKey.SetKey(0xC074);
    Desktop.Press(); // no handler yet: nothing happens
    std::vector<QObject*> Senders;
    HotKey.OnHotKey = [&Senders](QObject* Sender) { Senders.push_back(Sender); };
    Desktop.Press();
    Desktop.Press();
    EXPECT_EQ(Senders, (std::vector<QObject*>{&HotKey, &HotKey}));
}

TEST(GlobalHotKeyLifetime, DestructionUnregisters) {
    TFakeDesktop Desktop;
    {
        TGlobalHotKey HotKey(nullptr, std::make_unique<TFakeBackend>(Desktop));
        HotKey.SetKey(0x6041);
    }
    // 0x6041 is 24641; leaving the scope unregisters it.
    EXPECT_EQ(Desktop.Calls, (TCalls{"register 24641", "unregister"}));
}

TEST(GlobalHotKeyOffscreen, WithoutX11NothingIsRegisteredAndNothingBreaks) {
    ASSERT_EQ(QCoreApplication::instance() != nullptr, true);
    auto Backend = CreateHotKeyBackend();
    EXPECT_NE(dynamic_cast<TNullHotKeyBackend*>(Backend.get()), nullptr);
    QObject Owner;
    auto* HotKey = new TGlobalHotKey(&Owner); // owned by Owner, as on the main window
    int Fired = 0;
    HotKey->OnHotKey = [&Fired](QObject*) { ++Fired; };
    HotKey->Loaded();
    HotKey->SetKey(0xC074);
    EXPECT_FALSE(HotKey->Registered());
    HotKey->SetEnabled(false);
    HotKey->SetEnabled(true);
    EXPECT_FALSE(HotKey->Registered());
    // Pending events are run so that a press arriving later would still be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(Fired, 0);
}

} // namespace
} // namespace keplo
