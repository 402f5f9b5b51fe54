#pragma once
// GOST 28147-89 (simple substitution): the S-boxes folded into four round tables and the block
// routines over the two halves N1, N2 (TCipher_Gost codes with them).
#include <array>
#include <cstdint>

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

// Eight rounds with the key words ascending (K0..K7) or descending (K7..K0), over N
// independent blocks side by side so that the processor can overlap their rounds.
template <int N>
[[gnu::always_inline]] inline void Up(const uint32_t* K, uint32_t* N1, uint32_t* N2) {
    for (int R = 0; R < 8; R += 2) {
        for (int I = 0; I < N; ++I) N2[I] ^= Round(N1[I] + K[R]);
        for (int I = 0; I < N; ++I) N1[I] ^= Round(N2[I] + K[R + 1]);
    }
}
template <int N>
[[gnu::always_inline]] inline void Down(const uint32_t* K, uint32_t* N1, uint32_t* N2) {
    for (int R = 7; R > 0; R -= 2) {
        for (int I = 0; I < N; ++I) N2[I] ^= Round(N1[I] + K[R]);
        for (int I = 0; I < N; ++I) N1[I] ^= Round(N2[I] + K[R - 1]);
    }
}

// 32 rounds over N blocks (halves N1[i], N2[i]); the caller stores N2 as the first output word
// and N1 as the second.
template <int N = 1> inline void Encrypt(const uint32_t K[8], uint32_t* N1, uint32_t* N2) {
    Up<N>(K, N1, N2);
    Up<N>(K, N1, N2);
    Up<N>(K, N1, N2);
    Down<N>(K, N1, N2);
}
template <int N = 1> inline void Decrypt(const uint32_t K[8], uint32_t* N1, uint32_t* N2) {
    Up<N>(K, N1, N2);
    Down<N>(K, N1, N2);
    Down<N>(K, N1, N2);
    Down<N>(K, N1, N2);
}

} // namespace keplo::gost
