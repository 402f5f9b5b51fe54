#include "crypto/ciphers/Q128.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/BlowfishTables.h"

namespace keplo {

namespace {

// The class's cmCTS coding of TestBlock after Init with the key "TCipher_Q128".
constexpr uint8_t kKnownAnswer[32] = {
    0xb3, 0xcf, 0x6e, 0x4d, 0x4f, 0xb7, 0x5d, 0x11, 0x29, 0x92, 0x4b, 0x89, 0x30, 0x73, 0x8d, 0x4c,
    0xd2, 0x4a, 0xa0, 0xaa, 0xea, 0xd5, 0x7b, 0x95, 0xaf, 0xeb, 0x0d, 0xd4, 0xfe, 0x18, 0x31, 0xcd};

// Q: 1024 words of pi, S0[0] = D1310BA6 first, S3[255] = 3AC372E6 last.
constexpr const uint32_t* Q = blowfish::kInitialS;
static_assert(sizeof blowfish::kInitialS / sizeof blowfish::kInitialS[0] == 1024);

constexpr int kRounds = 16;

inline uint32_t Q10(uint32_t Word) {
    return Q[Word & 1023];
}

} // namespace

const TCipherClassInfo TCipher_Q128::ClassInfo = {
    "TCipher_Q128", 16, 16, 256, kKnownAnswer, &CreateCipherOf<TCipher_Q128>,
};

const uint32_t* TCipher_Q128::Table() {
    return Q;
}

void TCipher_Q128::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    uint8_t Padded[16] = {};
    if (Size > 0) std::memcpy(Padded, Key, static_cast<std::size_t>(Size));
    uint32_t X[4];
    for (int n = 0; n < 4; ++n) X[n] = LoadLE32(Padded + 4 * n);

    // 19 mixing steps; the last 16 give the round keys, round 1 first.
    uint32_t* RoundKey = KeyScheduleAs<uint32_t>();
    for (int Step = 0; Step < 3 + kRounds; ++Step) {
        X[1] ^= Q10(X[0]);
        X[0] = RotateRight32(X[0], 10);
        X[2] ^= Q10(X[1]);
        X[1] = RotateRight32(X[1], 10);
        X[3] ^= Q10(X[2]);
        X[2] = RotateRight32(X[2], 10);
        X[0] ^= Q10(X[3]);
        X[3] = RotateRight32(X[3], 10);
        if (Step >= 3) {
            for (int n = 0; n < 4; ++n) RoundKey[n] = X[n];
            RoundKey += 4;
        }
    }
    SecureWipe(Padded, sizeof Padded);
    SecureWipe(X, sizeof X);
    SetInitVector(Vector);
}

namespace {

using TBlock = TFourWords;

// Lanes independent blocks at once (one for a single block, four where blocks do not chain:
// every step waits for the one before within a block).
template <int Lanes> inline void EncryptLanes(const uint32_t* K, TBlock* X) {
    for (int r = 0; r < kRounds; ++r, K += 4)
        for (int l = 0; l < Lanes; ++l) {
            uint32_t* B = X[l].w;
            // Each lookup takes the word as just updated, before its rotation.
            B[1] ^= Q10(B[0]) + K[0];
            B[0] = RotateLeft32(B[0], 10);
            B[2] ^= Q10(B[1]) + K[1];
            B[1] = RotateLeft32(B[1], 10);
            B[3] ^= Q10(B[2]) + K[2];
            B[2] = RotateLeft32(B[2], 10);
            B[0] ^= Q10(B[3]) + K[3];
            B[3] = RotateLeft32(B[3], 10);
        }
}

template <int Lanes> inline void DecryptLanes(const uint32_t* RoundKeys, TBlock* X) {
    for (int r = kRounds - 1; r >= 0; --r) {
        const uint32_t* K = RoundKeys + 4 * r;
        for (int l = 0; l < Lanes; ++l) {
            uint32_t* B = X[l].w;
            B[3] = RotateRight32(B[3], 10);
            B[0] ^= Q10(B[3]) + K[3];
            B[2] = RotateRight32(B[2], 10);
            B[3] ^= Q10(B[2]) + K[2];
            B[1] = RotateRight32(B[1], 10);
            B[2] ^= Q10(B[1]) + K[1];
            B[0] = RotateRight32(B[0], 10);
            B[1] ^= Q10(B[0]) + K[0];
        }
    }
}

// The block operations of the inlined modes (crypto/BlockModes.h).
struct TQ128Lanes {
    template <int N> static void Encrypt(const uint32_t* K, TBlock* X) { EncryptLanes<N>(K, X); }
    template <int N> static void Decrypt(const uint32_t* K, TBlock* X) { DecryptLanes<N>(K, X); }
};
using TQ128Ops = TFourWordOps<TQ128Lanes>;

} // namespace

static TQ128Ops BlockOpsOf(TCipher_Q128& Cipher) {
    return {Cipher.KeyScheduleAs<uint32_t>()};
}
template class TInlinedCipher<TCipher_Q128>;

} // namespace keplo
