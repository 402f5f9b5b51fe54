#pragma once
// GOST 28147-89 with the S-boxes of id-GostR3411-94-TestParamSet: 64-bit block, 256-bit key.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_Gost : public TInlinedCipher<TCipher_Gost> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_Gost)
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

} // namespace keplo
