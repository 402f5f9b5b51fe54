// SHA-0 and SHA-1: the 80 steps written out, with the message schedule expanded four words at
// a time (SSE2) a few steps ahead of its use. Two forms of the same code are compiled: a
// portable one and one for processors with AVX2 and BMI2 (three-operand rotations and
// and-not), chosen once when the hash unit starts.
#include "crypto/hashes/SHA.h"

#include "crypto/ByteHelpers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KEPLO_SHA_BMI_FORM 1
#endif

// The step helpers are inlined into each form so that each is compiled for its processor.
#define KEPLO_SHA_INLINE [[gnu::always_inline]] inline

namespace keplo {

namespace {

// SHA-0 and SHA-1 of TestBlock.
constexpr uint8_t kKnownAnswerSHA[20] = {0xF4, 0x83, 0x4E, 0x06, 0x00, 0x77, 0x06,
                                         0x46, 0xD7, 0x51, 0x9D, 0xD4, 0x9D, 0xE9,
                                         0xD7, 0x26, 0xF6, 0xE2, 0x60, 0x3F};
constexpr uint8_t kKnownAnswerSHA1[20] = {0x12, 0x06, 0xE0, 0xC0, 0x23, 0xDC, 0x4B,
                                          0x25, 0x5B, 0x24, 0xC6, 0x80, 0xF1, 0x79,
                                          0x49, 0x52, 0x6D, 0xF2, 0x8E, 0xD9};

constexpr uint32_t K0 = 0x5A827999, K1 = 0x6ED9EBA1, K2 = 0x8F1BBCDC, K3 = 0xCA62C1D6;

// The step functions of FIPS 180. The forms for BMI add two disjoint terms (the and-not
// is one instruction there); the portable forms need one operation less without it.
template <bool Bmi> KEPLO_SHA_INLINE uint32_t Ch(uint32_t B, uint32_t C, uint32_t D) {
    if constexpr (Bmi)
        return (B & C) + (~B & D);
    else
        return D ^ (B & (C ^ D));
}
template <bool Bmi> KEPLO_SHA_INLINE uint32_t Parity(uint32_t B, uint32_t C, uint32_t D) {
    return B ^ C ^ D;
}
template <bool Bmi> KEPLO_SHA_INLINE uint32_t Maj(uint32_t B, uint32_t C, uint32_t D) {
    if constexpr (Bmi)
        return (B & C) + (D & (B ^ C));
    else
        return (B & C) | (D & (B | C));
}

// T := rotl(A, 5) + f(B, C, D) + E + W + K, with the names turned instead of the values: the
// result goes into E's place and the caller passes the next step's names. WK is W + K.
template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
KEPLO_SHA_INLINE void Step(uint32_t A, uint32_t& B, uint32_t C, uint32_t D, uint32_t& E,
                           uint32_t WK) {
    E += WK + Fn(B, C, D) + RotateLeft32(A, 5);
    B = RotateLeft32(B, 30);
}

// The schedule: W[0..15] are the block's words read most significant byte first; from t = 16
// on, W[t] := W[t-3] xor W[t-8] xor W[t-14] xor W[t-16], rotated left by one bit for SHA-1
// only. The steps read WK[t] = W[t] + K.
#if defined(__SSE2__)
// The last sixteen words, four to a vector.
struct TWindow {
    __m128i W0, W4, W8, W12;
};

KEPLO_SHA_INLINE __m128i LoadFour(const uint8_t* Block, uint32_t* WK) {
    alignas(16) uint32_t Words[4];
    for (int T = 0; T < 4; ++T) Words[T] = LoadBE32(Block + 4 * T);
    const __m128i V = _mm_load_si128(reinterpret_cast<const __m128i*>(Words));
    _mm_store_si128(reinterpret_cast<__m128i*>(WK), _mm_add_epi32(V, _mm_set1_epi32(int32_t(K0))));
    return V;
}

KEPLO_SHA_INLINE void LoadBlock(TWindow& W, uint32_t* WK, const uint8_t* Block) {
    W.W0 = LoadFour(Block, WK);
    W.W4 = LoadFour(Block + 16, WK + 4);
    W.W8 = LoadFour(Block + 32, WK + 8);
    W.W12 = LoadFour(Block + 48, WK + 12);
}

template <bool Rotate> KEPLO_SHA_INLINE __m128i RotateLanes(__m128i V) {
    return Rotate ? _mm_or_si128(_mm_slli_epi32(V, 1), _mm_srli_epi32(V, 31)) : V;
}

// The next four words. Lane 3 lacks its W[t-3] term, which is lane 0 of the same group; it
// is xored in afterwards (the rotation distributes over xor).
template <bool Rotate> KEPLO_SHA_INLINE void Schedule(TWindow& W, uint32_t* WK, uint32_t K) {
    const __m128i Minus3 = _mm_srli_si128(W.W12, 4); // W[t-3], W[t-2], W[t-1], 0
    const __m128i Minus14 = _mm_or_si128(_mm_srli_si128(W.W0, 8), _mm_slli_si128(W.W4, 8));
    __m128i V = _mm_xor_si128(_mm_xor_si128(Minus3, W.W8), _mm_xor_si128(Minus14, W.W0));
    V = RotateLanes<Rotate>(V);
    V = _mm_xor_si128(V, RotateLanes<Rotate>(_mm_slli_si128(V, 12)));
    W.W0 = W.W4;
    W.W4 = W.W8;
    W.W8 = W.W12;
    W.W12 = V;
    _mm_store_si128(reinterpret_cast<__m128i*>(WK), _mm_add_epi32(V, _mm_set1_epi32(int32_t(K))));
    // The steps read these words from memory as an operand of their addition; without this
    // the compiler moves them out of the vector one by one, which costs more.
    asm("" : : : "memory");
}
#else
struct TWindow {
    uint32_t W[80];
    int T;
};

KEPLO_SHA_INLINE void LoadBlock(TWindow& W, uint32_t* WK, const uint8_t* Block) {
    for (int T = 0; T < 16; ++T) {
        W.W[T] = LoadBE32(Block + 4 * T);
        WK[T] = W.W[T] + K0;
    }
    W.T = 16;
}

template <bool Rotate> KEPLO_SHA_INLINE void Schedule(TWindow& W, uint32_t* WK, uint32_t K) {
    for (int I = 0; I < 4; ++I, ++W.T) {
        const int T = W.T;
        const uint32_t V = W.W[T - 3] ^ W.W[T - 8] ^ W.W[T - 14] ^ W.W[T - 16];
        W.W[T] = Rotate ? RotateLeft32(V, 1) : V;
        WK[I] = W.W[T] + K;
    }
}
#endif

// One block: the schedule for steps t+16 .. t+19 is expanded after steps t .. t+3.
template <bool Rotate, bool Bmi>
KEPLO_SHA_INLINE void CompressBody(uint32_t* State, const uint8_t* Block) {
    alignas(16) uint32_t WK[80];
    TWindow W;
    LoadBlock(W, WK, Block);
    uint32_t A = State[0], B = State[1], C = State[2], D = State[3], E = State[4];

    Step<Ch<Bmi>>(A, B, C, D, E, WK[0]);
    Step<Ch<Bmi>>(E, A, B, C, D, WK[1]);
    Step<Ch<Bmi>>(D, E, A, B, C, WK[2]);
    Step<Ch<Bmi>>(C, D, E, A, B, WK[3]);
    Schedule<Rotate>(W, WK + 16, K0);

    Step<Ch<Bmi>>(B, C, D, E, A, WK[4]);
    Step<Ch<Bmi>>(A, B, C, D, E, WK[5]);
    Step<Ch<Bmi>>(E, A, B, C, D, WK[6]);
    Step<Ch<Bmi>>(D, E, A, B, C, WK[7]);
    Schedule<Rotate>(W, WK + 20, K1);

    Step<Ch<Bmi>>(C, D, E, A, B, WK[8]);
    Step<Ch<Bmi>>(B, C, D, E, A, WK[9]);
    Step<Ch<Bmi>>(A, B, C, D, E, WK[10]);
    Step<Ch<Bmi>>(E, A, B, C, D, WK[11]);
    Schedule<Rotate>(W, WK + 24, K1);

    Step<Ch<Bmi>>(D, E, A, B, C, WK[12]);
    Step<Ch<Bmi>>(C, D, E, A, B, WK[13]);
    Step<Ch<Bmi>>(B, C, D, E, A, WK[14]);
    Step<Ch<Bmi>>(A, B, C, D, E, WK[15]);
    Schedule<Rotate>(W, WK + 28, K1);

    Step<Ch<Bmi>>(E, A, B, C, D, WK[16]);
    Step<Ch<Bmi>>(D, E, A, B, C, WK[17]);
    Step<Ch<Bmi>>(C, D, E, A, B, WK[18]);
    Step<Ch<Bmi>>(B, C, D, E, A, WK[19]);
    Schedule<Rotate>(W, WK + 32, K1);

    Step<Parity<Bmi>>(A, B, C, D, E, WK[20]);
    Step<Parity<Bmi>>(E, A, B, C, D, WK[21]);
    Step<Parity<Bmi>>(D, E, A, B, C, WK[22]);
    Step<Parity<Bmi>>(C, D, E, A, B, WK[23]);
    Schedule<Rotate>(W, WK + 36, K1);

    Step<Parity<Bmi>>(B, C, D, E, A, WK[24]);
    Step<Parity<Bmi>>(A, B, C, D, E, WK[25]);
    Step<Parity<Bmi>>(E, A, B, C, D, WK[26]);
    Step<Parity<Bmi>>(D, E, A, B, C, WK[27]);
    Schedule<Rotate>(W, WK + 40, K2);

    Step<Parity<Bmi>>(C, D, E, A, B, WK[28]);
    Step<Parity<Bmi>>(B, C, D, E, A, WK[29]);
    Step<Parity<Bmi>>(A, B, C, D, E, WK[30]);
    Step<Parity<Bmi>>(E, A, B, C, D, WK[31]);
    Schedule<Rotate>(W, WK + 44, K2);

    Step<Parity<Bmi>>(D, E, A, B, C, WK[32]);
    Step<Parity<Bmi>>(C, D, E, A, B, WK[33]);
    Step<Parity<Bmi>>(B, C, D, E, A, WK[34]);
    Step<Parity<Bmi>>(A, B, C, D, E, WK[35]);
    Schedule<Rotate>(W, WK + 48, K2);

    Step<Parity<Bmi>>(E, A, B, C, D, WK[36]);
    Step<Parity<Bmi>>(D, E, A, B, C, WK[37]);
    Step<Parity<Bmi>>(C, D, E, A, B, WK[38]);
    Step<Parity<Bmi>>(B, C, D, E, A, WK[39]);
    Schedule<Rotate>(W, WK + 52, K2);

    Step<Maj<Bmi>>(A, B, C, D, E, WK[40]);
    Step<Maj<Bmi>>(E, A, B, C, D, WK[41]);
    Step<Maj<Bmi>>(D, E, A, B, C, WK[42]);
    Step<Maj<Bmi>>(C, D, E, A, B, WK[43]);
    Schedule<Rotate>(W, WK + 56, K2);

    Step<Maj<Bmi>>(B, C, D, E, A, WK[44]);
    Step<Maj<Bmi>>(A, B, C, D, E, WK[45]);
    Step<Maj<Bmi>>(E, A, B, C, D, WK[46]);
    Step<Maj<Bmi>>(D, E, A, B, C, WK[47]);
    Schedule<Rotate>(W, WK + 60, K3);

    Step<Maj<Bmi>>(C, D, E, A, B, WK[48]);
    Step<Maj<Bmi>>(B, C, D, E, A, WK[49]);
    Step<Maj<Bmi>>(A, B, C, D, E, WK[50]);
    Step<Maj<Bmi>>(E, A, B, C, D, WK[51]);
    Schedule<Rotate>(W, WK + 64, K3);

    Step<Maj<Bmi>>(D, E, A, B, C, WK[52]);
    Step<Maj<Bmi>>(C, D, E, A, B, WK[53]);
    Step<Maj<Bmi>>(B, C, D, E, A, WK[54]);
    Step<Maj<Bmi>>(A, B, C, D, E, WK[55]);
    Schedule<Rotate>(W, WK + 68, K3);

    Step<Maj<Bmi>>(E, A, B, C, D, WK[56]);
    Step<Maj<Bmi>>(D, E, A, B, C, WK[57]);
    Step<Maj<Bmi>>(C, D, E, A, B, WK[58]);
    Step<Maj<Bmi>>(B, C, D, E, A, WK[59]);
    Schedule<Rotate>(W, WK + 72, K3);

    Step<Parity<Bmi>>(A, B, C, D, E, WK[60]);
    Step<Parity<Bmi>>(E, A, B, C, D, WK[61]);
    Step<Parity<Bmi>>(D, E, A, B, C, WK[62]);
    Step<Parity<Bmi>>(C, D, E, A, B, WK[63]);
    Schedule<Rotate>(W, WK + 76, K3);

    Step<Parity<Bmi>>(B, C, D, E, A, WK[64]);
    Step<Parity<Bmi>>(A, B, C, D, E, WK[65]);
    Step<Parity<Bmi>>(E, A, B, C, D, WK[66]);
    Step<Parity<Bmi>>(D, E, A, B, C, WK[67]);

    Step<Parity<Bmi>>(C, D, E, A, B, WK[68]);
    Step<Parity<Bmi>>(B, C, D, E, A, WK[69]);
    Step<Parity<Bmi>>(A, B, C, D, E, WK[70]);
    Step<Parity<Bmi>>(E, A, B, C, D, WK[71]);

    Step<Parity<Bmi>>(D, E, A, B, C, WK[72]);
    Step<Parity<Bmi>>(C, D, E, A, B, WK[73]);
    Step<Parity<Bmi>>(B, C, D, E, A, WK[74]);
    Step<Parity<Bmi>>(A, B, C, D, E, WK[75]);

    Step<Parity<Bmi>>(E, A, B, C, D, WK[76]);
    Step<Parity<Bmi>>(D, E, A, B, C, WK[77]);
    Step<Parity<Bmi>>(C, D, E, A, B, WK[78]);
    Step<Parity<Bmi>>(B, C, D, E, A, WK[79]);

    State[0] += A;
    State[1] += B;
    State[2] += C;
    State[3] += D;
    State[4] += E;
}

template <bool Rotate> void CompressPortable(uint32_t* State, const uint8_t* Block) {
    CompressBody<Rotate, false>(State, Block);
}

#if KEPLO_SHA_BMI_FORM
template <bool Rotate>
__attribute__((target("avx2,bmi,bmi2"))) void CompressBmi(uint32_t* State, const uint8_t* Block) {
    CompressBody<Rotate, true>(State, Block);
}
#endif

using TCompress = void (*)(uint32_t* State, const uint8_t* Block);
TCompress CompressSHA = &CompressPortable<false>;
TCompress CompressSHA1 = &CompressPortable<true>;

} // namespace

void ChooseShaSchedule(bool Portable) {
#if KEPLO_SHA_BMI_FORM
    __builtin_cpu_init();
    if (!Portable && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
        __builtin_cpu_supports("bmi2")) {
        CompressSHA = &CompressBmi<false>;
        CompressSHA1 = &CompressBmi<true>;
        return;
    }
#else
    (void)Portable;
#endif
    CompressSHA = &CompressPortable<false>;
    CompressSHA1 = &CompressPortable<true>;
}

const THashClassInfo THash_SHA::ClassInfo = {"THash_SHA", 20, kKnownAnswerSHA,
                                             &CreateHashOf<THash_SHA>};
const THashClassInfo THash_SHA1::ClassInfo = {"THash_SHA1", 20, kKnownAnswerSHA1,
                                              &CreateHashOf<THash_SHA1>};

void THash_SHA::CompressBlock(const uint8_t* Block) {
    (RotateSchedule ? CompressSHA1 : CompressSHA)(StateWords, Block);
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
