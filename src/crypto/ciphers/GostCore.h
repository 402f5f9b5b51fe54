#pragma once
// GOST 28147-89 (simple substitution): the S-boxes folded into four round tables and the block
// routines over the two halves N1, N2 (TCipher_Gost codes with them).
#include <array>
#include <cstdint>
#include <cstring>

#include "base/Barriers.h"

namespace keplo::gost {

// S-boxes 1..8 of id-GostR3411-94-TestParamSet; box k substitutes bits 4(k-1)..4k-1.
inline constexpr uint8_t SBox[8][16] = {
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
    {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
    {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
    {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
    {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
};

using TTables = std::array<std::array<uint32_t, 256>, 4>;

// Table t, entry v: boxes 2t+1 (low nibble) and 2t+2 (high nibble) at bit 8t, rotated left by
// 11, so the round function is four lookups.
inline constexpr TTables F = [] {
    TTables R{};
    for (unsigned T = 0; T < 4; ++T)
        for (unsigned V = 0; V < 256; ++V) {
            const uint32_t W = uint32_t(SBox[2 * T][V & 15] | SBox[2 * T + 1][V >> 4] << 4)
                               << (8 * T);
            R[T][V] = W << 11 | W >> 21;
        }
    return R;
}();

inline uint32_t Round(uint32_t X) {
    return F[0][X & 0xFF] ^ F[1][(X >> 8) & 0xFF] ^ F[2][(X >> 16) & 0xFF] ^ F[3][X >> 24];
}

// N2 ^ Round(X), the half the round changes. As a chain of xors it ends four xors after the
// first look-up; as this tree, two after the last one: the old half, known long before, joins
// two look-ups, and the third byte, a shift and a zero extension to extract, joins a pair of
// its own. Opaque keeps the compiler from joining the tree back into one chain.
struct TMix {
    [[gnu::always_inline]] uint32_t operator()(uint32_t N2, uint32_t X) const {
        const uint32_t A = Opaque(N2 ^ F[0][X & 0xFF] ^ F[3][X >> 24]);
        return A ^ Opaque(F[1][(X >> 8) & 0xFF] ^ F[2][(X >> 16) & 0xFF]);
    }
};

// Eight rounds with the key words ascending (K0..K7) or descending (K7..K0), over N
// independent blocks side by side so that the processor can overlap their rounds; Mix is the
// round on the words of Word (TMix above on halves, TWideMix below on wide words).
template <int N, class Word, class MixOp>
[[gnu::always_inline]] inline void Up(const Word* K, Word* N1, Word* N2, MixOp Mix) {
    for (int R = 0; R < 8; R += 2) {
        for (int I = 0; I < N; ++I) N2[I] = Mix(N2[I], N1[I] + K[R]);
        for (int I = 0; I < N; ++I) N1[I] = Mix(N1[I], N2[I] + K[R + 1]);
    }
}
template <int N, class Word, class MixOp>
[[gnu::always_inline]] inline void Down(const Word* K, Word* N1, Word* N2, MixOp Mix) {
    for (int R = 7; R > 0; R -= 2) {
        for (int I = 0; I < N; ++I) N2[I] = Mix(N2[I], N1[I] + K[R]);
        for (int I = 0; I < N; ++I) N1[I] = Mix(N1[I], N2[I] + K[R - 1]);
    }
}

// A single block alone, where the blocks chain, runs its halves as wide words: the half N in
// the high 32 bits and N's low byte times eight in bits 3..10 of the low ones. A sum of two
// wide words (the half plus a key word) has the sum of the halves on top, as the low bits
// never carry out, and its low bits masked give the first byte's offset in an eight-byte
// table directly: a load at a base and an offset, which takes a cycle less than one at a
// scaled index. With that one look-up ahead of the other three, the old half and it join
// before the others arrive, which takes a level off the xor tree after the last look-up
// [bench: Gost cmCTS encode].
// Exclusive-ors of wide words are wide words, so the tables hold the wide round values.
constexpr uint64_t kWideLow = 0x7F8;
constexpr uint64_t Widen(uint32_t N) {
    return uint64_t{N} << 32 | ((uint64_t{N} << 3) & kWideLow);
}
constexpr uint32_t Narrow(uint64_t W) {
    return uint32_t(W >> 32);
}

struct TWideTables {
    uint64_t T[4][256];
};
alignas(64) inline constexpr TWideTables WideF = [] {
    TWideTables R{};
    for (unsigned T = 0; T < 4; ++T)
        for (unsigned V = 0; V < 256; ++V) R.T[T][V] = Widen(F[T][V]);
    return R;
}();

// TMix on wide words, the bytes of X's half taken apart in the form Bytes (the BMI form
// extracts the middle ones with one instruction each; a shift and a zero extension would make
// them as late as the first look-up is early). The tables' address goes through a register,
// so that the first look-up has no displacement beside its offset.
template <class Bytes> struct TWideMix {
    [[gnu::always_inline]] uint64_t operator()(uint64_t N2, uint64_t X) const {
        const auto* Base =
            reinterpret_cast<const unsigned char*>(Opaque(reinterpret_cast<uintptr_t>(&WideF)));
        uint64_t T0;
        std::memcpy(&T0, Base + (X & kWideLow), sizeof T0);
        const auto* T = reinterpret_cast<const uint64_t*>(Base);
        const uint64_t T1 = T[256 + Bytes::template Byte<5>(X)];
        const uint64_t T2 = T[512 + Bytes::template Byte<6>(X)];
        const uint64_t T3 = T[768 + Bytes::template Byte<7>(X)];
        return Opaque(Opaque(N2 ^ T0) ^ T1) ^ Opaque(T2 ^ T3);
    }
};

// 32 rounds over N blocks (halves N1[i], N2[i]); the caller stores N2 as the first output word
// and N1 as the second. Written out where they are used: a single block in a chained mode is
// one chain of rounds, and its halves stay in registers from block to block.
template <int N = 1, class Word = uint32_t, class MixOp = TMix>
[[gnu::always_inline]] inline void Encrypt(const Word K[8], Word* N1, Word* N2, MixOp Mix = {}) {
    Up<N>(K, N1, N2, Mix);
    Up<N>(K, N1, N2, Mix);
    Up<N>(K, N1, N2, Mix);
    Down<N>(K, N1, N2, Mix);
}
template <int N = 1, class Word = uint32_t, class MixOp = TMix>
[[gnu::always_inline]] inline void Decrypt(const Word K[8], Word* N1, Word* N2, MixOp Mix = {}) {
    Up<N>(K, N1, N2, Mix);
    Down<N>(K, N1, N2, Mix);
    Down<N>(K, N1, N2, Mix);
    Down<N>(K, N1, N2, Mix);
}

} // namespace keplo::gost
