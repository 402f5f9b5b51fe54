#pragma once
// The application object: the program's title and help file, whether the main window is
// shown when the message loop starts, and the last net for errors. An exception that escapes
// a user action is shown in an error box captioned with the title, and the program goes on.
#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

class QKeyEvent;

namespace keplo {

// The application's title; it captions every message box of the program.
inline const QString ApplicationTitle = QStringLiteral("Кепломан");
inline const QString ApplicationHelpFile = QStringLiteral("Keplo.hlp");

// A window that sees every key press before the control that has the focus (key preview).
// The key is not consumed: it still reaches the control.
class TKeyPreview {
public:
    virtual ~TKeyPreview() = default;
    virtual void FormKeyDown(QKeyEvent& Key) = 0;
};

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    // Sets the title and the help file, and installs Qt's Russian texts (QtTranslation).
    void Initialize();
    QString Title;
    QString HelpFile;

    // The main window is shown when Run starts the loop, unless this was cleared.
    bool ShowMainForm = true;
    bool Terminated() const { return FTerminated; }
    // Asks the program to end: the loop ends, or Run does not start it.
    void Terminate();
    // Shows the main window (unless told not to) and runs the message loop to the end.
    int Run(QWidget& MainForm);
    // Forgets an earlier run's ShowMainForm and Terminate (tests that start the windows
    // several times in one process).
    void ResetRun() {
        ShowMainForm = true;
        FTerminated = false;
    }

    // Key preview, and errors escaping an event handler shown instead of ending the program.
    bool notify(QObject* Receiver, QEvent* Event) override;

private:
    bool FTerminated = false;
};

// The application object when it is ours; none otherwise.
TApplication* Application();

// The error box of an exception that escaped a user action.
void ShowException(const std::exception& Error);
void ShowUnknownException();

// Runs an action of the user; an exception that escapes it is shown and goes no further.
template <class TAction> void Guarded(TAction&& Action) {
    try {
        std::forward<TAction>(Action)();
    } catch (const std::exception& Error) {
        ShowException(Error);
    } catch (...) {
        ShowUnknownException();
    }
}

} // namespace keplo
