#include "crypto/hashes/MD4.h"

#include <cstring>
#include <typeinfo>

#include "base/Wipe.h"
#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

// The family's starting words; each class uses a prefix as its published initial value.
constexpr uint32_t kStartWords[10] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0,
                                      0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567, 0x3C2D1E0F};

// MD4 of TestBlock.
constexpr uint8_t kKnownAnswerMD4[16] = {0x69, 0x45, 0x09, 0xB8, 0x16, 0x66, 0x09, 0xE2,
                                         0xDB, 0xA3, 0x7F, 0x10, 0xF7, 0x61, 0xAD, 0x88};

// MD4 (RFC 1320) of one block onto the four state words: three rounds of sixteen steps,
// written out.
[[gnu::always_inline]] inline void CompressMD4(uint32_t& H0, uint32_t& H1, uint32_t& H2,
                                               uint32_t& H3, const uint8_t* Block) {
    uint32_t A = H0, B = H1, C = H2, D = H3;

// Each step adds the message word, the constant and the terms that do not depend on b (the
// word the step before computed) first, so that the chain from step to step is as short as
// it gets: round 1 waits for an and and an xor, rounds 2 and 3 for one operation. The
// majority is written as the sum of two terms that never share a bit.
#define F1(b, c, d) ((((c) ^ (d)) & (b)) ^ (d))
#define STEP1(a, b, c, d, k, s) a = RotateLeft32(a + LoadLE32(Block + 4 * (k)) + F1(b, c, d), s)
#define STEP2(a, b, c, d, k, s)                                                                    \
    a = RotateLeft32(                                                                              \
        a + LoadLE32(Block + 4 * (k)) + 0x5A827999u + ((c) & (d)) + ((b) & ((c) ^ (d))), s)
#define STEP3(a, b, c, d, k, s)                                                                    \
    a = RotateLeft32(a + LoadLE32(Block + 4 * (k)) + 0x6ED9EBA1u + ((b) ^ ((c) ^ (d))), s)

    STEP1(A, B, C, D, 0, 3);
    STEP1(D, A, B, C, 1, 7);
    STEP1(C, D, A, B, 2, 11);
    STEP1(B, C, D, A, 3, 19);
    STEP1(A, B, C, D, 4, 3);
    STEP1(D, A, B, C, 5, 7);
    STEP1(C, D, A, B, 6, 11);
    STEP1(B, C, D, A, 7, 19);
    STEP1(A, B, C, D, 8, 3);
    STEP1(D, A, B, C, 9, 7);
    STEP1(C, D, A, B, 10, 11);
    STEP1(B, C, D, A, 11, 19);
    STEP1(A, B, C, D, 12, 3);
    STEP1(D, A, B, C, 13, 7);
    STEP1(C, D, A, B, 14, 11);
    STEP1(B, C, D, A, 15, 19);

    STEP2(A, B, C, D, 0, 3);
    STEP2(D, A, B, C, 4, 5);
    STEP2(C, D, A, B, 8, 9);
    STEP2(B, C, D, A, 12, 13);
    STEP2(A, B, C, D, 1, 3);
    STEP2(D, A, B, C, 5, 5);
    STEP2(C, D, A, B, 9, 9);
    STEP2(B, C, D, A, 13, 13);
    STEP2(A, B, C, D, 2, 3);
    STEP2(D, A, B, C, 6, 5);
    STEP2(C, D, A, B, 10, 9);
    STEP2(B, C, D, A, 14, 13);
    STEP2(A, B, C, D, 3, 3);
    STEP2(D, A, B, C, 7, 5);
    STEP2(C, D, A, B, 11, 9);
    STEP2(B, C, D, A, 15, 13);

    STEP3(A, B, C, D, 0, 3);
    STEP3(D, A, B, C, 8, 9);
    STEP3(C, D, A, B, 4, 11);
    STEP3(B, C, D, A, 12, 15);
    STEP3(A, B, C, D, 2, 3);
    STEP3(D, A, B, C, 10, 9);
    STEP3(C, D, A, B, 6, 11);
    STEP3(B, C, D, A, 14, 15);
    STEP3(A, B, C, D, 1, 3);
    STEP3(D, A, B, C, 9, 9);
    STEP3(C, D, A, B, 5, 11);
    STEP3(B, C, D, A, 13, 15);
    STEP3(A, B, C, D, 3, 3);
    STEP3(D, A, B, C, 11, 9);
    STEP3(C, D, A, B, 7, 11);
    STEP3(B, C, D, A, 15, 15);

#undef STEP3
#undef STEP2
#undef STEP1
#undef F1

    H0 += A;
    H1 += B;
    H2 += C;
    H3 += D;
}

// Count blocks onto StateWords, the state held in registers from block to block.
void CompressMD4Blocks(uint32_t* State, const uint8_t* Blocks, std::size_t Count) {
    uint32_t H0 = State[0], H1 = State[1], H2 = State[2], H3 = State[3];
    for (; Count > 0; --Count, Blocks += 64) CompressMD4(H0, H1, H2, H3, Blocks);
    State[0] = H0;
    State[1] = H1;
    State[2] = H2;
    State[3] = H3;
}

} // namespace

const THashClassInfo THash_MD4::ClassInfo = {"THash_MD4", 16, kKnownAnswerMD4,
                                             &CreateHashOf<THash_MD4>};

// The state is the digest and the block buffer holds message bytes (a password on the key
// road): all of it goes.
THash_MD4::~THash_MD4() {
    SecureWipe(StateWords, sizeof(StateWords));
    SecureWipe(BlockBuffer, sizeof(BlockBuffer));
    SecureWipe(&ByteCount, sizeof(ByteCount));
}

void THash_MD4::ResetWith(const uint32_t* Words, int Count) {
    std::memset(BlockBuffer, 0, sizeof(BlockBuffer));
    std::memset(StateWords, 0, sizeof(StateWords));
    std::memcpy(StateWords, Words, sizeof(uint32_t) * static_cast<std::size_t>(Count));
    ByteCount = 0;
    ApplyChainedProtection(true);
}

void THash_MD4::Reset() {
    ResetWith(kStartWords, 10);
}

void THash_MD4::Update(const void* Data, int32_t Size) {
    if (Size <= 0) return;
    const auto* P = static_cast<const uint8_t*>(Data);
    auto Left = static_cast<uint32_t>(Size);
    const uint32_t Fill = static_cast<uint32_t>(ByteCount) & 63;
    ByteCount += Left;
    if (Fill > 0) {
        const uint32_t Room = 64 - Fill;
        if (Left < Room) {
            std::memcpy(BlockBuffer + Fill, P, Left);
            return;
        }
        std::memcpy(BlockBuffer + Fill, P, Room);
        CompressBlock(BlockBuffer);
        // Input that lies in StateWords is read from here on from the updated words.
        P += Room;
        Left -= Room;
    }
    // All whole blocks at once. None of them can lie in StateWords: the input that does (a
    // digest chained into its own hash) is at most 40 bytes long.
    if (const std::size_t Whole = Left / 64; Whole > 0) {
        CompressBlocks(P, Whole);
        P += 64 * Whole;
        Left %= 64;
    }
    if (Left > 0) std::memcpy(BlockBuffer, P, Left);
}

void THash_MD4::CompressBlocks(const uint8_t* Blocks, std::size_t Count) {
    // An MD4 object runs its own compression over all of them at once. Every descendant
    // (the other hashes of the family, and any class that replaces MD4's CompressBlock) sees
    // each block in its own CompressBlock unless it brings its own CompressBlocks.
    if (typeid(*this) == typeid(THash_MD4)) {
        CompressMD4Blocks(StateWords, Blocks, Count);
        return;
    }
    for (; Count > 0; --Count, Blocks += 64) CompressBlock(Blocks);
}

void THash_MD4::PadAndCompress(uint8_t PadByte, bool LengthBigEndian) {
    uint32_t i = static_cast<uint32_t>(ByteCount) & 63;
    BlockBuffer[i++] = PadByte;
    if (i > 56) {
        std::memset(BlockBuffer + i, 0, 64 - i);
        CompressBlock(BlockBuffer);
        i = 0;
    }
    std::memset(BlockBuffer + i, 0, 64 - i);
    // The full 64-bit bit length: a 32-bit count would give wrong digests from 512 MiB on.
    const uint64_t Bits = ByteCount << 3;
    if (LengthBigEndian) {
        StoreBE32(BlockBuffer + 56, static_cast<uint32_t>(Bits >> 32));
        StoreBE32(BlockBuffer + 60, static_cast<uint32_t>(Bits));
    } else {
        StoreLE64(BlockBuffer + 56, Bits);
    }
    CompressBlock(BlockBuffer);
    std::memset(BlockBuffer, 0, sizeof(BlockBuffer));
}

void THash_MD4::Finish() {
    PadAndCompress(0x80, false);
    ApplyChainedProtection(false);
}

void THash_MD4::CompressBlock(const uint8_t* Block) {
    CompressMD4Blocks(StateWords, Block, 1);
}

} // namespace keplo
