#include "crypto/ciphers/Blowfish.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/BlowfishTables.h"

namespace keplo {

namespace {

// The class's cmCTS coding of TestBlock after Init with the key "TCipher_Blowfish".
constexpr uint8_t kKnownAnswer[32] = {
    0xd7, 0x63, 0x71, 0xd3, 0x4c, 0xb0, 0xbe, 0x47, 0xc9, 0x3a, 0xc4, 0x36, 0x86, 0xcb, 0xe0, 0x4f,
    0x69, 0xb2, 0x19, 0xa7, 0xab, 0x80, 0x8e, 0xe3, 0x3e, 0x1b, 0x19, 0x9d, 0xe9, 0x8d, 0x0c, 0x24,
};

// KeySchedule: S0, S1, S2, S3 (256 words each), then P[0..17].
constexpr int kSWords = 1024;
constexpr int kPWords = 18;

// The round function on locals; S points at S0, the other boxes follow it. The boxes are
// reached by constant offsets from one base so that each look-up is a single load.
[[gnu::always_inline]] inline uint32_t F(const uint32_t* S, uint32_t X) {
    const std::size_t A = X >> 24, B = static_cast<uint8_t>(X >> 16),
                      C = static_cast<uint8_t>(X >> 8), D = static_cast<uint8_t>(X);
    return ((S[A] + S[256 + B]) ^ S[512 + C]) + S[768 + D];
}

// Encrypts the halves (L, R) in place: the sixteen rounds written out, P walking forward.
[[gnu::always_inline]] inline void EncryptHalves(const uint32_t* S, uint32_t& L, uint32_t& R) {
    const uint32_t* P = S + kSWords;
    uint32_t A = L ^ P[0], B = R;
    B ^= F(S, A) ^ P[1];
    A ^= F(S, B) ^ P[2];
    B ^= F(S, A) ^ P[3];
    A ^= F(S, B) ^ P[4];
    B ^= F(S, A) ^ P[5];
    A ^= F(S, B) ^ P[6];
    B ^= F(S, A) ^ P[7];
    A ^= F(S, B) ^ P[8];
    B ^= F(S, A) ^ P[9];
    A ^= F(S, B) ^ P[10];
    B ^= F(S, A) ^ P[11];
    A ^= F(S, B) ^ P[12];
    B ^= F(S, A) ^ P[13];
    A ^= F(S, B) ^ P[14];
    B ^= F(S, A) ^ P[15];
    A ^= F(S, B) ^ P[16];
    L = B ^ P[17];
    R = A;
}

// Decrypts the halves in place: the same with P used in reverse order.
[[gnu::always_inline]] inline void DecryptHalves(const uint32_t* S, uint32_t& L, uint32_t& R) {
    const uint32_t* P = S + kSWords;
    uint32_t A = L ^ P[17], B = R;
    B ^= F(S, A) ^ P[16];
    A ^= F(S, B) ^ P[15];
    B ^= F(S, A) ^ P[14];
    A ^= F(S, B) ^ P[13];
    B ^= F(S, A) ^ P[12];
    A ^= F(S, B) ^ P[11];
    B ^= F(S, A) ^ P[10];
    A ^= F(S, B) ^ P[9];
    B ^= F(S, A) ^ P[8];
    A ^= F(S, B) ^ P[7];
    B ^= F(S, A) ^ P[6];
    A ^= F(S, B) ^ P[5];
    B ^= F(S, A) ^ P[4];
    A ^= F(S, B) ^ P[3];
    B ^= F(S, A) ^ P[2];
    A ^= F(S, B) ^ P[1];
    L = B ^ P[0];
    R = A;
}

// A block in memory order (LoadLE64) holds L in bytes 0-3 and R in bytes 4-7, big-endian.
// Four independent blocks at once, round by round, so that their look-ups overlap.
[[gnu::always_inline]] inline void DecryptHalves4(const uint32_t* S, uint32_t* L, uint32_t* R) {
    const uint32_t* P = S + kSWords;
    uint32_t A0 = L[0] ^ P[17], A1 = L[1] ^ P[17], A2 = L[2] ^ P[17], A3 = L[3] ^ P[17];
    uint32_t B0 = R[0], B1 = R[1], B2 = R[2], B3 = R[3];
    for (int i = 16; i > 0; i -= 2) {
        B0 ^= F(S, A0) ^ P[i];
        B1 ^= F(S, A1) ^ P[i];
        B2 ^= F(S, A2) ^ P[i];
        B3 ^= F(S, A3) ^ P[i];
        A0 ^= F(S, B0) ^ P[i - 1];
        A1 ^= F(S, B1) ^ P[i - 1];
        A2 ^= F(S, B2) ^ P[i - 1];
        A3 ^= F(S, B3) ^ P[i - 1];
    }
    L[0] = B0 ^ P[0], L[1] = B1 ^ P[0], L[2] = B2 ^ P[0], L[3] = B3 ^ P[0];
    R[0] = A0, R[1] = A1, R[2] = A2, R[3] = A3;
}

[[gnu::always_inline]] inline void EncryptHalves4(const uint32_t* S, uint32_t* L, uint32_t* R) {
    const uint32_t* P = S + kSWords;
    uint32_t A0 = L[0] ^ P[0], A1 = L[1] ^ P[0], A2 = L[2] ^ P[0], A3 = L[3] ^ P[0];
    uint32_t B0 = R[0], B1 = R[1], B2 = R[2], B3 = R[3];
    for (int i = 1; i < 17; i += 2) {
        B0 ^= F(S, A0) ^ P[i];
        B1 ^= F(S, A1) ^ P[i];
        B2 ^= F(S, A2) ^ P[i];
        B3 ^= F(S, A3) ^ P[i];
        A0 ^= F(S, B0) ^ P[i + 1];
        A1 ^= F(S, B1) ^ P[i + 1];
        A2 ^= F(S, B2) ^ P[i + 1];
        A3 ^= F(S, B3) ^ P[i + 1];
    }
    L[0] = B0 ^ P[17], L[1] = B1 ^ P[17], L[2] = B2 ^ P[17], L[3] = B3 ^ P[17];
    R[0] = A0, R[1] = A1, R[2] = A2, R[3] = A3;
}

// The block operations of the inlined modes: a block is its two big-endian halves.
struct TBlowfishOps {
    static constexpr int kBlockSize = 8;
    struct Block {
        uint32_t L, R;
        friend Block operator^(Block X, Block Y) { return {X.L ^ Y.L, X.R ^ Y.R}; }
    };
    const uint32_t* S;

    static Block Load(const uint8_t* Bytes) { return {LoadBE32(Bytes), LoadBE32(Bytes + 4)}; }
    static void Store(uint8_t* Bytes, Block X) {
        StoreBE32(Bytes, X.L);
        StoreBE32(Bytes + 4, X.R);
    }
    [[gnu::always_inline]] Block Encrypt(Block X) const {
        EncryptHalves(S, X.L, X.R);
        return X;
    }
    [[gnu::always_inline]] Block Decrypt(Block X) const {
        DecryptHalves(S, X.L, X.R);
        return X;
    }
    void Encrypt4(Block* X) const {
        uint32_t L[4] = {X[0].L, X[1].L, X[2].L, X[3].L}, R[4] = {X[0].R, X[1].R, X[2].R, X[3].R};
        EncryptHalves4(S, L, R);
        for (int k = 0; k < 4; ++k) X[k] = {L[k], R[k]};
    }
    void Decrypt4(Block* X) const {
        uint32_t L[4] = {X[0].L, X[1].L, X[2].L, X[3].L}, R[4] = {X[0].R, X[1].R, X[2].R, X[3].R};
        DecryptHalves4(S, L, R);
        for (int k = 0; k < 4; ++k) X[k] = {L[k], R[k]};
    }
};

} // namespace

const TCipherClassInfo TCipher_Blowfish::ClassInfo = {
    "TCipher_Blowfish", 8, 56, 4168, kKnownAnswer, &CreateCipherOf<TCipher_Blowfish>,
};

void TCipher_Blowfish::EncodeBlock(uint8_t* Block) {
    const uint32_t* S = KeyScheduleAs<uint32_t>();
    uint32_t L = LoadBE32(Block), R = LoadBE32(Block + 4);
    EncryptHalves(S, L, R);
    StoreBE32(Block, L);
    StoreBE32(Block + 4, R);
}

void TCipher_Blowfish::DecodeBlock(uint8_t* Block) {
    const uint32_t* S = KeyScheduleAs<uint32_t>();
    uint32_t L = LoadBE32(Block), R = LoadBE32(Block + 4);
    DecryptHalves(S, L, R);
    StoreBE32(Block, L);
    StoreBE32(Block + 4, R);
}

void TCipher_Blowfish::CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) {
    const uint32_t* S = KeyScheduleAs<uint32_t>();
    CodeDataInline(*this, TBlowfishOps{S}, Source, Dest, Size, Decoding);
}

void TCipher_Blowfish::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    // The key is used cyclically, which needs at least one byte; without one the cipher
    // stays uninitialised.
    if (Size == 0) return;
    uint32_t* S = KeyScheduleAs<uint32_t>();
    uint32_t* P = S + kSWords;
    std::memcpy(S, blowfish::kInitialS, sizeof blowfish::kInitialS);
    std::memcpy(P, blowfish::kInitialP, sizeof blowfish::kInitialP);

    const auto* K = static_cast<const uint8_t*>(Key);
    int32_t j = 0;
    for (int i = 0; i < kPWords; ++i) {
        uint32_t Word = 0;
        for (int b = 0; b < 4; ++b) Word = (Word << 8) | K[(j + b) % Size];
        P[i] ^= Word;
        j = (j + 4) % Size;
    }

    // One chain of encryptions from the zero block through P and then the S-boxes.
    uint32_t Block[2] = {0, 0};
    for (int i = 0; i < kPWords; i += 2) {
        EncryptHalves(S, Block[0], Block[1]);
        P[i] = Block[0];
        P[i + 1] = Block[1];
    }
    for (int i = 0; i < kSWords; i += 2) {
        EncryptHalves(S, Block[0], Block[1]);
        S[i] = Block[0];
        S[i + 1] = Block[1];
    }
    SecureWipe(Block, sizeof Block);
    SetInitVector(Vector);
}

} // namespace keplo
