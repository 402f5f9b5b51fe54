#pragma once
// IDEA: the arithmetic, the key schedule with its inversion and the block function over
// 52 16-bit subkeys (TCipher_IDEA codes with them).
#include <cstdint>

namespace keplo::idea {

constexpr int kRounds = 8;
constexpr int kSubkeys = 6 * kRounds + 4; // 52

// Multiplication modulo 65537, the operand 0 standing for 65536.
inline uint32_t Mul(uint32_t A, uint32_t B) {
    const uint32_t P = A * B;
    if (P == 0) return (1 - A - B) & 0xFFFF; // a or b zero: 65536 * x = -x
    const uint32_t Lo = P & 0xFFFF, Hi = P >> 16;
    return (Lo - Hi + (Lo < Hi)) & 0xFFFF;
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

// Eight rounds and the output transformation over the block's four words (most significant
// byte first), in place.
inline void Code(const uint16_t* Z, uint8_t* Block) {
    uint32_t X1 = uint32_t(Block[0]) << 8 | Block[1];
    uint32_t X2 = uint32_t(Block[2]) << 8 | Block[3];
    uint32_t X3 = uint32_t(Block[4]) << 8 | Block[5];
    uint32_t X4 = uint32_t(Block[6]) << 8 | Block[7];
    for (int R = 0; R < kRounds; ++R, Z += 6) {
        X1 = Mul(X1, Z[0]);
        X2 = (X2 + Z[1]) & 0xFFFF;
        X3 = (X3 + Z[2]) & 0xFFFF;
        X4 = Mul(X4, Z[3]);
        uint32_t T0 = Mul(Z[4], X1 ^ X3);
        const uint32_t T1 = Mul(Z[5], (T0 + (X2 ^ X4)) & 0xFFFF);
        T0 = (T0 + T1) & 0xFFFF;
        X1 ^= T1;
        X4 ^= T0;
        const uint32_t T = X2 ^ T0;
        X2 = X3 ^ T1;
        X3 = T;
    }
    X1 = Mul(X1, Z[0]);
    const uint32_t Y2 = (X3 + Z[1]) & 0xFFFF; // the last round's swap undone
    const uint32_t Y3 = (X2 + Z[2]) & 0xFFFF;
    X4 = Mul(X4, Z[3]);
    Block[0] = uint8_t(X1 >> 8);
    Block[1] = uint8_t(X1);
    Block[2] = uint8_t(Y2 >> 8);
    Block[3] = uint8_t(Y2);
    Block[4] = uint8_t(Y3 >> 8);
    Block[5] = uint8_t(Y3);
    Block[6] = uint8_t(X4 >> 8);
    Block[7] = uint8_t(X4);
}

} // namespace keplo::idea
