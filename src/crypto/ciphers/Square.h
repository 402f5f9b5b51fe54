#pragma once
// Square: 128-bit block and key, 8 rounds.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_Square : public TInlinedCipher<TCipher_Square> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_Square)
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

} // namespace keplo
