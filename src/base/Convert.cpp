/*
 * Parses signed 32-bit decimal text by building the value as a negative number, so INT32_MIN needs
 * no special case.
 */
#include "base/Convert.h"

#include <string>

#include "base/Cp1251.h"

namespace keplo {

std::int32_t StrToInt(std::string_view Text) {
    std::size_t i = 0;
    bool Negative = false;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) Negative = Text[i++] == '-';
    bool Valid = i < Text.size();
    // Accumulated as the negative value, which reaches one further than the positive one.
    std::int64_t Value = 0;
    for (; Valid && i < Text.size(); ++i) {
        const char C = Text[i];
        if (C < '0' || C > '9') {
            Valid = false;
            break;
        }
        Value = Value * 10 - (C - '0');
        // Once the value drops below INT32_MIN the loop stops, so the 64-bit value never
        // overflows. Traced: 2147483648 reaches -2147483648 here, then fails the check after
        // negation; -2147483648 passes.
        if (Value < INT32_MIN) Valid = false;
    }
    if (Valid && !Negative) {
        Value = -Value;
        if (Value > INT32_MAX) Valid = false;
    }
    if (!Valid) throw EConvertError("'" + Cp1251ToUtf8(Text) + "' is not a valid integer value");
    return static_cast<std::int32_t>(Value);
}

} // namespace keplo
