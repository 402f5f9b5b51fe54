/*
 * Tests the global hot key against a real X server. A second X client, TXClient, plays key presses
 * through the X test extension and grabs keys as another program would, while TGlobalHotKey works
 * on the application's own connection. For the length of each test the fixture remaps F5 and F6 to
 * plain keys through TPlainKey, because the default map keeps Ctrl+Alt+F<n> for console switching.
 * As the two clients use separate connections, a test syncs the application's connection and runs
 * its event loop before counting calls. SetUp skips every test when no display is configured.
 */
#include "platform/HotKeyX11.h"
#include "platform/GlobalHotKey.h"

#include "X11Support.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace keplo {
namespace {

using namespace keplo::test;

constexpr TShortCut CtrlAltF5 = scCtrl | scAlt | 0x74;
constexpr TShortCut CtrlAltF6 = scCtrl | scAlt | 0x75;
constexpr std::uint16_t CtrlAltMods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

class HotKeyX11 : public ::testing::Test {
protected:
    // The plain keys are set up before the hot key exists, so each SetKey sees the remapped
    // keyboard. OnHotKey records the number of calls, the sender, and whether it ran on the
    // application's thread.
    void SetUp() override {
        if (!X11App) GTEST_SKIP() << "no X display: KEPLO_TEST_DISPLAY is not set";
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(Keyboard.Ok());
        PlainF5 = std::make_unique<TPlainKey>(Keyboard, XK_F5);
        PlainF6 = std::make_unique<TPlainKey>(Keyboard, XK_F6);
        HotKey = std::make_unique<TGlobalHotKey>(nullptr);
        HotKey->OnHotKey = [this](QObject* Sender) {
            ++Fired;
            LastSender = Sender;
            OnUiThread = QThread::currentThread() == X11App->thread();
        };
    }

    // Presses Ctrl+Alt+F5 and gives the event loop the time to deliver it (a short while when
    // no call is expected); the number of calls it caused.
    int PressCtrlAltF5(bool Expected = true) {
        // The first wait lasts until the count rises, 5000 ms when a call is expected and 300 ms
        // when none is. The sync and the extra 200 ms that follow let a duplicate call show up in
        // the returned count, so tests can demand exactly 1.
        const int Before = Fired;
        Keyboard.Chord({XK_Control_L, XK_Alt_L, XK_F5});
        ProcessUntil([&] { return Fired > Before; }, Expected ? 5000 : 300);
        // Anything more it would cause comes with the same round of events.
        SyncApplication();
        ProcessUntil([] { return false; }, 200);
        return Fired - Before;
    }

    // Reverse of SetUp: the hot key goes before the keyboard maps are restored.
    void TearDown() override {
        HotKey.reset();
        PlainF6.reset();
        PlainF5.reset();
    }

    TXClient Keyboard;
    std::unique_ptr<TPlainKey> PlainF5;
    std::unique_ptr<TPlainKey> PlainF6;
    std::unique_ptr<TGlobalHotKey> HotKey;
    int Fired = 0;
    QObject* LastSender = nullptr;
    bool OnUiThread = false;
};

TEST_F(HotKeyX11, TheDefaultBackendIsTheX11One) {
    // On the xcb platform the default backend must be the X11 one.
    auto Backend = CreateHotKeyBackend();
    EXPECT_NE(dynamic_cast<TX11HotKeyBackend*>(Backend.get()), nullptr);
}

TEST_F(HotKeyX11, CtrlAltF5FiresOnHotKeyOnceOnTheUiThread) {
    HotKey->SetKey(CtrlAltF5);
    ASSERT_TRUE(HotKey->Registered());
    EXPECT_EQ(PressCtrlAltF5(), 1);
    EXPECT_EQ(LastSender, HotKey.get());
    EXPECT_TRUE(OnUiThread);
    // F5 alone and Ctrl+F5 are not the hot key.
    Keyboard.Tap(XK_F5);
    // After the sync, the 200 ms of event processing below gives a wrong call time to arrive, so
    // an unchanged count of 1 means neither press fired.
    Keyboard.Chord({XK_Control_L, XK_F5});
    SyncApplication();
    ProcessUntil([] { return false; }, 200);
    EXPECT_EQ(Fired, 1);
}

struct TLockKey {
    xcb_keysym_t Sym;
    const char* Name;
};

TEST_F(HotKeyX11, FiresWithTheLockKeysOn) {
    HotKey->SetKey(CtrlAltF5);
    ASSERT_TRUE(HotKey->Registered());
    for (const TLockKey Lock :
         {TLockKey{XK_Num_Lock, "Num Lock"}, TLockKey{XK_Caps_Lock, "Caps Lock"}}) {
        // Lock keys add bits to the modifier state that X reports with each press. The State()
        // comparison proves the tap really switched the lock, and each lock is switched off again
        // so later tests start with every lock off.
        const std::uint16_t Before = Keyboard.State();
        Keyboard.Tap(Lock.Sym); // switches the lock on
        const std::uint16_t On = Keyboard.State();
        EXPECT_NE(On, Before) << Lock.Name << " did not lock";
        EXPECT_EQ(PressCtrlAltF5(), 1) << "with " << Lock.Name << " on";
        Keyboard.Tap(Lock.Sym); // and off again, for the tests that follow
        EXPECT_EQ(Keyboard.State(), Before);
    }
    // Both at once.
    Keyboard.Tap(XK_Num_Lock);
    Keyboard.Tap(XK_Caps_Lock);
    EXPECT_EQ(PressCtrlAltF5(), 1) << "with both locks on";
    Keyboard.Tap(XK_Caps_Lock);
    Keyboard.Tap(XK_Num_Lock);
}

TEST_F(HotKeyX11, AKeyHeldByAnotherProgramLeavesRegisteredFalse) {
    TXClient Other;
    // X gives a passive grab of a key and modifier combination to one client only, so once Other
    // holds it, SetKey cannot register and the press goes to Other.
    ASSERT_TRUE(Other.Grab(XK_F5, CtrlAltMods));
    HotKey->SetKey(CtrlAltF5);
    EXPECT_FALSE(HotKey->Registered());
    EXPECT_EQ(PressCtrlAltF5(false), 0) << "the key belongs to the other program";
    // A later key of our own works.
    HotKey->SetKey(CtrlAltF6);
    EXPECT_TRUE(HotKey->Registered());
}

TEST_F(HotKeyX11, WhileRegisteredTheKeyIsOursAlone) {
    HotKey->SetKey(CtrlAltF5);
    ASSERT_TRUE(HotKey->Registered());
    // Syncing first makes sure the hot key's grab has reached the server. Both the plain
    // combination and the one with the Caps Lock bit are refused, so the hot key grabs the lock
    // variants too.
    SyncApplication();
    TXClient Other;
    EXPECT_FALSE(Other.Grab(XK_F5, CtrlAltMods));
    EXPECT_FALSE(Other.Grab(XK_F5, CtrlAltMods | XCB_MOD_MASK_LOCK));
}

TEST_F(HotKeyX11, TheSameKeyAgainChangesNothing) {
    HotKey->SetKey(CtrlAltF5);
    ASSERT_TRUE(HotKey->Registered());
    HotKey->SetKey(CtrlAltF5);
    EXPECT_TRUE(HotKey->Registered());
    EXPECT_EQ(PressCtrlAltF5(), 1);
}

TEST_F(HotKeyX11, KeyZeroAndDestructionGiveTheKeyBack) {
    HotKey->SetKey(CtrlAltF5);
    ASSERT_TRUE(HotKey->Registered());
    // Key 0 releases the grab; Other's test grab ends when its connection closes at the end of the
    // block, so the next SetKey is not blocked by it.
    HotKey->SetKey(0);
    EXPECT_FALSE(HotKey->Registered());
    SyncApplication();
    {
        TXClient Other;
        EXPECT_TRUE(Other.Grab(XK_F5, CtrlAltMods)) << "SetKey(0) must ungrab";
    } // the other client's grab ends with its connection
    HotKey->SetKey(CtrlAltF6);
    ASSERT_TRUE(HotKey->Registered());
    HotKey.reset();
    SyncApplication();
    TXClient Other;
    EXPECT_TRUE(Other.Grab(XK_F6, CtrlAltMods)) << "destruction must ungrab";
    // The Caps Lock variant must be free as well, so destruction has to release every variant that
    // was grabbed.
    EXPECT_TRUE(Other.Grab(XK_F6, CtrlAltMods | XCB_MOD_MASK_LOCK));
}

TEST_F(HotKeyX11, ShiftCtrlAIsTheLetterWithThreeModifiers) {
    HotKey->SetKey(scShift | scCtrl | 0x41);
    ASSERT_TRUE(HotKey->Registered());
    // Ctrl with the letter alone must not fire; only the chord with Shift added counts.
    Keyboard.Chord({XK_Control_L, XK_a});
    SyncApplication();
    ProcessUntil([] { return false; }, 200);
    EXPECT_EQ(Fired, 0) << "Ctrl+A is not Shift+Ctrl+A";
    Keyboard.Chord({XK_Shift_L, XK_Control_L, XK_a});
    EXPECT_TRUE(ProcessUntil([&] { return Fired == 1; }));
}

TEST_F(HotKeyX11, APressReachesOnHotKeyWhileAModalLoopRuns) {
    HotKey->SetKey(CtrlAltF5);
    ASSERT_TRUE(HotKey->Registered());
    // Stands in for a modal dialog: the press must reach OnHotKey inside this nested loop. The
    // zero timer presses the keys once the loop runs, and the 5000 ms timer ends the loop if
    // nothing comes, which leaves FiredInside false.
    QEventLoop Modal; // what a modal dialog runs
    bool FiredInside = false;
    HotKey->OnHotKey = [&](QObject*) {
        FiredInside = Modal.isRunning();
        Modal.quit();
    };
    QTimer::singleShot(0, [&] { Keyboard.Chord({XK_Control_L, XK_Alt_L, XK_F5}); });
    QTimer::singleShot(5000, &Modal, &QEventLoop::quit);
    Modal.exec();
    EXPECT_TRUE(FiredInside);
}

TEST_F(HotKeyX11, CtrlAltF5IsRefusedWhereTheServerKeepsItForTheConsoles) {
    // Restoring the server's map before SetKey makes F5 keep its console-switching meaning, so
    // registering Ctrl+Alt+F5 must be refused.
    PlainF5.reset(); // the keyboard map as Xvfb and most X servers have it
    HotKey->SetKey(CtrlAltF5);
    EXPECT_FALSE(HotKey->Registered()) << "a press would never reach us";
    EXPECT_EQ(PressCtrlAltF5(false), 0);
    HotKey->SetKey(scShift | scCtrl | 0x74); // Shift+Ctrl+F5 is an ordinary key
    EXPECT_TRUE(HotKey->Registered());
}

TEST_F(HotKeyX11, AKeyTheKeyboardDoesNotHaveIsRefused) {
    // A symbol with no key on the keyboard gives no key code, so registration must fail.
    HotKey->SetKey(scCtrl | scAlt | 0x87); // F24: no key of the Xvfb keyboard
    EXPECT_FALSE(HotKey->Registered());
    HotKey->SetKey(scCtrl | scAlt | 0x10); // VK_SHIFT is no key for a hot key
    EXPECT_FALSE(HotKey->Registered());
}

} // namespace
} // namespace keplo
