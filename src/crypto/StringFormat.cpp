/*
 * Converts between raw bytes and text encodings (hexadecimal written in upper or lower case, base
 * 64, UU) and keeps a registry of format classes that are looked up by numeric ID. Each format is
 * a singleton ClassInfo object with virtual BinaryToText, TextToBinary and AcceptsInput; the base
 * class copies bytes unchanged. BinaryToFormat and FormatToBinary resolve an ID through the
 * registry, ask AcceptsInput first and raise EStringFormat when it refuses, then convert.
 * RegisterStringFormats must run before any lookup can succeed, and FreeStringFormats empties the
 * registry again.
 */
#include "crypto/StringFormat.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/Text.h"

namespace keplo {

namespace {

// The display name is taken once, at registration.
struct TStringFormatEntry {
    std::string Text; // the display name
    TStringFormatClass Class;
};

// Null until RegisterStringFormats runs; while it is null, StringFormatByID finds nothing.
std::unique_ptr<TClassRegistry<TStringFormatEntry>> Registry;

// Only the first "%s" is replaced; a pattern without one comes back unchanged.
std::string FormatMessage(const char* Pattern, std::string_view Arg) {
    std::string Result = Pattern;
    const auto Pos = Result.find("%s");
    if (Pos != std::string::npos) Result.replace(Pos, 2, Arg);
    return Result;
}

// A negative length stands for the length up to the terminating zero byte.
int32_t EffectiveLength(const void* Value, int32_t Len) {
    // A null pointer counts as empty whatever Len says, so every converter returns an empty result
    // for it.
    if (Value == nullptr) return 0;
    if (Len < 0) return static_cast<int32_t>(std::strlen(static_cast<const char*>(Value)));
    return Len;
}

} // namespace

// The base format's singleton; DisplayName recognises it by its address.
const TStringFormat TStringFormat::ClassInfo;

// The identity conversion: "AB" with Len -1 gives the two bytes 'A' and 'B'.
std::string TStringFormat::TextToBinary(const void* Value, int32_t Len) const {
    Len = EffectiveLength(Value, Len);
    if (Len == 0) return {};
    return std::string(static_cast<const char*>(Value), static_cast<std::size_t>(Len));
}

// The qualified call skips virtual dispatch, so a derived class that overrides only TextToBinary
// still gets a plain copy here.
std::string TStringFormat::BinaryToText(const void* Value, int32_t Len) const {
    return TStringFormat::TextToBinary(Value, Len);
}

std::string TStringFormat::DisplayName() const {
    // Only this one object gets the fixed name; every other object is named after its class.
    if (this == &TStringFormat::ClassInfo) return "copy Input to Output";
    return ShortClassName(ClassName());
}

bool TStringFormat::AcceptsInput(const void*, int32_t, bool) const {
    return true;
}

// ---- hexadecimal ----

namespace {

// The tables: the significant characters by value, then the separators (order immaterial).
constexpr char kHexTable[] = "0123456789ABCDEFX$"
                             " abcdefhHx()[]{},;:-_/\\*+\"'\t\n\r";
constexpr char kHexLTable[] = "0123456789abcdefX$"
                              " ABCDEFhHx()[]{},;:-_/\\*+\"'\t\n\r";
// Indexes 0 to 63 hold the digits by value and index 64 holds the fill character; everything after
// that is a separator.
constexpr char kMime64Table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="
                                " $()[]{},;:-_\\*\"'\t\n\r";
constexpr char kUUTable[] = "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
                            " \t\n\r";
constexpr char kXXTable[] = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                            " \"()[]'\t\n\r";
// These sizes keep the fixed search counts used below (18, 64, 65) inside each table's significant
// part.
static_assert(sizeof(kHexTable) - 1 == 48 && sizeof(kHexLTable) - 1 == 48);
static_assert(sizeof(kMime64Table) - 1 == 85);
static_assert(sizeof(kUUTable) - 1 == 68 && sizeof(kXXTable) - 1 == 74);

// Every character of the text occurs somewhere in the table.
bool AllInTable(const char* Text, int32_t Len, const char* Table) {
    // The whole table is searched, separators included, so separators pass the acceptance test.
    const auto Count = static_cast<int32_t>(std::strlen(Table));
    for (int32_t i = 0; i < Len; ++i)
        if (FindInTable(Text[i], Table, Count) < 0) return false;
    return true;
}

} // namespace

// The singletons whose addresses the registry holds.
const TStringFormat_HEX TStringFormat_HEX::ClassInfo;
const TStringFormat_HEXL TStringFormat_HEXL::ClassInfo;
const TStringFormat_MIME64 TStringFormat_MIME64::ClassInfo;
const TStringFormat_UU TStringFormat_UU::ClassInfo;
const TStringFormat_XX TStringFormat_XX::ClassInfo;

const char* TStringFormat_HEX::Alphabet() const {
    return kHexTable;
}
const char* TStringFormat_HEXL::Alphabet() const {
    return kHexLTable;
}
const char* TStringFormat_MIME64::Alphabet() const {
    return kMime64Table;
}
const char* TStringFormat_UU::Alphabet() const {
    return kUUTable;
}
const char* TStringFormat_XX::Alphabet() const {
    return kXXTable;
}

// Each byte becomes two digits, high half first: 0x1F gives "1F" with the HEX table and "1f" with
// the HEXL table.
std::string TStringFormat_HEX::BinaryToText(const void* Value, int32_t Len) const {
    Len = EffectiveLength(Value, Len);
    const char* Table = Alphabet();
    const auto* P = static_cast<const uint8_t*>(Value);
    std::string Text;
    Text.reserve(static_cast<std::size_t>(Len) * 2);
    for (int32_t i = 0; i < Len; ++i) {
        Text.push_back(Table[P[i] >> 4]);
        Text.push_back(Table[P[i] & 15]);
    }
    return Text;
}

std::string TStringFormat_HEX::TextToBinary(const void* Value, int32_t Len) const {
    Len = EffectiveLength(Value, Len);
    const auto* P = static_cast<const char*>(Value);
    std::string Bytes;
    bool MarkerSeen = false;
    int High = -1; // the first half of a byte, while its second is awaited
    for (int32_t i = 0; i < Len; ++i) {
        // Letters count in either case, in both hexadecimal classes.
        const int32_t Pos = FindInTable(UpCaseLatin(P[i]), kHexTable, 18);
        if (Pos < 0) continue;
        // Positions 16 and 17 are the markers 'X' and '$'. For "0x1f", the '0' is dropped by the
        // marker, and '1' and 'F' then make the byte 0x1F.
        if (Pos >= 16) {
            // The first marker ("0x1F", "$1F") drops everything before it; later ones are skipped.
            if (!MarkerSeen) {
                MarkerSeen = true;
                Bytes.clear();
                High = -1;
            }
            continue;
        }
        if (High < 0) {
            High = Pos;
        } else {
            Bytes.push_back(static_cast<char>(High * 16 + Pos));
            High = -1;
        }
    }
    // A last digit without a partner is not part of the result.
    return Bytes;
}

bool TStringFormat_HEX::AcceptsInput(const void* Value, int32_t Len, bool Decoding) const {
    if (!Decoding) return true;
    // Each format checks against its own Alphabet, whose separators include the other letter case.
    return AllInTable(static_cast<const char*>(Value), EffectiveLength(Value, Len), Alphabet());
}

// ---- base 64 ----

std::string TStringFormat_MIME64::BinaryToText(const void* Value, int32_t Len) const {
    Len = EffectiveLength(Value, Len);
    const char* Table = Alphabet();
    const auto* P = static_cast<const uint8_t*>(Value);
    std::string Text;
    // Four characters for every started group of three bytes: 4 bytes reserve 8.
    Text.reserve(static_cast<std::size_t>((Len + 2) / 3) * 4);
    for (int32_t i = 0; i < Len; i += 3) {
        const int32_t N = std::min<int32_t>(3, Len - i);
        uint32_t Group = uint32_t(P[i]) << 16;
        if (N > 1) Group |= uint32_t(P[i + 1]) << 8;
        if (N > 2) Group |= P[i + 2];
        Text.push_back(Table[(Group >> 18) & 63]);
        Text.push_back(Table[(Group >> 12) & 63]);
        // A short group is filled with '=': the single byte 0x4D gives group 0x4D0000, digits 19
        // and 16, and the text "TQ==".
        Text.push_back(N > 1 ? Table[(Group >> 6) & 63] : '=');
        Text.push_back(N > 2 ? Table[Group & 63] : '=');
    }
    return Text;
}

std::string TStringFormat_MIME64::TextToBinary(const void* Value, int32_t Len) const {
    Len = EffectiveLength(Value, Len);
    const char* Table = Alphabet();
    const auto* P = static_cast<const char*>(Value);
    // Only the 64 digits and the fill character count; line breaks and blanks fall away.
    std::string Digits;
    for (int32_t i = 0; i < Len; ++i)
        if (FindInTable(P[i], Table, 65) >= 0) Digits.push_back(P[i]);
    if (Digits.empty()) return {};
    while (Digits.size() % 4 != 0) Digits.push_back('=');
    std::string Bytes;
    // Each group allows three bytes, and every fill character takes one away: "TQ==" leaves 3 - 2
    // = 1, giving the byte 0x4D.
    auto Left = static_cast<int64_t>(Digits.size() * 3 / 4);
    for (std::size_t g = 0; g < Digits.size() && Left > 0; g += 4) {
        uint32_t Group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int32_t Pos = FindInTable(Digits[g + k], Table, 65);
            Group <<= 6;
            if (Pos == 64) {
                --Left;
            } else {
                Group += static_cast<uint32_t>(Pos);
            }
        }
        const int64_t N = std::min<int64_t>(Left, 3);
        // Bytes are taken from the 24-bit group high byte first.
        for (int64_t k = 0; k < N; ++k) Bytes.push_back(static_cast<char>(Group >> (16 - 8 * k)));
        Left -= 3;
    }
    return Bytes;
}

// ---- UU and XX ----

std::string TStringFormat_UU::BinaryToText(const void* Value, int32_t Len) const {
    Len = EffectiveLength(Value, Len);
    const char* Table = Alphabet();
    const auto* P = static_cast<const uint8_t*>(Value);
    std::string Text;
    for (int32_t Line = 0; Line < Len; Line += 45) {
        const int32_t N = std::min<int32_t>(45, Len - Line);
        // Each line of at most 45 bytes opens with the table character at the index of its byte
        // count.
        Text.push_back(Table[N]);
        for (int32_t i = 0; i < N; i += 3) {
            uint32_t Group = uint32_t(P[Line + i]) << 16;
            if (i + 1 < N) Group |= uint32_t(P[Line + i + 1]) << 8;
            if (i + 2 < N) Group |= P[Line + i + 2];
            // A short last group is padded with zero bits but still writes four characters, so 4
            // bytes give a length character followed by 8 data characters.
            for (int Shift = 18; Shift >= 0; Shift -= 6)
                Text.push_back(Table[(Group >> Shift) & 63]);
        }
    }
    return Text;
}

std::string TStringFormat_UU::TextToBinary(const void* Value, int32_t Len) const {
    Len = EffectiveLength(Value, Len);
    const char* Table = Alphabet();
    const auto* P = static_cast<const char*>(Value);
    auto Invalid = [this] {
        return EStringFormat(FormatMessage("Input is not an valid %s Format.", DisplayName()));
    };
    std::string Bytes;
    int32_t i = 0;
    while (i < Len) {
        // The count character is searched only among the 64 digits; a separator there, or a count
        // above 45, ends the decoding with an error.
        int32_t N = FindInTable(P[i++], Table, 64);
        if (N < 0 || N > 45) throw Invalid();
        while (N > 0) {
            uint32_t Group = 0;
            int Got = 0;
            // Characters outside the 64 digits are passed over until four digits make a 24-bit
            // group.
            while (Got < 4 && i < Len) {
                const int32_t Pos = FindInTable(P[i++], Table, 64);
                if (Pos < 0) continue; // separators between data characters
                Group = (Group << 6) | static_cast<uint32_t>(Pos);
                ++Got;
            }
            // A line that announces more than its text holds: no byte is made up.
            if (Got < 4) throw Invalid();
            // At most N bytes are taken from the group, so the padding bits of a line's last group
            // are dropped.
            for (int k = 0; k < std::min<int32_t>(N, 3); ++k)
                Bytes.push_back(static_cast<char>(Group >> (16 - 8 * k)));
            N -= 3;
        }
    }
    return Bytes;
}

bool TStringFormat_UU::AcceptsInput(const void* Value, int32_t Len, bool Decoding) const {
    if (!Decoding) return true;
    Len = EffectiveLength(Value, Len);
    const char* Table = Alphabet();
    const auto Count = static_cast<int32_t>(std::strlen(Table));
    const auto* P = static_cast<const char*>(Value);
    int32_t Expected = 0; // data characters still to come in the current line
    for (int32_t i = 0; i < Len; ++i) {
        // The full table is searched, so separators are accepted here.
        const int32_t Pos = FindInTable(P[i], Table, Count);
        if (Pos < 0) return false;
        if (Expected == 0) {
            if (Pos > 45) return false;
            // A count of N expects (4 * N + 2) / 3 data characters: 3 for 2 bytes. Separators
            // (index 64 and above) do not reduce the count.
            Expected = (4 * Pos + 2) / 3;
        } else if (Pos < 64) {
            --Expected;
        }
    }
    // The input is accepted only when the last line is complete; empty input is accepted.
    return Expected == 0;
}

int32_t FindInTable(char C, const char* Table, int32_t Count) {
    // The first match wins, and the search stops at Count or at the table's end, whichever comes
    // first.
    for (int32_t i = 0; i < Count && Table[i] != 0; ++i)
        if (Table[i] == C) return i;
    return -1;
}

TStringFormatClass StringFormatByID(int32_t ID) {
    // -1 selects DefaultFormatID; the first entry with a matching ID is returned.
    if (ID == -1) ID = DefaultFormatID;
    if (!Registry) return nullptr;
    for (const auto& E : Registry->Items())
        if (E.Class->FormatID() == ID) return E.Class;
    return nullptr;
}

void RegisterStringFormats(std::initializer_list<TStringFormatClass> Classes) {
    if (!Registry) Registry = std::make_unique<TClassRegistry<TStringFormatEntry>>();
    for (TStringFormatClass Class : Classes) {
        // Null classes and those with ID -1 are skipped. A known ID is replaced in place, keeping
        // its position, so IDs stay unique.
        if (Class == nullptr || Class->FormatID() == -1) continue;
        bool Replaced = false;
        for (auto& E : Registry->Items()) {
            if (E.Class->FormatID() == Class->FormatID()) {
                E = TStringFormatEntry{Class->DisplayName(), Class};
                Replaced = true;
                break;
            }
        }
        if (!Replaced) Registry->Items().push_back({Class->DisplayName(), Class});
    }
}

void FreeStringFormats() {
    // After this, lookups return null and conversions throw until formats are registered again.
    Registry.reset();
}

namespace {

TStringFormatClass FormatForConversion(const void* Value, int32_t& Len, int32_t ID) {
    // A null value or ID 0 gives null, and the callers then return an empty string without error.
    // Len comes back resolved, and an unknown ID throws.
    if (Value == nullptr || ID == 0) return nullptr;
    Len = EffectiveLength(Value, Len);
    if (Len == 0) return nullptr;
    TStringFormatClass Class = StringFormatByID(ID);
    if (Class == nullptr)
        throw EStringFormat("String Format \"" + std::to_string(ID) + "\" not exists.");
    return Class;
}

} // namespace

std::string BinaryToFormat(const void* Value, int32_t Len, int32_t ID) {
    TStringFormatClass Class = FormatForConversion(Value, Len, ID);
    if (Class == nullptr) return {};
    // Encoding is refused only by a format whose AcceptsInput rejects it.
    if (!Class->AcceptsInput(Value, Len, false))
        throw EStringFormat(
            FormatMessage("Input can not be convert to %s Format.", Class->DisplayName()));
    return Class->BinaryToText(Value, Len);
}

std::string FormatToBinary(const void* Value, int32_t Len, int32_t ID) {
    TStringFormatClass Class = FormatForConversion(Value, Len, ID);
    if (Class == nullptr) return {};
    if (!Class->AcceptsInput(Value, Len, true))
        throw EStringFormat(
            FormatMessage("Input is not an valid %s Format.", Class->DisplayName()));
    return Class->TextToBinary(Value, Len);
}

} // namespace keplo
