#pragma once
// Twofish (Schneier et al., 1998): 128-bit blocks, keys of 128, 192 or 256 bits, 16 rounds over
// key-dependent S-boxes and an MDS matrix. The library's own variant of the key schedule: the
// odd subkeys take A + (B >> 1) where the published algorithm takes A + 2B (see the .cpp);
// everything else is as published, but the ciphertexts differ from published Twofish.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_Twofish : public TInlinedCipher<TCipher_Twofish> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_Twofish)
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

} // namespace keplo
