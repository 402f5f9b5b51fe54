#pragma once
// Small helpers the hash tests share: a digest as a byte string, and reproducible test data.
#include <cstdint>
#include <random>
#include <string>

#include "crypto/Hash.h"

namespace keplo::test {

inline std::string DigestOf(THash& Hash) {
    return std::string(reinterpret_cast<const char*>(Hash.DigestBytes()),
                       static_cast<std::size_t>(Hash.DigestSize()));
}

inline std::string Digest(THash& Hash, const std::string& Message) {
    Hash.Reset();
    Hash.Update(Message.data(), static_cast<int32_t>(Message.size()));
    Hash.Finish();
    return DigestOf(Hash);
}

inline std::string Bytes(std::size_t Size, unsigned Seed) {
    std::mt19937 Random(Seed);
    std::string S(Size, '\0');
    for (auto& C : S) C = static_cast<char>(Random());
    return S;
}

} // namespace keplo::test
