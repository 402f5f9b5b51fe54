#pragma once
// Text-to-number conversion of the run time.
#include <cstdint>
#include <string_view>

#include "base/Exception.h"

namespace keplo {

// Text that is no number of the kind asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The decimal text of a signed 32-bit integer: an optional sign and at least one digit,
// nothing else (no blanks). Anything else, or a value outside the 32-bit range, raises
// EConvertError "'<text>' is not a valid integer value"; Text is taken as code page 1251
// and shown in the message as UTF-8.
std::int32_t StrToInt(std::string_view Text);

} // namespace keplo
