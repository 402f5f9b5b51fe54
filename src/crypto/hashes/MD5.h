#pragma once
// MD5 (RFC 1321) on the MD4 family's 64-byte-block machinery: only the compression is its own.
#include "crypto/hashes/MD4.h"

namespace keplo {

class THash_MD5 : public THash_MD4 {
    KEPLO_HASH_CLASS(THash_MD5)
public:
    using THash_MD4::THash_MD4;

protected:
    void CompressBlock(const uint8_t* Block) override;
    // The state stays in registers from one block to the next.
    void CompressBlocks(const uint8_t* Blocks, std::size_t Count) override;
};

} // namespace keplo
