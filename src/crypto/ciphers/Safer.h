#pragma once
// SAFER (Massey, 1993-1995): 64-bit blocks over byte-wise exponentiation and logarithms modulo
// 257 and a pseudo-Hadamard linear layer. K-64, K-128, SK-64 and SK-128 as published, plus two
// 40-bit forms that extend a 5-byte key as SAFER SK-40 does and then run either schedule.
//
// One class holds the whole algorithm; the six subclasses only fix the variant. Both 64-bit
// variants default to 6 rounds (SK-64 too), the 40-bit ones to 5 and the 128-bit ones to 10.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_SAFER : public TInlinedCipher<TCipher_SAFER> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_SAFER)
protected:
    // The whole key setup. Variant: 1 K-40, 2 K-64, 3 K-128, 5 SK-40, 6 SK-64, 7 SK-128; 4 is
    // the strengthened schedule with the size chosen by the key length (5, 6 or 7).
    void InitSafer(const void* Key, int32_t Size, const void* Vector, uint8_t Variant);

public:
    // The number of rounds; a value of 4..13 set before Init stays, any other is replaced by
    // the variant's default at the next Init (and then kept by later ones). The block routines
    // run the rounds the last Init made subkeys for, so a change takes effect at the next Init.
    int32_t Rounds = 0;
    // The variant of the last Init (1, 2, 3, 5, 6 or 7).
    uint8_t Variant() const { return FVariant; }

    // A key of 5 bytes or fewer runs SK-40, 6..8 bytes SK-64, more SK-128.
    void Init(const void* Key, int32_t Size, const void* Vector) override;

private:
    // The block operations (in Safer.cpp), which run the rounds of the schedule.
    friend auto BlockOpsOf(TCipher_SAFER& Cipher);
    uint8_t FVariant = 0;
    int32_t FScheduleRounds = 0; // the rounds KeySchedule holds subkeys for
};

class TCipher_SAFER_K40 : public TCipher_SAFER {
    KEPLO_CIPHER_CLASS(TCipher_SAFER_K40)
protected:
    TCipher_SAFER_K40(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher_SAFER(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

class TCipher_SAFER_SK40 : public TCipher_SAFER_K40 {
    KEPLO_CIPHER_CLASS(TCipher_SAFER_SK40)
protected:
    TCipher_SAFER_SK40(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher_SAFER_K40(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

class TCipher_SAFER_K64 : public TCipher_SAFER {
    KEPLO_CIPHER_CLASS(TCipher_SAFER_K64)
protected:
    TCipher_SAFER_K64(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher_SAFER(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

class TCipher_SAFER_SK64 : public TCipher_SAFER_K64 {
    KEPLO_CIPHER_CLASS(TCipher_SAFER_SK64)
protected:
    TCipher_SAFER_SK64(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher_SAFER_K64(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

class TCipher_SAFER_K128 : public TCipher_SAFER {
    KEPLO_CIPHER_CLASS(TCipher_SAFER_K128)
protected:
    TCipher_SAFER_K128(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher_SAFER(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

class TCipher_SAFER_SK128 : public TCipher_SAFER_K128 {
    KEPLO_CIPHER_CLASS(TCipher_SAFER_SK128)
protected:
    TCipher_SAFER_SK128(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher_SAFER_K128(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
};

} // namespace keplo
