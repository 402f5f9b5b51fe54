// MD5 compression: the 64 steps of RFC 1321 written out, each with its message word,
// rotation and additive constant (the integer part of 2^32 |sin i|) fixed in place.
#include "crypto/hashes/MD5.h"

#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

// MD5 of TestBlock.
constexpr uint8_t kKnownAnswer[16] = {0x6A, 0x46, 0x26, 0x9D, 0xBA, 0xDD, 0xEC, 0x9F,
                                      0xFE, 0xA3, 0xEB, 0xE1, 0xD4, 0x4C, 0x28, 0x01};

// Reads message word Index, bytes 4*Index to 4*Index+3 of the block, through LoadLE32 so that the
// block may be the caller's unaligned data; Index runs 0 to 15.
inline uint32_t Word(const uint8_t* Block, int Index) {
    return LoadLE32(Block + 4 * Index);
}

// Each step adds the message word, the constant and the terms that do not depend on B (the
// word the step before computed) first, so that the chain from step to step is short: G and
// H wait for one operation on B, F and I for two. G is written as the sum of two terms that
// never share a bit, (B and D) + (C and not D).
[[gnu::always_inline]] inline void StepF(uint32_t& A, uint32_t B, uint32_t C, uint32_t D,
                                         uint32_t X, uint8_t S, uint32_t T) {
    // F picks, bit by bit, C where B is 1 and D where B is 0; ((C ^ D) & B) ^ D does this with C ^
    // D ready before B. Example for one bit: B=1, C=0, D=1 gives (1 & 1) ^ 1 = 0, which is C.
    A = B + RotateLeft32(A + X + T + (((C ^ D) & B) ^ D), S);
}
[[gnu::always_inline]] inline void StepG(uint32_t& A, uint32_t B, uint32_t C, uint32_t D,
                                         uint32_t X, uint8_t S, uint32_t T) {
    // The two terms never share a bit, because one needs D clear and the other D set, so their sum
    // equals their or; C & ~D is added before B is known.
    A = B + RotateLeft32(A + X + T + (C & ~D) + (B & D), S);
}
[[gnu::always_inline]] inline void StepH(uint32_t& A, uint32_t B, uint32_t C, uint32_t D,
                                         uint32_t X, uint8_t S, uint32_t T) {
    // H is the parity of the three words; C ^ D is formed before B arrives, leaving one xor on the
    // chain.
    A = B + RotateLeft32(A + X + T + ((C ^ D) ^ B), S);
}
[[gnu::always_inline]] inline void StepI(uint32_t& A, uint32_t B, uint32_t C, uint32_t D,
                                         uint32_t X, uint8_t S, uint32_t T) {
    A = B + RotateLeft32(A + X + T + ((B | ~D) ^ C), S);
}

// One block onto the four state words.
[[gnu::always_inline]] inline void Compress(uint32_t& H0, uint32_t& H1, uint32_t& H2, uint32_t& H3,
                                            const uint8_t* Block) {
    // Works on copies so that the incoming state stays available for the addition after the last
    // step.
    uint32_t A = H0, B = H1, C = H2, D = H3;

    // Round 1 takes the words in order 0 to 15 with rotations 7, 12, 17, 22. The roles shift A, D,
    // C, B, so each step's result is the B of the next.
    StepF(A, B, C, D, Word(Block, 0), 7, 0xD76AA478);
    StepF(D, A, B, C, Word(Block, 1), 12, 0xE8C7B756);
    StepF(C, D, A, B, Word(Block, 2), 17, 0x242070DB);
    StepF(B, C, D, A, Word(Block, 3), 22, 0xC1BDCEEE);
    StepF(A, B, C, D, Word(Block, 4), 7, 0xF57C0FAF);
    StepF(D, A, B, C, Word(Block, 5), 12, 0x4787C62A);
    StepF(C, D, A, B, Word(Block, 6), 17, 0xA8304613);
    StepF(B, C, D, A, Word(Block, 7), 22, 0xFD469501);
    StepF(A, B, C, D, Word(Block, 8), 7, 0x698098D8);
    StepF(D, A, B, C, Word(Block, 9), 12, 0x8B44F7AF);
    StepF(C, D, A, B, Word(Block, 10), 17, 0xFFFF5BB1);
    StepF(B, C, D, A, Word(Block, 11), 22, 0x895CD7BE);
    StepF(A, B, C, D, Word(Block, 12), 7, 0x6B901122);
    StepF(D, A, B, C, Word(Block, 13), 12, 0xFD987193);
    StepF(C, D, A, B, Word(Block, 14), 17, 0xA679438E);
    StepF(B, C, D, A, Word(Block, 15), 22, 0x49B40821);

    // Round 2 takes word (1 + 5i) mod 16 at step i, so 1, 6, 11, then 16 mod 16 = 0. Its rotations
    // are 5, 9, 14, 20.
    StepG(A, B, C, D, Word(Block, 1), 5, 0xF61E2562);
    StepG(D, A, B, C, Word(Block, 6), 9, 0xC040B340);
    StepG(C, D, A, B, Word(Block, 11), 14, 0x265E5A51);
    StepG(B, C, D, A, Word(Block, 0), 20, 0xE9B6C7AA);
    StepG(A, B, C, D, Word(Block, 5), 5, 0xD62F105D);
    StepG(D, A, B, C, Word(Block, 10), 9, 0x02441453);
    StepG(C, D, A, B, Word(Block, 15), 14, 0xD8A1E681);
    StepG(B, C, D, A, Word(Block, 4), 20, 0xE7D3FBC8);
    StepG(A, B, C, D, Word(Block, 9), 5, 0x21E1CDE6);
    StepG(D, A, B, C, Word(Block, 14), 9, 0xC33707D6);
    StepG(C, D, A, B, Word(Block, 3), 14, 0xF4D50D87);
    StepG(B, C, D, A, Word(Block, 8), 20, 0x455A14ED);
    StepG(A, B, C, D, Word(Block, 13), 5, 0xA9E3E905);
    StepG(D, A, B, C, Word(Block, 2), 9, 0xFCEFA3F8);
    StepG(C, D, A, B, Word(Block, 7), 14, 0x676F02D9);
    StepG(B, C, D, A, Word(Block, 12), 20, 0x8D2A4C8A);

    // Round 3 takes word (5 + 3i) mod 16, so 5, 8, 11, 14, then 17 mod 16 = 1. Its rotations are
    // 4, 11, 16, 23.
    StepH(A, B, C, D, Word(Block, 5), 4, 0xFFFA3942);
    StepH(D, A, B, C, Word(Block, 8), 11, 0x8771F681);
    StepH(C, D, A, B, Word(Block, 11), 16, 0x6D9D6122);
    StepH(B, C, D, A, Word(Block, 14), 23, 0xFDE5380C);
    StepH(A, B, C, D, Word(Block, 1), 4, 0xA4BEEA44);
    StepH(D, A, B, C, Word(Block, 4), 11, 0x4BDECFA9);
    StepH(C, D, A, B, Word(Block, 7), 16, 0xF6BB4B60);
    StepH(B, C, D, A, Word(Block, 10), 23, 0xBEBFBC70);
    StepH(A, B, C, D, Word(Block, 13), 4, 0x289B7EC6);
    StepH(D, A, B, C, Word(Block, 0), 11, 0xEAA127FA);
    StepH(C, D, A, B, Word(Block, 3), 16, 0xD4EF3085);
    StepH(B, C, D, A, Word(Block, 6), 23, 0x04881D05);
    StepH(A, B, C, D, Word(Block, 9), 4, 0xD9D4D039);
    StepH(D, A, B, C, Word(Block, 12), 11, 0xE6DB99E5);
    StepH(C, D, A, B, Word(Block, 15), 16, 0x1FA27CF8);
    StepH(B, C, D, A, Word(Block, 2), 23, 0xC4AC5665);

    // Round 4 takes word 7i mod 16, so 0, 7, 14, then 21 mod 16 = 5. Its rotations are 6, 10, 15,
    // 21.
    StepI(A, B, C, D, Word(Block, 0), 6, 0xF4292244);
    StepI(D, A, B, C, Word(Block, 7), 10, 0x432AFF97);
    StepI(C, D, A, B, Word(Block, 14), 15, 0xAB9423A7);
    StepI(B, C, D, A, Word(Block, 5), 21, 0xFC93A039);
    StepI(A, B, C, D, Word(Block, 12), 6, 0x655B59C3);
    StepI(D, A, B, C, Word(Block, 3), 10, 0x8F0CCC92);
    StepI(C, D, A, B, Word(Block, 10), 15, 0xFFEFF47D);
    StepI(B, C, D, A, Word(Block, 1), 21, 0x85845DD1);
    StepI(A, B, C, D, Word(Block, 8), 6, 0x6FA87E4F);
    StepI(D, A, B, C, Word(Block, 15), 10, 0xFE2CE6E0);
    StepI(C, D, A, B, Word(Block, 6), 15, 0xA3014314);
    StepI(B, C, D, A, Word(Block, 13), 21, 0x4E0811A1);
    StepI(A, B, C, D, Word(Block, 4), 6, 0xF7537E82);
    StepI(D, A, B, C, Word(Block, 11), 10, 0xBD3AF235);
    StepI(C, D, A, B, Word(Block, 2), 15, 0x2AD7D2BB);
    StepI(B, C, D, A, Word(Block, 9), 21, 0xEB86D391);

    // Adds the block's result to the state it started from, modulo 2^32.
    H0 += A;
    H1 += B;
    H2 += C;
    H3 += D;
}

} // namespace

// Registers the class under its name with a 16-byte digest, the known answer above and its
// factory.
const THashClassInfo THash_MD5::ClassInfo = {"THash_MD5", 16, kKnownAnswer,
                                             &CreateHashOf<THash_MD5>};

// The qualified call skips virtual dispatch. A descendant whose CompressBlocks loops over
// CompressBlock therefore cannot call back into itself without end.
void THash_MD5::CompressBlock(const uint8_t* Block) {
    THash_MD5::CompressBlocks(Block, 1);
}

// Replaces MD4's block-by-block fallback. The four state words stay in locals across all Count
// blocks and are written back once; Count 0 leaves them unchanged, and StateWords[4..9] are never
// touched.
void THash_MD5::CompressBlocks(const uint8_t* Blocks, std::size_t Count) {
    uint32_t H0 = StateWords[0], H1 = StateWords[1], H2 = StateWords[2], H3 = StateWords[3];
    for (; Count > 0; --Count, Blocks += 64) Compress(H0, H1, H2, H3, Blocks);
    StateWords[0] = H0;
    StateWords[1] = H1;
    StateWords[2] = H2;
    StateWords[3] = H3;
}

} // namespace keplo
