// CRC-32 in four forms: eight table look-ups per eight bytes, and folding by carry-less
// multiplication on 128-bit, 256-bit and 512-bit vectors.
//
// Folding works on the message as a polynomial over GF(2). In the reflected bit order of this
// CRC a 16-byte lane read least significant byte first holds the coefficient of x^(127-i) in
// its bit i: its first eight bytes are a 64-bit H of the terms x^127 to x^64, its last eight an
// L of x^63 to x^0. A lane followed by S more bits of message stands for (H x^64 + L) x^S,
// which is congruent modulo P to H (x^(S+64) mod P) + L (x^S mod P), a polynomial of at most
// 96 terms: two carry-less products put it back into a 16-byte lane, which is then xored onto
// the lane S bits further on. Folding four lanes 512 bits on each step keeps four chains of
// products independent; at the end the lanes fold onto one, whose own CRC (from a zero
// register, by the table) is the register of all the folded bytes. The start register is xored
// into the first four bytes, as the table steps would take it in.
#include "crypto/Crc32.h"

#include <array>
#include <cstring>

#include "crypto/ByteHelpers.h"

#if KEPLO_X86_FORMS
#include <immintrin.h>
#endif

namespace keplo {

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320; // x^32 + x^26 + ... + 1, reflected, x^32 left out

// CRC-32 eight bytes at a time ("slicing by eight"): Table[k][i] is the CRC register after byte
// i followed by k zero bytes, so that eight look-ups, one per byte, take eight bytes at once.
using TCrc32Tables = std::array<std::array<uint32_t, 256>, 8>;
constexpr TCrc32Tables MakeCrc32Tables() {
    TCrc32Tables Table{};
    for (uint32_t I = 0; I < 256; ++I) {
        uint32_t R = I;
        for (int Bit = 0; Bit < 8; ++Bit) R = (R & 1) ? (R >> 1) ^ kPolynomial : R >> 1;
        Table[0][I] = R;
    }
    for (int K = 1; K < 8; ++K)
        for (int I = 0; I < 256; ++I)
            Table[K][I] = (Table[K - 1][I] >> 8) ^ Table[0][Table[K - 1][I] & 0xFF];
    return Table;
}
constexpr TCrc32Tables Crc32Tables = MakeCrc32Tables();
static_assert(Crc32Tables[0][1] == 0x77073096 && Crc32Tables[0][255] == 0x2D02EF8D);

uint32_t Crc32Table(uint32_t CRC, const uint8_t* P, std::size_t Size) {
    const auto& T = Crc32Tables;
    for (; Size >= 8; Size -= 8, P += 8) {
        const uint32_t Low = CRC ^ LoadLE32(P), High = LoadLE32(P + 4);
        CRC = T[7][Low & 0xFF] ^ T[6][(Low >> 8) & 0xFF] ^ T[5][(Low >> 16) & 0xFF] ^
              T[4][Low >> 24] ^ T[3][High & 0xFF] ^ T[2][(High >> 8) & 0xFF] ^
              T[1][(High >> 16) & 0xFF] ^ T[0][High >> 24];
    }
    for (; Size > 0; --Size, ++P) CRC = (CRC >> 8) ^ T[0][(CRC ^ *P) & 0xFF];
    return CRC;
}

#if KEPLO_X86_FORMS

// x^N mod P in the reflected order: bit j holds the coefficient of x^(31-j).
constexpr uint32_t PowerOfX(int N) {
    uint32_t R = 0x80000000; // x^0
    for (int I = 0; I < N; ++I) R = (R & 1) ? (R >> 1) ^ kPolynomial : R >> 1;
    return R;
}

// The carry-less product of a 64-bit half a (bit i: x^(63-i)) and a multiplier k (bit j:
// x^(32-j)) has the coefficient of x^(95-n) in its bit n: read as a lane, it is a k x^32. So
// the multiplier that takes a half to a x^N is x^(N-32) mod P, one bit up from PowerOfX.
constexpr uint64_t Multiplier(int N) {
    return uint64_t(PowerOfX(N - 32)) << 1;
}

// The two multipliers that fold a lane Shift bits on: for its first eight bytes (H) and for
// its last eight (L).
struct TFold {
    uint64_t First, Second;
};
constexpr TFold FoldBy(int Shift) {
    return {Multiplier(Shift + 64), Multiplier(Shift)};
}

// Checked against the constants published with the carry-less multiplication method for this
// polynomial (folding by 128 and by 512 bits).
static_assert(FoldBy(128).First == 0x1751997D0 && FoldBy(128).Second == 0x0CCAA009E);
static_assert(FoldBy(512).First == 0x154442BD4 && FoldBy(512).Second == 0x1C6E41596);

#define KEPLO_CRC32_PCLMUL __attribute__((target("pclmul,sse4.1")))
#define KEPLO_CRC32_VPCLMUL256 __attribute__((target("pclmul,sse4.1,avx2,vpclmulqdq")))
#define KEPLO_CRC32_VPCLMUL512 __attribute__((target("pclmul,sse4.1,avx2,avx512f,vpclmulqdq")))

// Multiplier Half (0: First, 1: Second) of a fold by Shift bits, as a vector element,
// computed when the library is built; zero for a shift of 0.
template <int Shift, int Half>
constexpr long long kHalf = Shift == 0 ? 0
                                       : static_cast<long long>(Half == 0 ? FoldBy(Shift).First
                                                                          : FoldBy(Shift).Second);

template <int Shift> KEPLO_CRC32_PCLMUL inline __m128i Multipliers128() {
    return _mm_set_epi64x(kHalf<Shift, 1>, kHalf<Shift, 0>);
}

// Lane X folded by the multipliers K onto Next.
KEPLO_CRC32_PCLMUL inline __m128i Fold128(__m128i X, __m128i K, __m128i Next) {
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(X, K, 0x00), _mm_clmulepi64_si128(X, K, 0x11)), Next);
}

KEPLO_CRC32_PCLMUL inline __m128i Load128(const uint8_t* P) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
}

// The register of the folded lane X (from a zero register), then of the Size bytes left at P.
KEPLO_CRC32_PCLMUL inline uint32_t Finish128(__m128i X, const uint8_t* P, std::size_t Size) {
    uint8_t Lane[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Lane), X);
    return Crc32Table(Crc32Table(0, Lane, 16), P, Size);
}

// Folds 16-byte lanes one by one onto X until fewer than 16 bytes are left.
KEPLO_CRC32_PCLMUL inline uint32_t Rest128(__m128i X, const uint8_t* P, std::size_t Size) {
    const __m128i K1 = Multipliers128<128>();
    for (; Size >= 16; Size -= 16, P += 16) X = Fold128(X, K1, Load128(P));
    return Finish128(X, P, Size);
}

KEPLO_CRC32_PCLMUL uint32_t Crc32Pclmul(uint32_t CRC, const uint8_t* P, std::size_t Size) {
    if (Size < 16) return Crc32Table(CRC, P, Size);
    const __m128i Start = _mm_cvtsi32_si128(static_cast<int>(CRC));
    if (Size < 64) return Rest128(_mm_xor_si128(Load128(P), Start), P + 16, Size - 16);
    __m128i X0 = _mm_xor_si128(Load128(P), Start), X1 = Load128(P + 16), X2 = Load128(P + 32),
            X3 = Load128(P + 48);
    P += 64;
    Size -= 64;
    const __m128i K4 = Multipliers128<512>();
    for (; Size >= 64; Size -= 64, P += 64) {
        X0 = Fold128(X0, K4, Load128(P));
        X1 = Fold128(X1, K4, Load128(P + 16));
        X2 = Fold128(X2, K4, Load128(P + 32));
        X3 = Fold128(X3, K4, Load128(P + 48));
    }
    const __m128i K1 = Multipliers128<128>();
    return Rest128(Fold128(Fold128(Fold128(X0, K1, X1), K1, X2), K1, X3), P, Size);
}

// Both lanes of X folded Shift bits on onto those of Next.
template <int Shift> KEPLO_CRC32_VPCLMUL256 inline __m256i Fold256(__m256i X, __m256i Next) {
    const __m256i K =
        _mm256_set_epi64x(kHalf<Shift, 1>, kHalf<Shift, 0>, kHalf<Shift, 1>, kHalf<Shift, 0>);
    return _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(X, K, 0x00),
                                             _mm256_clmulepi64_epi128(X, K, 0x11)),
                            Next);
}

KEPLO_CRC32_VPCLMUL256 inline __m256i Load256(const uint8_t* P) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
}

KEPLO_CRC32_VPCLMUL256 uint32_t Crc32Vpclmul256(uint32_t CRC, const uint8_t* P, std::size_t Size) {
    if (Size < 128) return Crc32Pclmul(CRC, P, Size);
    __m256i X0 = _mm256_xor_si256(Load256(P),
                                  _mm256_set_epi32(0, 0, 0, 0, 0, 0, 0, static_cast<int>(CRC))),
            X1 = Load256(P + 32), X2 = Load256(P + 64), X3 = Load256(P + 96);
    P += 128;
    Size -= 128;
    for (; Size >= 128; Size -= 128, P += 128) {
        X0 = Fold256<1024>(X0, Load256(P));
        X1 = Fold256<1024>(X1, Load256(P + 32));
        X2 = Fold256<1024>(X2, Load256(P + 64));
        X3 = Fold256<1024>(X3, Load256(P + 96));
    }
    __m256i X = Fold256<256>(Fold256<256>(Fold256<256>(X0, X1), X2), X3);
    for (; Size >= 32; Size -= 32, P += 32) X = Fold256<256>(X, Load256(P));
    const __m128i Lane =
        Fold128(_mm256_castsi256_si128(X), Multipliers128<128>(), _mm256_extracti128_si256(X, 1));
    // The compiler leaves the upper halves dirty before the tail call, which would slow the
    // caller's next SSE code down.
    _mm256_zeroupper();
    return Rest128(Lane, P, Size);
}

// The multipliers of lanes 0 to 3 (from the first bytes), Shift0 to Shift3 bits on; a shift of
// 0 stands for zero multipliers.
template <int Shift0, int Shift1, int Shift2, int Shift3>
KEPLO_CRC32_VPCLMUL512 inline __m512i Multipliers512() {
    return _mm512_set_epi64(kHalf<Shift3, 1>, kHalf<Shift3, 0>, kHalf<Shift2, 1>, kHalf<Shift2, 0>,
                            kHalf<Shift1, 1>, kHalf<Shift1, 0>, kHalf<Shift0, 1>, kHalf<Shift0, 0>);
}

// Each of the four lanes of X folded by the multipliers K onto those of Next.
KEPLO_CRC32_VPCLMUL512 inline __m512i Fold512(__m512i X, __m512i K, __m512i Next) {
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(X, K, 0x00),
                                     _mm512_clmulepi64_epi128(X, K, 0x11), Next, 0x96);
}

KEPLO_CRC32_VPCLMUL512 inline __m512i Load512(const uint8_t* P) {
    return _mm512_loadu_si512(P);
}

KEPLO_CRC32_VPCLMUL512 uint32_t Crc32Vpclmul512(uint32_t CRC, const uint8_t* P, std::size_t Size) {
    if (Size < 256) return Crc32Pclmul(CRC, P, Size);
    __m512i X0 = _mm512_xor_si512(Load512(P),
                                  _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(CRC)))),
            X1 = Load512(P + 64), X2 = Load512(P + 128), X3 = Load512(P + 192);
    P += 256;
    Size -= 256;
    const __m512i K16 = Multipliers512<2048, 2048, 2048, 2048>();
    for (; Size >= 256; Size -= 256, P += 256) {
        X0 = Fold512(X0, K16, Load512(P));
        X1 = Fold512(X1, K16, Load512(P + 64));
        X2 = Fold512(X2, K16, Load512(P + 128));
        X3 = Fold512(X3, K16, Load512(P + 192));
    }
    const __m512i K4 = Multipliers512<512, 512, 512, 512>();
    __m512i X = Fold512(Fold512(Fold512(X0, K4, X1), K4, X2), K4, X3);
    for (; Size >= 64; Size -= 64, P += 64) X = Fold512(X, K4, Load512(P));
    // The four lanes onto the last: the first 384 bits on, the second 256, the third 128;
    // the last lane's multipliers are zero, so that its products vanish and it stays itself.
    const __m512i Y =
        Fold512(X, Multipliers512<384, 256, 128, 0>(), _mm512_maskz_mov_epi64(0xC0, X));
    alignas(64) uint64_t Q[8];
    _mm512_store_si512(Q, Y);
    const __m128i Lane = _mm_set_epi64x(static_cast<long long>(Q[1] ^ Q[3] ^ Q[5] ^ Q[7]),
                                        static_cast<long long>(Q[0] ^ Q[2] ^ Q[4] ^ Q[6]));
    _mm256_zeroupper(); // as in the 256-bit form
    return Rest128(Lane, P, Size);
}

#endif

using TCrc32Routine = uint32_t (*)(uint32_t CRC, const uint8_t* P, std::size_t Size);
TCrc32Routine Crc32Routine = &Crc32Table;

} // namespace

bool TFormFamily<TCrc32Form>::Allows(TCrc32Form Form, const TProcessorFeatures& Has) {
    const bool Pclmul = KEPLO_X86_FORMS && Has.Pclmul && Has.Sse41;
    const bool Vpclmul256 = Pclmul && Has.Avx2 && Has.Vpclmulqdq;
    switch (Form) {
    case TCrc32Form::Table:
        return true;
    case TCrc32Form::Pclmul:
        return Pclmul;
    case TCrc32Form::Vpclmul256:
        return Vpclmul256;
    case TCrc32Form::Vpclmul512:
        return Vpclmul256 && Has.Avx512F;
    }
    return false;
}

void TFormFamily<TCrc32Form>::Use(TCrc32Form Form) {
    switch (Form) {
#if KEPLO_X86_FORMS
    case TCrc32Form::Vpclmul512:
        Crc32Routine = &Crc32Vpclmul512;
        return;
    case TCrc32Form::Vpclmul256:
        Crc32Routine = &Crc32Vpclmul256;
        return;
    case TCrc32Form::Pclmul:
        Crc32Routine = &Crc32Pclmul;
        return;
#endif
    default:
        Crc32Routine = &Crc32Table;
        return;
    }
}

uint32_t Crc32Register(uint32_t CRC, const uint8_t* Data, std::size_t Size) {
    return Crc32Routine(CRC, Data, Size);
}

} // namespace keplo
