// SHA-0 and SHA-1: the 80 steps straight-line, with the message schedule expanded four words
// at a time in vectors while the steps run. The same code is compiled in three forms: a
// portable one that takes one block at a time and expands its schedule sixteen steps ahead of
// its use; one for processors with AVX2 and BMI2 that expands the schedules of two blocks at
// once (one in each half of a 256-bit vector) while the steps of the two blocks before run,
// and whose steps use the three-operand rotations and the and-not; and that one again for
// processors that also have AVX-512VL. A fourth form runs the steps on the processor's SHA
// extensions, four per instruction; their schedule instructions give SHA-1's words, and
// SHA-0's unrotated words are completed with shifts instead. The hash unit's start picks one;
// all compute the same words.
#include "crypto/hashes/SHA.h"

#include <bit>
#include <cstring>

#include "base/Barriers.h"
#include "crypto/ByteHelpers.h"

#if KEPLO_X86_FORMS
#include <immintrin.h>
#endif

// The vector helpers below return vectors by value; they are always inlined into the
// forms, so the warning about the calling convention of 256-bit vectors outside AVX code does
// not concern them.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// Everything is inlined into each form, so that each is compiled for its processor.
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

// The constants of steps 0-19, 20-39, 40-59 and 60-79.
constexpr uint32_t kK[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

// The step functions of FIPS 180. The fast form's add two terms that never share a bit (its
// and-not is one instruction); the portable forms need one operation less without it.
template <bool Fast> KEPLO_SHA_INLINE uint32_t Ch(uint32_t B, uint32_t C, uint32_t D) {
    if constexpr (Fast)
        return (~B & D) + (B & C);
    else
        return D ^ (B & (C ^ D));
}
template <bool Fast> KEPLO_SHA_INLINE uint32_t Parity(uint32_t B, uint32_t C, uint32_t D) {
    return B ^ C ^ D;
}
template <bool Fast> KEPLO_SHA_INLINE uint32_t Maj(uint32_t B, uint32_t C, uint32_t D) {
    if constexpr (Fast)
        return (D & (B ^ C)) + (B & C);
    else
        return (B & C) | (D & (B | C));
}

// Step T: T' := rotl(A, 5) + f(B, C, D) + E + W[T] + K, then E := D, D := C, C := rotl(B, 30),
// B := A, A := T'. The names turn instead of the values: the five words stay in R, and step
// T finds A at R[(-T) mod 5], B after it and so on; T' goes into E's place. WK is W[T] + K.
// B is rotated into a new register first, so that f may use up the old one; rotl(A, 5) is
// added last, as A is the word the step before has just computed.
template <int T, bool Fast> KEPLO_SHA_INLINE void StepAt(uint32_t (&R)[5], uint32_t WK) {
    constexpr int IA = (5 - T % 5) % 5, IB = (IA + 1) % 5, IC = (IA + 2) % 5, ID = (IA + 3) % 5,
                  IE = (IA + 4) % 5;
    const uint32_t B = R[IB];
    R[IB] = RotateLeft32(B, 30);
    uint32_t E = R[IE] + WK;
    if constexpr (T < 20)
        E += Ch<Fast>(B, R[IC], R[ID]);
    else if constexpr (T < 40 || T >= 60)
        E += Parity<Fast>(B, R[IC], R[ID]);
    else
        E += Maj<Fast>(B, R[IC], R[ID]);
    R[IE] = E + RotateLeft32(R[IA], 5);
}

// The schedule. W[0..15] are the block's words read most significant byte first; from t = 16
// on, W[t] := W[t-3] xor W[t-8] xor W[t-14] xor W[t-16], rotated left by one bit for SHA-1
// only. Unrolled once more, the same rule reads W[t] = W[t-6] xor W[t-16] xor W[t-28] xor
// W[t-32] (rotated by two bits for SHA-1) from t = 32 on, where the four words of a group no
// longer depend on each other. The steps read WK[t] = W[t] + K.
//
// The words go four to a vector: a group G holds W[4G..4G+3]. With two blocks, the vector has
// eight lanes, the first block's group in lanes 0-3 and the second's in lanes 4-7.
using TWords4 = uint32_t __attribute__((vector_size(16)));
using TWords8 = uint32_t __attribute__((vector_size(32)));
using TBytes16 = uint8_t __attribute__((vector_size(16)));

template <class V> constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(uint32_t));

// Four words read most significant byte first: with a byte shuffle in the fast form, with
// four scalar byte swaps in the portable one (which may lack the shuffle).
template <bool Fast> KEPLO_SHA_INLINE TWords4 LoadBE(const uint8_t* P) {
    if constexpr (Fast) {
        TBytes16 Bytes;
        std::memcpy(&Bytes, P, sizeof(Bytes));
        return std::bit_cast<TWords4>(__builtin_shufflevector(Bytes, Bytes, 3, 2, 1, 0, 7, 6, 5, 4,
                                                              11, 10, 9, 8, 15, 14, 13, 12));
    } else {
        return TWords4{LoadBE32(P), LoadBE32(P + 4), LoadBE32(P + 8), LoadBE32(P + 12)};
    }
}

// Group words from the block, or from the two blocks, at Offset.
template <class V, bool Fast>
KEPLO_SHA_INLINE V LoadGroup(const uint8_t* const* Blocks, int Offset) {
    if constexpr (kLanes<V> == 4)
        return LoadBE<Fast>(Blocks[0] + Offset);
    else
        return __builtin_shufflevector(LoadBE<Fast>(Blocks[0] + Offset),
                                       LoadBE<Fast>(Blocks[1] + Offset), 0, 1, 2, 3, 4, 5, 6, 7);
}

template <int N, bool Rotate, class V> KEPLO_SHA_INLINE V RotateLanes(const V& X) {
    if constexpr (Rotate)
        return (X << N) | (X >> (32 - N));
    else
        return X;
}

// Per block: lanes 2 and 3 of Low, then lanes 0 and 1 of High.
template <class V> KEPLO_SHA_INLINE V Middle(const V& Low, const V& High) {
    if constexpr (kLanes<V> == 4)
        return __builtin_shufflevector(Low, High, 2, 3, 4, 5);
    else
        return __builtin_shufflevector(Low, High, 2, 3, 8, 9, 6, 7, 12, 13);
}

// Per block: lanes 1 to 3 moved down one, zero into lane 3.
template <class V> KEPLO_SHA_INLINE V ShiftDown(const V& X) {
    const V Zero = {};
    if constexpr (kLanes<V> == 4)
        return __builtin_shufflevector(X, Zero, 1, 2, 3, 4);
    else
        return __builtin_shufflevector(X, Zero, 1, 2, 3, 8, 5, 6, 7, 8);
}

// Per block: lane 0 moved up into lane 3, zeros elsewhere.
template <class V> KEPLO_SHA_INLINE V Lane0ToLane3(const V& X) {
    const V Zero = {};
    if constexpr (kLanes<V> == 4)
        return __builtin_shufflevector(Zero, X, 0, 1, 2, 4);
    else
        return __builtin_shufflevector(Zero, X, 0, 1, 2, 8, 4, 5, 6, 12);
}

// The schedule of one block (four lanes) or two (eight lanes) being expanded: the last eight
// groups in registers, and W + K of every group in WK, where the steps read them.
template <class V, bool Rotate, bool Fast> struct TSchedule {
    static constexpr int Lanes = kLanes<V>;
    // The last eight groups: group G in W[G mod 8].
    V W[8];
    uint32_t* WK;
    const uint8_t* Blocks[2];

    // Group G: loaded for G < 4, expanded from the groups before it after that.
    template <int G> KEPLO_SHA_INLINE void Group() {
        if constexpr (G < 4) {
            W[G] = LoadGroup<V, Fast>(Blocks, 16 * G);
            Store(G, W[G] + kK[0]);
        } else {
            Expand<G>();
        }
    }

    // Group G (4 to 19) from the groups before it.
    template <int G> KEPLO_SHA_INLINE void Expand() {
        V X;
        if constexpr (G < 8) {
            // Lane 3 lacks its W[t-3] term, which is lane 0 of the same group: it is xored in
            // afterwards (the rotation distributes over xor).
            X = ShiftDown(W[G - 1]) ^ W[G - 2] ^ Middle(W[G - 4], W[G - 3]) ^ W[G - 4];
            X = RotateLanes<1, Rotate>(X);
            X ^= RotateLanes<1, Rotate>(Lane0ToLane3(X));
        } else {
            X = Middle(W[(G - 2) % 8], W[(G - 1) % 8]) ^ W[(G - 4) % 8] ^ W[(G - 7) % 8] ^ W[G % 8];
            X = RotateLanes<2, Rotate>(X);
        }
        W[G % 8] = X;
        Store(G, X + kK[G / 5]);
    }

    KEPLO_SHA_INLINE void Store(int G, const V& X) {
        std::memcpy(WK + G * Lanes, &X, sizeof(X));
        // The steps read these words from memory as an operand of their addition; without this
        // the compiler moves them out of the vector one by one, which costs more [bench: SHA1
        // hash].
        CompilerFence();
    }

    // Groups G to Last - 1.
    template <int G, int Last> KEPLO_SHA_INLINE void Groups() {
        if constexpr (G < Last) {
            Group<G>();
            Groups<G + 1, Last>();
        }
    }
};

// What the steps of a block expand on the side: nothing, their own schedule sixteen steps
// ahead, or (Block 0 or 1 of a pair) half of the next pair's schedule.
enum class TSide { Nothing, Ahead, NextPair };

// Steps 4K to 79 of one block, reading W[T] + K at WK[(T / 4) * Lanes + T % 4].
template <int K, int Lanes, TSide Side, int Block, bool Fast, class TSched>
KEPLO_SHA_INLINE void StepsFrom(uint32_t (&R)[5], const uint32_t* WK, TSched& S) {
    if constexpr (K < 20) {
        StepAt<4 * K, Fast>(R, WK[K * Lanes]);
        StepAt<4 * K + 1, Fast>(R, WK[K * Lanes + 1]);
        StepAt<4 * K + 2, Fast>(R, WK[K * Lanes + 2]);
        StepAt<4 * K + 3, Fast>(R, WK[K * Lanes + 3]);
        if constexpr (Side == TSide::Ahead && K + 4 < 20) S.template Expand<K + 4>();
        if constexpr (Side == TSide::NextPair && K % 2 == 0) S.template Group<10 * Block + K / 2>();
        StepsFrom<K + 1, Lanes, Side, Block, Fast>(R, WK, S);
    }
}

template <int Lanes, TSide Side, int Block, bool Fast, class TSched>
KEPLO_SHA_INLINE void CompressOne(uint32_t (&H)[5], const uint32_t* WK, TSched& S) {
    uint32_t R[5] = {H[0], H[1], H[2], H[3], H[4]};
    StepsFrom<0, Lanes, Side, Block, Fast>(R, WK, S);
    // Written out rather than as loops: the words must stay in registers, and only complete
    // unrolling at the highest optimisation level would turn a loop over them into that.
    H[0] += R[0];
    H[1] += R[1];
    H[2] += R[2];
    H[3] += R[3];
    H[4] += R[4];
}

// Count blocks onto the five state words. V is the vector of one block (four lanes) or of
// two (eight lanes). With two, each pair of blocks shares one schedule expansion, done while
// the steps of the pair before run; an odd last block takes the four-lane form.
template <class V, bool Rotate, bool Fast>
KEPLO_SHA_INLINE void CompressBody(uint32_t* State, const uint8_t* Blocks, std::size_t Count) {
    uint32_t H[5] = {State[0], State[1], State[2], State[3], State[4]};
    if constexpr (kLanes<V> == 8) {
        if (Count >= 2) {
            alignas(32) uint32_t WK[2][20 * 8];
            TSchedule<V, Rotate, Fast> S;
            S.WK = WK[0];
            S.Blocks[0] = Blocks;
            S.Blocks[1] = Blocks + 64;
            S.template Groups<0, 20>();
            for (; Count >= 4; Count -= 2, Blocks += 128) {
                const uint32_t* Current = S.WK;
                S.WK = Current == WK[0] ? WK[1] : WK[0];
                S.Blocks[0] = Blocks + 128;
                S.Blocks[1] = Blocks + 192;
                CompressOne<8, TSide::NextPair, 0, Fast>(H, Current, S);
                CompressOne<8, TSide::NextPair, 1, Fast>(H, Current + 4, S);
            }
            CompressOne<8, TSide::Nothing, 0, Fast>(H, S.WK, S);
            CompressOne<8, TSide::Nothing, 1, Fast>(H, S.WK + 4, S);
            Count -= 2;
            Blocks += 128;
        }
    }
    for (; Count > 0; --Count, Blocks += 64) {
        alignas(32) uint32_t WK[20 * 4];
        TSchedule<TWords4, Rotate, Fast> S;
        S.WK = WK;
        S.Blocks[0] = Blocks;
        S.template Groups<0, 4>();
        CompressOne<4, TSide::Ahead, 0, Fast>(H, WK, S);
    }
    State[0] = H[0];
    State[1] = H[1];
    State[2] = H[2];
    State[3] = H[3];
    State[4] = H[4];
}

template <bool Rotate>
void CompressPortable(uint32_t* State, const uint8_t* Blocks, std::size_t Count) {
    CompressBody<TWords4, Rotate, false>(State, Blocks, Count);
}

#if KEPLO_X86_FORMS
template <bool Rotate>
__attribute__((target("avx2,bmi,bmi2"))) void CompressAvx2(uint32_t* State, const uint8_t* Blocks,
                                                           std::size_t Count) {
    CompressBody<TWords8, Rotate, true>(State, Blocks, Count);
}

// The same code again: with AVX-512VL the compiler writes the schedule's three-way xors as one
// instruction and its rotations as one (on 256-bit vectors, which keep the clock as AVX2 does).
template <bool Rotate>
__attribute__((target("avx2,bmi,bmi2,avx512f,avx512vl"))) void
CompressAvx512(uint32_t* State, const uint8_t* Blocks, std::size_t Count) {
    CompressBody<TWords8, Rotate, true>(State, Blocks, Count);
}

// With the SHA extensions one instruction runs four steps (sha1rnds4), another adds the E of
// the next four (rotl(A of four steps before, 30)) to their first word (sha1nexte). The five
// words stay in two vectors: ABCD with A in lane 3, and E in lane 3 of another. A group of
// four schedule words holds W[4I] in lane 3 to W[4I+3] in lane 0.
#define KEPLO_SHA_NI __attribute__((always_inline, target("sha,sse4.1"))) inline

// Group I (4 to 19) from groups I-4 to I-1. X holds W[t-16] xor W[t-14] xor W[t-8] in each
// lane; the W[t-14] words are the low half of group I-4 above the high half of group I-3, which
// one alignment by eight bytes takes out of the pair. sha1msg1 gives the first two terms in one
// instruction, but on Zen 5 the loop runs about a cycle a block slower with it (it competes
// with the chained sha1rnds4); the alignment and the xors run beside the chain unhindered
// [bench: SHA1 hash].
// sha1msg2 completes SHA-1's rule: it adds the W[t-3] terms (for the group's last word, its own
// first word) and rotates by one bit. SHA-0 has no rotation, so there the W[t-3] terms go in
// with shifts: the last three words of group I-1 under the group's first three, then the
// group's first word under its last.
template <bool Rotate>
KEPLO_SHA_NI __m128i NextGroupNi(__m128i G4, __m128i G3, __m128i G2, __m128i G1) {
    const __m128i X = _mm_xor_si128(_mm_xor_si128(G4, G2), _mm_alignr_epi8(G4, G3, 8));
    if constexpr (Rotate) {
        return _mm_sha1msg2_epu32(X, G1);
    } else {
        const __m128i Y = _mm_xor_si128(X, _mm_slli_si128(G1, 4));
        return _mm_xor_si128(Y, _mm_srli_si128(Y, 12));
    }
}

// Steps 4I to 79. G holds the last four groups (group I in G[I % 4]); Previous is ABCD of
// four steps before, whose A rotated is this step's E (for I = 0 it is the vector E itself).
template <int I, bool Rotate>
KEPLO_SHA_NI void QuadsNi(__m128i& ABCD, __m128i& Previous, __m128i (&G)[4]) {
    if constexpr (I < 20) {
        if constexpr (I >= 4)
            G[I % 4] =
                NextGroupNi<Rotate>(G[I % 4], G[(I + 1) % 4], G[(I + 2) % 4], G[(I + 3) % 4]);
        __m128i WE;
        if constexpr (I == 0)
            WE = _mm_add_epi32(Previous, G[0]);
        else
            WE = _mm_sha1nexte_epu32(Previous, G[I % 4]);
        Previous = ABCD;
        ABCD = _mm_sha1rnds4_epu32(ABCD, WE, I / 5);
        QuadsNi<I + 1, Rotate>(ABCD, Previous, G);
    }
}

template <bool Rotate>
__attribute__((target("sha,sse4.1"))) void CompressShaNi(uint32_t* State, const uint8_t* Blocks,
                                                         std::size_t Count) {
    // All sixteen bytes reversed: the words most significant byte first, W[4I] into lane 3.
    const __m128i Order = _mm_set_epi64x(0x0001020304050607, 0x08090A0B0C0D0E0F);
    __m128i ABCD =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(State)), 0x1B);
    __m128i E = _mm_set_epi32(static_cast<int>(State[4]), 0, 0, 0);
    for (; Count > 0; --Count, Blocks += 64) {
        const __m128i ABCD0 = ABCD, E0 = E;
        __m128i G[4];
        for (int I = 0; I < 4; ++I)
            G[I] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(Blocks + 16 * I)), Order);
        __m128i Previous = E;
        QuadsNi<0, Rotate>(ABCD, Previous, G);
        E = _mm_sha1nexte_epu32(Previous, E0);
        ABCD = _mm_add_epi32(ABCD, ABCD0);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(State), _mm_shuffle_epi32(ABCD, 0x1B));
    State[4] = static_cast<uint32_t>(_mm_extract_epi32(E, 3));
}
#endif

using TCompress = void (*)(uint32_t* State, const uint8_t* Blocks, std::size_t Count);
TCompress CompressSHA = &CompressPortable<false>;
TCompress CompressSHA1 = &CompressPortable<true>;

} // namespace

// The forms are listed slowest first; the SHA extensions need not come with AVX2.
bool TFormFamily<TShaForm>::Allows(TShaForm Form, const TProcessorFeatures& Has) {
    const bool Avx2 = KEPLO_X86_FORMS && Has.Avx2 && Has.Bmi1 && Has.Bmi2;
    switch (Form) {
    case TShaForm::Portable:
        return true;
    case TShaForm::Avx2:
        return Avx2;
    case TShaForm::Avx512:
        return Avx2 && Has.Avx512F && Has.Avx512VL;
    case TShaForm::ShaExtensions:
        return KEPLO_X86_FORMS && Has.Sha && Has.Sse41;
    }
    return false;
}

void TFormFamily<TShaForm>::Use(TShaForm Form) {
    switch (Form) {
#if KEPLO_X86_FORMS
    case TShaForm::ShaExtensions:
        CompressSHA = &CompressShaNi<false>;
        CompressSHA1 = &CompressShaNi<true>;
        return;
    case TShaForm::Avx512:
        CompressSHA = &CompressAvx512<false>;
        CompressSHA1 = &CompressAvx512<true>;
        return;
    case TShaForm::Avx2:
        CompressSHA = &CompressAvx2<false>;
        CompressSHA1 = &CompressAvx2<true>;
        return;
#endif
    default:
        CompressSHA = &CompressPortable<false>;
        CompressSHA1 = &CompressPortable<true>;
        return;
    }
}

const THashClassInfo THash_SHA::ClassInfo = {"THash_SHA", 20, kKnownAnswerSHA,
                                             &CreateHashOf<THash_SHA>};
const THashClassInfo THash_SHA1::ClassInfo = {"THash_SHA1", 20, kKnownAnswerSHA1,
                                              &CreateHashOf<THash_SHA1>};

void THash_SHA::CompressBlock(const uint8_t* Block) {
    (RotateSchedule ? CompressSHA1 : CompressSHA)(StateWords, Block, 1);
}

void THash_SHA::CompressBlocks(const uint8_t* Blocks, std::size_t Count) {
    (RotateSchedule ? CompressSHA1 : CompressSHA)(StateWords, Blocks, Count);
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
