/*
 * Implements two case rules on single bytes: Latin-only folding for the run time's comparison,
 * search and conversion, and a code page 1251 upper-case mapping for the user's locale. Multibyte
 * text is therefore compared byte by byte, and only bytes in the listed ranges change case.
 */
#include "base/Text.h"

namespace keplo {

char UpCaseLatin(char C) {
    // Every other byte, including those above 0x7F, is returned unchanged.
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
        // Unsigned so that bytes from 0x80 sort after ASCII: 'a' against 0xC0 compares 65 with 192
        // and gives -1, where signed char would give 1.
        const auto a = static_cast<unsigned char>(UpCaseLatin(A[i]));
        const auto b = static_cast<unsigned char>(UpCaseLatin(B[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    // With equal common parts the shorter sorts first: "ab" against "AbC" gives -1.
    if (A.size() == B.size()) return 0;
    return A.size() < B.size() ? -1 : 1;
}

std::size_t FindTextLatin(std::string_view Haystack, std::string_view Needle) {
    // Each place is tested on its first byte before the rest: the main window runs this
    // over every name of a section whenever the filter changes.
    const std::size_t M = Needle.size();
    if (M > Haystack.size()) return std::string_view::npos;
    // An empty needle is found at 0, even in an empty haystack.
    if (M == 0) return 0;
    const char First = UpCaseLatin(Needle[0]);
    // Writing i + M <= size keeps the bound from wrapping below zero; a haystack of 5 and a needle
    // of 2 test i from 0 to 3.
    for (std::size_t i = 0; i + M <= Haystack.size(); ++i) {
        if (UpCaseLatin(Haystack[i]) != First) continue;
        std::size_t k = 1;
        while (k < M && UpCaseLatin(Haystack[i + k]) == UpCaseLatin(Needle[k])) ++k;
        if (k == M) return i;
    }
    return std::string_view::npos;
}

unsigned char UpCaseAnsi(unsigned char C) {
    if (C < 0x80) return static_cast<unsigned char>(UpCaseLatin(static_cast<char>(C)));
    // Bytes 0xE0 to 0xFF become 0xC0 to 0xDF.
    if (C >= 0xE0) return static_cast<unsigned char>(C - 32); // а..я -> А..Я
    switch (C) {
    case 0xB8:
        return 0xA8; // ё
    case 0xBA:
        return 0xAA; // є
    case 0xBF:
        return 0xAF; // ї
    case 0xB3:
        return 0xB2; // і
    case 0xB4:
        return 0xA5; // ґ
    case 0xA2:
        return 0xA1; // ў
    case 0xBC:
        return 0xA3; // ј
    case 0xBE:
        return 0xBD; // ѕ
    case 0x9A:
        return 0x8A; // љ
    case 0x9C:
        return 0x8C; // њ
    case 0x9D:
        return 0x8D; // ќ
    case 0x9E:
        return 0x8E; // ћ
    case 0x9F:
        return 0x8F; // џ
    case 0x90:
        return 0x80; // ђ
    case 0x83:
        return 0x81; // ѓ
    // Upper-case letters and every byte with no case come back as they are.
    default:
        return C;
    }
}

bool SameTextAnsi(std::string_view A, std::string_view B) {
    // Folding maps one byte to one byte, so texts of different lengths can never match.
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i) {
        if (UpCaseAnsi(static_cast<unsigned char>(A[i])) !=
            UpCaseAnsi(static_cast<unsigned char>(B[i])))
            return false;
    }
    return true;
}

} // namespace keplo
