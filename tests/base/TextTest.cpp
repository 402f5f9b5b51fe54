/*
 * Checks the byte-string case helpers: the Latin versions fold only A to Z, the Ansi versions also
 * fold the letters of code page 1251, and FindTextLatin finds text ignoring Latin case, checked
 * against a brute-force search over random inputs. SecureWipe and SecureFill overwrite bytes in
 * place.
 */
#include "base/Text.h"
#include "base/Cp1251.h"
#include "base/Wipe.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace keplo;

TEST(Text, OnlyLatinLettersHaveCase) {
    EXPECT_EQ(UpperCaseLatin("abcXYZ09_\xE0\xFF"), "ABCXYZ09_\xE0\xFF");
    EXPECT_EQ(LowerCaseLatin("ABC\xC0"), "abc\xC0");
    EXPECT_TRUE(SameTextLatin("File", "fILE"));
    EXPECT_FALSE(SameTextLatin("\xE0", "\xC0")); // Cyrillic а and А differ
    EXPECT_FALSE(SameTextLatin("abc", "abcd"));
    EXPECT_LT(CompareTextLatin("a", "B"), 0);
    EXPECT_GT(CompareTextLatin("\xE0", "z"), 0); // bytes compare unsigned
}

// The pairs of code page 1251: Latin, Cyrillic а..я, and the letters outside that run.
TEST(Text, LocaleCaseCoversCodePage1251) {
    const struct {
        unsigned char Lower, Upper;
    } Pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0xE0, 0xC0}, {0xFF, 0xDF}, {0xB8, 0xA8},
                 {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xB4, 0xA5}, {0xA2, 0xA1},
                 {0xBC, 0xA3}, {0xBE, 0xBD}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
                 {0x9E, 0x8E}, {0x9F, 0x8F}, {0x90, 0x80}, {0x83, 0x81}};
    for (const auto& P : Pairs) {
        EXPECT_EQ(UpCaseAnsi(P.Lower), P.Upper) << int(P.Lower);
        // Upper-casing a letter that is already upper leaves it alone, so each pair is checked
        // from both sides.
        EXPECT_EQ(UpCaseAnsi(P.Upper), P.Upper) << int(P.Upper);
    }
    const unsigned char Caseless[] = {'0', '_', 0x7F, 0x98, 0xB9}; // 0xB9 is the numero sign
    for (const unsigned char C : Caseless) EXPECT_EQ(UpCaseAnsi(C), C) << int(C);
    EXPECT_TRUE(SameTextAnsi("\xC1\xEB\xEE\xF3 Fish", "\xE1\xCB\xCE\xD3 fISH")); // Блоу
    EXPECT_FALSE(SameTextAnsi("\xE0", "\xE1"));
    EXPECT_FALSE(SameTextAnsi("abc", "abcd"));
}

TEST(Text, FindIgnoringLatinCase) {
    EXPECT_EQ(FindTextLatin("Hello World", "WORLD"), 6u);
    // An empty mask matches at 0, and a mask longer than the name is never found.
    EXPECT_EQ(FindTextLatin("abc", ""), 0u);
    EXPECT_EQ(FindTextLatin("ab", "abc"), std::string::npos);
    EXPECT_EQ(FindTextLatin("\xCF\xE0\xF0", "\xEF"), std::string::npos);
    struct TCase {
        const char* Name;
        const char* Mask;
        bool Found;
    };
    // "@" and "`" differ by 0x20 just as "A" and "a" do but are not letters, so folding by that
    // bit alone would wrongly match them; Cyrillic pairs must not match across case either.
    const TCase Cases[] = {
        {"", "", true},       {"abc", "", true},     {"", "a", false},
        {"abc", "ABC", true}, {"xAbCy", "bc", true}, {"ab", "abc", false},
        {"aab", "ab", true},  {"abab", "bab", true}, {"a-b", "A-", true},
        {"Ёж", "ёж", false},  {"ёж", "ёж", true},    {"Яблоко", "яблоко", false},
        {"zx", "ZX", true},   {"z", "zx", false},    {"[`{", "[`{", true},
        {"@", "`", false},    {"ABC", "abd", false}, {"end", "ND", true},
    };
    for (const TCase& Case : Cases) {
        // The cases are written in UTF-8 and turned into code page 1251 bytes first, because
        // FindTextLatin compares single bytes.
        const std::string Name = Utf8ToCp1251(Case.Name), Mask = Utf8ToCp1251(Case.Mask);
        EXPECT_EQ(FindTextLatin(Name, Mask) != std::string::npos, Case.Found)
            << Case.Name << " / " << Case.Mask;
    }
}

// Every byte, in random names and masks: the first place where the mask is the same text,
// as the case rule's plain definition finds it.
TEST(Text, FindIgnoringLatinCaseFindsTheFirstSameText) {
    // Tries every start from 0 upward and returns the first where the slice equals the mask under
    // SameTextLatin, so FindTextLatin must agree on the position, not just on whether a match
    // exists.
    auto Plain = [](const std::string& Name, const std::string& Mask) {
        for (std::size_t I = 0; I + Mask.size() <= Name.size(); ++I)
            if (SameTextLatin(std::string_view(Name).substr(I, Mask.size()), Mask)) return I;
        return std::string::npos;
    };
    std::mt19937 Random(77);
    std::uniform_int_distribution<int> Byte(0, 255), Length(0, 8), Pick(0, 3);
    // Three bytes in four come from these few letters and their case partners, so matches and near
    // misses are frequent; the rest are any byte.
    const std::string Common = "aAbB\xE0\xC0";
    auto Make = [&](int Size) {
        std::string Text;
        for (int I = 0; I < Size; ++I)
            Text += Pick(Random) == 0
                        ? static_cast<char>(Byte(Random))
                        : Common[static_cast<std::size_t>(Byte(Random)) % Common.size()];
        return Text;
    };
    // The fixed seed makes every run draw the same inputs, and the streamed N names the failing
    // draw.
    for (int N = 0; N < 20000; ++N) {
        // Masks are 0 to 2 bytes (a length of 0 to 8 divided by 3), shorter than most names, so
        // many of them fit.
        const std::string Name = Make(Length(Random)), Mask = Make(Length(Random) / 3);
        ASSERT_EQ(FindTextLatin(Name, Mask), Plain(Name, Mask)) << N;
    }
}

TEST(Wipe, ClearsBytesAndStrings) {
    std::string Secret = "secret";
    char* Data = Secret.data();
    // Only the first 3 bytes are zeroed; the string keeps its length of 6.
    SecureWipe(Data, 3);
    EXPECT_EQ(Secret, std::string("\0\0\0ret", 6));
    SecureFill(Data, 6, 0xAA);
    EXPECT_EQ(static_cast<unsigned char>(Secret[5]), 0xAA);
    // The string overload also empties the string, unlike the pointer form above.
    SecureWipe(Secret);
    EXPECT_TRUE(Secret.empty());
}
