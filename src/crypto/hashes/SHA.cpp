// SHA-0 and SHA-1: the schedule expanded into an 80-word array on the stack (four words at a
// time where the processor has SSE2), then the 80 steps written out.
#include "crypto/hashes/SHA.h"

#include "crypto/ByteHelpers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace keplo {

namespace {

constexpr uint8_t kKnownAnswerSHA[20] = {0xF4, 0x83, 0x4E, 0x06, 0x00, 0x77, 0x06,
                                         0x46, 0xD7, 0x51, 0x9D, 0xD4, 0x9D, 0xE9,
                                         0xD7, 0x26, 0xF6, 0xE2, 0x60, 0x3F};
constexpr uint8_t kKnownAnswerSHA1[20] = {0x12, 0x06, 0xE0, 0xC0, 0x23, 0xDC, 0x4B,
                                          0x25, 0x5B, 0x24, 0xC6, 0x80, 0xF1, 0x79,
                                          0x49, 0x52, 0x6D, 0xF2, 0x8E, 0xD9};

inline uint32_t Ch(uint32_t B, uint32_t C, uint32_t D) {
    return D ^ (B & (C ^ D));
}
inline uint32_t Parity(uint32_t B, uint32_t C, uint32_t D) {
    return B ^ C ^ D;
}
inline uint32_t Maj(uint32_t B, uint32_t C, uint32_t D) {
    return (B & C) | (D & (B | C));
}

constexpr uint32_t K[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

// Fills WK with the 80 schedule words, each with its step's constant already added:
// W[0..15] are the block's words read most significant byte first; from t = 16 on,
// W[t] := W[t-3] xor W[t-8] xor W[t-14] xor W[t-16], rotated left by one bit for SHA-1 only.
#if defined(__SSE2__)
// Four words at a time. Lane 3 of each group lacks its W[t-3] term, which is lane 0 of the
// same group; it is added afterwards (rotation distributes over xor).
template <bool Rotate> inline __m128i RotateLanes(__m128i V) {
    return Rotate ? _mm_or_si128(_mm_slli_epi32(V, 1), _mm_srli_epi32(V, 31)) : V;
}

template <bool Rotate> void ExpandShaSchedule(uint32_t* WK, const uint8_t* Block) {
    alignas(16) uint32_t First[16];
    for (int T = 0; T < 16; ++T) First[T] = LoadBE32(Block + 4 * T);
    __m128i W0 = _mm_load_si128(reinterpret_cast<const __m128i*>(First));
    __m128i W4 = _mm_load_si128(reinterpret_cast<const __m128i*>(First + 4));
    __m128i W8 = _mm_load_si128(reinterpret_cast<const __m128i*>(First + 8));
    __m128i W12 = _mm_load_si128(reinterpret_cast<const __m128i*>(First + 12));
    const __m128i K0 = _mm_set1_epi32(int32_t(K[0]));
    _mm_store_si128(reinterpret_cast<__m128i*>(WK), _mm_add_epi32(W0, K0));
    _mm_store_si128(reinterpret_cast<__m128i*>(WK + 4), _mm_add_epi32(W4, K0));
    _mm_store_si128(reinterpret_cast<__m128i*>(WK + 8), _mm_add_epi32(W8, K0));
    _mm_store_si128(reinterpret_cast<__m128i*>(WK + 12), _mm_add_epi32(W12, K0));
    for (int T = 16; T < 80; T += 4) {
        // (W[t-3], W[t-2], W[t-1], 0) ^ W[t-8..t-5] ^ W[t-14..t-11] ^ W[t-16..t-13]
        const __m128i Minus14 = _mm_or_si128(_mm_srli_si128(W0, 8), _mm_slli_si128(W4, 8));
        __m128i V =
            _mm_xor_si128(_mm_xor_si128(_mm_srli_si128(W12, 4), W8), _mm_xor_si128(Minus14, W0));
        V = RotateLanes<Rotate>(V);
        V = _mm_xor_si128(V, RotateLanes<Rotate>(_mm_slli_si128(V, 12)));
        W0 = W4;
        W4 = W8;
        W8 = W12;
        W12 = V;
        _mm_store_si128(reinterpret_cast<__m128i*>(WK + T),
                        _mm_add_epi32(V, _mm_set1_epi32(int32_t(K[T / 20]))));
    }
}
#else
template <bool Rotate> void ExpandShaSchedule(uint32_t* WK, const uint8_t* Block) {
    uint32_t W[80];
    for (int T = 0; T < 16; ++T) W[T] = LoadBE32(Block + 4 * T);
    for (int T = 16; T < 80; ++T) {
        const uint32_t V = W[T - 3] ^ W[T - 8] ^ W[T - 14] ^ W[T - 16];
        W[T] = Rotate ? RotateLeft32(V, 1) : V;
    }
    for (int T = 0; T < 80; ++T) WK[T] = W[T] + K[T / 20];
}
#endif

// T := rotl(A, 5) + f(B, C, D) + E + W + K, with the names turned instead of the values:
// the result goes into E's place and the caller passes the next step's names.
template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t A, uint32_t& B, uint32_t C, uint32_t D, uint32_t& E, uint32_t WK) {
    E += RotateLeft32(A, 5) + Fn(B, C, D) + WK;
    B = RotateLeft32(B, 30);
}

template <bool Rotate> void Compress(uint32_t* State, const uint8_t* Block) {
    alignas(16) uint32_t WK[80];
    ExpandShaSchedule<Rotate>(WK, Block);
    uint32_t A = State[0], B = State[1], C = State[2], D = State[3], E = State[4];

    Step<Ch>(A, B, C, D, E, WK[0]);
    Step<Ch>(E, A, B, C, D, WK[1]);
    Step<Ch>(D, E, A, B, C, WK[2]);
    Step<Ch>(C, D, E, A, B, WK[3]);
    Step<Ch>(B, C, D, E, A, WK[4]);
    Step<Ch>(A, B, C, D, E, WK[5]);
    Step<Ch>(E, A, B, C, D, WK[6]);
    Step<Ch>(D, E, A, B, C, WK[7]);
    Step<Ch>(C, D, E, A, B, WK[8]);
    Step<Ch>(B, C, D, E, A, WK[9]);
    Step<Ch>(A, B, C, D, E, WK[10]);
    Step<Ch>(E, A, B, C, D, WK[11]);
    Step<Ch>(D, E, A, B, C, WK[12]);
    Step<Ch>(C, D, E, A, B, WK[13]);
    Step<Ch>(B, C, D, E, A, WK[14]);
    Step<Ch>(A, B, C, D, E, WK[15]);
    Step<Ch>(E, A, B, C, D, WK[16]);
    Step<Ch>(D, E, A, B, C, WK[17]);
    Step<Ch>(C, D, E, A, B, WK[18]);
    Step<Ch>(B, C, D, E, A, WK[19]);

    Step<Parity>(A, B, C, D, E, WK[20]);
    Step<Parity>(E, A, B, C, D, WK[21]);
    Step<Parity>(D, E, A, B, C, WK[22]);
    Step<Parity>(C, D, E, A, B, WK[23]);
    Step<Parity>(B, C, D, E, A, WK[24]);
    Step<Parity>(A, B, C, D, E, WK[25]);
    Step<Parity>(E, A, B, C, D, WK[26]);
    Step<Parity>(D, E, A, B, C, WK[27]);
    Step<Parity>(C, D, E, A, B, WK[28]);
    Step<Parity>(B, C, D, E, A, WK[29]);
    Step<Parity>(A, B, C, D, E, WK[30]);
    Step<Parity>(E, A, B, C, D, WK[31]);
    Step<Parity>(D, E, A, B, C, WK[32]);
    Step<Parity>(C, D, E, A, B, WK[33]);
    Step<Parity>(B, C, D, E, A, WK[34]);
    Step<Parity>(A, B, C, D, E, WK[35]);
    Step<Parity>(E, A, B, C, D, WK[36]);
    Step<Parity>(D, E, A, B, C, WK[37]);
    Step<Parity>(C, D, E, A, B, WK[38]);
    Step<Parity>(B, C, D, E, A, WK[39]);

    Step<Maj>(A, B, C, D, E, WK[40]);
    Step<Maj>(E, A, B, C, D, WK[41]);
    Step<Maj>(D, E, A, B, C, WK[42]);
    Step<Maj>(C, D, E, A, B, WK[43]);
    Step<Maj>(B, C, D, E, A, WK[44]);
    Step<Maj>(A, B, C, D, E, WK[45]);
    Step<Maj>(E, A, B, C, D, WK[46]);
    Step<Maj>(D, E, A, B, C, WK[47]);
    Step<Maj>(C, D, E, A, B, WK[48]);
    Step<Maj>(B, C, D, E, A, WK[49]);
    Step<Maj>(A, B, C, D, E, WK[50]);
    Step<Maj>(E, A, B, C, D, WK[51]);
    Step<Maj>(D, E, A, B, C, WK[52]);
    Step<Maj>(C, D, E, A, B, WK[53]);
    Step<Maj>(B, C, D, E, A, WK[54]);
    Step<Maj>(A, B, C, D, E, WK[55]);
    Step<Maj>(E, A, B, C, D, WK[56]);
    Step<Maj>(D, E, A, B, C, WK[57]);
    Step<Maj>(C, D, E, A, B, WK[58]);
    Step<Maj>(B, C, D, E, A, WK[59]);

    Step<Parity>(A, B, C, D, E, WK[60]);
    Step<Parity>(E, A, B, C, D, WK[61]);
    Step<Parity>(D, E, A, B, C, WK[62]);
    Step<Parity>(C, D, E, A, B, WK[63]);
    Step<Parity>(B, C, D, E, A, WK[64]);
    Step<Parity>(A, B, C, D, E, WK[65]);
    Step<Parity>(E, A, B, C, D, WK[66]);
    Step<Parity>(D, E, A, B, C, WK[67]);
    Step<Parity>(C, D, E, A, B, WK[68]);
    Step<Parity>(B, C, D, E, A, WK[69]);
    Step<Parity>(A, B, C, D, E, WK[70]);
    Step<Parity>(E, A, B, C, D, WK[71]);
    Step<Parity>(D, E, A, B, C, WK[72]);
    Step<Parity>(C, D, E, A, B, WK[73]);
    Step<Parity>(B, C, D, E, A, WK[74]);
    Step<Parity>(A, B, C, D, E, WK[75]);
    Step<Parity>(E, A, B, C, D, WK[76]);
    Step<Parity>(D, E, A, B, C, WK[77]);
    Step<Parity>(C, D, E, A, B, WK[78]);
    Step<Parity>(B, C, D, E, A, WK[79]);

    State[0] += A;
    State[1] += B;
    State[2] += C;
    State[3] += D;
    State[4] += E;
}

} // namespace

const THashClassInfo THash_SHA::ClassInfo = {"THash_SHA", 20, kKnownAnswerSHA,
                                             &CreateHashOf<THash_SHA>};
const THashClassInfo THash_SHA1::ClassInfo = {"THash_SHA1", 20, kKnownAnswerSHA1,
                                              &CreateHashOf<THash_SHA1>};

void THash_SHA::CompressBlock(const uint8_t* Block) {
    if (RotateSchedule)
        Compress<true>(StateWords, Block);
    else
        Compress<false>(StateWords, Block);
}

void THash_SHA::Finish() {
    PadAndCompress(0x80, true);
    ByteSwap32Array(StateWords, StateWords, 5);
    ApplyChainedProtection(false);
}

void THash_SHA1::Reset() {
    RotateSchedule = true;
    THash_SHA::Reset();
}

} // namespace keplo
