#pragma once
// Blowfish (Schneier, 1993): 64-bit blocks, keys of up to 448 bits, 16 rounds over
// key-dependent S-boxes. The cipher of the database file.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_Blowfish : public TCipher {
    KEPLO_CIPHER_CLASS(TCipher_Blowfish)
protected:
    TCipher_Blowfish(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;

protected:
    void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) override;
};

} // namespace keplo
