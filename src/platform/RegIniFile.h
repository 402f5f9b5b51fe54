#pragma once
// TRegIniFile: the program's settings key, kept as the ini file "MOX/Keplo.ini" in the user's
// configuration folder. A section is a group of the file; the empty section is the key itself.
// Every value is written as text: integers as their decimal digits, booleans as "1" and "0".
// Reading never fails: a missing value, a text that is no integer, or a value of another
// kind (a list, a byte array, any typed value) gives the caller's default.
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace keplo {

class TRegIniFile {
public:
    // Opens the program's key ("MOX/Keplo.ini" in the configuration folder of the moment).
    TRegIniFile();
    // Opens the settings kept in the given file (tests, tools).
    explicit TRegIniFile(const QString& FileName);
    // Writes what is pending; a failure is not reported (see Flush).
    ~TRegIniFile();
    TRegIniFile(const TRegIniFile&) = delete;
    TRegIniFile& operator=(const TRegIniFile&) = delete;

    // Where the program's key lives: <configuration folder>/MOX/Keplo.ini.
    static QString DefaultFileName();
    QString FileName() const;

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    // An integer read with the default 1 or 0; any value other than 0 is on.
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;

    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    void WriteBool(const QString& Section, const QString& Ident, bool Value);

    bool ValueExists(const QString& Section, const QString& Ident) const;
    void DeleteKey(const QString& Section, const QString& Ident);

    // Writes what is pending now; false when the file could not be written.
    bool Flush();

private:
    // The value as text, or nothing when it is missing or not a plain string.
    std::optional<QString> ReadText(const QString& Section, const QString& Ident) const;

    std::unique_ptr<QSettings> Settings;
};

// The strict integer form of the settings: an optional sign and decimal digits, nothing else,
// within 32 bits. Nothing for any other text.
std::optional<int> ParseSettingsInteger(const QString& Text);

} // namespace keplo
