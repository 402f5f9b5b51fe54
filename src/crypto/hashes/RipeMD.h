#pragma once
// The RIPEMD hashes of the 64-byte-block family. RIPEMD-256 is the library's default hash:
// the database key is the RIPEMD-256 digest of the database password.
#include "crypto/hashes/MD4.h"

namespace keplo {

class THash_RipeMD256 : public THash_MD4 {
    KEPLO_HASH_CLASS(THash_RipeMD256)
public:
    using THash_MD4::THash_MD4;
    void Reset() override;

protected:
    void CompressBlock(const uint8_t* Block) override;
};

} // namespace keplo
