#include "crypto/ciphers/Blowfish.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes64.h"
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

// The round function on locals; S points at S0, the other boxes follow it.
inline uint32_t F(const uint32_t* S, uint32_t X) {
    return ((S[X >> 24] + S[256 + ((X >> 16) & 0xFF)]) ^ S[512 + ((X >> 8) & 0xFF)]) +
           S[768 + (X & 0xFF)];
}

// Encrypts the halves (L, R) in place; P walks forward.
inline void EncryptHalves(const uint32_t* S, uint32_t& L, uint32_t& R) {
    const uint32_t* P = S + kSWords;
    uint32_t A = L ^ P[0], B = R;
    for (int i = 1; i < 17; i += 2) {
        B ^= F(S, A) ^ P[i];
        A ^= F(S, B) ^ P[i + 1];
    }
    L = B ^ P[17];
    R = A;
}

// Decrypts the halves in place: the same with P used in reverse order.
inline void DecryptHalves(const uint32_t* S, uint32_t& L, uint32_t& R) {
    const uint32_t* P = S + kSWords;
    uint32_t A = L ^ P[17], B = R;
    for (int i = 16; i > 0; i -= 2) {
        B ^= F(S, A) ^ P[i];
        A ^= F(S, B) ^ P[i - 1];
    }
    L = B ^ P[0];
    R = A;
}

// A block in memory order (LoadLE64) holds L in bytes 0-3 and R in bytes 4-7, big-endian.
inline uint64_t Encrypt64(const uint32_t* S, uint64_t Block) {
    uint32_t L = ByteSwap32(static_cast<uint32_t>(Block));
    uint32_t R = ByteSwap32(static_cast<uint32_t>(Block >> 32));
    EncryptHalves(S, L, R);
    return uint64_t(ByteSwap32(L)) | (uint64_t(ByteSwap32(R)) << 32);
}

inline uint64_t Decrypt64(const uint32_t* S, uint64_t Block) {
    uint32_t L = ByteSwap32(static_cast<uint32_t>(Block));
    uint32_t R = ByteSwap32(static_cast<uint32_t>(Block >> 32));
    DecryptHalves(S, L, R);
    return uint64_t(ByteSwap32(L)) | (uint64_t(ByteSwap32(R)) << 32);
}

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
    CodeData64(
        *this, Source, Dest, Size, Decoding, [S](uint64_t X) { return Encrypt64(S, X); },
        [S](uint64_t X) { return Decrypt64(S, X); });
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
