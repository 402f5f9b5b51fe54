#pragma once
// TEA and its extended form (Wheeler and Needham, 1994 and 1997): 64-bit blocks, 128-bit keys,
// 16 cycles by default. The library's own variants: the published structure, constant and key
// use, but other round expressions (given in the .cpp); data coded with them depends on exactly
// these expressions, so they are not interchangeable with published TEA or XTEA.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_TEA : public TCipher {
    KEPLO_CIPHER_CLASS(TCipher_TEA)
protected:
    TCipher_TEA(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher(Class, std::move(Protection)) {}

public:
    // The number of cycles (two Feistel rounds each); Init forces it into 16..32.
    int32_t Rounds = 0;

    void Init(const void* Key, int32_t Size, const void* Vector) override;
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;

protected:
    void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) override;
};

// "TEA extended": XTEA's key-word selection with the library's own round expression.
class TCipher_TEAN : public TCipher_TEA {
    KEPLO_CIPHER_CLASS(TCipher_TEAN)
protected:
    TCipher_TEAN(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher_TEA(Class, std::move(Protection)) {}

public:
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;

protected:
    void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) override;
};

} // namespace keplo
