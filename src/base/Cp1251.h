#pragma once
// Code page 1251, the 8-bit encoding of every string the database and the library hold.
// The UI speaks UTF-8 (through QString); the conversion happens only at that boundary.
#include <optional>
#include <string>
#include <string_view>

#include "base/Exception.h"
#include "base/SecureString.h"

namespace keplo {

class ECodePageError : public Exception {
public:
    using Exception::Exception;
};

// Every one of the 256 bytes has a character (0x98, unassigned, maps to U+0098), so
// any byte string survives a trip through UTF-8 and back.
std::string Cp1251ToUtf8(std::string_view Bytes);
// Raises ECodePageError for text that is not valid UTF-8 or holds a character the
// code page cannot hold; nothing is ever replaced by '?'.
std::string Utf8ToCp1251(std::string_view Utf8);
// The same for secret text: the result wipes itself.
SecureString SecretCp1251ToUtf8(std::string_view Bytes);
SecureString SecretUtf8ToCp1251(std::string_view Utf8);
// One character each way; nullopt for a character that the code page cannot hold.
char32_t Cp1251ToUnicode(unsigned char Byte);
std::optional<unsigned char> UnicodeToCp1251(char32_t C);
// True when every character of the UTF-8 text has a code page 1251 byte.
bool FitsCp1251(std::string_view Utf8);

} // namespace keplo
