#pragma once
// SHARK's tables, key schedule and block routine over one 64-bit word (TCipher_Shark codes
// with them). SHARK works in Square's field, GF(2^8) modulo 0x1F5, with Square's S-box.
//
// Within the 64-bit word, byte 0 of the cipher's state vector is the most significant byte.
// How block bytes and key bytes map onto these words is the class's business (Shark.cpp).
#include <array>
#include <cstdint>

#include "base/Wipe.h"
#include "crypto/ciphers/SquareTables.h"

namespace keplo::shark {

// The published SHARK diffusion matrix and its inverse over GF(2^8) modulo 0x1F5.
inline constexpr uint8_t G[8][8] = {
    {0xCE, 0x95, 0x57, 0x82, 0x8A, 0x19, 0xB0, 0x01},
    {0xE7, 0xFE, 0x05, 0xD2, 0x52, 0xC1, 0x88, 0xF1},
    {0xB9, 0xDA, 0x4D, 0xD1, 0x9E, 0x17, 0x83, 0x86},
    {0xD0, 0x9D, 0x26, 0x2C, 0x5D, 0x9F, 0x6D, 0x75},
    {0x52, 0xA9, 0x07, 0x6C, 0xB9, 0x8F, 0x70, 0x17},
    {0x87, 0x28, 0x3A, 0x5A, 0xF4, 0x33, 0x0B, 0x6C},
    {0x74, 0x51, 0x15, 0xCF, 0x09, 0xA4, 0x62, 0x09},
    {0x0B, 0x31, 0x7F, 0x86, 0xBE, 0x05, 0x83, 0x34},
};
inline constexpr uint8_t GInv[8][8] = {
    {0xE7, 0x30, 0x90, 0x85, 0xD0, 0x4B, 0x91, 0x41},
    {0x53, 0x95, 0x9B, 0xA5, 0x96, 0xBC, 0xA1, 0x68},
    {0x02, 0x45, 0xF7, 0x65, 0x5C, 0x1F, 0xB6, 0x52},
    {0xA2, 0xCA, 0x22, 0x94, 0x44, 0x63, 0x2A, 0xA2},
    {0xFC, 0x67, 0x8E, 0x10, 0x29, 0x75, 0x85, 0x71},
    {0x24, 0x45, 0xA2, 0xCF, 0x2F, 0x22, 0xC1, 0x0E},
    {0xA1, 0xF1, 0x71, 0x40, 0x91, 0x27, 0x18, 0xA5},
    {0x56, 0xF4, 0xAF, 0x32, 0xD2, 0xA4, 0xDC, 0x71},
};

using TTable = std::array<std::array<uint64_t, 256>, 8>;

// Tab[j][x]: column j of matrix M times Box[x], row 0 in the most significant byte; so one
// round (substitution, then diffusion) is the exclusive-or of eight lookups.
constexpr TTable BuildTable(const uint8_t (&M)[8][8], const uint8_t* Box) {
    TTable R{};
    for (unsigned J = 0; J < 8; ++J)
        for (unsigned X = 0; X < 256; ++X) {
            uint64_t V = 0;
            for (unsigned I = 0; I < 8; ++I)
                V |= uint64_t(square::Mul(M[I][J], Box[X])) << (8 * (7 - I));
            R[J][X] = V;
        }
    return R;
}
inline constexpr TTable E = BuildTable(G, square::S);
inline constexpr TTable D = BuildTable(GInv, square::SInv);

constexpr int kRounds = 6;
using TKeys = uint64_t[kRounds + 1];

inline constexpr unsigned Byte(uint64_t X, unsigned J) { // J = 0: the most significant byte
    return unsigned(X >> (8 * (7 - J))) & 0xFF;
}

// Five full rounds, then key, substitution, key; over N independent words side by side so
// that the processor can overlap their rounds.
template <int N>
[[gnu::always_inline]] inline void Code(const TTable& Tab, const uint8_t* Box, const TKeys& K,
                                        uint64_t* X) {
    for (int R = 0; R < kRounds - 1; ++R)
        for (int I = 0; I < N; ++I) {
            const uint64_t V = X[I] ^ K[R];
            X[I] = Tab[0][Byte(V, 0)] ^ Tab[1][Byte(V, 1)] ^ Tab[2][Byte(V, 2)] ^
                   Tab[3][Byte(V, 3)] ^ Tab[4][Byte(V, 4)] ^ Tab[5][Byte(V, 5)] ^
                   Tab[6][Byte(V, 6)] ^ Tab[7][Byte(V, 7)];
        }
    for (int I = 0; I < N; ++I) {
        const uint64_t V = X[I] ^ K[kRounds - 1];
        X[I] = (uint64_t(Box[Byte(V, 0)]) << 56 | uint64_t(Box[Byte(V, 1)]) << 48 |
                uint64_t(Box[Byte(V, 2)]) << 40 | uint64_t(Box[Byte(V, 3)]) << 32 |
                uint64_t(Box[Byte(V, 4)]) << 24 | uint64_t(Box[Byte(V, 5)]) << 16 |
                uint64_t(Box[Byte(V, 6)]) << 8 | uint64_t(Box[Byte(V, 7)])) ^
               K[kRounds];
    }
}
template <int N = 1> inline void Encode(const TKeys& K, uint64_t* X) {
    Code<N>(E, square::S, K, X);
}
template <int N = 1> inline void Decode(const TKeys& K, uint64_t* X) {
    Code<N>(D, square::SInv, K, X);
}
inline uint64_t Encode(const TKeys& K, uint64_t X) {
    Encode<1>(K, &X);
    return X;
}
inline uint64_t Decode(const TKeys& K, uint64_t X) {
    Decode<1>(K, &X);
    return X;
}

// theta^-1: the word's bytes (the most significant first) times G^-1.
inline uint64_t ThetaInv(uint64_t W) {
    uint64_t R = 0;
    for (unsigned I = 0; I < 8; ++I) {
        uint8_t B = 0;
        for (unsigned J = 0; J < 8; ++J) B ^= square::Mul(GInv[I][J], uint8_t(Byte(W, J)));
        R |= uint64_t(B) << (8 * (7 - I));
    }
    return R;
}

// The key schedule over the seven key words T (built by the caller from the key bytes):
// output feedback under fixed starting keys gives the encryption keys, whose last one (and
// the starting keys' last one) carries theta^-1 so that decoding has encoding's structure.
inline void ExpandKey(const uint64_t (&T)[kRounds + 1], TKeys& Enc, TKeys& Dec) {
    TKeys Start;
    for (int I = 0; I <= kRounds; ++I) Start[I] = E[0][I];
    Start[kRounds] = ThetaInv(Start[kRounds]);
    uint64_t X = Encode(Start, 0);
    Enc[0] = T[0] ^ X;
    for (int I = 1; I <= kRounds; ++I) {
        X = Encode(Start, Enc[I - 1]);
        Enc[I] = T[I] ^ X;
    }
    Enc[kRounds] = ThetaInv(Enc[kRounds]);
    Dec[0] = Enc[kRounds];
    for (int I = 1; I < kRounds; ++I) Dec[I] = ThetaInv(Enc[kRounds - I]);
    Dec[kRounds] = Enc[0];
    SecureWipe(&X, sizeof X);
    SecureWipe(Start, sizeof Start);
}

} // namespace keplo::shark
