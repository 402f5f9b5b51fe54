#pragma once
// Bytes in the tests: the byte container, hex text both ways, and reproducible pseudo-random
// data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace keplo::test {

using TBytes = std::vector<uint8_t>;

inline TBytes ToBytes(const std::string& Text) {
    return TBytes(Text.begin(), Text.end());
}

// The bytes that hex text (either case, two digits a byte) stands for.
inline std::string FromHex(const std::string& Hex) {
    std::string Bytes;
    auto Nibble = [](char C) -> int {
        if (C >= '0' && C <= '9') return C - '0';
        if (C >= 'a' && C <= 'f') return C - 'a' + 10;
        if (C >= 'A' && C <= 'F') return C - 'A' + 10;
        throw std::invalid_argument("not hex");
    };
    for (std::size_t i = 0; i + 1 < Hex.size(); i += 2)
        Bytes.push_back(static_cast<char>(Nibble(Hex[i]) * 16 + Nibble(Hex[i + 1])));
    return Bytes;
}
inline TBytes HexBytes(const std::string& Hex) {
    return ToBytes(FromHex(Hex));
}

// Lower-case hex text of bytes.
inline std::string ToHex(const void* Data, std::size_t Size) {
    static const char* Digits = "0123456789abcdef";
    const auto* P = static_cast<const uint8_t*>(Data);
    std::string Text;
    for (std::size_t i = 0; i < Size; ++i) {
        Text.push_back(Digits[P[i] >> 4]);
        Text.push_back(Digits[P[i] & 15]);
    }
    return Text;
}
inline std::string ToHex(const std::string& Bytes) {
    return ToHex(Bytes.data(), Bytes.size());
}
inline std::string ToHex(const TBytes& Bytes) {
    return ToHex(Bytes.data(), Bytes.size());
}
template <std::size_t N> std::string ToHex(const std::array<uint8_t, N>& Bytes) {
    return ToHex(Bytes.data(), N);
}

// Size pseudo-random bytes that depend only on Size and Seed: the low bytes of a Mersenne
// twister's outputs.
inline TBytes RandomBytes(std::size_t Size, uint32_t Seed) {
    std::mt19937 Random(Seed);
    TBytes Data(Size);
    for (auto& B : Data) B = static_cast<uint8_t>(Random());
    return Data;
}
// The same bytes as a string.
inline std::string RandomText(std::size_t Size, uint32_t Seed) {
    const TBytes Data = RandomBytes(Size, Seed);
    return std::string(Data.begin(), Data.end());
}

} // namespace keplo::test
