#include "ui/Keplo.h"

#include "crypto/Library.h"
#include "platform/ProcessGuard.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

namespace keplo {

int KeploMain(int argc, char** argv) {
    // Before anything is read, the password above all.
    GuardProcessMemory();
    // The command line as the program was given it; Qt takes its own options out of argv.
    const std::vector<std::string> Arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    TLibraryScope Library;

    // Another instance runs: it is woken and this one ends without a window.
    auto Guard = std::make_unique<TSingleInstance>();
    if (!Guard->Acquire()) {
        QCoreApplication Messenger(argc, argv);
        Guard->SendWakeUp(ReadHwnd());
        return 0;
    }

    TApplication App(argc, argv);
    App.Initialize();
    // Without the lock a second start would run beside this one on the same database, and
    // the later save would drop the other's edits: the user has to know.
    if (!Guard->HoldsLock()) MessageDlg(nullptr, UnguardedWarning, mtWarning, mbOK);
    int Result = 0;
    {
        // The windows, in their order; the main window loads the database as it is made.
        TForms Forms(Arguments);
        TFMain& MainForm = Forms.Main;

        if (Guard->Listen()) WriteHwnd(Guard->Hwnd());
        QObject::connect(Guard.get(), &TSingleInstance::WakeUp, &MainForm,
                         [&MainForm] { Guarded([&MainForm] { MainForm.WMWakeUp(); }); });
        Result = App.Run(MainForm);
    }
    // The wake-up socket closes while the application still stands.
    Guard.reset();
    return Result;
}

} // namespace keplo
