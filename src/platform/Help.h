#pragma once
// Help by context number: the program asks for the topic of a context (10 the main window,
// 60 the section list, 70 the section editor, 80 the entry dialog, 90 the password
// generator) and the help window opens at it. The pages are ours, compiled into the program.
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <vector>

class QTextBrowser;

namespace keplo {

class THelpSystem {
public:
    virtual ~THelpSystem() = default;
    // Opens the help at the topic of the context (the contents for an unknown one).
    virtual void ShowContext(int Context) = 0;
    // Closes a help window that the program opened.
    virtual void Quit() = 0;
};

// The page of a context; the contents page for a context without a topic.
QUrl HelpTopicUrl(int Context);

// The help window: a browser over the help pages.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* Parent = nullptr);
    void ShowTopic(const QUrl& Topic);
    QTextBrowser* Browser() const { return FBrowser; }

private:
    QTextBrowser* FBrowser;
};

// The real help: one help window, created at the first request.
class TWindowHelp final : public THelpSystem {
public:
    TWindowHelp() = default;
    ~TWindowHelp() override;
    TWindowHelp(const TWindowHelp&) = delete;
    TWindowHelp& operator=(const TWindowHelp&) = delete;
    void ShowContext(int Context) override;
    void Quit() override;
    THelpWindow* Window() const { return FWindow; }

private:
    // Qt owns the window while a modal dialog is its parent; the pointer clears itself when
    // that dialog takes it along.
    QPointer<THelpWindow> FWindow;
};

// The application's help; the help window unless something else was installed.
THelpSystem& HelpSystem();
// Puts another help system in place (tests) and gives back the one it replaces.
std::unique_ptr<THelpSystem> InstallHelpSystem(std::unique_ptr<THelpSystem> Help);

} // namespace keplo
