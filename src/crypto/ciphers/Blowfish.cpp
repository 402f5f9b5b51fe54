#include "crypto/ciphers/Blowfish.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/BlowfishTables.h"
#include "crypto/ciphers/CipherForms.h"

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
template <class Bytes> [[gnu::always_inline]] inline uint32_t F(const uint32_t* S, uint32_t X) {
    return ((S[Bytes::template Byte<3>(X)] + S[256 + Bytes::template Byte<2>(X)]) ^
            S[512 + Bytes::template Byte<1>(X)]) +
           S[768 + Bytes::template Byte<0>(X)];
}

// Encrypts the halves (L, R) in place: the sixteen rounds written out, P walking forward.
template <class Bytes = TPlainBytes>
[[gnu::always_inline]] inline void EncryptHalves(const uint32_t* S, uint32_t& L, uint32_t& R) {
    const uint32_t* P = S + kSWords;
    uint32_t A = L ^ P[0], B = R;
    B ^= F<Bytes>(S, A) ^ P[1];
    A ^= F<Bytes>(S, B) ^ P[2];
    B ^= F<Bytes>(S, A) ^ P[3];
    A ^= F<Bytes>(S, B) ^ P[4];
    B ^= F<Bytes>(S, A) ^ P[5];
    A ^= F<Bytes>(S, B) ^ P[6];
    B ^= F<Bytes>(S, A) ^ P[7];
    A ^= F<Bytes>(S, B) ^ P[8];
    B ^= F<Bytes>(S, A) ^ P[9];
    A ^= F<Bytes>(S, B) ^ P[10];
    B ^= F<Bytes>(S, A) ^ P[11];
    A ^= F<Bytes>(S, B) ^ P[12];
    B ^= F<Bytes>(S, A) ^ P[13];
    A ^= F<Bytes>(S, B) ^ P[14];
    B ^= F<Bytes>(S, A) ^ P[15];
    A ^= F<Bytes>(S, B) ^ P[16];
    L = B ^ P[17];
    R = A;
}

// Decrypts the halves in place: the same with P used in reverse order.
template <class Bytes = TPlainBytes>
[[gnu::always_inline]] inline void DecryptHalves(const uint32_t* S, uint32_t& L, uint32_t& R) {
    const uint32_t* P = S + kSWords;
    uint32_t A = L ^ P[17], B = R;
    B ^= F<Bytes>(S, A) ^ P[16];
    A ^= F<Bytes>(S, B) ^ P[15];
    B ^= F<Bytes>(S, A) ^ P[14];
    A ^= F<Bytes>(S, B) ^ P[13];
    B ^= F<Bytes>(S, A) ^ P[12];
    A ^= F<Bytes>(S, B) ^ P[11];
    B ^= F<Bytes>(S, A) ^ P[10];
    A ^= F<Bytes>(S, B) ^ P[9];
    B ^= F<Bytes>(S, A) ^ P[8];
    A ^= F<Bytes>(S, B) ^ P[7];
    B ^= F<Bytes>(S, A) ^ P[6];
    A ^= F<Bytes>(S, B) ^ P[5];
    B ^= F<Bytes>(S, A) ^ P[4];
    A ^= F<Bytes>(S, B) ^ P[3];
    B ^= F<Bytes>(S, A) ^ P[2];
    A ^= F<Bytes>(S, B) ^ P[1];
    L = B ^ P[0];
    R = A;
}

// A block as its two big-endian halves: L from bytes 0-3, R from bytes 4-7.
struct TBlock {
    uint32_t L, R;
    friend TBlock operator^(TBlock X, TBlock Y) { return {X.L ^ Y.L, X.R ^ Y.R}; }
};

// Where blocks do not chain, eight of them at once, round by round, so that their look-ups
// overlap: eight keep the load ports busy where four leave them waiting on the latency of
// each round [bench: Blowfish cmECB encode].
constexpr int kBlowfishGroup = 8;

// The group with P walking forward (encryption) or backward (decryption).
template <bool Decrypt, class Bytes>
[[gnu::always_inline]] inline void CodeGroupWith(const uint32_t* S, TBlock* X) {
    const uint32_t* P = S + kSWords;
    constexpr int First = Decrypt ? 17 : 0, Last = Decrypt ? 0 : 17, Step = Decrypt ? -1 : 1;
    uint32_t A[kBlowfishGroup], B[kBlowfishGroup];
    for (int k = 0; k < kBlowfishGroup; ++k) A[k] = X[k].L ^ P[First], B[k] = X[k].R;
    for (int i = First + Step; i != Last; i += 2 * Step) {
        for (int k = 0; k < kBlowfishGroup; ++k) B[k] ^= F<Bytes>(S, A[k]) ^ P[i];
        for (int k = 0; k < kBlowfishGroup; ++k) A[k] ^= F<Bytes>(S, B[k]) ^ P[i + Step];
    }
    for (int k = 0; k < kBlowfishGroup; ++k) X[k] = {B[k] ^ P[Last], A[k]};
}

// The block operations of the inlined modes, in the form Form (TPlainBytes or TBmiBytes).
template <class Form> struct TBlowfishOps {
    static constexpr int kBlockSize = 8;
    using Block = TBlock;
    static constexpr int kGroupBlocks = kBlowfishGroup;
    const uint32_t* S;

    static Block Load(const uint8_t* Bytes) { return {LoadBE32(Bytes), LoadBE32(Bytes + 4)}; }
    static void Store(uint8_t* Bytes, Block X) {
        StoreBE32(Bytes, X.L);
        StoreBE32(Bytes + 4, X.R);
    }
    [[gnu::always_inline]] Block Encrypt(Block X) const {
        EncryptHalves<Form>(S, X.L, X.R);
        return X;
    }
    [[gnu::always_inline]] Block Decrypt(Block X) const {
        DecryptHalves<Form>(S, X.L, X.R);
        return X;
    }
    void EncryptGroup(Block* X) const { CodeGroupWith<false, Form>(S, X); }
    void DecryptGroup(Block* X) const { CodeGroupWith<true, Form>(S, X); }
};

} // namespace

const TCipherClassInfo TCipher_Blowfish::ClassInfo = {
    "TCipher_Blowfish", 8, 56, 4168, kKnownAnswer, &CreateCipherOf<TCipher_Blowfish>,
};

template <class Form = TPlainBytes>
static TBlowfishOps<Form> BlockOpsOf(TCipher_Blowfish& Cipher, Form = {}) {
    return {Cipher.KeyScheduleAs<uint32_t>()};
}
template class TInlinedCipher<TCipher_Blowfish>;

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
