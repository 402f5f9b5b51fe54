#pragma once
// The Sapphire II stream cipher run as a hash: every byte shuffles the 256-card deck, and the
// digest is drawn from the cipher's output over a tail that this library builds itself. Seven
// digest sizes; the smaller classes differ only in their size (which the tail also carries).
#include "crypto/Hash.h"

namespace keplo {

class THash_Sapphire320 : public THash {
    KEPLO_HASH_CLASS(THash_Sapphire320)
public:
    using THash::THash;
    ~THash_Sapphire320() override;

    void Reset() override;
    void Update(const void* Data, int32_t Size) override;
    void Finish() override;
    uint8_t* DigestBytes() override { return Digest; }

    static constexpr int kMaxDigestSize = 40;

protected:
    // Runs the encryption step over the bytes; the cipher output is only remembered as the
    // last cipher byte.
    void Absorb(const uint8_t* Input, std::size_t Size);

    // The tail carries the bit count modulo 2^32, so 32 unsigned bits are all it needs.
    uint32_t ByteCount = 0;
    uint8_t Rotor = 0, Ratchet = 0, Avalanche = 0, LastPlain = 0, LastCipher = 0;
    uint8_t Cards[256] = {};
    uint8_t Digest[kMaxDigestSize] = {};
};

class THash_Sapphire288 : public THash_Sapphire320 {
    KEPLO_HASH_CLASS(THash_Sapphire288)
    using THash_Sapphire320::THash_Sapphire320;
};

class THash_Sapphire256 : public THash_Sapphire320 {
    KEPLO_HASH_CLASS(THash_Sapphire256)
    using THash_Sapphire320::THash_Sapphire320;
};

class THash_Sapphire224 : public THash_Sapphire320 {
    KEPLO_HASH_CLASS(THash_Sapphire224)
    using THash_Sapphire320::THash_Sapphire320;
};

class THash_Sapphire192 : public THash_Sapphire320 {
    KEPLO_HASH_CLASS(THash_Sapphire192)
    using THash_Sapphire320::THash_Sapphire320;
};

class THash_Sapphire160 : public THash_Sapphire320 {
    KEPLO_HASH_CLASS(THash_Sapphire160)
    using THash_Sapphire320::THash_Sapphire320;
};

class THash_Sapphire128 : public THash_Sapphire320 {
    KEPLO_HASH_CLASS(THash_Sapphire128)
    using THash_Sapphire320::THash_Sapphire320;
};

} // namespace keplo
