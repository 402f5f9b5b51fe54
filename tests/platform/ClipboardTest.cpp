/*
 * Checks that a secret copy puts a password-manager hint beside the text and an ordinary copy does
 * not, and that a recording clipboard can take the global clipboard's place and hand it back.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "TestSupport.h"
#include "doubles/PlatformDoubles.h"

#include <gtest/gtest.h>

namespace keplo {
namespace {

TEST(Clipboard, ASecretCarriesThePasswordManagerHint) {
    TSystemClipboard Board;
    Board.SetText(QStringLiteral("пароль-123"), true);
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(Data, nullptr);
    EXPECT_EQ(Data->text(), QStringLiteral("пароль-123"));
    // The secret copy adds the hint format with the value "secret" beside the plain text.
    EXPECT_EQ(Data->data("x-kde-passwordManagerHint"), "secret");
}

TEST(Clipboard, AnOrdinaryValueCarriesNoHint) {
    TSystemClipboard Board;
    Board.SetText(QStringLiteral("secret"), true);
    // The ordinary copy replaces the whole mime data, so no hint lingers from the secret copy just
    // before it.
    Board.SetText(QStringLiteral("login"), false);
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(Data, nullptr);
    EXPECT_EQ(Data->text(), QStringLiteral("login"));
    EXPECT_FALSE(Data->hasFormat("x-kde-passwordManagerHint"));
}

TEST(Clipboard, TestsCanPutARecorderInPlace) {
    auto Recorder = std::make_unique<TRecordingClipboard>();
    TRecordingClipboard* Recording = Recorder.get();
    // InstallClipboard returns the clipboard it replaces; putting it back at the end keeps later
    // tests on the previous one.
    std::unique_ptr<TClipboard> Old = InstallClipboard(std::move(Recorder));
    Clipboard().SetText("abc", true);
    EXPECT_EQ(Recording->Text, "abc");
    EXPECT_TRUE(Recording->Secret);
    EXPECT_EQ(Recording->Copies, 1);
    InstallClipboard(std::move(Old));
}

} // namespace
} // namespace keplo
