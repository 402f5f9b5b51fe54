#pragma once
// Small cipher classes that exist only in the tests: they run the base's own mode code
// (no inlined modes) with block sizes the library's ciphers do not have, and let the manager
// tests switch to a second class.
#include "crypto/Cipher.h"

namespace keplo::test {

// A keyed byte permutation over blocks of N bytes; not a cipher anyone should use.
class TTestCipher : public TCipher {
public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;
    int InitCalls = 0;

protected:
    using TCipher::TCipher;
};

// 16-byte blocks, keys of up to 16 bytes.
class TCipher_TestWide : public TTestCipher {
    KEPLO_CIPHER_CLASS(TCipher_TestWide)
protected:
    TCipher_TestWide(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TTestCipher(Class, std::move(Protection)) {}
};

// 5-byte blocks, keys of up to 7 bytes: every length has its own tail.
class TCipher_TestOdd : public TTestCipher {
    KEPLO_CIPHER_CLASS(TCipher_TestOdd)
protected:
    TCipher_TestOdd(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TTestCipher(Class, std::move(Protection)) {}
};

} // namespace keplo::test
