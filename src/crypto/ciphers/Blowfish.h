#pragma once
// Blowfish (Schneier, 1993): 64-bit blocks, keys of up to 448 bits, 16 rounds over
// key-dependent S-boxes. The cipher of the database file.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_Blowfish : public TInlinedCipher<TCipher_Blowfish> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_Blowfish)
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

} // namespace keplo
