#include "crypto/hashes/MD4.h"

#include <cstring>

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
    for (; Left >= 64; Left -= 64, P += 64) CompressBlock(P);
    if (Left > 0) std::memcpy(BlockBuffer, P, Left);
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

// MD4 (RFC 1320): three rounds of sixteen steps, written out.
void THash_MD4::CompressBlock(const uint8_t* Block) {
    uint32_t X[16];
    for (int i = 0; i < 16; ++i) X[i] = LoadLE32(Block + 4 * i);
    uint32_t A = StateWords[0], B = StateWords[1], C = StateWords[2], D = StateWords[3];

#define F1(b, c, d) ((((c) ^ (d)) & (b)) ^ (d))
#define F2(b, c, d) (((b) & (c)) | (((b) | (c)) & (d)))
#define F3(b, c, d) ((b) ^ (c) ^ (d))
#define STEP(f, a, b, c, d, k, K, s) a = RotateLeft32(a + f(b, c, d) + X[k] + (K), s)

    STEP(F1, A, B, C, D, 0, 0, 3);
    STEP(F1, D, A, B, C, 1, 0, 7);
    STEP(F1, C, D, A, B, 2, 0, 11);
    STEP(F1, B, C, D, A, 3, 0, 19);
    STEP(F1, A, B, C, D, 4, 0, 3);
    STEP(F1, D, A, B, C, 5, 0, 7);
    STEP(F1, C, D, A, B, 6, 0, 11);
    STEP(F1, B, C, D, A, 7, 0, 19);
    STEP(F1, A, B, C, D, 8, 0, 3);
    STEP(F1, D, A, B, C, 9, 0, 7);
    STEP(F1, C, D, A, B, 10, 0, 11);
    STEP(F1, B, C, D, A, 11, 0, 19);
    STEP(F1, A, B, C, D, 12, 0, 3);
    STEP(F1, D, A, B, C, 13, 0, 7);
    STEP(F1, C, D, A, B, 14, 0, 11);
    STEP(F1, B, C, D, A, 15, 0, 19);

    STEP(F2, A, B, C, D, 0, 0x5A827999, 3);
    STEP(F2, D, A, B, C, 4, 0x5A827999, 5);
    STEP(F2, C, D, A, B, 8, 0x5A827999, 9);
    STEP(F2, B, C, D, A, 12, 0x5A827999, 13);
    STEP(F2, A, B, C, D, 1, 0x5A827999, 3);
    STEP(F2, D, A, B, C, 5, 0x5A827999, 5);
    STEP(F2, C, D, A, B, 9, 0x5A827999, 9);
    STEP(F2, B, C, D, A, 13, 0x5A827999, 13);
    STEP(F2, A, B, C, D, 2, 0x5A827999, 3);
    STEP(F2, D, A, B, C, 6, 0x5A827999, 5);
    STEP(F2, C, D, A, B, 10, 0x5A827999, 9);
    STEP(F2, B, C, D, A, 14, 0x5A827999, 13);
    STEP(F2, A, B, C, D, 3, 0x5A827999, 3);
    STEP(F2, D, A, B, C, 7, 0x5A827999, 5);
    STEP(F2, C, D, A, B, 11, 0x5A827999, 9);
    STEP(F2, B, C, D, A, 15, 0x5A827999, 13);

    STEP(F3, A, B, C, D, 0, 0x6ED9EBA1, 3);
    STEP(F3, D, A, B, C, 8, 0x6ED9EBA1, 9);
    STEP(F3, C, D, A, B, 4, 0x6ED9EBA1, 11);
    STEP(F3, B, C, D, A, 12, 0x6ED9EBA1, 15);
    STEP(F3, A, B, C, D, 2, 0x6ED9EBA1, 3);
    STEP(F3, D, A, B, C, 10, 0x6ED9EBA1, 9);
    STEP(F3, C, D, A, B, 6, 0x6ED9EBA1, 11);
    STEP(F3, B, C, D, A, 14, 0x6ED9EBA1, 15);
    STEP(F3, A, B, C, D, 1, 0x6ED9EBA1, 3);
    STEP(F3, D, A, B, C, 9, 0x6ED9EBA1, 9);
    STEP(F3, C, D, A, B, 5, 0x6ED9EBA1, 11);
    STEP(F3, B, C, D, A, 13, 0x6ED9EBA1, 15);
    STEP(F3, A, B, C, D, 3, 0x6ED9EBA1, 3);
    STEP(F3, D, A, B, C, 11, 0x6ED9EBA1, 9);
    STEP(F3, C, D, A, B, 7, 0x6ED9EBA1, 11);
    STEP(F3, B, C, D, A, 15, 0x6ED9EBA1, 15);

#undef STEP
#undef F3
#undef F2
#undef F1

    StateWords[0] += A;
    StateWords[1] += B;
    StateWords[2] += C;
    StateWords[3] += D;
}

} // namespace keplo
