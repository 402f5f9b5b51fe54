/*
 * Fixture and helpers shared by the window tests. SetUp points XDG_CONFIG_HOME at a temporary
 * folder, installs recording clipboard, shell and help doubles, and installs message box and modal
 * dialog handlers, keeping each previous one; TearDown destroys the windows and then puts all of
 * them back. Message boxes are recorded in Messages and answered from MessageAnswers. Modal
 * dialogs are counted, named in ModalDialogs and handed to the next function in ModalAnswers. The
 * free helpers build sections, entries and database files in code page 1251, as the program stores
 * them.
 */
#pragma once
// The fixture of the window tests: settings in a throw-away configuration folder, databases in
// a throw-away folder, message boxes and modal dialogs answered by the test, and the desktop
// services (clipboard, shell, help, sound, tray) replaced by recording ones.
#include "base/Cp1251.h"
#include "crypto/HCMngr.h"
#include "database/PwdDefs.h"
#include "doubles/PlatformDoubles.h"
#include "platform/Clipboard.h"
#include "platform/CopySound.h"
#include "platform/Help.h"
#include "platform/RegIniFile.h"
#include "platform/Shell.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/ListBox.h"
#include "ui/Tray.h"
#include "ui/UMain.h"
#include "ui/UTrayPwd.h"

#include <QAction>
#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Lets GoogleTest show a QString in a failed expectation as its UTF-8 text between quotes.
inline void PrintTo(const QString& Text, std::ostream* Out) {
    *Out << '"' << Text.toStdString() << '"';
}

namespace keplo::test {

// Types the text into the widget one character at a time, as key presses (any script).
inline void TypeText(QWidget* Widget, const QString& Text) {
    // The loop steps by whole characters rather than by UTF-16 units.
    for (qsizetype I = 0; I < Text.size(); ++I) {
        // A character outside the basic plane is one key press of two UTF-16 units.
        const qsizetype Units = Text[I].isHighSurrogate() && I + 1 < Text.size() ? 2 : 1;
        // Sends the press and release together, with the character as the event's text and no key
        // code, so any script can be typed without a keyboard layout.
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, Text.mid(I, Units),
                            Qt::NoModifier);
        // Together with ++I, a surrogate pair moves on by 2. A high surrogate at the very end is
        // sent alone.
        I += Units - 1;
    }
}

// Code page 1251 bytes of a UTF-8 literal.
inline std::string Cp(const char* Utf8) {
    // Stored titles, captions and values are code page bytes, so tests compare against this and
    // not against the literal.
    return Utf8ToCp1251(Utf8);
}

// Captions and kinds not given keep the defaults of TSection. Only the first six of each are used.
// FieldCount is set as given, whatever the number of captions.
inline TSection MakeSection(const char* Title, std::int32_t ID, std::uint8_t FieldCount,
                            std::vector<const char*> Captions = {},
                            std::vector<TFieldKind> Kinds = {}) {
    TSection S;
    S.Title = Cp(Title);
    S.ID = ID;
    S.FieldCount = FieldCount;
    for (std::size_t F = 0; F < Captions.size() && F < 6; ++F) S.Captions[F] = Cp(Captions[F]);
    for (std::size_t F = 0; F < Kinds.size() && F < 6; ++F) S.Kinds[F] = Kinds[F];
    return S;
}

// Values past the sixth are dropped. Fields not given keep the defaults of TPwdItem.
inline TPwdItem MakeItem(std::int32_t SectionID, std::vector<const char*> Values,
                         const char* Comment = "") {
    TPwdItem I;
    I.SectionID = SectionID;
    for (std::size_t F = 0; F < Values.size() && F < 6; ++F) I.Values[F] = Cp(Values[F]);
    I.Comment = Cp(Comment);
    return I;
}

struct TDatabase {
    std::vector<TSection> Sections;
    std::vector<TPwdItem> Items;
    std::string Password; // code page bytes; empty: none
};

// Writes the database file as the program would (Blowfish, cmCTS, the same key rules).
inline void WriteDatabase(const std::string& FileName, const TDatabase& Db) {
    // The manager lives only for this call. Pwd holds its address just until Save returns.
    TCipherManager Manager;
    TPwd Pwd;
    Pwd.CipherManager = &Manager;
    Pwd.FileName = FileName;
    Pwd.Password = Db.Password;
    Pwd.Sections = Db.Sections;
    // Counts are taken from the vector sizes, so every section and entry given is written.
    Pwd.SectionCount = static_cast<std::int32_t>(Db.Sections.size());
    Pwd.Items = Db.Items;
    Pwd.ItemCount = static_cast<std::int32_t>(Db.Items.size());
    Pwd.Save();
}

inline QByteArray ReadBytes(const QString& Name) {
    QFile F(Name);
    // A file that cannot be opened compares as this marker, which keeps a failed comparison
    // readable.
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

class TUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both temporary folders must exist before anything points at them.
        ASSERT_TRUE(Config.isValid());
        ASSERT_TRUE(Folder.isValid());
        OldConfig = qgetenv("XDG_CONFIG_HOME");
        // Redirects the user configuration folder, so the program's settings file lands under
        // Config (see ConfigFile).
        qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
        if (TApplication* App = Application()) App->ResetRun();
        TTrayIcon::SetAvailableForTests(true);
        // The raw pointers let tests read the records while the installed service owns the double.
        auto Clip = std::make_unique<TRecordingClipboard>();
        ClipboardRecord = Clip.get();
        OldClipboard = InstallClipboard(std::move(Clip));
        auto Sh = std::make_unique<TRecordingShell>();
        ShellRecord = Sh.get();
        OldShell = InstallShell(std::move(Sh));
        auto Hp = std::make_unique<TRecordingHelp>();
        HelpRecord = Hp.get();
        OldHelp = InstallHelpSystem(std::move(Hp));
        // Each call is recorded first. When no answer is queued, the box is answered with mrOk.
        OldMessages = InstallMessageBoxHandler([this](const TMessageBoxCall& Call) {
            Messages.push_back(Call);
            if (MessageAnswers.empty()) return static_cast<int>(mrOk);
            const int Answer = MessageAnswers.front();
            MessageAnswers.pop_front();
            return Answer;
        });
        // The show is counted and named even when no answer is queued, so ModalShows also counts
        // unexpected dialogs.
        OldModal = InstallModalHandler([this](QDialog& Dialog) {
            ++ModalShows;
            ModalDialogs.push_back(Dialog.objectName());
            if (ModalAnswers.empty()) {
                ADD_FAILURE() << "unexpected modal dialog " << Dialog.objectName().toStdString();
                return;
            }
            // The answer is taken off the queue before it runs. A dialog it opens, such as the
            // section editor behind bbAdd, therefore gets the next answer.
            auto Answer = std::move(ModalAnswers.front());
            ModalAnswers.pop_front();
            Answer(Dialog);
        });
    }

    void TearDown() override {
        // Windows go first, while the test's handlers and doubles are still installed, so anything
        // they do as they close is still caught.
        TrayPwd.reset();
        Main.reset();
        InstallModalHandler(std::move(OldModal));
        InstallMessageBoxHandler(std::move(OldMessages));
        InstallHelpSystem(std::move(OldHelp));
        InstallShell(std::move(OldShell));
        InstallClipboard(std::move(OldClipboard));
        // Hands tray availability back to the normal check.
        TTrayIcon::SetAvailableForTests(std::nullopt);
        if (TApplication* App = Application()) App->ResetRun();
        qputenv("XDG_CONFIG_HOME", OldConfig);
    }

    std::string DbPath(const char* Name = "test.kvd") const {
        return (Folder.path() + '/' + QString::fromUtf8(Name)).toStdString();
    }
    // The path follows the switch with no space between them.
    std::string FileArgument(const std::string& Path) const { return "/FILE" + Path; }

    // Creates the windows on the database file (the password prompt, when there is one, is
    // answered from ModalAnswers) and, when asked, shows the main window.
    TFMain& Open(const std::string& Path, bool Show = true) {
        // The windows read the settings from the redirected folder, so SetUp must have run.
        Main = std::make_unique<TFMain>(std::vector<std::string>{FileArgument(Path)});
        TrayPwd = std::make_unique<TFTrayPwd>();
        // The silent sound is put in only for a loaded window that is shown, and SoundRecord is
        // set only then.
        if (Show && Main->Loaded()) {
            auto Sound = std::make_unique<TNullCopySound>();
            SoundRecord = Sound.get();
            Main->SoundRes = std::move(Sound);
            Main->show();
        }
        return *Main;
    }

    // Answers: type into an edit box of the dialog and click one of its buttons.
    static std::function<void(QDialog&)> TypeAndClick(const char* Edit, const QString& Text,
                                                      const char* Button) {
        return [=](QDialog& Dialog) {
            auto* Box = Dialog.findChild<QLineEdit*>(QLatin1String(Edit));
            ASSERT_NE(Box, nullptr);
            // Typing then replaces the whole text. Empty text clears the box instead, because
            // typing nothing would leave the old text in place.
            Box->selectAll();
            if (Text.isEmpty())
                Box->clear();
            else
                TypeText(Box, Text);
            Click(Dialog, Button);
        };
    }
    static void Click(QDialog& Dialog, const char* Button) {
        auto* B = Dialog.findChild<QPushButton*>(QLatin1String(Button));
        ASSERT_NE(B, nullptr);
        // A real mouse click, so the button's click goes through its normal signal.
        QTest::mouseClick(B, Qt::LeftButton);
    }

    QString ConfigFile() const { return Config.path() + "/MOX/Keplo.ini"; }
    bool IniHas(const QString& Key) const {
        // A fresh QSettings on each call reads what the program last wrote. A QSettings writes its
        // changes to the file when it is destroyed, at the end of WriteIni.
        QSettings Ini(ConfigFile(), QSettings::IniFormat);
        return Ini.contains(Key);
    }
    QString IniValue(const QString& Key) const {
        QSettings Ini(ConfigFile(), QSettings::IniFormat);
        return Ini.value(Key).toString();
    }
    void WriteIni(const QString& Key, const QString& Value) const {
        QSettings Ini(ConfigFile(), QSettings::IniFormat);
        Ini.setValue(Key, Value);
    }

    // The texts of the list's lines and the entry indexes they carry.
    std::vector<std::string> Lines() const {
        std::vector<std::string> Result;
        // Needs Open to have created Main.
        for (int L = 0; L < Main->lbxAccs->count(); ++L)
            Result.push_back(Main->lbxAccs->LineText(L).toStdString());
        return Result;
    }
    std::vector<int> LineEntries() const {
        std::vector<int> Result;
        for (int L = 0; L < Main->lbxAccs->count(); ++L) Result.push_back(Main->EntryOfLine(L));
        return Result;
    }

    QTemporaryDir Config;
    QTemporaryDir Folder;
    std::unique_ptr<TFMain> Main;
    std::unique_ptr<TFTrayPwd> TrayPwd;

    std::vector<TMessageBoxCall> Messages;
    std::deque<int> MessageAnswers;
    // Consumed first in, first out, one answer for each modal show.
    std::deque<std::function<void(QDialog&)>> ModalAnswers;
    int ModalShows = 0;
    std::vector<QString> ModalDialogs;

    TRecordingClipboard* ClipboardRecord = nullptr;
    TRecordingShell* ShellRecord = nullptr;
    TRecordingHelp* HelpRecord = nullptr;
    TNullCopySound* SoundRecord = nullptr;

private:
    QByteArray OldConfig;
    std::unique_ptr<TClipboard> OldClipboard;
    std::unique_ptr<TShell> OldShell;
    std::unique_ptr<THelpSystem> OldHelp;
    TMessageBoxHandler OldMessages;
    TModalHandler OldModal;
};

} // namespace keplo::test
