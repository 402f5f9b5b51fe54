#include "crypto/ciphers/ThreeWay.h"

#include <cstring>
#include <type_traits>

#include "crypto/BlockModes.h"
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

// The three words of a block; W is a word, or a vector holding the same word of four
// independent blocks (where blocks do not chain), on which every step works lane by lane.
template <class W> struct TState {
    W a0, a1, a2;
    friend TState operator^(const TState& X, const TState& Y) {
        return {X.a0 ^ Y.a0, X.a1 ^ Y.a1, X.a2 ^ Y.a2};
    }
};
using TWords = TState<uint32_t>;
typedef uint32_t TVector __attribute__((vector_size(16))); // four blocks' words (SSE2, NEON)
constexpr int kVectorLanes = 4;

template <class W> [[gnu::always_inline]] inline W Rotl(W x, int n) {
    return (x << n) | (x >> (32 - n)); // n in 1..31
}

// The linear step: every output byte is the xor of seven input bytes of the 96-bit state at
// the offsets 0, 2, 6, 7, 9, 10 and 11 (mod 12) from its own position. The offsets 2, 6 and 10
// together give P = a0 ^ a1 ^ a2 rotated by 16 bits in every word.
template <class W> [[gnu::always_inline]] inline TState<W> Theta(const TState<W>& A) {
    const W P = A.a0 ^ A.a1 ^ A.a2;
    if constexpr (std::is_same_v<W, uint32_t>) {
        // One block: P rotated by 8 gives the offsets 3, 7 and 11; the state beside itself
        // rotated by 24 bits either way on its 96-bit ring (B) gives 0, 9 and 3 again, which
        // cancels. B is unchanged by a rotation by 48 bits, so its top word is bits 16..47 of
        // its low 64 bits: two 64-bit words of shifts give it all, fewer instructions than
        // word by word, where the chained modes wait on every one.
        const uint32_t Q = Rotl(P, 8) ^ Rotl(P, 16);
        const uint64_t Low = A.a0 | uint64_t{A.a1} << 32, High = A.a2;
        const uint64_t B = (Low << 24) ^ (Low >> 24) ^ (High >> 8) ^ (High << 40);
        const uint64_t Out = Low ^ B;
        return {uint32_t(Out) ^ Q, uint32_t(Out >> 32) ^ Q, A.a2 ^ uint32_t(B >> 16) ^ Q};
    } else {
        // Vectors, whose rotations take three steps: the offsets 7 and 11 pair up as
        // (P ^ a_w) >> 24 and (P ^ a_(w+1)) << 8.
        const W Q = Rotl(P, 16);
        const W u0 = P ^ A.a0, u1 = P ^ A.a1, u2 = P ^ A.a2;
        return {A.a0 ^ Q ^ (u0 >> 24) ^ (u1 << 8) ^ (A.a2 >> 8) ^ (A.a0 << 24),
                A.a1 ^ Q ^ (u1 >> 24) ^ (u2 << 8) ^ (A.a0 >> 8) ^ (A.a1 << 24),
                A.a2 ^ Q ^ (u2 >> 24) ^ (u0 << 8) ^ (A.a1 >> 8) ^ (A.a2 << 24)};
    }
}

template <class W> [[gnu::always_inline]] inline TState<W> Gamma(const TState<W>& A) {
    return {A.a0 ^ (A.a1 | ~A.a2), A.a1 ^ (A.a2 | ~A.a0), A.a2 ^ (A.a0 | ~A.a1)};
}

// The bit order of the whole 96-bit block reversed.
inline TWords Mu(const TWords& A) {
    return {ReverseBits32(A.a2), ReverseBits32(A.a1), ReverseBits32(A.a0)};
}

// theta, pi_1, gamma, pi_2.
template <class W> [[gnu::always_inline]] inline TState<W> Rho(TState<W> A) {
    A = Theta(A);
    A.a0 = Rotl(A.a0, 22);
    A.a2 = Rotl(A.a2, 1);
    A = Gamma(A);
    A.a0 = Rotl(A.a0, 1);
    A.a2 = Rotl(A.a2, 22);
    return A;
}

// The eleven rounds and the final step. Always inlined, as are the block operations below:
// called out of line from the chained modes, the block went to memory in halves on the way
// in and out, which cost cmCTS a tenth of its speed [bench: 3Way cmCTS encode].
template <class W>
[[gnu::always_inline]] inline TState<W> Run(TState<W> A, const uint32_t* Key,
                                            const uint32_t* Constants) {
    const uint32_t k0 = Key[0], k1 = Key[1], k2 = Key[2];
    for (int i = 0; i < kRounds; ++i) {
        const uint32_t c = Constants[i];
        A.a0 ^= k0 ^ (c << 16);
        A.a1 ^= k1;
        A.a2 ^= k2 ^ c;
        A = Rho(A);
    }
    const uint32_t c = Constants[kRounds];
    A.a0 ^= k0 ^ (c << 16);
    A.a1 ^= k1;
    A.a2 ^= k2 ^ c;
    return Theta(A);
}

void RoundConstants(uint32_t Start, uint32_t* Constants) {
    for (int i = 0; i <= kRounds; ++i) {
        Constants[i] = Start;
        Start <<= 1;
        if (Start & 0x10000) Start ^= 0x11011;
    }
}

// Four blocks in the lanes of vectors.
inline void Run4(TWords* B, const uint32_t* Key, const uint32_t* Constants) {
    TState<TVector> V = {TVector{B[0].a0, B[1].a0, B[2].a0, B[3].a0},
                         TVector{B[0].a1, B[1].a1, B[2].a1, B[3].a1},
                         TVector{B[0].a2, B[1].a2, B[2].a2, B[3].a2}};
    V = Run(V, Key, Constants);
    for (int l = 0; l < kVectorLanes; ++l) B[l] = {V.a0[l], V.a1[l], V.a2[l]};
}

// The block operations of the inlined modes (crypto/BlockModes.h). Decoding is mu of the
// block, the same rounds with the decryption key and constants, and mu again.
struct TThreeWayOps {
    static constexpr int kBlockSize = 12;
    using Block = TWords;
    const uint32_t* S;
    [[gnu::always_inline]] static Block Load(const uint8_t* Bytes) {
        return {LoadLE32(Bytes), LoadLE32(Bytes + 4), LoadLE32(Bytes + 8)};
    }
    [[gnu::always_inline]] static void Store(uint8_t* Bytes, const Block& A) {
        StoreLE32(Bytes, A.a0);
        StoreLE32(Bytes + 4, A.a1);
        StoreLE32(Bytes + 8, A.a2);
    }
    [[gnu::always_inline]] Block Encrypt(const Block& A) const {
        return Run(A, S + kKey, S + kEncryptConstants);
    }
    [[gnu::always_inline]] Block Decrypt(const Block& A) const {
        return Mu(Run(Mu(A), S + kDecryptKey, S + kDecryptConstants));
    }
    static constexpr int kGroupBlocks = kVectorLanes;
    void EncryptGroup(Block* B) const { Run4(B, S + kKey, S + kEncryptConstants); }
    void DecryptGroup(Block* B) const {
        for (int l = 0; l < kVectorLanes; ++l) B[l] = Mu(B[l]);
        Run4(B, S + kDecryptKey, S + kDecryptConstants);
        for (int l = 0; l < kVectorLanes; ++l) B[l] = Mu(B[l]);
    }
};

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
    const TWords Inverse = Mu(Theta(TWords{S[kKey], S[kKey + 1], S[kKey + 2]}));
    S[kDecryptKey] = Inverse.a0;
    S[kDecryptKey + 1] = Inverse.a1;
    S[kDecryptKey + 2] = Inverse.a2;
    SetInitVector(Vector);
}

static TThreeWayOps BlockOpsOf(TCipher_3Way& Cipher) {
    return {Cipher.KeyScheduleAs<uint32_t>()};
}
template class TInlinedCipher<TCipher_3Way>;

} // namespace keplo
