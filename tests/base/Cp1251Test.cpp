/*
 * Checks the conversion between code page 1251 bytes and UTF-8 in both directions, and FitsCp1251,
 * which tells whether UTF-8 text can be held in that code page.
 */
#include "base/Cp1251.h"

#include <gtest/gtest.h>

using namespace keplo;

TEST(Cp1251, EveryByteRoundTrips) {
    std::string All;
    // All 256 byte values go through, so every byte must map to some UTF-8 sequence that comes
    // back as that same byte.
    for (int b = 0; b < 256; ++b) All += static_cast<char>(b);
    const std::string Utf8 = Cp1251ToUtf8(All);
    EXPECT_EQ(Utf8ToCp1251(Utf8), All);
    EXPECT_TRUE(FitsCp1251(Utf8));
}

TEST(Cp1251, KnownCharacters) {
    struct Case {
        const char* Utf8;
        std::string Bytes;
    } const Cases[] = {
        {"Web", "Web"},          {"Пароль", "\xCF\xE0\xF0\xEE\xEB\xFC"},
        {"Ёё", "\xA8\xB8"},      {"€№", "\x88\xB9"},
        {"«»—", "\xAB\xBB\x97"}, {"яЯаА", "\xFF\xDF\xE0\xC0"},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(Utf8ToCp1251(C.Utf8), C.Bytes) << C.Utf8;
        EXPECT_EQ(Cp1251ToUtf8(C.Bytes), C.Utf8) << C.Utf8;
    }
}

TEST(Cp1251, RefusesWhatItCannotHold) {
    // Characters outside the code page, malformed UTF-8 and sequences cut short must all throw,
    // and FitsCp1251 must agree.
    for (const char* Text : {"日本", "ä", "\xF0\x9F\x98\x80", "abc\xFF", "\xC3", "\xE2\x82"}) {
        EXPECT_THROW(Utf8ToCp1251(Text), ECodePageError) << Text;
        EXPECT_FALSE(FitsCp1251(Text)) << Text;
    }
}
