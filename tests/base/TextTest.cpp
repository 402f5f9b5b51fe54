#include "base/Text.h"
#include "base/Wipe.h"

#include <gtest/gtest.h>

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

TEST(Text, FindIgnoringLatinCase) {
    EXPECT_EQ(FindTextLatin("Hello World", "WORLD"), 6u);
    EXPECT_EQ(FindTextLatin("abc", ""), 0u);
    EXPECT_EQ(FindTextLatin("ab", "abc"), std::string::npos);
    EXPECT_EQ(FindTextLatin("\xCF\xE0\xF0", "\xEF"), std::string::npos);
}

TEST(Wipe, ClearsBytesAndStrings) {
    std::string Secret = "secret";
    char* Data = Secret.data();
    SecureWipe(Data, 3);
    EXPECT_EQ(Secret, std::string("\0\0\0ret", 6));
    SecureFill(Data, 6, 0xAA);
    EXPECT_EQ(static_cast<unsigned char>(Secret[5]), 0xAA);
    SecureWipe(Secret);
    EXPECT_TRUE(Secret.empty());
}
