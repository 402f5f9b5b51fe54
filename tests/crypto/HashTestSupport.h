#pragma once
// Small helpers the hash tests share: a digest as a byte string.
#include <cstdint>
#include <string>

#include "TestBytes.h"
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

} // namespace keplo::test
