#pragma once
// Twofish (Schneier et al., 1998): 128-bit blocks, keys of 128, 192 or 256 bits, 16 rounds over
// key-dependent S-boxes and an MDS matrix. The library's own variant of the key schedule: the
// odd subkeys take A + (B >> 1) where the published algorithm takes A + 2B (see the .cpp);
// everything else is as published, but the ciphertexts differ from published Twofish.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_Twofish : public TCipher {
    KEPLO_CIPHER_CLASS(TCipher_Twofish)
protected:
    TCipher_Twofish(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;

protected:
    void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) override;
};

} // namespace keplo
