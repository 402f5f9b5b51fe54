#pragma once
// Byte vectors for the tests of the hashes without a byte-string interface of their own:
// hex text, bytes of a text, and reproducible pseudo-random data.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Vectors.h"

namespace keplo::test::bytes {

using Bytes = std::vector<uint8_t>;

inline std::string Hex(const uint8_t* Data, std::size_t Size) {
    return test::ToHex(Data, Size);
}
inline std::string Hex(const Bytes& Data) {
    return test::ToHex(Data.data(), Data.size());
}

inline Bytes Text(const std::string& S) {
    return Bytes(S.begin(), S.end());
}

inline Bytes Random(std::size_t Size, uint32_t Seed) {
    std::mt19937 Gen(Seed);
    Bytes Data(Size);
    for (auto& B : Data) B = uint8_t(Gen());
    return Data;
}

} // namespace keplo::test::bytes
