#pragma once
// TEA and its extended form (Wheeler and Needham, 1994 and 1997): 64-bit blocks, 128-bit keys,
// 16 cycles by default. The library's own variants: the published structure, constant and key
// use, but other round expressions (given in the .cpp); data coded with them depends on exactly
// these expressions, so they are not interchangeable with published TEA or XTEA.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_TEA : public TInlinedCipher<TCipher_TEA> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_TEA)
    // The number of cycles (two Feistel rounds each); Init forces it into 16..32.
    int32_t Rounds = 0;

    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

// "TEA extended": XTEA's key-word selection with the library's own round expression; its
// block routines replace TEA's.
class TCipher_TEAN : public TInlinedCipher<TCipher_TEAN, TCipher_TEA> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_TEAN)
};

} // namespace keplo
