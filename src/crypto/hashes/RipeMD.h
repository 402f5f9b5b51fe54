#pragma once
// The RIPEMD hashes of the 64-byte-block family. RIPEMD-256 is the library's default hash:
// the database key is the RIPEMD-256 digest of the database password.
#include "crypto/hashes/MD4.h"

namespace keplo {

class THash_RipeMD128 : public THash_MD4 {
    KEPLO_HASH_CLASS(THash_RipeMD128)
public:
    using THash_MD4::THash_MD4;

protected:
    void CompressBlock(const uint8_t* Block) override;
};

class THash_RipeMD160 : public THash_MD4 {
    KEPLO_HASH_CLASS(THash_RipeMD160)
public:
    using THash_MD4::THash_MD4;

protected:
    void CompressBlock(const uint8_t* Block) override;
    // The state in registers across the blocks (for a RipeMD160 object only, as with MD4).
    void CompressBlocks(const uint8_t* Blocks, std::size_t Count) override;
};

class THash_RipeMD256 : public THash_MD4 {
    KEPLO_HASH_CLASS(THash_RipeMD256)
public:
    using THash_MD4::THash_MD4;
    void Reset() override;

protected:
    void CompressBlock(const uint8_t* Block) override;
};

class THash_RipeMD320 : public THash_MD4 {
    KEPLO_HASH_CLASS(THash_RipeMD320)
public:
    using THash_MD4::THash_MD4;

protected:
    void CompressBlock(const uint8_t* Block) override;
};

} // namespace keplo
