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
    for (const TUrlCase& C : Cases)
        EXPECT_EQ(ShellUrlFromValue(C.Value, QString()).toString(), QString(C.Expected)) << C.Value;
    EXPECT_EQ(ShellUrlFromValue("~/notes.txt", QString()),
              QUrl::fromLocalFile(Home + "/notes.txt"));
    EXPECT_EQ(ShellUrlFromValue("~", QString()), QUrl::fromLocalFile(Home));
}

TEST(Shell, CommandsStayText) {
    // Whatever the value holds, it is an address or nothing: never a command line.
    for (const char* Value :
         {"rm -rf ~", "$(touch /tmp/keplo-pwned)", "`id`", "a; b", "x | y", "sh -c 'id'"}) {
        const QUrl Url = ShellUrlFromValue(Value, QString());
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
    EXPECT_EQ(ShellUrlFromValue("missing.txt", Work.path()).toString(),
              QString("http://missing.txt"));
}

TEST(Shell, ShellOpenHandsTheAddressToTheOpener) {
    auto Recorder = std::make_unique<TRecordingShell>();
    TRecordingShell* Recording = Recorder.get();
    std::unique_ptr<TShell> Old = InstallShell(std::move(Recorder));
    EXPECT_TRUE(ShellOpen("www.example.ru"));
    EXPECT_FALSE(ShellOpen(""));
    EXPECT_FALSE(ShellOpen("calc"));
    Recording->Result = false;
    EXPECT_FALSE(ShellOpen("https://example.org")) << "a failing opener says so";
    ASSERT_EQ(Recording->Urls.size(), 2u);
    EXPECT_EQ(Recording->Urls[0], QUrl("http://www.example.ru"));
    EXPECT_EQ(Recording->Urls[1], QUrl("https://example.org"));
    InstallShell(std::move(Old));
}

} // namespace
} // namespace keplo
