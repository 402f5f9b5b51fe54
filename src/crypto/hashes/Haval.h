#pragma once
// HAVAL on 128-byte blocks with 3, 4 or 5 passes. THash_Haval256 holds the whole algorithm;
// the smaller classes change only the digest size, which also picks the number of passes and
// the fold of the eight state words down to the digest.
#include "crypto/Hash.h"

namespace keplo {

class THash_Haval256 : public THash {
    KEPLO_HASH_CLASS(THash_Haval256)
public:
    using THash::THash;
    ~THash_Haval256() override;

    void Reset() override;
    void Update(const void* Data, int32_t Size) override;
    void Finish() override;
    uint8_t* DigestBytes() override { return reinterpret_cast<uint8_t*>(StateWords); }

    // A count outside 3..5 becomes the digest size's default (3 up to 20 bytes, 4 up to 28,
    // else 5). Only Reset calls it, with the stored count.
    void SetPasses(int32_t Count);
    int32_t Passes() const { return FPasses; }

protected:
    // Compresses one 128-byte block with the stored number of passes.
    void Compress(const uint8_t* Block);

    // Bytes absorbed since Reset. 64 bits wide: the length field stays exact and the fill
    // level right for any input length.
    uint64_t ByteCount = 0;
    alignas(8) uint8_t BlockBuffer[128] = {};
    uint32_t StateWords[8] = {};
    int32_t FPasses = 0;
};

class THash_Haval224 : public THash_Haval256 {
    KEPLO_HASH_CLASS(THash_Haval224)
public:
    using THash_Haval256::THash_Haval256;
};

class THash_Haval192 : public THash_Haval256 {
    KEPLO_HASH_CLASS(THash_Haval192)
public:
    using THash_Haval256::THash_Haval256;
};

// HAVAL-160 with the library's own fold (see Haval.cpp): not the published HAVAL-160.
class THash_Haval160 : public THash_Haval256 {
    KEPLO_HASH_CLASS(THash_Haval160)
public:
    using THash_Haval256::THash_Haval256;
};

class THash_Haval128 : public THash_Haval256 {
    KEPLO_HASH_CLASS(THash_Haval128)
public:
    using THash_Haval256::THash_Haval256;
};

} // namespace keplo
