#pragma once
// Tiger with a 24-byte digest on the MD4 family's 64-byte-block machinery: three 64-bit
// chaining words in StateWords 1 to 6 (low half first), pad byte 0x01, 3 to 32 passes.
#include "crypto/hashes/MD4.h"

namespace keplo {

// The library's own Tiger: the key schedule's two right shifts by 23 are arithmetic (they
// copy the sign bit in) where the published Tiger shifts logically. Digests therefore differ
// from published Tiger for most inputs; stored data and the known answer depend on this form.
class THash_Tiger : public THash_MD4 {
    KEPLO_HASH_CLASS(THash_Tiger)
public:
    using THash_MD4::THash_MD4;

    void Reset() override;
    void Finish() override;

    // A count outside 3..32 becomes 3. Reset keeps a valid count.
    void SetPasses(int32_t Count);
    int32_t Passes() const { return FPasses; }

protected:
    void CompressBlock(const uint8_t* Block) override;
    // The chaining words in registers across the blocks (for a Tiger object only, as with MD4).
    void CompressBlocks(const uint8_t* Blocks, std::size_t Count) override;

    int32_t FPasses = 0;
};

} // namespace keplo
