#pragma once
// SHARK: 64-bit block, 128-bit key, 6 rounds (this library's byte layout, see Shark.cpp).
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_Shark : public TCipher {
    KEPLO_CIPHER_CLASS(TCipher_Shark)
protected:
    TCipher_Shark(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;

protected:
    void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) override;
};

} // namespace keplo
