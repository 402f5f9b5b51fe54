#include "crypto/hashes/Snefru.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/ByteHelpers.h"
#include "crypto/hashes/BlockFeed.h"
#include "crypto/hashes/SnefruSBox.h"

namespace keplo {

namespace {

// The digest of TestBlock.
constexpr uint8_t kKnownAnswer[32] = {
    0xF8, 0xBF, 0xA6, 0xFC, 0xA8, 0x7F, 0xEF, 0x97, 0xC0, 0xE1, 0x37, 0x17, 0xA0, 0x67, 0xCD, 0x08,
    0x62, 0xEB, 0x27, 0x1F, 0xF2, 0x28, 0x93, 0x8A, 0x23, 0x14, 0x67, 0x12, 0xEC, 0xE9, 0x60, 0xF3};

// One step of a Snefru round: the S-box entry that word Cur selects is XORed into both of its
// neighbours.
#define SNEFRU_STEP(Cur, Next, Last, Box)                                                          \
    {                                                                                              \
        const uint32_t X = Box[Cur & 0xFF];                                                        \
        Next ^= X;                                                                                 \
        Last ^= X;                                                                                 \
    }

// One round over the sixteen words held in locals W0..W15: words 2k and 2k + 1 use box S0 for
// even k and S1 for odd k; then every word turns right by the round's amount.
#define SNEFRU_ROUND(Rotation)                                                                     \
    SNEFRU_STEP(W0, W1, W15, S0)                                                                   \
    SNEFRU_STEP(W1, W2, W0, S0)                                                                    \
    SNEFRU_STEP(W2, W3, W1, S1)                                                                    \
    SNEFRU_STEP(W3, W4, W2, S1)                                                                    \
    SNEFRU_STEP(W4, W5, W3, S0)                                                                    \
    SNEFRU_STEP(W5, W6, W4, S0)                                                                    \
    SNEFRU_STEP(W6, W7, W5, S1)                                                                    \
    SNEFRU_STEP(W7, W8, W6, S1)                                                                    \
    SNEFRU_STEP(W8, W9, W7, S0)                                                                    \
    SNEFRU_STEP(W9, W10, W8, S0)                                                                   \
    SNEFRU_STEP(W10, W11, W9, S1)                                                                  \
    SNEFRU_STEP(W11, W12, W10, S1)                                                                 \
    SNEFRU_STEP(W12, W13, W11, S0)                                                                 \
    SNEFRU_STEP(W13, W14, W12, S0)                                                                 \
    SNEFRU_STEP(W14, W15, W13, S1)                                                                 \
    SNEFRU_STEP(W15, W0, W14, S1)                                                                  \
    W0 = RotateRight32(W0, Rotation);                                                              \
    W1 = RotateRight32(W1, Rotation);                                                              \
    W2 = RotateRight32(W2, Rotation);                                                              \
    W3 = RotateRight32(W3, Rotation);                                                              \
    W4 = RotateRight32(W4, Rotation);                                                              \
    W5 = RotateRight32(W5, Rotation);                                                              \
    W6 = RotateRight32(W6, Rotation);                                                              \
    W7 = RotateRight32(W7, Rotation);                                                              \
    W8 = RotateRight32(W8, Rotation);                                                              \
    W9 = RotateRight32(W9, Rotation);                                                              \
    W10 = RotateRight32(W10, Rotation);                                                            \
    W11 = RotateRight32(W11, Rotation);                                                            \
    W12 = RotateRight32(W12, Rotation);                                                            \
    W13 = RotateRight32(W13, Rotation);                                                            \
    W14 = RotateRight32(W14, Rotation);                                                            \
    W15 = RotateRight32(W15, Rotation);

} // namespace

const THashClassInfo THash_Snefru::ClassInfo = {"THash_Snefru", 32, kKnownAnswer,
                                                &CreateHashOf<THash_Snefru>};

THash_Snefru::~THash_Snefru() {
    SecureWipe(Work, 8 * sizeof(uint32_t));
}

void THash_Snefru::Reset() {
    std::memset(Work, 0, sizeof(Work));
    std::memset(Buffer, 0, sizeof(Buffer));
    ByteCount = 0;
    ApplyChainedProtection(true);
}

void THash_Snefru::CompressBlock(const uint8_t* Block) {
    // The block's words are read least significant byte first (the published Snefru reads
    // them most significant byte first); this library's digests and coded data depend on it.
    uint32_t W0 = Work[0], W1 = Work[1], W2 = Work[2], W3 = Work[3], W4 = Work[4], W5 = Work[5],
             W6 = Work[6], W7 = Work[7];
    uint32_t W8 = LoadLE32(Block), W9 = LoadLE32(Block + 4), W10 = LoadLE32(Block + 8),
             W11 = LoadLE32(Block + 12), W12 = LoadLE32(Block + 16), W13 = LoadLE32(Block + 20),
             W14 = LoadLE32(Block + 24), W15 = LoadLE32(Block + 28);
    for (int Pass = 0; Pass < kPasses; ++Pass) {
        const uint32_t* S0 = snefru::SBox[2 * Pass];
        const uint32_t* S1 = snefru::SBox[2 * Pass + 1];
        SNEFRU_ROUND(16)
        SNEFRU_ROUND(8)
        SNEFRU_ROUND(16)
        SNEFRU_ROUND(24)
    }
    // This library's output step: the transformed chaining half folded with the transformed
    // block half in reverse order (the published Snefru XORs the input words back instead).
    Work[0] = W0 ^ W15;
    Work[1] = W1 ^ W14;
    Work[2] = W2 ^ W13;
    Work[3] = W3 ^ W12;
    Work[4] = W4 ^ W11;
    Work[5] = W5 ^ W10;
    Work[6] = W6 ^ W9;
    Work[7] = W7 ^ W8;
    Work[8] = W8;
    Work[9] = W9;
    Work[10] = W10;
    Work[11] = W11;
    Work[12] = W12;
    Work[13] = W13;
    Work[14] = W14;
    Work[15] = W15;
}

#undef SNEFRU_ROUND
#undef SNEFRU_STEP

void THash_Snefru::Update(const void* Data, int32_t Size) {
    FeedBlocks(
        Buffer, ByteCount, Data, Size, [this](const uint8_t* Block) { CompressBlock(Block); },
        [] {});
}

void THash_Snefru::Finish() {
    std::size_t Fill = std::size_t(ByteCount % kBlockSize);
    // The 8-byte length field shares the last block when it fits after the waiting bytes;
    // only otherwise does it get a block of its own (the published Snefru always gives it one).
    if (Fill >= kBlockSize - 8) {
        std::memset(Buffer + Fill, 0, kBlockSize - Fill);
        CompressBlock(Buffer);
        Fill = 0;
    }
    std::memset(Buffer + Fill, 0, kBlockSize - 8 - Fill);
    StoreLE64(Buffer + kBlockSize - 8, ByteCount * 8);
    CompressBlock(Buffer);
    std::memset(Buffer, 0, sizeof(Buffer));
    ApplyChainedProtection(false);
}

} // namespace keplo
