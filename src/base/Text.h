#pragma once
// Case rules of the run time: only the Latin letters A-Z and a-z have case.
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

} // namespace keplo
