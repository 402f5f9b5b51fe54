#pragma once
// SHARK: 64-bit block, 128-bit key, 6 rounds (this library's byte layout, see Shark.cpp).
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_Shark : public TInlinedCipher<TCipher_Shark> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_Shark)
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

} // namespace keplo
