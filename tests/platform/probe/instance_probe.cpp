// A stand-in for the program's start-up in the single-instance tests.
//
//   instance_probe <runtime folder>
//
// Takes the single-instance guard in the folder (settings come from XDG_CONFIG_HOME). When
// another instance runs, it wakes that one through the stored "Hwnd", prints "sent" (exit 2)
// or "not sent" (exit 3) and ends. Otherwise it listens, stores its "Hwnd", prints
// "running <hwnd>", then "wakeup" for every wake-up, and ends with "bye <count>" when its
// standard input closes.
#include "platform/Settings.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(const char* Format, int Value = 0) {
    std::printf(Format, Value);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: instance_probe <runtime folder>\n");
        return 1;
    }
    keplo::TSingleInstance Guard(QString::fromLocal8Bit(argv[1]));
    if (!Guard.Acquire()) {
        const bool Sent = Guard.SendWakeUp(keplo::ReadHwnd());
        Say(Sent ? "sent" : "not sent");
        return Sent ? 2 : 3;
    }
    if (!Guard.Listen()) {
        Say("no listen");
        return 4;
    }
    keplo::WriteHwnd(Guard.Hwnd());
    int WakeUps = 0;
    QObject::connect(&Guard, &keplo::TSingleInstance::WakeUp, [&WakeUps] {
        ++WakeUps;
        Say("wakeup");
    });
    QSocketNotifier Input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&Input, &QSocketNotifier::activated, [&] {
        char Buffer[256];
        if (::read(STDIN_FILENO, Buffer, sizeof Buffer) <= 0) {
            Input.setEnabled(false);
            // Let wake-ups already under way arrive before the count is final.
            QCoreApplication::processEvents();
            Say("bye %d", WakeUps);
            App.quit();
        }
    });
    Say("running %d", Guard.Hwnd());
    return App.exec();
}
