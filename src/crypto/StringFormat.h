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
