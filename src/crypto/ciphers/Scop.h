#pragma once
// SCOP (Bartholomew, 1997): a stream cipher from a table-driven generator, keyed by a small
// polynomial generator, and driven here through the block interface with blocks of 128 bytes:
// each block's 32 words get the keystream added. The generator state lives in KeySchedule and
// moves with every block; ResetFeedback brings back the state that Init left.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_SCOP : public TCipher {
    KEPLO_CIPHER_CLASS(TCipher_SCOP)
protected:
    TCipher_SCOP(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TCipher(Class, std::move(Protection)) {}

public:
    void Init(const void* Key, int32_t Size, const void* Vector) override;
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;
    // The base's reset of the feedback, then the generator state of the end of Init.
    void ResetFeedback() override;
};

} // namespace keplo
