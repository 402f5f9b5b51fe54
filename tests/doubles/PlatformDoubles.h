#pragma once
// Recording stand-ins of the platform's services for the tests: each keeps what it was asked
// to do and does nothing else.
#include "platform/Clipboard.h"
#include "platform/CopySound.h"
#include "platform/Help.h"
#include "platform/Shell.h"

#include <QString>
#include <QUrl>

#include <vector>

namespace keplo {

// For tests: keeps the last copy.
class TRecordingClipboard final : public TClipboard {
public:
    void SetText(const QString& NewText, bool NewSecret) override {
        Text = NewText;
        Secret = NewSecret;
        ++Copies;
    }
    QString Text;
    bool Secret = false;
    int Copies = 0;
};

// For tests: remembers the requests and shows nothing.
class TRecordingHelp final : public THelpSystem {
public:
    void ShowContext(int Context) override { Contexts.push_back(Context); }
    void Quit() override { ++Quits; }
    std::vector<int> Contexts;
    int Quits = 0;
};

// For tests: remembers what would have been opened.
class TRecordingShell final : public TShell {
public:
    bool OpenUrl(const QUrl& Url) override {
        Urls.push_back(Url);
        return Result;
    }
    std::vector<QUrl> Urls;
    bool Result = true;
};

// For tests: counts what would have been heard.
class TNullCopySound final : public TCopySound {
public:
    bool Load() override { return FLoaded = true; }
    bool Loaded() const override { return FLoaded; }
    void Play() override {
        if (FLoaded) ++Plays;
    }
    int Plays = 0;

private:
    bool FLoaded = false;
};

} // namespace keplo
