#include "crypto/hashes/RipeMD.h"

#include <utility>

#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

// The published RIPEMD-256 initial value in words 1 to 8; words 9 and 10 are never read.
constexpr uint32_t kStartWords256[10] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                         0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567,
                                         0x01234567, 0x3C2D1E0F};

// RIPEMD-256 of TestBlock.
constexpr uint8_t kKnownAnswerRipeMD256[32] = {
    0x25, 0x99, 0x3B, 0xC9, 0xDB, 0x79, 0xC6, 0x15, 0x0B, 0x02, 0x61, 0x20, 0xEC, 0x88, 0x54, 0xA0,
    0xBD, 0x71, 0x3D, 0x9B, 0xE4, 0x69, 0x2E, 0x6C, 0x09, 0xCC, 0x30, 0xA5, 0x93, 0x44, 0xFE, 0x8B};

} // namespace

const THashClassInfo THash_RipeMD256::ClassInfo = {"THash_RipeMD256", 32, kKnownAnswerRipeMD256,
                                                   &CreateHashOf<THash_RipeMD256>};

void THash_RipeMD256::Reset() {
    ResetWith(kStartWords256, 10);
}

// The Boolean functions of the RIPEMD lines.
#define F1(x, y, z) ((x) ^ (y) ^ (z))
#define F2(x, y, z) ((((y) ^ (z)) & (x)) ^ (z))
#define F3(x, y, z) (((x) | ~(y)) ^ (z))
#define F4(x, y, z) ((((x) ^ (y)) & (z)) ^ (y))
#define STEP(f, a, b, c, d, k, K, s) a = RotateLeft32(a + f(b, c, d) + X[k] + (K), s)

// Two lines of 64 steps, interleaved; after each round the lines exchange one register.
void THash_RipeMD256::CompressBlock(const uint8_t* Block) {
    uint32_t X[16];
    for (int i = 0; i < 16; ++i) X[i] = LoadLE32(Block + 4 * i);
    uint32_t A = StateWords[0], B = StateWords[1], C = StateWords[2], D = StateWords[3];
    uint32_t A2 = StateWords[4], B2 = StateWords[5], C2 = StateWords[6], D2 = StateWords[7];

    // round 1
    STEP(F1, A, B, C, D, 0, 0, 11);
    STEP(F4, A2, B2, C2, D2, 5, 0x50A28BE6, 8);
    STEP(F1, D, A, B, C, 1, 0, 14);
    STEP(F4, D2, A2, B2, C2, 14, 0x50A28BE6, 9);
    STEP(F1, C, D, A, B, 2, 0, 15);
    STEP(F4, C2, D2, A2, B2, 7, 0x50A28BE6, 9);
    STEP(F1, B, C, D, A, 3, 0, 12);
    STEP(F4, B2, C2, D2, A2, 0, 0x50A28BE6, 11);
    STEP(F1, A, B, C, D, 4, 0, 5);
    STEP(F4, A2, B2, C2, D2, 9, 0x50A28BE6, 13);
    STEP(F1, D, A, B, C, 5, 0, 8);
    STEP(F4, D2, A2, B2, C2, 2, 0x50A28BE6, 15);
    STEP(F1, C, D, A, B, 6, 0, 7);
    STEP(F4, C2, D2, A2, B2, 11, 0x50A28BE6, 15);
    STEP(F1, B, C, D, A, 7, 0, 9);
    STEP(F4, B2, C2, D2, A2, 4, 0x50A28BE6, 5);
    STEP(F1, A, B, C, D, 8, 0, 11);
    STEP(F4, A2, B2, C2, D2, 13, 0x50A28BE6, 7);
    STEP(F1, D, A, B, C, 9, 0, 13);
    STEP(F4, D2, A2, B2, C2, 6, 0x50A28BE6, 7);
    STEP(F1, C, D, A, B, 10, 0, 14);
    STEP(F4, C2, D2, A2, B2, 15, 0x50A28BE6, 8);
    STEP(F1, B, C, D, A, 11, 0, 15);
    STEP(F4, B2, C2, D2, A2, 8, 0x50A28BE6, 11);
    STEP(F1, A, B, C, D, 12, 0, 6);
    STEP(F4, A2, B2, C2, D2, 1, 0x50A28BE6, 14);
    STEP(F1, D, A, B, C, 13, 0, 7);
    STEP(F4, D2, A2, B2, C2, 10, 0x50A28BE6, 14);
    STEP(F1, C, D, A, B, 14, 0, 9);
    STEP(F4, C2, D2, A2, B2, 3, 0x50A28BE6, 12);
    STEP(F1, B, C, D, A, 15, 0, 8);
    STEP(F4, B2, C2, D2, A2, 12, 0x50A28BE6, 6);
    std::swap(A, A2);
    // round 2
    STEP(F2, A, B, C, D, 7, 0x5A827999, 7);
    STEP(F3, A2, B2, C2, D2, 6, 0x5C4DD124, 9);
    STEP(F2, D, A, B, C, 4, 0x5A827999, 6);
    STEP(F3, D2, A2, B2, C2, 11, 0x5C4DD124, 13);
    STEP(F2, C, D, A, B, 13, 0x5A827999, 8);
    STEP(F3, C2, D2, A2, B2, 3, 0x5C4DD124, 15);
    STEP(F2, B, C, D, A, 1, 0x5A827999, 13);
    STEP(F3, B2, C2, D2, A2, 7, 0x5C4DD124, 7);
    STEP(F2, A, B, C, D, 10, 0x5A827999, 11);
    STEP(F3, A2, B2, C2, D2, 0, 0x5C4DD124, 12);
    STEP(F2, D, A, B, C, 6, 0x5A827999, 9);
    STEP(F3, D2, A2, B2, C2, 13, 0x5C4DD124, 8);
    STEP(F2, C, D, A, B, 15, 0x5A827999, 7);
    STEP(F3, C2, D2, A2, B2, 5, 0x5C4DD124, 9);
    STEP(F2, B, C, D, A, 3, 0x5A827999, 15);
    STEP(F3, B2, C2, D2, A2, 10, 0x5C4DD124, 11);
    STEP(F2, A, B, C, D, 12, 0x5A827999, 7);
    STEP(F3, A2, B2, C2, D2, 14, 0x5C4DD124, 7);
    STEP(F2, D, A, B, C, 0, 0x5A827999, 12);
    STEP(F3, D2, A2, B2, C2, 15, 0x5C4DD124, 7);
    STEP(F2, C, D, A, B, 9, 0x5A827999, 15);
    STEP(F3, C2, D2, A2, B2, 8, 0x5C4DD124, 12);
    STEP(F2, B, C, D, A, 5, 0x5A827999, 9);
    STEP(F3, B2, C2, D2, A2, 12, 0x5C4DD124, 7);
    STEP(F2, A, B, C, D, 2, 0x5A827999, 11);
    STEP(F3, A2, B2, C2, D2, 4, 0x5C4DD124, 6);
    STEP(F2, D, A, B, C, 14, 0x5A827999, 7);
    STEP(F3, D2, A2, B2, C2, 9, 0x5C4DD124, 15);
    STEP(F2, C, D, A, B, 11, 0x5A827999, 13);
    STEP(F3, C2, D2, A2, B2, 1, 0x5C4DD124, 13);
    STEP(F2, B, C, D, A, 8, 0x5A827999, 12);
    STEP(F3, B2, C2, D2, A2, 2, 0x5C4DD124, 11);
    std::swap(B, B2);
    // round 3
    STEP(F3, A, B, C, D, 3, 0x6ED9EBA1, 11);
    STEP(F2, A2, B2, C2, D2, 15, 0x6D703EF3, 9);
    STEP(F3, D, A, B, C, 10, 0x6ED9EBA1, 13);
    STEP(F2, D2, A2, B2, C2, 5, 0x6D703EF3, 7);
    STEP(F3, C, D, A, B, 14, 0x6ED9EBA1, 6);
    STEP(F2, C2, D2, A2, B2, 1, 0x6D703EF3, 15);
    STEP(F3, B, C, D, A, 4, 0x6ED9EBA1, 7);
    STEP(F2, B2, C2, D2, A2, 3, 0x6D703EF3, 11);
    STEP(F3, A, B, C, D, 9, 0x6ED9EBA1, 14);
    STEP(F2, A2, B2, C2, D2, 7, 0x6D703EF3, 8);
    STEP(F3, D, A, B, C, 15, 0x6ED9EBA1, 9);
    STEP(F2, D2, A2, B2, C2, 14, 0x6D703EF3, 6);
    STEP(F3, C, D, A, B, 8, 0x6ED9EBA1, 13);
    STEP(F2, C2, D2, A2, B2, 6, 0x6D703EF3, 6);
    STEP(F3, B, C, D, A, 1, 0x6ED9EBA1, 15);
    STEP(F2, B2, C2, D2, A2, 9, 0x6D703EF3, 14);
    STEP(F3, A, B, C, D, 2, 0x6ED9EBA1, 14);
    STEP(F2, A2, B2, C2, D2, 11, 0x6D703EF3, 12);
    STEP(F3, D, A, B, C, 7, 0x6ED9EBA1, 8);
    STEP(F2, D2, A2, B2, C2, 8, 0x6D703EF3, 13);
    STEP(F3, C, D, A, B, 0, 0x6ED9EBA1, 13);
    STEP(F2, C2, D2, A2, B2, 12, 0x6D703EF3, 5);
    STEP(F3, B, C, D, A, 6, 0x6ED9EBA1, 6);
    STEP(F2, B2, C2, D2, A2, 2, 0x6D703EF3, 14);
    STEP(F3, A, B, C, D, 13, 0x6ED9EBA1, 5);
    STEP(F2, A2, B2, C2, D2, 10, 0x6D703EF3, 13);
    STEP(F3, D, A, B, C, 11, 0x6ED9EBA1, 12);
    STEP(F2, D2, A2, B2, C2, 0, 0x6D703EF3, 13);
    STEP(F3, C, D, A, B, 5, 0x6ED9EBA1, 7);
    STEP(F2, C2, D2, A2, B2, 4, 0x6D703EF3, 7);
    STEP(F3, B, C, D, A, 12, 0x6ED9EBA1, 5);
    STEP(F2, B2, C2, D2, A2, 13, 0x6D703EF3, 5);
    std::swap(C, C2);
    // round 4
    STEP(F4, A, B, C, D, 1, 0x8F1BBCDC, 11);
    STEP(F1, A2, B2, C2, D2, 8, 0, 15);
    STEP(F4, D, A, B, C, 9, 0x8F1BBCDC, 12);
    STEP(F1, D2, A2, B2, C2, 6, 0, 5);
    STEP(F4, C, D, A, B, 11, 0x8F1BBCDC, 14);
    STEP(F1, C2, D2, A2, B2, 4, 0, 8);
    STEP(F4, B, C, D, A, 10, 0x8F1BBCDC, 15);
    STEP(F1, B2, C2, D2, A2, 1, 0, 11);
    STEP(F4, A, B, C, D, 0, 0x8F1BBCDC, 14);
    STEP(F1, A2, B2, C2, D2, 3, 0, 14);
    STEP(F4, D, A, B, C, 8, 0x8F1BBCDC, 15);
    STEP(F1, D2, A2, B2, C2, 11, 0, 14);
    STEP(F4, C, D, A, B, 12, 0x8F1BBCDC, 9);
    STEP(F1, C2, D2, A2, B2, 15, 0, 6);
    STEP(F4, B, C, D, A, 4, 0x8F1BBCDC, 8);
    STEP(F1, B2, C2, D2, A2, 0, 0, 14);
    STEP(F4, A, B, C, D, 13, 0x8F1BBCDC, 9);
    STEP(F1, A2, B2, C2, D2, 5, 0, 6);
    STEP(F4, D, A, B, C, 3, 0x8F1BBCDC, 14);
    STEP(F1, D2, A2, B2, C2, 12, 0, 9);
    STEP(F4, C, D, A, B, 7, 0x8F1BBCDC, 5);
    STEP(F1, C2, D2, A2, B2, 2, 0, 12);
    STEP(F4, B, C, D, A, 15, 0x8F1BBCDC, 6);
    STEP(F1, B2, C2, D2, A2, 13, 0, 9);
    STEP(F4, A, B, C, D, 14, 0x8F1BBCDC, 8);
    STEP(F1, A2, B2, C2, D2, 9, 0, 12);
    STEP(F4, D, A, B, C, 5, 0x8F1BBCDC, 6);
    STEP(F1, D2, A2, B2, C2, 7, 0, 5);
    STEP(F4, C, D, A, B, 6, 0x8F1BBCDC, 5);
    STEP(F1, C2, D2, A2, B2, 10, 0, 15);
    STEP(F4, B, C, D, A, 2, 0x8F1BBCDC, 12);
    STEP(F1, B2, C2, D2, A2, 14, 0, 8);
    std::swap(D, D2);

    StateWords[0] += A;
    StateWords[1] += B;
    StateWords[2] += C;
    StateWords[3] += D;
    StateWords[4] += A2;
    StateWords[5] += B2;
    StateWords[6] += C2;
    StateWords[7] += D2;
}

#undef STEP
#undef F4
#undef F3
#undef F2
#undef F1

} // namespace keplo
