#pragma once
// Small cipher classes that exist only in the tests: they run the library's modes with block
// sizes its ciphers do not have (and, for the odd one, groups of blocks of an odd count), and
// let the manager tests switch to a second class.
#include "crypto/Cipher.h"

namespace keplo::test {

// A keyed byte permutation over the class's blocks; not a cipher anyone should use. The block
// operations (TestCiphers.cpp) are made per class, for its block size.
template <class TDerived> class TTestCipher : public TInlinedCipher<TDerived> {
public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
    int InitCalls = 0;

protected:
    TTestCipher(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TInlinedCipher<TDerived>(Class, std::move(Protection)) {}
};

// 16-byte blocks, keys of up to 16 bytes; one block at a time.
class TCipher_TestWide : public TTestCipher<TCipher_TestWide> {
    KEPLO_CIPHER_CLASS(TCipher_TestWide)
protected:
    TCipher_TestWide(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TTestCipher(Class, std::move(Protection)) {}
};

// 5-byte blocks, keys of up to 7 bytes: every length has its own tail. Where blocks do not
// chain it codes three at a time, so the group paths of the modes meet an odd block size.
class TCipher_TestOdd : public TTestCipher<TCipher_TestOdd> {
    KEPLO_CIPHER_CLASS(TCipher_TestOdd)
protected:
    TCipher_TestOdd(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TTestCipher(Class, std::move(Protection)) {}
};

// 16-byte blocks held by its block operations in reverse byte order, keys of up to 16 bytes.
// Where blocks do not chain it codes three at a time from bytes to bytes, so the modes' group
// paths on bytes meet a group of an odd count and must keep the bytes and the blocks' own
// layout apart.
class TCipher_TestBytes : public TTestCipher<TCipher_TestBytes> {
    KEPLO_CIPHER_CLASS(TCipher_TestBytes)
protected:
    TCipher_TestBytes(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TTestCipher(Class, std::move(Protection)) {}
};

} // namespace keplo::test
