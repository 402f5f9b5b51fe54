#pragma once
// Snefru-256 with 8 passes in this library's own form: words least significant byte first,
// an output step that folds the transformed work array onto itself, and a length field that
// shares the last data block when there is room for it.
#include "crypto/Hash.h"

namespace keplo {

class THash_Snefru : public THash {
    KEPLO_HASH_CLASS(THash_Snefru)
public:
    using THash::THash;
    ~THash_Snefru() override;

    void Reset() override;
    void Update(const void* Data, int32_t Size) override;
    void Finish() override;
    // Words 0 to 7 of the work array, least significant byte first.
    uint8_t* DigestBytes() override { return reinterpret_cast<uint8_t*>(Work); }

    static constexpr int kBlockSize = 32;
    static constexpr int kPasses = 8; // the security level; fixed

protected:
    // Absorbs one 32-byte block (possibly the caller's unaligned data) into Work.
    void CompressBlock(const uint8_t* Block);

    // Bytes absorbed since Reset; 64 bits wide so that long inputs keep the right length.
    uint64_t ByteCount = 0;
    // Words 0 to 7 carry the chaining value and the digest, words 8 to 15 the block.
    alignas(8) uint32_t Work[16] = {};
    alignas(8) uint8_t Buffer[kBlockSize] = {};
};

} // namespace keplo
