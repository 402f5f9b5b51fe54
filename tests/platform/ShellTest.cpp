/*
 * Checks how entry text becomes something to open. ShellUrlFromValue trims a value and keeps any
 * explicit scheme. It adds http for host-like text, mailto for user@host and file for absolute,
 * home (~) and existing relative paths. For blanks and bare words it gives nothing.
 * ShellUrlFromLink reads its text untrimmed. ShellOpen passes each URL to whichever TShell
 * InstallShell put in place and reports the opener's result.
 */
#include "platform/Shell.h"

#include "TestSupport.h"
#include "doubles/PlatformDoubles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace keplo {
namespace {

struct TUrlCase {
    const char* Value;
    const char* Expected; // empty: nothing to open
};

TEST(Shell, ValuesBecomeAddressesOrFiles) {
    const QString Home = QDir::homePath();
    const TUrlCase Cases[] = {
        {"https://example.org/a?b=c#d", "https://example.org/a?b=c#d"},
        {"http://example.org", "http://example.org"},
        {"  https://example.org/  ", "https://example.org/"},
        {"ftp://files.example.org/pub", "ftp://files.example.org/pub"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"file:///etc/hosts", "file:///etc/hosts"},
        {"www.example.ru", "http://www.example.ru"},
        {"example.ru/login", "http://example.ru/login"},
        {"localhost:8080", "http://localhost:8080"},
        {"someone@example.org", "mailto:someone@example.org"},
        {"/etc/hosts", "file:///etc/hosts"},
        {"/tmp/a b/../c", "file:///tmp/c"},
        {"", ""},
        {"   ", ""},
        // A program name is not run: there is no address in it.
        {"calc", ""},
        {"notepad", ""},
    };
    // With an empty working folder no relative path can match a file, so only the text itself
    // decides.
    for (const TUrlCase& C : Cases)
        EXPECT_EQ(ShellUrlFromValue(C.Value, QString()).toString(), QString(C.Expected)) << C.Value;
    // Compared as QUrl because the home folder differs between machines.
    EXPECT_EQ(ShellUrlFromValue("~/notes.txt", QString()),
              QUrl::fromLocalFile(Home + "/notes.txt"));
    EXPECT_EQ(ShellUrlFromValue("~", QString()), QUrl::fromLocalFile(Home));
}

TEST(Shell, CommandsStayText) {
    // Whatever the value holds, it is an address or nothing: never a command line.
    for (const char* Value :
         {"rm -rf ~", "$(touch /tmp/keplo-pwned)", "`id`", "a; b", "x | y", "sh -c 'id'"}) {
        const QUrl Url = ShellUrlFromValue(Value, QString());
        // Only an invalid URL or an http or file scheme is admitted, and a separate check rules
        // out an exec scheme.
        EXPECT_TRUE(!Url.isValid() || Url.scheme() == "http" || Url.scheme() == "file")
            << Value << " -> " << Url.toString().toStdString();
        EXPECT_NE(Url.scheme(), "exec");
    }
}

TEST(Shell, ARelativePathCountsWhenItExistsInTheWorkingFolder) {
    QTemporaryDir Work;
    test::WriteFile(Work.path() + "/readme.txt", "hello");
    EXPECT_EQ(ShellUrlFromValue("readme.txt", Work.path()),
              QUrl::fromLocalFile(Work.path() + "/readme.txt"));
    // The file does not exist, so the dotted text falls back to the http guess.
    EXPECT_EQ(ShellUrlFromValue("missing.txt", Work.path()).toString(),
              QString("http://missing.txt"));
}

TEST(Shell, ShellOpenHandsTheAddressToTheOpener) {
    auto Recorder = std::make_unique<TRecordingShell>();
    TRecordingShell* Recording = Recorder.get();
    std::unique_ptr<TShell> Old = InstallShell(std::move(Recorder));
    EXPECT_TRUE(ShellOpen("www.example.ru"));
    // Empty text and a bare word yield no URL, so the opener is not called and only two addresses
    // are recorded.
    EXPECT_FALSE(ShellOpen(""));
    EXPECT_FALSE(ShellOpen("calc"));
    // With Result false, the recorder reports failure, and ShellOpen must pass that on.
    Recording->Result = false;
    EXPECT_FALSE(ShellOpen("https://example.org")) << "a failing opener says so";
    ASSERT_EQ(Recording->Urls.size(), 2u);
    EXPECT_EQ(Recording->Urls[0], QUrl("http://www.example.ru"));
    EXPECT_EQ(Recording->Urls[1], QUrl("https://example.org"));
    InstallShell(std::move(Old));
}

TEST(Shell, ALinkIsReadAsItStandsWithNothingTrimmed) {
    struct TCase {
        const char* Link;
        const char* Url; // toString() of the address; empty: none
    };
    // In a link, a trailing blank stays in the URL and a tab is kept but percent-encoded as %09 by
    // toString().
    const TCase Cases[] = {
        {"https://example.org/a b ", "https://example.org/a b "},
        {"mailto:me@example.org?Subject=Тема ", "mailto:me@example.org?Subject=Тема "},
        {"http://example.org/x\t", "http://example.org/x%09"},
        {"https://example.org/", "https://example.org/"},
        // Surrounding blanks make text no web address, where a value would be trimmed.
        {" www.example.org", ""},
        {"www.example.org ", ""},
        {"", ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Link);
        const QUrl Url = ShellUrlFromLink(QString::fromUtf8(C.Link), QString());
        if (*C.Url == '\0') {
            // "No address" here means an invalid QUrl.
            EXPECT_FALSE(Url.isValid()) << Url.toString().toStdString();
        } else {
            EXPECT_EQ(Url.toString().toStdString(), C.Url);
        }
    }
    // The same texts as values are trimmed first.
    EXPECT_EQ(ShellUrlFromValue("https://example.org/a b ", QString()).toString(),
              "https://example.org/a b");
    EXPECT_EQ(ShellUrlFromValue(" www.example.org", QString()).host(), "www.example.org");
}

} // namespace
} // namespace keplo
