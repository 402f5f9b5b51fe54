#pragma once
// SCOP (Bartholomew, 1997): a stream cipher from a table-driven generator, keyed by a small
// polynomial generator, and driven here through the block interface with blocks of 128 bytes:
// each block's 32 words get the keystream added. The generator state lives in KeySchedule and
// moves with every block; ResetFeedback brings back the state that Init left.
#include "crypto/Cipher.h"

namespace keplo {

class TCipher_SCOP : public TInlinedCipher<TCipher_SCOP> {
    KEPLO_INLINED_CIPHER_CLASS(TCipher_SCOP)
    void Init(const void* Key, int32_t Size, const void* Vector) override;
    // The base's reset of the feedback, then the generator state of the end of Init.
    void ResetFeedback() override;
};

} // namespace keplo
