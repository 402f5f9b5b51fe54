#pragma once
// Case rules. The run time's: only the Latin letters A-Z and a-z have case. The user's locale
// (code page 1251): the Latin letters, the Cyrillic letters and the code page's other letter
// pairs have case.
#include <string>
#include <string_view>

namespace keplo {

char UpCaseLatin(char C);
std::string UpperCaseLatin(std::string_view Text);
std::string LowerCaseLatin(std::string_view Text);
// Compares ignoring the case of Latin letters; <0, 0, >0 as bytes compare (unsigned).
int CompareTextLatin(std::string_view A, std::string_view B);
inline bool SameTextLatin(std::string_view A, std::string_view B) {
    return CompareTextLatin(A, B) == 0;
}
// Finds Needle in Haystack ignoring the case of Latin letters; npos when absent.
std::size_t FindTextLatin(std::string_view Haystack, std::string_view Needle);

// Upper case of one character of code page 1251.
unsigned char UpCaseAnsi(unsigned char C);
// Equality of two texts ignoring case by the user's locale (code page 1251).
bool SameTextAnsi(std::string_view A, std::string_view B);

} // namespace keplo
