#include "crypto/hashes/Snefru.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/ByteHelpers.h"
#include "crypto/hashes/SnefruSBox.h"

namespace keplo {

namespace {

// The digest of TestBlock.
constexpr uint8_t kKnownAnswer[32] = {
    0xF8, 0xBF, 0xA6, 0xFC, 0xA8, 0x7F, 0xEF, 0x97, 0xC0, 0xE1, 0x37, 0x17, 0xA0, 0x67, 0xCD, 0x08,
    0x62, 0xEB, 0x27, 0x1F, 0xF2, 0x28, 0x93, 0x8A, 0x23, 0x14, 0x67, 0x12, 0xEC, 0xE9, 0x60, 0xF3};

// One Snefru round: for each word in turn, the S-box entry it selects is XORed into both
// neighbours; words 2k and 2k + 1 use box S0 for even k and S1 for odd k. Then every word
// turns right by the round's amount.
template <unsigned Rotation>
inline void SnefruRound(uint32_t (&W)[16], const uint32_t* S0, const uint32_t* S1) {
    for (unsigned I = 0; I < 16; ++I) {
        const uint32_t X = ((I >> 1) & 1 ? S1 : S0)[W[I] & 0xFF];
        W[(I + 1) & 15] ^= X;
        W[(I + 15) & 15] ^= X;
    }
    for (unsigned I = 0; I < 16; ++I) W[I] = RotateRight32(W[I], Rotation);
}

} // namespace

const THashClassInfo THash_Snefru::ClassInfo = {"THash_Snefru", 32, kKnownAnswer,
                                                &CreateHashOf<THash_Snefru>};

THash_Snefru::~THash_Snefru() {
    SecureWipe(Work, 8 * sizeof(uint32_t));
}

void THash_Snefru::Reset() {
    std::memset(Work, 0, sizeof(Work));
    std::memset(Buffer, 0, sizeof(Buffer));
    SecurityLevel = 8;
    ByteCount = 0;
    ApplyChainedProtection(true);
}

void THash_Snefru::CompressBlock(const uint8_t* Block) {
    uint32_t W[16];
    for (int I = 0; I < 8; ++I) W[I] = Work[I];
    for (int I = 0; I < 8; ++I) W[8 + I] = LoadLE32(Block + 4 * I);
    for (int Pass = 0; Pass < 8; ++Pass) {
        const uint32_t* S0 = snefru::SBox[2 * Pass];
        const uint32_t* S1 = snefru::SBox[2 * Pass + 1];
        SnefruRound<16>(W, S0, S1);
        SnefruRound<8>(W, S0, S1);
        SnefruRound<16>(W, S0, S1);
        SnefruRound<24>(W, S0, S1);
    }
    // This library's output step: the transformed chaining half folded with the transformed
    // block half in reverse order (the published Snefru XORs the input words back instead).
    for (int I = 0; I < 8; ++I) Work[I] = W[I] ^ W[15 - I];
    for (int I = 8; I < 16; ++I) Work[I] = W[I];
}

void THash_Snefru::Update(const void* Data, int32_t Size) {
    if (Size <= 0) return;
    const auto* Input = static_cast<const uint8_t*>(Data);
    std::size_t Remaining = std::size_t(Size);
    const std::size_t Fill = std::size_t(ByteCount % kBlockSize);
    ByteCount += Remaining;
    if (Fill != 0) {
        const std::size_t Take = kBlockSize - Fill;
        if (Remaining < Take) {
            std::memcpy(Buffer + Fill, Input, Remaining);
            return;
        }
        std::memcpy(Buffer + Fill, Input, Take);
        CompressBlock(Buffer);
        Input += Take;
        Remaining -= Take;
    }
    for (; Remaining >= kBlockSize; Input += kBlockSize, Remaining -= kBlockSize)
        CompressBlock(Input);
    std::memcpy(Buffer, Input, Remaining);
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
