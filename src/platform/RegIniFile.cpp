/*
 * Keeps settings in one owned QSettings in INI format, where each Section and Ident pair becomes
 * one key path. Every write goes through WriteString as text. ReadString and ReadInteger go
 * through ReadText, and ReadBool goes through ReadInteger, so a value of the wrong kind or form
 * falls back to the caller's default. Flush and the destructor call sync to write pending changes.
 */
#include "platform/RegIniFile.h"

#include <QDir>
#include <QMetaType>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <limits>

namespace keplo {
namespace {

// The key itself is the file's top level; QSettings keeps that as its "General" group.
QString KeyPath(const QString& Section, const QString& Ident) {
    // Section "Sets" with Ident "HotKey" gives "Sets/HotKey".
    return Section.isEmpty() ? Ident : Section + '/' + Ident;
}

} // namespace

std::optional<int> ParseSettingsInteger(const QString& Text) {
    qsizetype I = 0;
    bool Negative = false;
    if (I < Text.size() && (Text[I] == '+' || Text[I] == '-')) {
        Negative = Text[I] == '-';
        ++I;
    }
    // An empty text, or a lone "+" or "-", is rejected here.
    if (I == Text.size()) return std::nullopt;
    // Accumulate towards the negative side, which holds one value more.
    constexpr long long Limit = -static_cast<long long>(std::numeric_limits<int>::min());
    long long Magnitude = 0;
    for (; I < Text.size(); ++I) {
        const char16_t C = Text[I].unicode();
        if (C < u'0' || C > u'9') return std::nullopt;
        Magnitude = Magnitude * 10 + (C - u'0');
        // The check runs after each digit, so Magnitude stays below about 2.2e10 and long long
        // never overflows. For example, "-2147483648" reaches exactly Limit and passes.
        if (Magnitude > Limit) return std::nullopt;
    }
    // "2147483648" survives the loop only because a negative value may reach it, and it is
    // rejected here.
    if (!Negative && Magnitude > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(Negative ? -Magnitude : Magnitude);
}

QString TRegIniFile::DefaultFileName() {
    QString Folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Never the root of the file system, whatever the environment lacks.
    if (Folder.isEmpty()) Folder = QDir::homePath() + "/.config";
    // With a configuration folder of "~/.config", this gives "~/.config/MOX/Keplo.ini".
    return Folder + "/MOX/Keplo.ini";
}

TRegIniFile::TRegIniFile() : TRegIniFile(DefaultFileName()) {}

TRegIniFile::TRegIniFile(const QString& FileName)
    : Settings(std::make_unique<QSettings>(FileName, QSettings::IniFormat)) {}

TRegIniFile::~TRegIniFile() {
    // The result of this sync is not checked, so a failed write is lost silently.
    Settings->sync();
}

QString TRegIniFile::FileName() const {
    return Settings->fileName();
}

std::optional<QString> TRegIniFile::ReadText(const QString& Section, const QString& Ident) const {
    const QVariant Value = Settings->value(KeyPath(Section, Ident));
    // The file holds plain text for everything we write; a list ("1, 2"), a byte array or a
    // typed value ("@Rect(...)") is something else and counts as missing.
    if (Value.metaType().id() != QMetaType::QString) return std::nullopt;
    return Value.toString();
}

QString TRegIniFile::ReadString(const QString& Section, const QString& Ident,
                                const QString& Default) const {
    return ReadText(Section, Ident).value_or(Default);
}

int TRegIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const {
    const std::optional<QString> Text = ReadText(Section, Ident);
    if (!Text) return Default;
    // Texts such as "12abc", " 5" or "99999999999" give Default, never a partial or clipped
    // number.
    return ParseSettingsInteger(*Text).value_or(Default);
}

bool TRegIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const {
    // For example, "-3" reads as true, while "yes" falls back to Default as 1 or 0.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
    Settings->setValue(KeyPath(Section, Ident), Value);
}

void TRegIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value) {
    // QString::number writes plain decimal such as "-42", which ParseSettingsInteger reads back
    // exactly.
    WriteString(Section, Ident, QString::number(Value));
}

void TRegIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value) {
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TRegIniFile::ValueExists(const QString& Section, const QString& Ident) const {
    // This is true for a value of any kind, even one that ReadText treats as missing.
    return Settings->contains(KeyPath(Section, Ident));
}

void TRegIniFile::DeleteKey(const QString& Section, const QString& Ident) {
    Settings->remove(KeyPath(Section, Ident));
}

bool TRegIniFile::Flush() {
    Settings->sync();
    // The status is checked right after sync, so a file that could not be written turns into
    // false.
    return Settings->status() == QSettings::NoError;
}

} // namespace keplo
