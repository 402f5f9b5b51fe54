// MD5 compression: the 64 steps of RFC 1321 written out, each with its message word,
// rotation and additive constant (the integer part of 2^32 |sin i|) fixed in place.
#include "crypto/hashes/MD5.h"

#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

// MD5 of TestBlock.
constexpr uint8_t kKnownAnswer[16] = {0x6A, 0x46, 0x26, 0x9D, 0xBA, 0xDD, 0xEC, 0x9F,
                                      0xFE, 0xA3, 0xEB, 0xE1, 0xD4, 0x4C, 0x28, 0x01};

inline uint32_t Word(const uint8_t* Block, int Index) {
    return LoadLE32(Block + 4 * Index);
}

// The round functions in forms with one operation less than the RFC's own.
inline uint32_t F(uint32_t X, uint32_t Y, uint32_t Z) {
    return Z ^ (X & (Y ^ Z));
}
inline uint32_t G(uint32_t X, uint32_t Y, uint32_t Z) {
    return Y ^ (Z & (X ^ Y));
}
inline uint32_t H(uint32_t X, uint32_t Y, uint32_t Z) {
    return X ^ Y ^ Z;
}
inline uint32_t I(uint32_t X, uint32_t Y, uint32_t Z) {
    return Y ^ (X | ~Z);
}

template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t& A, uint32_t B, uint32_t C, uint32_t D, uint32_t X, uint8_t S,
                 uint32_t T) {
    A = B + RotateLeft32(A + Fn(B, C, D) + X + T, S);
}

} // namespace

const THashClassInfo THash_MD5::ClassInfo = {"THash_MD5", 16, kKnownAnswer,
                                             &CreateHashOf<THash_MD5>};

void THash_MD5::CompressBlock(const uint8_t* Block) {
    uint32_t A = StateWords[0], B = StateWords[1], C = StateWords[2], D = StateWords[3];

    Step<F>(A, B, C, D, Word(Block, 0), 7, 0xD76AA478);
    Step<F>(D, A, B, C, Word(Block, 1), 12, 0xE8C7B756);
    Step<F>(C, D, A, B, Word(Block, 2), 17, 0x242070DB);
    Step<F>(B, C, D, A, Word(Block, 3), 22, 0xC1BDCEEE);
    Step<F>(A, B, C, D, Word(Block, 4), 7, 0xF57C0FAF);
    Step<F>(D, A, B, C, Word(Block, 5), 12, 0x4787C62A);
    Step<F>(C, D, A, B, Word(Block, 6), 17, 0xA8304613);
    Step<F>(B, C, D, A, Word(Block, 7), 22, 0xFD469501);
    Step<F>(A, B, C, D, Word(Block, 8), 7, 0x698098D8);
    Step<F>(D, A, B, C, Word(Block, 9), 12, 0x8B44F7AF);
    Step<F>(C, D, A, B, Word(Block, 10), 17, 0xFFFF5BB1);
    Step<F>(B, C, D, A, Word(Block, 11), 22, 0x895CD7BE);
    Step<F>(A, B, C, D, Word(Block, 12), 7, 0x6B901122);
    Step<F>(D, A, B, C, Word(Block, 13), 12, 0xFD987193);
    Step<F>(C, D, A, B, Word(Block, 14), 17, 0xA679438E);
    Step<F>(B, C, D, A, Word(Block, 15), 22, 0x49B40821);

    Step<G>(A, B, C, D, Word(Block, 1), 5, 0xF61E2562);
    Step<G>(D, A, B, C, Word(Block, 6), 9, 0xC040B340);
    Step<G>(C, D, A, B, Word(Block, 11), 14, 0x265E5A51);
    Step<G>(B, C, D, A, Word(Block, 0), 20, 0xE9B6C7AA);
    Step<G>(A, B, C, D, Word(Block, 5), 5, 0xD62F105D);
    Step<G>(D, A, B, C, Word(Block, 10), 9, 0x02441453);
    Step<G>(C, D, A, B, Word(Block, 15), 14, 0xD8A1E681);
    Step<G>(B, C, D, A, Word(Block, 4), 20, 0xE7D3FBC8);
    Step<G>(A, B, C, D, Word(Block, 9), 5, 0x21E1CDE6);
    Step<G>(D, A, B, C, Word(Block, 14), 9, 0xC33707D6);
    Step<G>(C, D, A, B, Word(Block, 3), 14, 0xF4D50D87);
    Step<G>(B, C, D, A, Word(Block, 8), 20, 0x455A14ED);
    Step<G>(A, B, C, D, Word(Block, 13), 5, 0xA9E3E905);
    Step<G>(D, A, B, C, Word(Block, 2), 9, 0xFCEFA3F8);
    Step<G>(C, D, A, B, Word(Block, 7), 14, 0x676F02D9);
    Step<G>(B, C, D, A, Word(Block, 12), 20, 0x8D2A4C8A);

    Step<H>(A, B, C, D, Word(Block, 5), 4, 0xFFFA3942);
    Step<H>(D, A, B, C, Word(Block, 8), 11, 0x8771F681);
    Step<H>(C, D, A, B, Word(Block, 11), 16, 0x6D9D6122);
    Step<H>(B, C, D, A, Word(Block, 14), 23, 0xFDE5380C);
    Step<H>(A, B, C, D, Word(Block, 1), 4, 0xA4BEEA44);
    Step<H>(D, A, B, C, Word(Block, 4), 11, 0x4BDECFA9);
    Step<H>(C, D, A, B, Word(Block, 7), 16, 0xF6BB4B60);
    Step<H>(B, C, D, A, Word(Block, 10), 23, 0xBEBFBC70);
    Step<H>(A, B, C, D, Word(Block, 13), 4, 0x289B7EC6);
    Step<H>(D, A, B, C, Word(Block, 0), 11, 0xEAA127FA);
    Step<H>(C, D, A, B, Word(Block, 3), 16, 0xD4EF3085);
    Step<H>(B, C, D, A, Word(Block, 6), 23, 0x04881D05);
    Step<H>(A, B, C, D, Word(Block, 9), 4, 0xD9D4D039);
    Step<H>(D, A, B, C, Word(Block, 12), 11, 0xE6DB99E5);
    Step<H>(C, D, A, B, Word(Block, 15), 16, 0x1FA27CF8);
    Step<H>(B, C, D, A, Word(Block, 2), 23, 0xC4AC5665);

    Step<I>(A, B, C, D, Word(Block, 0), 6, 0xF4292244);
    Step<I>(D, A, B, C, Word(Block, 7), 10, 0x432AFF97);
    Step<I>(C, D, A, B, Word(Block, 14), 15, 0xAB9423A7);
    Step<I>(B, C, D, A, Word(Block, 5), 21, 0xFC93A039);
    Step<I>(A, B, C, D, Word(Block, 12), 6, 0x655B59C3);
    Step<I>(D, A, B, C, Word(Block, 3), 10, 0x8F0CCC92);
    Step<I>(C, D, A, B, Word(Block, 10), 15, 0xFFEFF47D);
    Step<I>(B, C, D, A, Word(Block, 1), 21, 0x85845DD1);
    Step<I>(A, B, C, D, Word(Block, 8), 6, 0x6FA87E4F);
    Step<I>(D, A, B, C, Word(Block, 15), 10, 0xFE2CE6E0);
    Step<I>(C, D, A, B, Word(Block, 6), 15, 0xA3014314);
    Step<I>(B, C, D, A, Word(Block, 13), 21, 0x4E0811A1);
    Step<I>(A, B, C, D, Word(Block, 4), 6, 0xF7537E82);
    Step<I>(D, A, B, C, Word(Block, 11), 10, 0xBD3AF235);
    Step<I>(C, D, A, B, Word(Block, 2), 15, 0x2AD7D2BB);
    Step<I>(B, C, D, A, Word(Block, 9), 21, 0xEB86D391);

    StateWords[0] += A;
    StateWords[1] += B;
    StateWords[2] += C;
    StateWords[3] += D;
}

} // namespace keplo
