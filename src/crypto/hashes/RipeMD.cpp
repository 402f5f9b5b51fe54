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

// RIPEMD-128, RIPEMD-160 and RIPEMD-320 of TestBlock.
constexpr uint8_t kKnownAnswerRipeMD128[16] = {0x68, 0x05, 0xEA, 0x76, 0xAC, 0xEC, 0x19, 0x20,
                                               0xC0, 0x5E, 0x1D, 0x4D, 0xEC, 0x7D, 0xF2, 0x5C};
constexpr uint8_t kKnownAnswerRipeMD160[20] = {0xAF, 0xE5, 0xD0, 0xE9, 0xF3, 0x75, 0x5B,
                                               0x6C, 0x3D, 0xEC, 0xC4, 0x96, 0xFE, 0x00,
                                               0xD3, 0x18, 0xAC, 0x84, 0x1A, 0xB6};
constexpr uint8_t kKnownAnswerRipeMD320[40] = {
    0x7F, 0xF0, 0xF5, 0x28, 0x78, 0xE1, 0xC5, 0x8E, 0xE9, 0x47, 0xFB, 0x2E, 0xA2, 0xEB,
    0x6C, 0x32, 0xD3, 0x46, 0xC8, 0xB2, 0xAA, 0x30, 0x41, 0x78, 0xD9, 0xF2, 0x99, 0xB8,
    0xD4, 0x4F, 0xF1, 0x0A, 0x1E, 0x27, 0x61, 0xD1, 0x08, 0xE4, 0x19, 0xF0};

} // namespace

const THashClassInfo THash_RipeMD128::ClassInfo = {"THash_RipeMD128", 16, kKnownAnswerRipeMD128,
                                                   &CreateHashOf<THash_RipeMD128>};
const THashClassInfo THash_RipeMD160::ClassInfo = {"THash_RipeMD160", 20, kKnownAnswerRipeMD160,
                                                   &CreateHashOf<THash_RipeMD160>};
const THashClassInfo THash_RipeMD320::ClassInfo = {"THash_RipeMD320", 40, kKnownAnswerRipeMD320,
                                                   &CreateHashOf<THash_RipeMD320>};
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
#define F5(x, y, z) ((x) ^ ((y) | ~(z)))
#define STEP(f, a, b, c, d, k, K, s) a = RotateLeft32(a + f(b, c, d) + X[k] + (K), s)
// The RIPEMD-160/320 step: it also adds e and turns c by 10 bits.
#define STEP5(f, a, b, c, d, e, k, K, s)                                                           \
    a = RotateLeft32(a + f(b, c, d) + X[k] + (K), s) + e;                                          \
    c = RotateLeft32(c, 10)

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

// RIPEMD-128: two lines of 64 steps, interleaved, combined crosswise at the end.
void THash_RipeMD128::CompressBlock(const uint8_t* Block) {
    uint32_t X[16];
    for (int i = 0; i < 16; ++i) X[i] = LoadLE32(Block + 4 * i);
    uint32_t A = StateWords[0], B = StateWords[1], C = StateWords[2], D = StateWords[3];
    uint32_t A2 = A, B2 = B, C2 = C, D2 = D;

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
    const uint32_t T = StateWords[1] + C + D2;
    StateWords[1] = StateWords[2] + D + A2;
    StateWords[2] = StateWords[3] + A + B2;
    StateWords[3] = StateWords[0] + B + C2;
    StateWords[0] = T;
}

// RIPEMD-160: two lines of 80 steps, interleaved, combined crosswise at the end.
void THash_RipeMD160::CompressBlock(const uint8_t* Block) {
    uint32_t X[16];
    for (int i = 0; i < 16; ++i) X[i] = LoadLE32(Block + 4 * i);
    uint32_t A = StateWords[0], B = StateWords[1], C = StateWords[2], D = StateWords[3],
             E = StateWords[4];
    uint32_t A2 = A, B2 = B, C2 = C, D2 = D, E2 = E;

    // round 1
    STEP5(F1, A, B, C, D, E, 0, 0, 11);
    STEP5(F5, A2, B2, C2, D2, E2, 5, 0x50A28BE6, 8);
    STEP5(F1, E, A, B, C, D, 1, 0, 14);
    STEP5(F5, E2, A2, B2, C2, D2, 14, 0x50A28BE6, 9);
    STEP5(F1, D, E, A, B, C, 2, 0, 15);
    STEP5(F5, D2, E2, A2, B2, C2, 7, 0x50A28BE6, 9);
    STEP5(F1, C, D, E, A, B, 3, 0, 12);
    STEP5(F5, C2, D2, E2, A2, B2, 0, 0x50A28BE6, 11);
    STEP5(F1, B, C, D, E, A, 4, 0, 5);
    STEP5(F5, B2, C2, D2, E2, A2, 9, 0x50A28BE6, 13);
    STEP5(F1, A, B, C, D, E, 5, 0, 8);
    STEP5(F5, A2, B2, C2, D2, E2, 2, 0x50A28BE6, 15);
    STEP5(F1, E, A, B, C, D, 6, 0, 7);
    STEP5(F5, E2, A2, B2, C2, D2, 11, 0x50A28BE6, 15);
    STEP5(F1, D, E, A, B, C, 7, 0, 9);
    STEP5(F5, D2, E2, A2, B2, C2, 4, 0x50A28BE6, 5);
    STEP5(F1, C, D, E, A, B, 8, 0, 11);
    STEP5(F5, C2, D2, E2, A2, B2, 13, 0x50A28BE6, 7);
    STEP5(F1, B, C, D, E, A, 9, 0, 13);
    STEP5(F5, B2, C2, D2, E2, A2, 6, 0x50A28BE6, 7);
    STEP5(F1, A, B, C, D, E, 10, 0, 14);
    STEP5(F5, A2, B2, C2, D2, E2, 15, 0x50A28BE6, 8);
    STEP5(F1, E, A, B, C, D, 11, 0, 15);
    STEP5(F5, E2, A2, B2, C2, D2, 8, 0x50A28BE6, 11);
    STEP5(F1, D, E, A, B, C, 12, 0, 6);
    STEP5(F5, D2, E2, A2, B2, C2, 1, 0x50A28BE6, 14);
    STEP5(F1, C, D, E, A, B, 13, 0, 7);
    STEP5(F5, C2, D2, E2, A2, B2, 10, 0x50A28BE6, 14);
    STEP5(F1, B, C, D, E, A, 14, 0, 9);
    STEP5(F5, B2, C2, D2, E2, A2, 3, 0x50A28BE6, 12);
    STEP5(F1, A, B, C, D, E, 15, 0, 8);
    STEP5(F5, A2, B2, C2, D2, E2, 12, 0x50A28BE6, 6);

    // round 2
    STEP5(F2, E, A, B, C, D, 7, 0x5A827999, 7);
    STEP5(F4, E2, A2, B2, C2, D2, 6, 0x5C4DD124, 9);
    STEP5(F2, D, E, A, B, C, 4, 0x5A827999, 6);
    STEP5(F4, D2, E2, A2, B2, C2, 11, 0x5C4DD124, 13);
    STEP5(F2, C, D, E, A, B, 13, 0x5A827999, 8);
    STEP5(F4, C2, D2, E2, A2, B2, 3, 0x5C4DD124, 15);
    STEP5(F2, B, C, D, E, A, 1, 0x5A827999, 13);
    STEP5(F4, B2, C2, D2, E2, A2, 7, 0x5C4DD124, 7);
    STEP5(F2, A, B, C, D, E, 10, 0x5A827999, 11);
    STEP5(F4, A2, B2, C2, D2, E2, 0, 0x5C4DD124, 12);
    STEP5(F2, E, A, B, C, D, 6, 0x5A827999, 9);
    STEP5(F4, E2, A2, B2, C2, D2, 13, 0x5C4DD124, 8);
    STEP5(F2, D, E, A, B, C, 15, 0x5A827999, 7);
    STEP5(F4, D2, E2, A2, B2, C2, 5, 0x5C4DD124, 9);
    STEP5(F2, C, D, E, A, B, 3, 0x5A827999, 15);
    STEP5(F4, C2, D2, E2, A2, B2, 10, 0x5C4DD124, 11);
    STEP5(F2, B, C, D, E, A, 12, 0x5A827999, 7);
    STEP5(F4, B2, C2, D2, E2, A2, 14, 0x5C4DD124, 7);
    STEP5(F2, A, B, C, D, E, 0, 0x5A827999, 12);
    STEP5(F4, A2, B2, C2, D2, E2, 15, 0x5C4DD124, 7);
    STEP5(F2, E, A, B, C, D, 9, 0x5A827999, 15);
    STEP5(F4, E2, A2, B2, C2, D2, 8, 0x5C4DD124, 12);
    STEP5(F2, D, E, A, B, C, 5, 0x5A827999, 9);
    STEP5(F4, D2, E2, A2, B2, C2, 12, 0x5C4DD124, 7);
    STEP5(F2, C, D, E, A, B, 2, 0x5A827999, 11);
    STEP5(F4, C2, D2, E2, A2, B2, 4, 0x5C4DD124, 6);
    STEP5(F2, B, C, D, E, A, 14, 0x5A827999, 7);
    STEP5(F4, B2, C2, D2, E2, A2, 9, 0x5C4DD124, 15);
    STEP5(F2, A, B, C, D, E, 11, 0x5A827999, 13);
    STEP5(F4, A2, B2, C2, D2, E2, 1, 0x5C4DD124, 13);
    STEP5(F2, E, A, B, C, D, 8, 0x5A827999, 12);
    STEP5(F4, E2, A2, B2, C2, D2, 2, 0x5C4DD124, 11);

    // round 3
    STEP5(F3, D, E, A, B, C, 3, 0x6ED9EBA1, 11);
    STEP5(F3, D2, E2, A2, B2, C2, 15, 0x6D703EF3, 9);
    STEP5(F3, C, D, E, A, B, 10, 0x6ED9EBA1, 13);
    STEP5(F3, C2, D2, E2, A2, B2, 5, 0x6D703EF3, 7);
    STEP5(F3, B, C, D, E, A, 14, 0x6ED9EBA1, 6);
    STEP5(F3, B2, C2, D2, E2, A2, 1, 0x6D703EF3, 15);
    STEP5(F3, A, B, C, D, E, 4, 0x6ED9EBA1, 7);
    STEP5(F3, A2, B2, C2, D2, E2, 3, 0x6D703EF3, 11);
    STEP5(F3, E, A, B, C, D, 9, 0x6ED9EBA1, 14);
    STEP5(F3, E2, A2, B2, C2, D2, 7, 0x6D703EF3, 8);
    STEP5(F3, D, E, A, B, C, 15, 0x6ED9EBA1, 9);
    STEP5(F3, D2, E2, A2, B2, C2, 14, 0x6D703EF3, 6);
    STEP5(F3, C, D, E, A, B, 8, 0x6ED9EBA1, 13);
    STEP5(F3, C2, D2, E2, A2, B2, 6, 0x6D703EF3, 6);
    STEP5(F3, B, C, D, E, A, 1, 0x6ED9EBA1, 15);
    STEP5(F3, B2, C2, D2, E2, A2, 9, 0x6D703EF3, 14);
    STEP5(F3, A, B, C, D, E, 2, 0x6ED9EBA1, 14);
    STEP5(F3, A2, B2, C2, D2, E2, 11, 0x6D703EF3, 12);
    STEP5(F3, E, A, B, C, D, 7, 0x6ED9EBA1, 8);
    STEP5(F3, E2, A2, B2, C2, D2, 8, 0x6D703EF3, 13);
    STEP5(F3, D, E, A, B, C, 0, 0x6ED9EBA1, 13);
    STEP5(F3, D2, E2, A2, B2, C2, 12, 0x6D703EF3, 5);
    STEP5(F3, C, D, E, A, B, 6, 0x6ED9EBA1, 6);
    STEP5(F3, C2, D2, E2, A2, B2, 2, 0x6D703EF3, 14);
    STEP5(F3, B, C, D, E, A, 13, 0x6ED9EBA1, 5);
    STEP5(F3, B2, C2, D2, E2, A2, 10, 0x6D703EF3, 13);
    STEP5(F3, A, B, C, D, E, 11, 0x6ED9EBA1, 12);
    STEP5(F3, A2, B2, C2, D2, E2, 0, 0x6D703EF3, 13);
    STEP5(F3, E, A, B, C, D, 5, 0x6ED9EBA1, 7);
    STEP5(F3, E2, A2, B2, C2, D2, 4, 0x6D703EF3, 7);
    STEP5(F3, D, E, A, B, C, 12, 0x6ED9EBA1, 5);
    STEP5(F3, D2, E2, A2, B2, C2, 13, 0x6D703EF3, 5);

    // round 4
    STEP5(F4, C, D, E, A, B, 1, 0x8F1BBCDC, 11);
    STEP5(F2, C2, D2, E2, A2, B2, 8, 0x7A6D76E9, 15);
    STEP5(F4, B, C, D, E, A, 9, 0x8F1BBCDC, 12);
    STEP5(F2, B2, C2, D2, E2, A2, 6, 0x7A6D76E9, 5);
    STEP5(F4, A, B, C, D, E, 11, 0x8F1BBCDC, 14);
    STEP5(F2, A2, B2, C2, D2, E2, 4, 0x7A6D76E9, 8);
    STEP5(F4, E, A, B, C, D, 10, 0x8F1BBCDC, 15);
    STEP5(F2, E2, A2, B2, C2, D2, 1, 0x7A6D76E9, 11);
    STEP5(F4, D, E, A, B, C, 0, 0x8F1BBCDC, 14);
    STEP5(F2, D2, E2, A2, B2, C2, 3, 0x7A6D76E9, 14);
    STEP5(F4, C, D, E, A, B, 8, 0x8F1BBCDC, 15);
    STEP5(F2, C2, D2, E2, A2, B2, 11, 0x7A6D76E9, 14);
    STEP5(F4, B, C, D, E, A, 12, 0x8F1BBCDC, 9);
    STEP5(F2, B2, C2, D2, E2, A2, 15, 0x7A6D76E9, 6);
    STEP5(F4, A, B, C, D, E, 4, 0x8F1BBCDC, 8);
    STEP5(F2, A2, B2, C2, D2, E2, 0, 0x7A6D76E9, 14);
    STEP5(F4, E, A, B, C, D, 13, 0x8F1BBCDC, 9);
    STEP5(F2, E2, A2, B2, C2, D2, 5, 0x7A6D76E9, 6);
    STEP5(F4, D, E, A, B, C, 3, 0x8F1BBCDC, 14);
    STEP5(F2, D2, E2, A2, B2, C2, 12, 0x7A6D76E9, 9);
    STEP5(F4, C, D, E, A, B, 7, 0x8F1BBCDC, 5);
    STEP5(F2, C2, D2, E2, A2, B2, 2, 0x7A6D76E9, 12);
    STEP5(F4, B, C, D, E, A, 15, 0x8F1BBCDC, 6);
    STEP5(F2, B2, C2, D2, E2, A2, 13, 0x7A6D76E9, 9);
    STEP5(F4, A, B, C, D, E, 14, 0x8F1BBCDC, 8);
    STEP5(F2, A2, B2, C2, D2, E2, 9, 0x7A6D76E9, 12);
    STEP5(F4, E, A, B, C, D, 5, 0x8F1BBCDC, 6);
    STEP5(F2, E2, A2, B2, C2, D2, 7, 0x7A6D76E9, 5);
    STEP5(F4, D, E, A, B, C, 6, 0x8F1BBCDC, 5);
    STEP5(F2, D2, E2, A2, B2, C2, 10, 0x7A6D76E9, 15);
    STEP5(F4, C, D, E, A, B, 2, 0x8F1BBCDC, 12);
    STEP5(F2, C2, D2, E2, A2, B2, 14, 0x7A6D76E9, 8);

    // round 5
    STEP5(F5, B, C, D, E, A, 4, 0xA953FD4E, 9);
    STEP5(F1, B2, C2, D2, E2, A2, 12, 0, 8);
    STEP5(F5, A, B, C, D, E, 0, 0xA953FD4E, 15);
    STEP5(F1, A2, B2, C2, D2, E2, 15, 0, 5);
    STEP5(F5, E, A, B, C, D, 5, 0xA953FD4E, 5);
    STEP5(F1, E2, A2, B2, C2, D2, 10, 0, 12);
    STEP5(F5, D, E, A, B, C, 9, 0xA953FD4E, 11);
    STEP5(F1, D2, E2, A2, B2, C2, 4, 0, 9);
    STEP5(F5, C, D, E, A, B, 7, 0xA953FD4E, 6);
    STEP5(F1, C2, D2, E2, A2, B2, 1, 0, 12);
    STEP5(F5, B, C, D, E, A, 12, 0xA953FD4E, 8);
    STEP5(F1, B2, C2, D2, E2, A2, 5, 0, 5);
    STEP5(F5, A, B, C, D, E, 2, 0xA953FD4E, 13);
    STEP5(F1, A2, B2, C2, D2, E2, 8, 0, 14);
    STEP5(F5, E, A, B, C, D, 10, 0xA953FD4E, 12);
    STEP5(F1, E2, A2, B2, C2, D2, 7, 0, 6);
    STEP5(F5, D, E, A, B, C, 14, 0xA953FD4E, 5);
    STEP5(F1, D2, E2, A2, B2, C2, 6, 0, 8);
    STEP5(F5, C, D, E, A, B, 1, 0xA953FD4E, 12);
    STEP5(F1, C2, D2, E2, A2, B2, 2, 0, 13);
    STEP5(F5, B, C, D, E, A, 3, 0xA953FD4E, 13);
    STEP5(F1, B2, C2, D2, E2, A2, 13, 0, 6);
    STEP5(F5, A, B, C, D, E, 8, 0xA953FD4E, 14);
    STEP5(F1, A2, B2, C2, D2, E2, 14, 0, 5);
    STEP5(F5, E, A, B, C, D, 11, 0xA953FD4E, 11);
    STEP5(F1, E2, A2, B2, C2, D2, 0, 0, 15);
    STEP5(F5, D, E, A, B, C, 6, 0xA953FD4E, 8);
    STEP5(F1, D2, E2, A2, B2, C2, 3, 0, 13);
    STEP5(F5, C, D, E, A, B, 15, 0xA953FD4E, 5);
    STEP5(F1, C2, D2, E2, A2, B2, 9, 0, 11);
    STEP5(F5, B, C, D, E, A, 13, 0xA953FD4E, 6);
    STEP5(F1, B2, C2, D2, E2, A2, 11, 0, 11);
    const uint32_t T = StateWords[1] + C + D2;
    StateWords[1] = StateWords[2] + D + E2;
    StateWords[2] = StateWords[3] + E + A2;
    StateWords[3] = StateWords[4] + A + B2;
    StateWords[4] = StateWords[0] + B + C2;
    StateWords[0] = T;
}

// RIPEMD-320: the lines of RIPEMD-160 on ten words; after each round they exchange one
// working word, and each line feeds forward into its own five words.
void THash_RipeMD320::CompressBlock(const uint8_t* Block) {
    uint32_t X[16];
    for (int i = 0; i < 16; ++i) X[i] = LoadLE32(Block + 4 * i);
    uint32_t A = StateWords[0], B = StateWords[1], C = StateWords[2], D = StateWords[3],
             E = StateWords[4];
    uint32_t A2 = StateWords[5], B2 = StateWords[6], C2 = StateWords[7], D2 = StateWords[8],
             E2 = StateWords[9];

    // round 1
    STEP5(F1, A, B, C, D, E, 0, 0, 11);
    STEP5(F5, A2, B2, C2, D2, E2, 5, 0x50A28BE6, 8);
    STEP5(F1, E, A, B, C, D, 1, 0, 14);
    STEP5(F5, E2, A2, B2, C2, D2, 14, 0x50A28BE6, 9);
    STEP5(F1, D, E, A, B, C, 2, 0, 15);
    STEP5(F5, D2, E2, A2, B2, C2, 7, 0x50A28BE6, 9);
    STEP5(F1, C, D, E, A, B, 3, 0, 12);
    STEP5(F5, C2, D2, E2, A2, B2, 0, 0x50A28BE6, 11);
    STEP5(F1, B, C, D, E, A, 4, 0, 5);
    STEP5(F5, B2, C2, D2, E2, A2, 9, 0x50A28BE6, 13);
    STEP5(F1, A, B, C, D, E, 5, 0, 8);
    STEP5(F5, A2, B2, C2, D2, E2, 2, 0x50A28BE6, 15);
    STEP5(F1, E, A, B, C, D, 6, 0, 7);
    STEP5(F5, E2, A2, B2, C2, D2, 11, 0x50A28BE6, 15);
    STEP5(F1, D, E, A, B, C, 7, 0, 9);
    STEP5(F5, D2, E2, A2, B2, C2, 4, 0x50A28BE6, 5);
    STEP5(F1, C, D, E, A, B, 8, 0, 11);
    STEP5(F5, C2, D2, E2, A2, B2, 13, 0x50A28BE6, 7);
    STEP5(F1, B, C, D, E, A, 9, 0, 13);
    STEP5(F5, B2, C2, D2, E2, A2, 6, 0x50A28BE6, 7);
    STEP5(F1, A, B, C, D, E, 10, 0, 14);
    STEP5(F5, A2, B2, C2, D2, E2, 15, 0x50A28BE6, 8);
    STEP5(F1, E, A, B, C, D, 11, 0, 15);
    STEP5(F5, E2, A2, B2, C2, D2, 8, 0x50A28BE6, 11);
    STEP5(F1, D, E, A, B, C, 12, 0, 6);
    STEP5(F5, D2, E2, A2, B2, C2, 1, 0x50A28BE6, 14);
    STEP5(F1, C, D, E, A, B, 13, 0, 7);
    STEP5(F5, C2, D2, E2, A2, B2, 10, 0x50A28BE6, 14);
    STEP5(F1, B, C, D, E, A, 14, 0, 9);
    STEP5(F5, B2, C2, D2, E2, A2, 3, 0x50A28BE6, 12);
    STEP5(F1, A, B, C, D, E, 15, 0, 8);
    STEP5(F5, A2, B2, C2, D2, E2, 12, 0x50A28BE6, 6);
    std::swap(A, A2);

    // round 2
    STEP5(F2, E, A, B, C, D, 7, 0x5A827999, 7);
    STEP5(F4, E2, A2, B2, C2, D2, 6, 0x5C4DD124, 9);
    STEP5(F2, D, E, A, B, C, 4, 0x5A827999, 6);
    STEP5(F4, D2, E2, A2, B2, C2, 11, 0x5C4DD124, 13);
    STEP5(F2, C, D, E, A, B, 13, 0x5A827999, 8);
    STEP5(F4, C2, D2, E2, A2, B2, 3, 0x5C4DD124, 15);
    STEP5(F2, B, C, D, E, A, 1, 0x5A827999, 13);
    STEP5(F4, B2, C2, D2, E2, A2, 7, 0x5C4DD124, 7);
    STEP5(F2, A, B, C, D, E, 10, 0x5A827999, 11);
    STEP5(F4, A2, B2, C2, D2, E2, 0, 0x5C4DD124, 12);
    STEP5(F2, E, A, B, C, D, 6, 0x5A827999, 9);
    STEP5(F4, E2, A2, B2, C2, D2, 13, 0x5C4DD124, 8);
    STEP5(F2, D, E, A, B, C, 15, 0x5A827999, 7);
    STEP5(F4, D2, E2, A2, B2, C2, 5, 0x5C4DD124, 9);
    STEP5(F2, C, D, E, A, B, 3, 0x5A827999, 15);
    STEP5(F4, C2, D2, E2, A2, B2, 10, 0x5C4DD124, 11);
    STEP5(F2, B, C, D, E, A, 12, 0x5A827999, 7);
    STEP5(F4, B2, C2, D2, E2, A2, 14, 0x5C4DD124, 7);
    STEP5(F2, A, B, C, D, E, 0, 0x5A827999, 12);
    STEP5(F4, A2, B2, C2, D2, E2, 15, 0x5C4DD124, 7);
    STEP5(F2, E, A, B, C, D, 9, 0x5A827999, 15);
    STEP5(F4, E2, A2, B2, C2, D2, 8, 0x5C4DD124, 12);
    STEP5(F2, D, E, A, B, C, 5, 0x5A827999, 9);
    STEP5(F4, D2, E2, A2, B2, C2, 12, 0x5C4DD124, 7);
    STEP5(F2, C, D, E, A, B, 2, 0x5A827999, 11);
    STEP5(F4, C2, D2, E2, A2, B2, 4, 0x5C4DD124, 6);
    STEP5(F2, B, C, D, E, A, 14, 0x5A827999, 7);
    STEP5(F4, B2, C2, D2, E2, A2, 9, 0x5C4DD124, 15);
    STEP5(F2, A, B, C, D, E, 11, 0x5A827999, 13);
    STEP5(F4, A2, B2, C2, D2, E2, 1, 0x5C4DD124, 13);
    STEP5(F2, E, A, B, C, D, 8, 0x5A827999, 12);
    STEP5(F4, E2, A2, B2, C2, D2, 2, 0x5C4DD124, 11);
    std::swap(B, B2);

    // round 3
    STEP5(F3, D, E, A, B, C, 3, 0x6ED9EBA1, 11);
    STEP5(F3, D2, E2, A2, B2, C2, 15, 0x6D703EF3, 9);
    STEP5(F3, C, D, E, A, B, 10, 0x6ED9EBA1, 13);
    STEP5(F3, C2, D2, E2, A2, B2, 5, 0x6D703EF3, 7);
    STEP5(F3, B, C, D, E, A, 14, 0x6ED9EBA1, 6);
    STEP5(F3, B2, C2, D2, E2, A2, 1, 0x6D703EF3, 15);
    STEP5(F3, A, B, C, D, E, 4, 0x6ED9EBA1, 7);
    STEP5(F3, A2, B2, C2, D2, E2, 3, 0x6D703EF3, 11);
    STEP5(F3, E, A, B, C, D, 9, 0x6ED9EBA1, 14);
    STEP5(F3, E2, A2, B2, C2, D2, 7, 0x6D703EF3, 8);
    STEP5(F3, D, E, A, B, C, 15, 0x6ED9EBA1, 9);
    STEP5(F3, D2, E2, A2, B2, C2, 14, 0x6D703EF3, 6);
    STEP5(F3, C, D, E, A, B, 8, 0x6ED9EBA1, 13);
    STEP5(F3, C2, D2, E2, A2, B2, 6, 0x6D703EF3, 6);
    STEP5(F3, B, C, D, E, A, 1, 0x6ED9EBA1, 15);
    STEP5(F3, B2, C2, D2, E2, A2, 9, 0x6D703EF3, 14);
    STEP5(F3, A, B, C, D, E, 2, 0x6ED9EBA1, 14);
    STEP5(F3, A2, B2, C2, D2, E2, 11, 0x6D703EF3, 12);
    STEP5(F3, E, A, B, C, D, 7, 0x6ED9EBA1, 8);
    STEP5(F3, E2, A2, B2, C2, D2, 8, 0x6D703EF3, 13);
    STEP5(F3, D, E, A, B, C, 0, 0x6ED9EBA1, 13);
    STEP5(F3, D2, E2, A2, B2, C2, 12, 0x6D703EF3, 5);
    STEP5(F3, C, D, E, A, B, 6, 0x6ED9EBA1, 6);
    STEP5(F3, C2, D2, E2, A2, B2, 2, 0x6D703EF3, 14);
    STEP5(F3, B, C, D, E, A, 13, 0x6ED9EBA1, 5);
    STEP5(F3, B2, C2, D2, E2, A2, 10, 0x6D703EF3, 13);
    STEP5(F3, A, B, C, D, E, 11, 0x6ED9EBA1, 12);
    STEP5(F3, A2, B2, C2, D2, E2, 0, 0x6D703EF3, 13);
    STEP5(F3, E, A, B, C, D, 5, 0x6ED9EBA1, 7);
    STEP5(F3, E2, A2, B2, C2, D2, 4, 0x6D703EF3, 7);
    STEP5(F3, D, E, A, B, C, 12, 0x6ED9EBA1, 5);
    STEP5(F3, D2, E2, A2, B2, C2, 13, 0x6D703EF3, 5);
    std::swap(C, C2);

    // round 4
    STEP5(F4, C, D, E, A, B, 1, 0x8F1BBCDC, 11);
    STEP5(F2, C2, D2, E2, A2, B2, 8, 0x7A6D76E9, 15);
    STEP5(F4, B, C, D, E, A, 9, 0x8F1BBCDC, 12);
    STEP5(F2, B2, C2, D2, E2, A2, 6, 0x7A6D76E9, 5);
    STEP5(F4, A, B, C, D, E, 11, 0x8F1BBCDC, 14);
    STEP5(F2, A2, B2, C2, D2, E2, 4, 0x7A6D76E9, 8);
    STEP5(F4, E, A, B, C, D, 10, 0x8F1BBCDC, 15);
    STEP5(F2, E2, A2, B2, C2, D2, 1, 0x7A6D76E9, 11);
    STEP5(F4, D, E, A, B, C, 0, 0x8F1BBCDC, 14);
    STEP5(F2, D2, E2, A2, B2, C2, 3, 0x7A6D76E9, 14);
    STEP5(F4, C, D, E, A, B, 8, 0x8F1BBCDC, 15);
    STEP5(F2, C2, D2, E2, A2, B2, 11, 0x7A6D76E9, 14);
    STEP5(F4, B, C, D, E, A, 12, 0x8F1BBCDC, 9);
    STEP5(F2, B2, C2, D2, E2, A2, 15, 0x7A6D76E9, 6);
    STEP5(F4, A, B, C, D, E, 4, 0x8F1BBCDC, 8);
    STEP5(F2, A2, B2, C2, D2, E2, 0, 0x7A6D76E9, 14);
    STEP5(F4, E, A, B, C, D, 13, 0x8F1BBCDC, 9);
    STEP5(F2, E2, A2, B2, C2, D2, 5, 0x7A6D76E9, 6);
    STEP5(F4, D, E, A, B, C, 3, 0x8F1BBCDC, 14);
    STEP5(F2, D2, E2, A2, B2, C2, 12, 0x7A6D76E9, 9);
    STEP5(F4, C, D, E, A, B, 7, 0x8F1BBCDC, 5);
    STEP5(F2, C2, D2, E2, A2, B2, 2, 0x7A6D76E9, 12);
    STEP5(F4, B, C, D, E, A, 15, 0x8F1BBCDC, 6);
    STEP5(F2, B2, C2, D2, E2, A2, 13, 0x7A6D76E9, 9);
    STEP5(F4, A, B, C, D, E, 14, 0x8F1BBCDC, 8);
    STEP5(F2, A2, B2, C2, D2, E2, 9, 0x7A6D76E9, 12);
    STEP5(F4, E, A, B, C, D, 5, 0x8F1BBCDC, 6);
    STEP5(F2, E2, A2, B2, C2, D2, 7, 0x7A6D76E9, 5);
    STEP5(F4, D, E, A, B, C, 6, 0x8F1BBCDC, 5);
    STEP5(F2, D2, E2, A2, B2, C2, 10, 0x7A6D76E9, 15);
    STEP5(F4, C, D, E, A, B, 2, 0x8F1BBCDC, 12);
    STEP5(F2, C2, D2, E2, A2, B2, 14, 0x7A6D76E9, 8);
    std::swap(D, D2);

    // round 5
    STEP5(F5, B, C, D, E, A, 4, 0xA953FD4E, 9);
    STEP5(F1, B2, C2, D2, E2, A2, 12, 0, 8);
    STEP5(F5, A, B, C, D, E, 0, 0xA953FD4E, 15);
    STEP5(F1, A2, B2, C2, D2, E2, 15, 0, 5);
    STEP5(F5, E, A, B, C, D, 5, 0xA953FD4E, 5);
    STEP5(F1, E2, A2, B2, C2, D2, 10, 0, 12);
    STEP5(F5, D, E, A, B, C, 9, 0xA953FD4E, 11);
    STEP5(F1, D2, E2, A2, B2, C2, 4, 0, 9);
    STEP5(F5, C, D, E, A, B, 7, 0xA953FD4E, 6);
    STEP5(F1, C2, D2, E2, A2, B2, 1, 0, 12);
    STEP5(F5, B, C, D, E, A, 12, 0xA953FD4E, 8);
    STEP5(F1, B2, C2, D2, E2, A2, 5, 0, 5);
    STEP5(F5, A, B, C, D, E, 2, 0xA953FD4E, 13);
    STEP5(F1, A2, B2, C2, D2, E2, 8, 0, 14);
    STEP5(F5, E, A, B, C, D, 10, 0xA953FD4E, 12);
    STEP5(F1, E2, A2, B2, C2, D2, 7, 0, 6);
    STEP5(F5, D, E, A, B, C, 14, 0xA953FD4E, 5);
    STEP5(F1, D2, E2, A2, B2, C2, 6, 0, 8);
    STEP5(F5, C, D, E, A, B, 1, 0xA953FD4E, 12);
    STEP5(F1, C2, D2, E2, A2, B2, 2, 0, 13);
    STEP5(F5, B, C, D, E, A, 3, 0xA953FD4E, 13);
    STEP5(F1, B2, C2, D2, E2, A2, 13, 0, 6);
    STEP5(F5, A, B, C, D, E, 8, 0xA953FD4E, 14);
    STEP5(F1, A2, B2, C2, D2, E2, 14, 0, 5);
    STEP5(F5, E, A, B, C, D, 11, 0xA953FD4E, 11);
    STEP5(F1, E2, A2, B2, C2, D2, 0, 0, 15);
    STEP5(F5, D, E, A, B, C, 6, 0xA953FD4E, 8);
    STEP5(F1, D2, E2, A2, B2, C2, 3, 0, 13);
    STEP5(F5, C, D, E, A, B, 15, 0xA953FD4E, 5);
    STEP5(F1, C2, D2, E2, A2, B2, 9, 0, 11);
    STEP5(F5, B, C, D, E, A, 13, 0xA953FD4E, 6);
    STEP5(F1, B2, C2, D2, E2, A2, 11, 0, 11);
    std::swap(E, E2);

    StateWords[0] += A;
    StateWords[1] += B;
    StateWords[2] += C;
    StateWords[3] += D;
    StateWords[4] += E;
    StateWords[5] += A2;
    StateWords[6] += B2;
    StateWords[7] += C2;
    StateWords[8] += D2;
    StateWords[9] += E2;
}

#undef STEP5
#undef STEP
#undef F5
#undef F4
#undef F3
#undef F2
#undef F1

} // namespace keplo
