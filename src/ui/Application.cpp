#include "ui/Application.h"

#include "ui/Dialogs.h"
#include "ui/QtText.h"
#include "ui/QtTranslation.h"

#include <QKeyEvent>
#include <QWidget>

namespace keplo {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The main window lives hidden in the tray while dialogs come and go; only an exit
    // command ends the program.
    setQuitOnLastWindowClosed(false);
}

void TApplication::Initialize() {
    Title = ApplicationTitle;
    HelpFile = ApplicationHelpFile;
    // The title is not made the display name: the toolkit would append that to every
    // window's caption.

    // Qt's own texts in Russian too; without its translation installed they stay English.
    LoadQtTranslation(*this);
}

void TApplication::Terminate() {
    FTerminated = true;
    quit();
}

int TApplication::Run(QWidget& MainForm) {
    if (FTerminated) return 0;
    if (ShowMainForm) MainForm.show();
    return exec();
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        if (Event->type() == QEvent::KeyPress && Receiver->isWidgetType()) {
            // Sent once per key press, to the control with the focus; the propagation to
            // its parents happens inside the base's notify.
            if (auto* Preview =
                    dynamic_cast<TKeyPreview*>(static_cast<QWidget*>(Receiver)->window()))
                Guarded([&] { Preview->FormKeyDown(*static_cast<QKeyEvent*>(Event)); });
        }
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception& Error) {
        ShowException(Error);
    } catch (...) {
        ShowUnknownException();
    }
    return false;
}

TApplication* Application() {
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

void ShowException(const std::exception& Error) {
    MessageDlg(QApplication::activeWindow(), MessageText(Error.what()), mtError, mbOK);
}

void ShowUnknownException() {
    MessageDlg(QApplication::activeWindow(), QStringLiteral("Неизвестная ошибка"), mtError, mbOK);
}

} // namespace keplo
