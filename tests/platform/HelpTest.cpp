/*
 * Checks how the help maps context numbers to pages and how its window behaves. HelpTopicUrl must
 * give each listed context its own qrc page and every other number the contents page. Every help
 * page must exist, declare UTF-8 and link only to pages in the same folder. TWindowHelp keeps one
 * window, parents it to a modal dialog that asks for help and makes it again after that dialog
 * destroys it. InstallHelpSystem swaps the global help system and returns the previous one.
 */
#include "platform/Help.h"

#include "TestSupport.h"
#include "doubles/PlatformDoubles.h"

#include <QDialog>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace keplo {
namespace {

// One row ties a context number to the page it must open and the title that page must show once
// loaded, so both the URL test and the window test read the same table.
struct TTopicCase {
    int Context;
    const char* Page;
    const char* Title;
};

// Only 10, 60, 70, 80 and 90 have pages of their own, so the probe list below uses neighbours such
// as 11 and 65 to show that near misses still fall back to the contents.
const TTopicCase Topics[] = {
    {10, "qrc:/help/main.html", "Главное окно"},
    {60, "qrc:/help/sections.html", "Список разделов"},
    {70, "qrc:/help/section.html", "Свойства раздела"},
    {80, "qrc:/help/entry.html", "Запись"},
    {90, "qrc:/help/generator.html", "Генератор паролей"},
};

TEST(Help, EveryContextHasItsOwnTopicAndOthersGetTheContents) {
    for (const TTopicCase& T : Topics) {
        EXPECT_EQ(HelpTopicUrl(T.Context), QUrl(T.Page)) << T.Context;
        // Prefixing ':' to the URL's path turns "/help/main.html" into ":/help/main.html", the
        // resource path QFile looks up, so a page missing from the resources fails here even if
        // the mapping is right.
        EXPECT_TRUE(QFile::exists(':' + QUrl(T.Page).path())) << T.Page;
    }
    for (int Other : {0, -1, 1, 11, 65, 100, 2258})
        EXPECT_EQ(HelpTopicUrl(Other), QUrl("qrc:/help/index.html")) << Other;
    EXPECT_TRUE(QFile::exists(":/help/index.html"));
}

TEST(Help, EveryLinkOfThePagesLeadsToAPageOfTheHelp) {
    // The capture takes whatever lies between the double quotes of each href, and each target is
    // joined to ":/help/" as it stands, so only targets relative to that folder can pass.
    static const QRegularExpression Href(QStringLiteral("href=\"([^\"]*)\""));
    // Every page in the resource folder is read, not only those in Topics, so the contents page
    // and pages reachable only by links are covered too.
    for (const QString& Page : QDir(":/help").entryList({"*.html"})) {
        const QString Text = QString::fromUtf8(test::ReadFile(":/help/" + Page));
        // An empty text would have no links, so the link loop below would pass unchecked.
        ASSERT_FALSE(Text.isEmpty()) << Page.toStdString();
        EXPECT_TRUE(Text.contains("<meta charset=\"utf-8\">")) << Page.toStdString();
        for (auto It = Href.globalMatch(Text); It.hasNext();) {
            const QString Target = It.next().captured(1);
            EXPECT_TRUE(QFile::exists(":/help/" + Target))
                << Page.toStdString() << " -> " << Target.toStdString();
        }
    }
}

TEST(Help, TheWindowOpensAtTheTopicOfTheContext) {
    TWindowHelp Help;
    for (const TTopicCase& T : Topics) {
        Help.ShowContext(T.Context);
        ASSERT_NE(Help.Window(), nullptr);
        EXPECT_TRUE(Help.Window()->isVisible());
        // documentTitle() comes from the loaded page itself, so this proves the page was rendered,
        // not just that a source was set.
        EXPECT_EQ(Help.Window()->Browser()->source(), QUrl(T.Page));
        EXPECT_EQ(Help.Window()->Browser()->documentTitle(), QString::fromUtf8(T.Title));
    }
    THelpWindow* Window = Help.Window();
    // 12345 is in no row of Topics, so the same window must switch to the contents page.
    Help.ShowContext(12345);
    EXPECT_EQ(Help.Window(), Window) << "one help window for the whole run";
    EXPECT_EQ(Window->Browser()->source(), QUrl("qrc:/help/index.html"));
    EXPECT_TRUE(Window->Browser()->toPlainText().contains(QStringLiteral("Содержание")));
    // Window is read after Quit, so the test relies on Quit hiding the window rather than deleting
    // it.
    Help.Quit();
    EXPECT_FALSE(Window->isVisible());
    Help.Quit(); // closing a closed window is nothing
}

TEST(Help, HelpAskedForByAModalDialogBelongsToThatDialog) {
    TWindowHelp Help;
    QDialog Dialog;
    bool OwnedByDialog = false;
    // Using the dialog as context, the lambda runs only once exec() has started its loop, so
    // ShowContext happens while the dialog is modal; reject() then ends exec().
    QTimer::singleShot(0, &Dialog, [&] {
        Help.ShowContext(80);
        // The window must be a child of the dialog yet still a top-level window, not embedded in
        // it, and visible.
        OwnedByDialog = Help.Window() && Help.Window()->parentWidget() == &Dialog &&
                        Help.Window()->isWindow() && Help.Window()->isVisible();
        Dialog.reject();
    });
    Dialog.exec();
    EXPECT_TRUE(OwnedByDialog) << "a modal dialog would block a help window of its own";
    // The dialog still exists here but no longer runs modally, and help asked for now must have no
    // parent.
    Help.ShowContext(10);
    ASSERT_NE(Help.Window(), nullptr);
    EXPECT_EQ(Help.Window()->parentWidget(), nullptr);
    EXPECT_TRUE(Help.Window()->isVisible());
}

TEST(Help, AHelpWindowTakenAlongByItsDialogIsMadeAgain) {
    TWindowHelp Help;
    {
        // The dialog lives only in this block, so its destruction at the brace takes its child
        // help window with it.
        QDialog Dialog;
        QTimer::singleShot(0, &Dialog, [&] {
            Help.ShowContext(70);
            Dialog.reject();
        });
        Dialog.exec();
    }
    // TWindowHelp must notice that deletion and report no window rather than a dangling one.
    EXPECT_EQ(Help.Window(), nullptr);
    Help.ShowContext(60);
    ASSERT_NE(Help.Window(), nullptr);
    EXPECT_EQ(Help.Window()->Browser()->source(), QUrl("qrc:/help/sections.html"));
}

TEST(Help, TestsCanPutARecorderInPlaceOfTheWindow) {
    auto Recorder = std::make_unique<TRecordingHelp>();
    TRecordingHelp* Recording = Recorder.get();
    // The previous system comes back so it can be reinstalled at the end; otherwise later tests in
    // the run would still talk to the recorder.
    std::unique_ptr<THelpSystem> Old = InstallHelpSystem(std::move(Recorder));
    HelpSystem().ShowContext(90);
    HelpSystem().Quit();
    EXPECT_EQ(Recording->Contexts, std::vector<int>{90});
    EXPECT_EQ(Recording->Quits, 1);
    InstallHelpSystem(std::move(Old));
}

} // namespace
} // namespace keplo
