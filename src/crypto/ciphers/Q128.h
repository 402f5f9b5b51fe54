#pragma once
// Q128: a 128-bit block cipher of 16 rounds; each round feeds every word through a table of
// 1024 constant words into the next. The library's own cipher: its table is Blowfish's initial
// S-boxes (the hexadecimal digits of pi that follow Blowfish's P-array), so the table has a
// documented, reproducible origin and the library holds it once.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_Q128 : public TInlinedCipher<TCipher_Q128> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_Q128)
    void Init(const void* Key, int32_t Size, const void* Vector) override;

    // The constant table Q, looked up with the low 10 bits of a word.
    static const uint32_t* Table();
};

} // namespace keplo
