/*
 * Converts between code page 1251 bytes and Unicode, and between byte strings and UTF-8. ASCII
 * bytes and 0xC0 to 0xFF map by arithmetic, and the rest through kHigh. AppendUtf8 produces UTF-8
 * and NextUtf8 checks it. The string converters are templates, so std::string and SecureString
 * share one path.
 */
#include "base/Cp1251.h"

#include <array>
#include <cstdint>

namespace keplo {
namespace {

// Unicode code points of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

} // namespace

char32_t Cp1251ToUnicode(unsigned char B) {
    if (B < 0x80) return B;
    // For example, 0xC5 gives 0x0410 + 5 = 0x0415.
    if (B >= 0xC0) return 0x0410 + (B - 0xC0);
    return kHigh[B - 0x80];
}

std::optional<unsigned char> UnicodeToCp1251(char32_t C) {
    if (C < 0x80) return static_cast<unsigned char>(C);
    if (C >= 0x0410 && C <= 0x044F) return static_cast<unsigned char>(0xC0 + (C - 0x0410));
    // A linear search of the 64 entries; the first match gives the byte, which is 0x80 plus its
    // index.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == C) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

namespace {

// Code points from Cp1251ToUnicode stay below 0x10000, so three bytes are the most needed; U+0415
// becomes 0xD0 0x95.
template <class TOut> void AppendUtf8(TOut& Out, char32_t C) {
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
}

// Decodes one UTF-8 character at Pos and advances; nullopt for a malformed sequence.
std::optional<char32_t> NextUtf8(std::string_view S, std::size_t& Pos) {
    const auto b0 = static_cast<unsigned char>(S[Pos]);
    int extra;
    char32_t c;
    if (b0 < 0x80) {
        ++Pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        return std::nullopt;
    }
    // The last continuation byte sits at Pos + extra, which must lie inside S.
    if (Pos + extra >= S.size()) return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(S[Pos + i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms, values past U+10FFFF and surrogates are refused. For example, C0 80 decodes
    // to 0, which is below kMin[1] = 0x80.
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    Pos += extra + 1;
    return c;
}

template <class TOut> TOut ToUtf8(std::string_view Bytes) {
    TOut Out;
    // Room for the longest case (three bytes a character), so that a secret never moves.
    Out.reserve(Bytes.size() * 3);
    for (char B : Bytes) AppendUtf8(Out, Cp1251ToUnicode(static_cast<unsigned char>(B)));
    return Out;
}

template <class TOut> TOut FromUtf8(std::string_view Utf8) {
    TOut Out;
    // Each code page byte takes at least one UTF-8 byte, so the input length is enough room.
    Out.reserve(Utf8.size());
    std::size_t Pos = 0;
    while (Pos < Utf8.size()) {
        const auto C = NextUtf8(Utf8, Pos);
        // The first bad character throws, so the caller gets no partial result.
        if (!C) throw ECodePageError("Текст не является правильным UTF-8");
        const auto B = UnicodeToCp1251(*C);
        if (!B) throw ECodePageError("Символ не представим в кодовой странице 1251");
        Out += static_cast<char>(*B);
    }
    return Out;
}

} // namespace

std::string Cp1251ToUtf8(std::string_view Bytes) {
    return ToUtf8<std::string>(Bytes);
}

std::string Utf8ToCp1251(std::string_view Utf8) {
    return FromUtf8<std::string>(Utf8);
}

SecureString SecretCp1251ToUtf8(std::string_view Bytes) {
    return ToUtf8<SecureString>(Bytes);
}

SecureString SecretUtf8ToCp1251(std::string_view Utf8) {
    return FromUtf8<SecureString>(Utf8);
}

bool FitsCp1251(std::string_view Utf8) {
    std::size_t Pos = 0;
    while (Pos < Utf8.size()) {
        const auto C = NextUtf8(Utf8, Pos);
        // Stops at the first character that fails; empty text fits.
        if (!C || !UnicodeToCp1251(*C)) return false;
    }
    return true;
}

} // namespace keplo
