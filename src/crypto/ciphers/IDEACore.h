#pragma once
// IDEA: the arithmetic, the key schedule with its inversion and the block function over
// 52 16-bit subkeys (TCipher_IDEA codes with them).
#include <cstdint>
#include <cstring>

#include "crypto/Processor.h"

// The eight-block form needs only SSE2, which every x86-64 processor has.
#if KEPLO_X86_FORMS
#include <emmintrin.h>
#endif

namespace keplo::idea {

constexpr int kRounds = 8;
constexpr int kSubkeys = 6 * kRounds + 4; // 52

// The nonzero product P of two operands reduced modulo 65537, plus W, modulo 2^16: the low half
// minus the high half, plus 1 where that borrows (65536 = -1 there), then W.
inline uint32_t FoldPortable(uint32_t P, uint32_t W) {
    const uint32_t Lo = P & 0xFFFF, Hi = P >> 16;
    // The borrow of the subtraction itself, so that the compiler adds it with carry instead of
    // comparing first.
    uint32_t Difference;
    const bool Borrow = __builtin_sub_overflow(Lo, Hi, &Difference);
    return (Difference + Borrow + W) & 0xFFFF;
}

// The same with the subtraction and the carry on the low 16 bits of a register whose upper bits
// are zero from the start: they stay zero, so the result needs no masking before it is
// multiplied again, and W comes in with the carry. On the chain of the chained encodings (three
// multiplications a round, each feeding the next) that is two steps less a multiplication than
// the portable form, or three where W follows [bench: IDEA cmCTS encode].
inline uint32_t Fold(uint32_t P, uint32_t W) {
#if KEPLO_X86_FORMS
    uint32_t R = P & 0xFFFF;
    asm("subw %w1, %w0\n\tadcw %w2, %w0" : "+&r"(R) : "r"(P >> 16), "r"(W) : "cc");
    return R;
#else
    return FoldPortable(P, W);
#endif
}

// The same without an addend.
inline uint32_t Fold(uint32_t P) {
#if KEPLO_X86_FORMS
    uint32_t R = P & 0xFFFF;
    asm("subw %w1, %w0\n\tadcw $0, %w0" : "+&r"(R) : "r"(P >> 16) : "cc");
    return R;
#else
    return FoldPortable(P, 0);
#endif
}

// Multiplication modulo 65537 of two operands below 65536, the operand 0 standing for 65536;
// the result is below 65536 too.
inline uint32_t Mul(uint32_t A, uint32_t B) {
    const uint32_t P = A * B;
    if (P == 0) return (1 - A - B) & 0xFFFF; // a or b zero: 65536 * x = -x
    return Fold(P);
}

// Mul(A, B) + W modulo 2^16.
inline uint32_t MulAdd(uint32_t A, uint32_t B, uint32_t W) {
    const uint32_t P = A * B;
    if (P == 0) return (1 - A - B + W) & 0xFFFF;
    return Fold(P, W);
}

// Inverse modulo 65537 by the extended Euclidean algorithm; 0 (65536) and 1 are their own.
constexpr uint16_t MulInv(uint16_t X) {
    if (X <= 1) return X;
    int32_t T0 = 1, T1 = 0;
    int32_t A = X, B = 65537;
    // Invariant: A = T0 * X (mod 65537) and B = T1 * X (mod 65537).
    while (A != 1) {
        const int32_t Q = B / A;
        const int32_t R = B % A;
        B = A;
        A = R;
        const int32_t T = T1 - Q * T0;
        T1 = T0;
        T0 = T;
    }
    return uint16_t((T0 % 65537 + 65537) % 65537);
}

// Encryption subkeys from the 16 key bytes (eight words, most significant byte first); the
// 128-bit key register is rotated left by 25 bits after every eight subkeys.
inline void ExpandKey(const uint8_t Key[16], uint16_t Z[kSubkeys]) {
    uint64_t Hi = 0, Lo = 0;
    for (int I = 0; I < 8; ++I) Hi = Hi << 8 | Key[I];
    for (int I = 8; I < 16; ++I) Lo = Lo << 8 | Key[I];
    for (int N = 0; N < kSubkeys; N += 8) {
        for (int I = 0; I < 8 && N + I < kSubkeys; ++I)
            Z[N + I] = uint16_t(I < 4 ? Hi >> (48 - 16 * I) : Lo >> (48 - 16 * (I - 4)));
        const uint64_t H = Hi << 25 | Lo >> 39;
        Lo = Lo << 25 | Hi >> 39;
        Hi = H;
    }
}

// Decryption subkeys: the nine groups in reverse order, multiplicative keys inverted, additive
// keys negated (the two of the middle rounds exchanged), the multiply-add keys moved as they are.
inline void InvertKey(const uint16_t Z[kSubkeys], uint16_t DK[kSubkeys]) {
    for (int R = 0; R <= kRounds; ++R) {
        const uint16_t* G = Z + 6 * (kRounds - R); // the group that decryption group R undoes
        uint16_t* O = DK + 6 * R;
        const bool Middle = R > 0 && R < kRounds;
        O[0] = MulInv(G[0]);
        O[1] = uint16_t(-(Middle ? G[2] : G[1]));
        O[2] = uint16_t(-(Middle ? G[1] : G[2]));
        O[3] = MulInv(G[3]);
        if (R < kRounds) {
            O[4] = Z[6 * (kRounds - R - 1) + 4];
            O[5] = Z[6 * (kRounds - R - 1) + 5];
        }
    }
}

// One block as its four 16-bit words, X1 first, each in a word of its own (upper bits zero):
// the chained encodings keep the feedback in this form, so that a block's words go straight
// from the output transformation into the next block's first round.
struct TWords {
    uint32_t X[4];
    friend TWords operator^(const TWords& A, const TWords& B) {
        return {{A.X[0] ^ B.X[0], A.X[1] ^ B.X[1], A.X[2] ^ B.X[2], A.X[3] ^ B.X[3]}};
    }
};

// The block's bytes read most significant byte first as a 64-bit number, X1 in its top 16 bits.
inline TWords Split(uint64_t Block) {
    return {{uint32_t(Block >> 48), uint32_t(Block >> 32) & 0xFFFF, uint32_t(Block >> 16) & 0xFFFF,
             uint32_t(Block) & 0xFFFF}};
}
inline uint64_t Join(const TWords& W) {
    return uint64_t(W.X[0]) << 48 | uint64_t(W.X[1]) << 32 | uint64_t(W.X[2]) << 16 | W.X[3];
}

// Eight rounds and the output transformation.
inline TWords Code(const uint16_t* Z, TWords Block) {
    uint32_t X1 = Block.X[0], X2 = Block.X[1], X3 = Block.X[2], X4 = Block.X[3];
    for (int R = 0; R < kRounds; ++R, Z += 6) {
        X1 = Mul(X1, Z[0]);
        X2 = (X2 + Z[1]) & 0xFFFF;
        X3 = (X3 + Z[2]) & 0xFFFF;
        X4 = Mul(X4, Z[3]);
        // T1 takes T0 + (X2 ^ X4) in the fold of T0's product; T0 itself is needed only later.
        const uint32_t U = X1 ^ X3, V = X2 ^ X4;
        const uint32_t T1 = Mul(Z[5], MulAdd(Z[4], U, V));
        const uint32_t T0 = (Mul(Z[4], U) + T1) & 0xFFFF;
        X1 ^= T1;
        X4 ^= T0;
        const uint32_t T = X2 ^ T0;
        X2 = X3 ^ T1;
        X3 = T;
    }
    // The output transformation; the last round's swap of the middle words is undone.
    return {{Mul(X1, Z[0]), (X3 + Z[1]) & 0xFFFF, (X2 + Z[2]) & 0xFFFF, Mul(X4, Z[3])}};
}

// The same over a block held as a 64-bit number (see Split).
inline uint64_t Code(const uint16_t* Z, uint64_t Block) {
    return Join(Code(Z, Split(Block)));
}

// One block of 8 bytes in place.
inline void Code(const uint16_t* Z, uint8_t* Block) {
    uint64_t X;
    std::memcpy(&X, Block, 8);
    X = __builtin_bswap64(Code(Z, __builtin_bswap64(X)));
    std::memcpy(Block, &X, 8);
}

#if KEPLO_X86_FORMS
constexpr int kParallelBlocks = 8;

namespace simd {

// Eight products modulo 65537 at once, with the same rule for the operand 0 as Mul.
inline __m128i Mul(__m128i A, __m128i B) {
    const __m128i Zero = _mm_setzero_si128(), One = _mm_set1_epi16(1);
    const __m128i Sign = _mm_set1_epi16(int16_t(0x8000));
    const __m128i Lo = _mm_mullo_epi16(A, B), Hi = _mm_mulhi_epu16(A, B);
    // lo - hi, plus 1 where lo < hi (unsigned), so minus the all-ones mask of that test.
    const __m128i Below = _mm_cmpgt_epi16(_mm_xor_si128(Hi, Sign), _mm_xor_si128(Lo, Sign));
    const __m128i Product = _mm_sub_epi16(_mm_sub_epi16(Lo, Hi), Below);
    // Where a or b is zero: 1 - a - b.
    const __m128i AnyZero = _mm_or_si128(_mm_cmpeq_epi16(A, Zero), _mm_cmpeq_epi16(B, Zero));
    const __m128i Special = _mm_sub_epi16(_mm_sub_epi16(One, A), B);
    return _mm_or_si128(_mm_and_si128(AnyZero, Special), _mm_andnot_si128(AnyZero, Product));
}

// Each 16-bit lane's bytes exchanged (the block words are stored most significant byte first).
inline __m128i Swap16(__m128i V) {
    return _mm_or_si128(_mm_slli_epi16(V, 8), _mm_srli_epi16(V, 8));
}

} // namespace simd

// Eight consecutive blocks (64 bytes) from Source into Dest, which may be the same: the blocks'
// words are gathered into four registers, word k of block n in lane n of register k.
inline void Code8(const uint16_t* Z, const uint8_t* Source, uint8_t* Dest) {
    const auto* In = reinterpret_cast<const __m128i*>(Source);
    const __m128i R0 = simd::Swap16(_mm_loadu_si128(In)),
                  R1 = simd::Swap16(_mm_loadu_si128(In + 1));
    const __m128i R2 = simd::Swap16(_mm_loadu_si128(In + 2)),
                  R3 = simd::Swap16(_mm_loadu_si128(In + 3));
    const __m128i T0 = _mm_unpacklo_epi16(R0, R1), T1 = _mm_unpackhi_epi16(R0, R1);
    const __m128i T2 = _mm_unpacklo_epi16(R2, R3), T3 = _mm_unpackhi_epi16(R2, R3);
    const __m128i U0 = _mm_unpacklo_epi16(T0, T1), U1 = _mm_unpackhi_epi16(T0, T1);
    const __m128i U2 = _mm_unpacklo_epi16(T2, T3), U3 = _mm_unpackhi_epi16(T2, T3);
    __m128i X1 = _mm_unpacklo_epi64(U0, U2), X2 = _mm_unpackhi_epi64(U0, U2);
    __m128i X3 = _mm_unpacklo_epi64(U1, U3), X4 = _mm_unpackhi_epi64(U1, U3);

    const auto Key = [&Z](int I) { return _mm_set1_epi16(int16_t(Z[I])); };
    for (int R = 0; R < kRounds; ++R, Z += 6) {
        X1 = simd::Mul(X1, Key(0));
        X2 = _mm_add_epi16(X2, Key(1));
        X3 = _mm_add_epi16(X3, Key(2));
        X4 = simd::Mul(X4, Key(3));
        __m128i T = simd::Mul(Key(4), _mm_xor_si128(X1, X3));
        const __m128i S = simd::Mul(Key(5), _mm_add_epi16(T, _mm_xor_si128(X2, X4)));
        T = _mm_add_epi16(T, S);
        X1 = _mm_xor_si128(X1, S);
        X4 = _mm_xor_si128(X4, T);
        const __m128i Y = _mm_xor_si128(X2, T);
        X2 = _mm_xor_si128(X3, S);
        X3 = Y;
    }
    const __m128i Y1 = simd::Mul(X1, Key(0)), Y2 = _mm_add_epi16(X3, Key(1));
    const __m128i Y3 = _mm_add_epi16(X2, Key(2)), Y4 = simd::Mul(X4, Key(3));

    const __m128i V0 = _mm_unpacklo_epi64(Y1, Y2), V2 = _mm_unpackhi_epi64(Y1, Y2);
    const __m128i V1 = _mm_unpacklo_epi64(Y3, Y4), V3 = _mm_unpackhi_epi64(Y3, Y4);
    const __m128i W0 = _mm_unpacklo_epi16(V0, V1), W1 = _mm_unpackhi_epi16(V0, V1);
    const __m128i W2 = _mm_unpacklo_epi16(V2, V3), W3 = _mm_unpackhi_epi16(V2, V3);
    auto* Out = reinterpret_cast<__m128i*>(Dest);
    _mm_storeu_si128(Out, simd::Swap16(_mm_unpacklo_epi16(W0, W1)));
    _mm_storeu_si128(Out + 1, simd::Swap16(_mm_unpackhi_epi16(W0, W1)));
    _mm_storeu_si128(Out + 2, simd::Swap16(_mm_unpacklo_epi16(W2, W3)));
    _mm_storeu_si128(Out + 3, simd::Swap16(_mm_unpackhi_epi16(W2, W3)));
}
#endif

} // namespace keplo::idea
