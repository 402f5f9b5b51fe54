/*
 * Gives second implementations of two hashes that share three helpers: PadLE pads the whole
 * message up front, LoadWords turns each 64-byte block into sixteen little-endian words, and
 * WordsLE writes the final state words out least significant byte first. ReferenceMD4 and
 * ReferenceRipeMD256 both walk the padded string 64 bytes at a time, copy the chaining words into
 * working registers, run table-driven steps and add the result back. Only constant tables persist
 * between calls, so each call hashes its message from the starting words.
 */
#pragma once
// Second, deliberately plain implementations of MD4 and RIPEMD-256, written from the published
// algorithm descriptions as loops over their tables: whole message in, digest out, 64-bit
// length. The library's straight-line compressions are checked against them.
#include <cstdint>
#include <cstring>
#include <string>

namespace keplo::test {

// The S == 0 guard keeps X >> 32, which is undefined, from being evaluated; S must stay below 32.
inline uint32_t Rol(uint32_t X, int S) {
    return S == 0 ? X : (X << S) | (X >> (32 - S));
}

// The message padded to whole 64-byte blocks: 0x80, zeros, bit length least significant first.
inline std::string PadLE(const std::string& Message) {
    std::string M = Message;
    const uint64_t Bits = static_cast<uint64_t>(Message.size()) * 8;
    M.push_back(static_cast<char>(0x80));
    while (M.size() % 64 != 56) M.push_back('\0');
    // The bit count goes out least significant byte first, so 3 bytes (24 bits) give 0x18 and then
    // seven zeros.
    for (int i = 0; i < 8; ++i) M.push_back(static_cast<char>(Bits >> (8 * i)));
    return M;
}

// Block must hold 64 bytes; each char goes through uint8_t first so bytes of 0x80 and above are
// not sign-extended into the upper bits.
inline void LoadWords(const char* Block, uint32_t X[16]) {
    for (int i = 0; i < 16; ++i) {
        X[i] = 0;
        for (int b = 0; b < 4; ++b)
            X[i] |= uint32_t(static_cast<uint8_t>(Block[4 * i + b])) << (8 * b);
    }
}

// Returns 4 * Count bytes: 16 for MD4, 32 for RIPEMD-256.
inline std::string WordsLE(const uint32_t* H, int Count) {
    std::string Out;
    for (int i = 0; i < Count; ++i)
        for (int b = 0; b < 4; ++b) Out.push_back(static_cast<char>(H[i] >> (8 * b)));
    return Out;
}

inline std::string ReferenceMD4(const std::string& Message) {
    uint32_t H[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    const std::string M = PadLE(Message);
    // Row r lists which message word each of round r's 16 steps adds.
    static const int Order[3][16] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                     {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15},
                                     {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15}};
    static const int Shift[3][4] = {{3, 7, 11, 19}, {3, 5, 9, 13}, {3, 9, 11, 15}};
    static const uint32_t K[3] = {0, 0x5A827999, 0x6ED9EBA1};
    for (std::size_t Pos = 0; Pos < M.size(); Pos += 64) {
        uint32_t X[16];
        LoadWords(M.data() + Pos, X);
        uint32_t R[4] = {H[0], H[1], H[2], H[3]}; // a b c d
        for (int Round = 0; Round < 3; ++Round) {
            for (int Step = 0; Step < 16; ++Step) {
                // roles cycle: (a,b,c,d), (d,a,b,c), (c,d,a,b), (b,c,d,a)
                const int a = (4 - Step % 4) % 4, b = (a + 1) % 4, c = (a + 2) % 4, d = (a + 3) % 4;
                uint32_t G;
                // Round 0 picks each bit from c or d by the bit of b, round 1 takes the majority
                // of b, c, d, round 2 their parity.
                if (Round == 0)
                    G = (R[b] & R[c]) | (~R[b] & R[d]);
                else if (Round == 1)
                    G = (R[b] & R[c]) | (R[b] & R[d]) | (R[c] & R[d]);
                else
                    G = R[b] ^ R[c] ^ R[d];
                R[a] = Rol(R[a] + G + X[Order[Round][Step]] + K[Round], Shift[Round][Step % 4]);
            }
        }
        // The block's result is added back into the chaining words, modulo 2^32.
        for (int i = 0; i < 4; ++i) H[i] += R[i];
    }
    return WordsLE(H, 4);
}

// Key, when given, is 32 bytes xored into the starting state words (least significant byte
// first), as a keying MAC does.
inline std::string ReferenceRipeMD256(const std::string& Message, const std::string& Key = {}) {
    // kR and kRR give the message word each of the 64 steps reads in the left and right line; kS
    // and kSR give its rotation.
    static const int kR[64] = {0, 1,  2,  3,  4,  5,  6,  7, 8,  9, 10, 11, 12, 13, 14, 15,
                               7, 4,  13, 1,  10, 6,  15, 3, 12, 0, 9,  5,  2,  14, 11, 8,
                               3, 10, 14, 4,  9,  15, 8,  1, 2,  7, 0,  6,  13, 11, 5,  12,
                               1, 9,  11, 10, 0,  8,  12, 4, 13, 3, 7,  15, 14, 5,  6,  2};
    static const int kRR[64] = {5,  14, 7, 0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12,
                                6,  11, 3, 7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,
                                15, 5,  1, 3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13,
                                8,  6,  4, 1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14};
    static const int kS[64] = {11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,
                               7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,
                               11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,
                               11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12};
    static const int kSR[64] = {8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,
                                9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,
                                9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,
                                15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8};
    static const uint32_t KL[4] = {0, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC};
    static const uint32_t KR[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0};
    auto F = [](int j, uint32_t x, uint32_t y, uint32_t z) -> uint32_t {
        switch (j) {
        case 0:
            return x ^ y ^ z;
        case 1:
            return (x & y) | (~x & z);
        case 2:
            return (x | ~y) ^ z;
        default:
            return (x & z) | (y & ~z);
        }
    };
    uint32_t H[8] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                     0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567};
    // Only a key of exactly 32 bytes is applied; any other length, the empty default included,
    // leaves the standard starting words.
    if (Key.size() == 32)
        for (int i = 0; i < 8; ++i)
            for (int b = 0; b < 4; ++b)
                H[i] ^= uint32_t(static_cast<uint8_t>(Key[4 * i + b])) << (8 * b);
    const std::string M = PadLE(Message);
    for (std::size_t Pos = 0; Pos < M.size(); Pos += 64) {
        uint32_t X[16];
        LoadWords(M.data() + Pos, X);
        uint32_t L[4] = {H[0], H[1], H[2], H[3]}, R[4] = {H[4], H[5], H[6], H[7]}; // A B C D
        for (int j = 0; j < 64; ++j) {
            const int Round = j / 16;
            uint32_t T = Rol(L[0] + F(Round, L[1], L[2], L[3]) + X[kR[j]] + KL[Round], kS[j]);
            // Registers shift one place: the new D is the old C and so on, the old D moves into A,
            // and the step's result becomes B.
            L[0] = L[3], L[3] = L[2], L[2] = L[1], L[1] = T;
            T = Rol(R[0] + F(3 - Round, R[1], R[2], R[3]) + X[kRR[j]] + KR[Round], kSR[j]);
            R[0] = R[3], R[3] = R[2], R[2] = R[1], R[1] = T;
            // The exchange runs after the round's last step, so the next round of each line starts
            // from a word the other line produced.
            if (j % 16 == 15) std::swap(L[Round], R[Round]); // A, then B, C, D
        }
        // Each line feeds only its own half: left into H[0..3], right into H[4..7].
        for (int i = 0; i < 4; ++i) H[i] += L[i], H[4 + i] += R[i];
    }
    return WordsLE(H, 8);
}

} // namespace keplo::test
