#pragma once
// IDEA: 64-bit block, 128-bit key; both directions run one block function.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_IDEA : public TInlinedCipher<TCipher_IDEA> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_IDEA)
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

} // namespace keplo
