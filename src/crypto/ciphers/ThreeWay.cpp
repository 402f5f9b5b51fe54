#include "crypto/ciphers/ThreeWay.h"

#include <cstring>

#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

// The class's cmCTS coding of TestBlock after Init with the key "TCipher_3Way" (12 bytes):
// two full blocks and an 8-byte tail.
constexpr uint8_t kKnownAnswer[32] = {
    0x89, 0xfa, 0xcb, 0xbc, 0x56, 0xb3, 0xad, 0x01, 0x87, 0x7d, 0xa6, 0x9b, 0xc6, 0x43, 0xdf, 0x8b,
    0x29, 0xff, 0x67, 0xa4, 0x2f, 0x64, 0x08, 0x61, 0x21, 0x2a, 0x25, 0x27, 0x90, 0xc7, 0x5c, 0x55};

// KeySchedule, 30 words: the key, the encryption round constants, the decryption key
// mu(theta(key)), the decryption round constants.
constexpr int kKey = 0;
constexpr int kEncryptConstants = 3;
constexpr int kDecryptKey = 15;
constexpr int kDecryptConstants = 18;
constexpr int kRounds = 11;
constexpr uint32_t kEncryptStart = 0x0B0B;
constexpr uint32_t kDecryptStart = 0xB1B1;

struct TWords {
    uint32_t a0, a1, a2;
};

// The linear step: every output byte is the xor of seven input bytes of the 96-bit state at
// the offsets 0, 2, 6, 7, 9, 10 and 11 (mod 12) from its own position. The offsets 2, 6 and 10
// together give a0 ^ a1 ^ a2 rotated by 16 bits in every word.
inline TWords Theta(const TWords& A) {
    const uint32_t P = RotateRight32(A.a0 ^ A.a1 ^ A.a2, 16);
    const auto Word = [P](uint32_t x, uint32_t y, uint32_t z) {
        return x ^ P ^ (y >> 24) ^ (z << 8) ^ (z >> 8) ^ (x << 24) ^ (z >> 24) ^ (x << 8);
    };
    return {Word(A.a0, A.a1, A.a2), Word(A.a1, A.a2, A.a0), Word(A.a2, A.a0, A.a1)};
}

inline TWords Gamma(const TWords& A) {
    return {A.a0 ^ (A.a1 | ~A.a2), A.a1 ^ (A.a2 | ~A.a0), A.a2 ^ (A.a0 | ~A.a1)};
}

// The bit order of the whole 96-bit block reversed.
inline TWords Mu(const TWords& A) {
    return {ReverseBits32(A.a2), ReverseBits32(A.a1), ReverseBits32(A.a0)};
}

// theta, pi_1, gamma, pi_2.
inline TWords Rho(TWords A) {
    A = Theta(A);
    A.a0 = RotateRight32(A.a0, 10);
    A.a2 = RotateLeft32(A.a2, 1);
    A = Gamma(A);
    A.a0 = RotateLeft32(A.a0, 1);
    A.a2 = RotateRight32(A.a2, 10);
    return A;
}

inline TWords Rounds(TWords A, const uint32_t* Key, const uint32_t* Constants) {
    const uint32_t k0 = Key[0], k1 = Key[1], k2 = Key[2];
    for (int i = 0; i < kRounds; ++i) {
        A.a0 ^= k0 ^ (Constants[i] << 16);
        A.a1 ^= k1;
        A.a2 ^= k2 ^ Constants[i];
        A = Rho(A);
    }
    A.a0 ^= k0 ^ (Constants[kRounds] << 16);
    A.a1 ^= k1;
    A.a2 ^= k2 ^ Constants[kRounds];
    return Theta(A);
}

void RoundConstants(uint32_t Start, uint32_t* Constants) {
    for (int i = 0; i <= kRounds; ++i) {
        Constants[i] = Start;
        Start <<= 1;
        if (Start & 0x10000) Start ^= 0x11011;
    }
}

inline TWords Load(const uint8_t* Block) {
    return {LoadLE32(Block), LoadLE32(Block + 4), LoadLE32(Block + 8)};
}
inline void Store(uint8_t* Block, const TWords& A) {
    StoreLE32(Block, A.a0);
    StoreLE32(Block + 4, A.a1);
    StoreLE32(Block + 8, A.a2);
}

} // namespace

const TCipherClassInfo TCipher_3Way::ClassInfo = {
    "TCipher_3Way", 12, 12, 120, kKnownAnswer, &CreateCipherOf<TCipher_3Way>,
};

void TCipher_3Way::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    uint32_t* S = KeyScheduleAs<uint32_t>();
    if (Size > 0) std::memcpy(S + kKey, Key, static_cast<std::size_t>(Size));
    RoundConstants(kEncryptStart, S + kEncryptConstants);
    RoundConstants(kDecryptStart, S + kDecryptConstants);
    const TWords Inverse = Mu(Theta({S[kKey], S[kKey + 1], S[kKey + 2]}));
    S[kDecryptKey] = Inverse.a0;
    S[kDecryptKey + 1] = Inverse.a1;
    S[kDecryptKey + 2] = Inverse.a2;
    SetInitVector(Vector);
}

void TCipher_3Way::EncodeBlock(uint8_t* Block) {
    const uint32_t* S = KeyScheduleAs<uint32_t>();
    Store(Block, Rounds(Load(Block), S + kKey, S + kEncryptConstants));
}

void TCipher_3Way::DecodeBlock(uint8_t* Block) {
    const uint32_t* S = KeyScheduleAs<uint32_t>();
    Store(Block, Mu(Rounds(Mu(Load(Block)), S + kDecryptKey, S + kDecryptConstants)));
}

} // namespace keplo
