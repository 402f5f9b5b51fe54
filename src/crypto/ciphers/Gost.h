#pragma once
// GOST 28147-89 with the S-boxes of id-GostR3411-94-TestParamSet: 64-bit block, 256-bit key.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_Gost : public TCipher {
    KEPLO_CIPHER_CLASS(TCipher_Gost)
protected:
    TCipher_Gost(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;

protected:
    void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) override;
};

} // namespace keplo
