/*
 * Checks StrToInt: signed decimal text within the 32-bit range converts, and any other text,
 * including an empty one, surrounding spaces, hex or another prefix, a fraction or a value one
 * past either end, raises EConvertError with a message that quotes the text.
 */
#include "base/Convert.h"

#include <gtest/gtest.h>

#include <string>

using namespace keplo;

// Both ends of the 32-bit range are listed, and the other test has the values one past each, so a
// range check off by one fails here or there.
TEST(Convert, DecimalIntegersWithAnOptionalSign) {
    const struct {
        const char* Text;
        std::int32_t Value;
    } Cases[] = {
        {"0", 0},
        {"5", 5},
        {"-5", -5},
        {"+17", 17},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    // The streamed text names the failing case, because every case reports from this same line.
    for (const auto& C : Cases) EXPECT_EQ(StrToInt(C.Text), C.Value) << C.Text;
}

TEST(Convert, AnythingElseIsNoInteger) {
    for (const char* Text : {"", "-", "+", " 5", "5 ", "1a", "0x10", "$10", "1.5", "--1",
                             "2147483648", "-2147483649", "99999999999999999999"}) {
        try {
            StrToInt(Text);
            ADD_FAILURE() << "taken: '" << Text << "'";
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), std::string("'") + Text + "' is not a valid integer value");
        }
    }
}

TEST(Convert, MessageShowsCodePageTextAsUtf8) {
    try {
        StrToInt("\xEF\xFF\xF2\xFC"); // пять
        FAIL();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "'пять' is not a valid integer value");
    }
}
