#pragma once
// The 64-byte-block machinery shared by the MD4 family (MD4, MD5, RIPEMD, SHA, Tiger):
// byte counter, block buffer, ten state words, padding and length field. The digest is the
// live state: DigestBytes() points at the first state word.
#include <cstddef>

#include "crypto/Hash.h"

namespace keplo {

class THash_MD4 : public THash {
    KEPLO_HASH_CLASS(THash_MD4)
public:
    using THash::THash;
    ~THash_MD4() override;

    void Reset() override;
    void Update(const void* Data, int32_t Size) override;
    void Finish() override;
    uint8_t* DigestBytes() override { return reinterpret_cast<uint8_t*>(StateWords); }

protected:
    // Absorbs one 64-byte block (possibly the caller's unaligned data) into StateWords.
    virtual void CompressBlock(const uint8_t* Block);
    // Absorbs Count whole blocks that follow one another in the caller's data; Update passes
    // all of its whole blocks here at once. An MD4 object keeps its state in registers across
    // them; any descendant has them compressed one by one through its CompressBlock. A class
    // that can do better (state in registers, several blocks expanded at once) brings its
    // own, and a class derived from it that replaces CompressBlock replaces this too.
    virtual void CompressBlocks(const uint8_t* Blocks, std::size_t Count);
    // Finish's steps with the class's pad byte and length byte order; ends without the
    // chained protection's hook so that a descendant can add its own output step first.
    void PadAndCompress(uint8_t PadByte, bool LengthBigEndian);
    // Reset's steps with the class's own starting words (Count words, the rest left zero).
    void ResetWith(const uint32_t* Words, int Count);

    // Bytes absorbed since Reset; 64 bits wide so that long inputs keep the right length.
    uint64_t ByteCount = 0;
    alignas(8) uint8_t BlockBuffer[64] = {};
    alignas(8) uint32_t StateWords[10] = {};
};

} // namespace keplo
