#pragma once
// 3-Way (Daemen, 1993): 96-bit blocks and keys, eleven rounds of a linear mixing step, two
// word permutations and a nonlinear step, as published.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_3Way : public TInlinedCipher<TCipher_3Way> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_3Way)
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

} // namespace keplo
