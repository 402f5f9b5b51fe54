#include "base/Text.h"

namespace keplo {

char UpCaseLatin(char C) {
    return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}

static char LowCaseLatin(char C) {
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

std::string UpperCaseLatin(std::string_view Text) {
    std::string Result(Text);
    for (char& C : Result) C = UpCaseLatin(C);
    return Result;
}

std::string LowerCaseLatin(std::string_view Text) {
    std::string Result(Text);
    for (char& C : Result) C = LowCaseLatin(C);
    return Result;
}

int CompareTextLatin(std::string_view A, std::string_view B) {
    const std::size_t N = A.size() < B.size() ? A.size() : B.size();
    for (std::size_t i = 0; i < N; ++i) {
        const auto a = static_cast<unsigned char>(UpCaseLatin(A[i]));
        const auto b = static_cast<unsigned char>(UpCaseLatin(B[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    if (A.size() == B.size()) return 0;
    return A.size() < B.size() ? -1 : 1;
}

std::size_t FindTextLatin(std::string_view Haystack, std::string_view Needle) {
    if (Needle.size() > Haystack.size()) return std::string_view::npos;
    for (std::size_t i = 0; i + Needle.size() <= Haystack.size(); ++i) {
        if (SameTextLatin(Haystack.substr(i, Needle.size()), Needle)) return i;
    }
    return std::string_view::npos;
}

} // namespace keplo
