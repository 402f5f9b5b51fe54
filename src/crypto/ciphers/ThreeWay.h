#pragma once
// 3-Way (Daemen, 1993): 96-bit blocks and keys, eleven rounds of a linear mixing step, two
// word permutations and a nonlinear step, as published.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_3Way : public TCipher {
    KEPLO_CIPHER_CLASS(TCipher_3Way)
protected:
    TCipher_3Way(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;

protected:
    void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) override;
};

} // namespace keplo
