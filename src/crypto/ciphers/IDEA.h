#pragma once
// IDEA: 64-bit block, 128-bit key; both directions run one block function.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_IDEA : public TCipher {
    KEPLO_CIPHER_CLASS(TCipher_IDEA)
protected:
    TCipher_IDEA(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;

protected:
    void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) override;
};

} // namespace keplo
