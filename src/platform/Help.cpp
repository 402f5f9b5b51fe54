#include "platform/Help.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace keplo {
namespace {

const QUrl Contents(QStringLiteral("qrc:/help/index.html"));

std::unique_ptr<THelpSystem>& Installed() {
    static std::unique_ptr<THelpSystem> Help;
    return Help;
}

} // namespace

QUrl HelpTopicUrl(int Context) {
    switch (Context) {
    case 10:
        return QUrl(QStringLiteral("qrc:/help/main.html"));
    case 60:
        return QUrl(QStringLiteral("qrc:/help/sections.html"));
    case 70:
        return QUrl(QStringLiteral("qrc:/help/section.html"));
    case 80:
        return QUrl(QStringLiteral("qrc:/help/entry.html"));
    case 90:
        return QUrl(QStringLiteral("qrc:/help/generator.html"));
    default:
        return Contents;
    }
}

THelpWindow::THelpWindow(QWidget* Parent) : QWidget(Parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Справка — Кепломан"));
    resize(560, 480);
    FBrowser = new QTextBrowser(this);
    FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links lead to other pages of the help and nowhere else.
    FBrowser->setOpenExternalLinks(false);
    FBrowser->setOpenLinks(true);
    auto* ContentsButton = new QPushButton(QStringLiteral("Содержание"), this);
    ContentsButton->setObjectName(QStringLiteral("HelpContents"));
    auto* BackButton = new QPushButton(QStringLiteral("Назад"), this);
    BackButton->setObjectName(QStringLiteral("HelpBack"));
    BackButton->setEnabled(false);
    connect(ContentsButton, &QPushButton::clicked, this, [this] { ShowTopic(Contents); });
    connect(BackButton, &QPushButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(FBrowser, &QTextBrowser::backwardAvailable, BackButton, &QPushButton::setEnabled);
    connect(FBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& Link) {
        if (Link.scheme() != QLatin1String("qrc")) FBrowser->setSource(Contents);
    });
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(ContentsButton);
    Buttons->addWidget(BackButton);
    Buttons->addStretch();
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Buttons);
    Layout->addWidget(FBrowser);
}

void THelpWindow::ShowTopic(const QUrl& Topic) {
    FBrowser->setSource(Topic);
}

TWindowHelp::~TWindowHelp() {
    // A widget may only go while the application object exists; after it, the process ends.
    if (FWindow && QCoreApplication::instance()) delete FWindow.data();
}

void TWindowHelp::ShowContext(int Context) {
    // A modal dialog blocks every window but its own; the help it asks for must stay usable,
    // so the window belongs to the dialog that is running, if any.
    QWidget* Modal = QApplication::activeModalWidget();
    if (FWindow && FWindow->parentWidget() != Modal) {
        const QRect Geometry = FWindow->geometry();
        FWindow->setParent(Modal, Qt::Window);
        FWindow->setGeometry(Geometry);
    }
    if (!FWindow) {
        FWindow = new THelpWindow(Modal);
        // The application's help outlives the event loop; its window must not.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, FWindow, &QObject::deleteLater);
    }
    FWindow->ShowTopic(HelpTopicUrl(Context));
    FWindow->show();
    FWindow->raise();
    FWindow->activateWindow();
}

void TWindowHelp::Quit() {
    if (FWindow) FWindow->close();
}

THelpSystem& HelpSystem() {
    std::unique_ptr<THelpSystem>& Help = Installed();
    if (!Help) Help = std::make_unique<TWindowHelp>();
    return *Help;
}

std::unique_ptr<THelpSystem> InstallHelpSystem(std::unique_ptr<THelpSystem> Help) {
    std::unique_ptr<THelpSystem> Old = std::move(Installed());
    Installed() = std::move(Help);
    return Old;
}

} // namespace keplo
