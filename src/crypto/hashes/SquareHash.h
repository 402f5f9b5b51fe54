#pragma once
// This library's own 16-byte hash: the block function is the Square block cipher keyed with
// the running digest, with four bytes of feedback XORed into the result; MD4's starting words
// and MD4-style padding with a 64-bit length.
#include "crypto/Hash.h"

namespace keplo {

class THash_Square : public THash {
    KEPLO_HASH_CLASS(THash_Square)
public:
    using THash::THash;
    ~THash_Square() override;

    void Reset() override;
    void Update(const void* Data, int32_t Size) override;
    void Finish() override;
    uint8_t* DigestBytes() override { return reinterpret_cast<uint8_t*>(Digest); }

    static constexpr int kBlockSize = 16;

protected:
    // Encrypts the block under the digest as key; digest word j becomes cipher word j XOR
    // feedback byte j.
    void CompressBlock(const uint8_t* Block, const uint8_t* Feedback);

    // Bytes absorbed since Reset; 64 bits wide so that long inputs keep the right length.
    uint64_t ByteCount = 0;
    alignas(8) uint8_t Buffer[kBlockSize] = {};
    uint32_t Digest[4] = {};
    // The feedback bytes of the blocks that Update compresses: the same four bytes for every
    // block of a run, so that the digest does not depend on how the message is split.
    uint8_t BlockFeedback[4] = {};
    // Set by a Finish that left a started block: the next block completed takes its own first
    // four bytes as the feedback of the run.
    bool FeedbackOpen = false;
};

} // namespace keplo
