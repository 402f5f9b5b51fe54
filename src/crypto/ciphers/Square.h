#pragma once
// Square: 128-bit block and key, 8 rounds.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_Square : public TCipher {
    KEPLO_CIPHER_CLASS(TCipher_Square)
protected:
    TCipher_Square(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;

protected:
    void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) override;
};

} // namespace keplo
