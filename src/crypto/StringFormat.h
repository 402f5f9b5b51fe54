#pragma once
// Text encodings: bytes to printable text and back, chosen by a numeric FormatID. The
// encoding classes hold no data; each is used through its class reference, a static object
// of the class (TStringFormat_HEX::ClassInfo), whose operations are all class-level.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/Exception.h"
#include "crypto/ClassRegistry.h"

namespace keplo {

class EStringFormat : public Exception {
public:
    using Exception::Exception;
};

class TStringFormat;
using TStringFormatClass = const TStringFormat*;

// The id that -1 stands for: MIME base 64.
constexpr int32_t DefaultFormatID = 4196;

// The plain copy (FormatID 1), which the hashes use for raw digests.
class TStringFormat {
public:
    static const TStringFormat ClassInfo;
    constexpr TStringFormat() = default;
    virtual ~TStringFormat() = default;
    TStringFormat(const TStringFormat&) = delete;
    TStringFormat& operator=(const TStringFormat&) = delete;

    virtual std::string_view ClassName() const { return "TStringFormat"; }

    // A negative length means up to the terminating zero byte.
    virtual std::string TextToBinary(const void* Value, int32_t Len) const;
    virtual std::string BinaryToText(const void* Value, int32_t Len) const;
    virtual std::string DisplayName() const;
    virtual int32_t FormatID() const { return 1; }
    // The validity check; it checks only text that is to be decoded.
    virtual bool AcceptsInput(const void* Value, int32_t Len, bool Decoding) const;
};

// Hexadecimal, upper-case digits (FormatID 16). Decoding reads digits in either case, restarts
// at the first "X", "x" or "$" and skips everything else.
class TStringFormat_HEX : public TStringFormat {
public:
    static const TStringFormat_HEX ClassInfo;
    constexpr TStringFormat_HEX() = default;
    std::string_view ClassName() const override { return "TStringFormat_HEX"; }
    std::string TextToBinary(const void* Value, int32_t Len) const override;
    std::string BinaryToText(const void* Value, int32_t Len) const override;
    std::string DisplayName() const override { return "Hexadecimal"; }
    int32_t FormatID() const override { return 16; }
    // Decoding accepts only characters of the class's whole table.
    bool AcceptsInput(const void* Value, int32_t Len, bool Decoding) const override;
    // The significant characters by value, then the separators; zero-terminated.
    virtual const char* Alphabet() const;
};

// Hexadecimal, lower-case digits (FormatID 1016).
class TStringFormat_HEXL : public TStringFormat_HEX {
public:
    static const TStringFormat_HEXL ClassInfo;
    constexpr TStringFormat_HEXL() = default;
    std::string_view ClassName() const override { return "TStringFormat_HEXL"; }
    std::string DisplayName() const override { return "Hexadecimal lowercase"; }
    int32_t FormatID() const override { return 1016; }
    const char* Alphabet() const override;
};

// MIME base 64 (FormatID 4196, the default). Decoding skips every character that is not a
// digit or "=", and accepts text without its fill characters.
class TStringFormat_MIME64 : public TStringFormat_HEX {
public:
    static const TStringFormat_MIME64 ClassInfo;
    constexpr TStringFormat_MIME64() = default;
    std::string_view ClassName() const override { return "TStringFormat_MIME64"; }
    std::string TextToBinary(const void* Value, int32_t Len) const override;
    std::string BinaryToText(const void* Value, int32_t Len) const override;
    std::string DisplayName() const override { return "MIME Base 64"; }
    int32_t FormatID() const override { return 4196; }
    const char* Alphabet() const override;
};

// UU coding (FormatID 21845): lines of up to 45 bytes, each a length character and groups of
// four characters, one line straight after the other.
class TStringFormat_UU : public TStringFormat {
public:
    static const TStringFormat_UU ClassInfo;
    constexpr TStringFormat_UU() = default;
    std::string_view ClassName() const override { return "TStringFormat_UU"; }
    std::string TextToBinary(const void* Value, int32_t Len) const override;
    std::string BinaryToText(const void* Value, int32_t Len) const override;
    std::string DisplayName() const override { return "UU Coding"; }
    int32_t FormatID() const override { return 21845; }
    // Decoding accepts only text whose lines carry as many data characters as they announce.
    bool AcceptsInput(const void* Value, int32_t Len, bool Decoding) const override;
    virtual const char* Alphabet() const;
};

// XX coding (FormatID 22616): UU coding with its own table.
class TStringFormat_XX : public TStringFormat_UU {
public:
    static const TStringFormat_XX ClassInfo;
    constexpr TStringFormat_XX() = default;
    std::string_view ClassName() const override { return "TStringFormat_XX"; }
    std::string DisplayName() const override { return "XX Coding"; }
    int32_t FormatID() const override { return 22616; }
    const char* Alphabet() const override;
};

inline std::string ShortClassName(TStringFormatClass Class) {
    return Class ? ShortClassName(Class->ClassName()) : std::string();
}

// The registry, by FormatID (-1 meaning DefaultFormatID); none when no class has the id.
TStringFormatClass StringFormatByID(int32_t ID);
// Appends each class, or puts it in place of the class registered with its id; null
// elements and classes with the id -1 are skipped. Creates the registry when needed.
void RegisterStringFormats(std::initializer_list<TStringFormatClass> Classes);
// Frees the registry (the end of the library's core unit).
void FreeStringFormats();

// Bytes to text and back in the encoding of ID. A null pointer, the id 0 or empty input give
// the empty result; an unknown id or input the encoding refuses raises EStringFormat.
std::string BinaryToFormat(const void* Value, int32_t Len, int32_t ID);
std::string FormatToBinary(const void* Value, int32_t Len, int32_t ID);
inline std::string BinaryToFormat(std::string_view Value, int32_t ID) {
    return BinaryToFormat(Value.data(), static_cast<int32_t>(Value.size()), ID);
}
inline std::string FormatToBinary(std::string_view Value, int32_t ID) {
    return FormatToBinary(Value.data(), static_cast<int32_t>(Value.size()), ID);
}

// The position of C among the first Count characters of Table, or -1.
int32_t FindInTable(char C, const char* Table, int32_t Count);

} // namespace keplo
