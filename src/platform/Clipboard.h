#pragma once
// The clipboard. A copied secret carries the hint by which clipboard managers leave passwords
// out of their history ("x-kde-passwordManagerHint" = "secret").
#include <QString>

#include <memory>

namespace keplo {

inline constexpr const char* PasswordManagerHintFormat = "x-kde-passwordManagerHint";

class TClipboard {
public:
    virtual ~TClipboard() = default;
    virtual void SetText(const QString& Text, bool Secret) = 0;
};

class TSystemClipboard final : public TClipboard {
public:
    void SetText(const QString& Text, bool Secret) override;
};

TClipboard& Clipboard();
std::unique_ptr<TClipboard> InstallClipboard(std::unique_ptr<TClipboard> Clipboard);

} // namespace keplo
