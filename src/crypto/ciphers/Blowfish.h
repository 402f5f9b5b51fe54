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

// The forms of Blowfish's routines over several independent blocks (the decoding of cmCTS and
// cmCBC, cmECB); all give the same bytes. The later one needs what the one before needs and
// more.
enum class TBlowfishForm {
    Portable, // any processor
    Bmi,      // x86-64 with BMI1 and BMI2: the S-box indices by bit-field extraction
};

// The fastest form this processor runs.
TBlowfishForm FastestBlowfishForm();

// Makes Form the one Blowfish uses (a form this processor lacks gives the fastest it has). The
// cipher unit's start calls it once with the fastest; until then the portable form serves.
void ChooseBlowfishForm(TBlowfishForm Form = FastestBlowfishForm());

} // namespace keplo
