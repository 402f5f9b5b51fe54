#pragma once
// The program's start-up: the library, the single-instance test, the application, the
// windows in their order, "Hwnd" for later starts, and the message loop.
#include "ui/UAbout.h"
#include "ui/UGen.h"
#include "ui/UItem.h"
#include "ui/UMain.h"
#include "ui/UMove.h"
#include "ui/UOptions.h"
#include "ui/USec.h"
#include "ui/USection.h"
#include "ui/UTrayPwd.h"

#include <QString>

#include <string>
#include <vector>

namespace keplo {

// Said at start when the program runs without the single-instance lock: no folder closed to
// other users could be had for it (or the lock could not be taken there).
inline const QString UnguardedWarning = QStringLiteral(
    "Кепломан не может проверить, не запущен ли он уже: не удалось получить папку, закрытую "
    "для других пользователей, или создать в ней файл блокировки.\n\nНе запускайте вторую "
    "копию программы: при сохранении одна копия сотрёт изменения, сделанные в другой.");

// The program's windows, each made once for the whole run, in this order: the main window
// first (its creation loads the database), then the dialogs, which work on its database.
// They go in the reverse order, the main window last.
//
// Every dialog is owned by the window that opens it (the section editor by the section list,
// the generator by the entry dialog, the others by the main window), so that the window
// manager keeps it in front of that window, also when the main window stays on top.
struct TForms {
    explicit TForms(const std::vector<std::string>& Arguments)
        : Main(Arguments), Section(Main.Pwd, &Main), Sec(Main.Pwd, &Section), Item(Main.Pwd, &Main),
          About(&Main), Options(Main, &Main), Move(Main.Pwd, &Main), TrayPwd(&Main), Gen(&Item) {}

    TFMain Main;
    TFSection Section;
    TFSec Sec;
    TFItem Item;
    TFAbout About;
    TFOptions Options;
    TFMove Move;
    TFTrayPwd TrayPwd;
    TFGen Gen;
};

int KeploMain(int argc, char** argv);

} // namespace keplo
