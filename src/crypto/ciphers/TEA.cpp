#include "crypto/ciphers/TEA.h"

#include <cstring>

#include "base/Barriers.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

// Each class's cmCTS coding of TestBlock after Init with its class name as the key (11 and 12
// bytes), thus 16 cycles.
constexpr uint8_t kKnownAnswerTEA[32] = {
    0xa3, 0x50, 0x14, 0xdc, 0xbd, 0xa0, 0xe6, 0x9e, 0x6d, 0x50, 0x46, 0x68, 0x68, 0xbe, 0xc8, 0x00,
    0x29, 0xa8, 0x92, 0xab, 0x34, 0xcf, 0x05, 0x9f, 0x8a, 0x2b, 0x36, 0x30, 0xd2, 0x9f, 0xd2, 0x79};
constexpr uint8_t kKnownAnswerTEAN[32] = {
    0xa1, 0x76, 0xc3, 0x78, 0xc4, 0x6b, 0x8d, 0x80, 0x96, 0x0a, 0xe7, 0x6e, 0x24, 0x35, 0x65, 0xeb,
    0x84, 0x0e, 0x47, 0x23, 0x90, 0x19, 0x3a, 0xcf, 0xfa, 0x75, 0x5f, 0xff, 0xae, 0xca, 0x1e, 0x0f};

constexpr uint32_t kDelta = 0x9E3779B9; // the published TEA constant
constexpr int32_t kMinRounds = 16;
constexpr int32_t kMaxRounds = 32;

// The four key words K0..K3 from the first 16 bytes of KeySchedule.
struct TKey {
    uint32_t K[4];
};
inline TKey LoadKey(const uint8_t* Schedule) {
    return {{LoadLE32(Schedule), LoadLE32(Schedule + 4), LoadLE32(Schedule + 8),
             LoadLE32(Schedule + 12)}};
}

// The block in memory order: y = bytes 0..3, z = bytes 4..7, both least significant byte first.
inline uint64_t Join(uint32_t y, uint32_t z) {
    return uint64_t(y) | uint64_t(z) << 32;
}

// TEA's round with the library's own combination of the terms: z is xored into the first term
// and sum is added to that before the exclusive-or with the third, where the published TEA
// xors ((z << 4) + K0), (z + sum) and ((z >> 5) + K1).
inline uint32_t TeaMix(uint32_t X, uint32_t Sum, uint32_t Ka, uint32_t Kb) {
    return ((((X << 4) + Ka) ^ X) + Sum) ^ ((X >> 5) + Kb);
}

// The same as TeaMix with X's first term (X << 4) + Ka given.
inline uint32_t TeaMixShifted(uint32_t X, uint32_t ShiftedX, uint32_t Sum, uint32_t Kb) {
    return ((ShiftedX ^ X) + Sum) ^ ((X >> 5) + Kb);
}

// One block alone is a chain of dependent steps (the chained encodings run nothing else), so
// the first term of each half, (x << 4) + K, is carried along instead of computed from the new
// x: when x gains d, it gains d << 4 (shifts distribute over addition modulo 2^32). That takes
// the shift and one addition off the chain from one half's result to the next.
inline uint64_t TeaEncrypt(const TKey& Key, int32_t Rounds, uint64_t Block) {
    uint32_t y = static_cast<uint32_t>(Block), z = static_cast<uint32_t>(Block >> 32);
    const uint32_t K0 = Key.K[0], K1 = Key.K[1], K2 = Key.K[2], K3 = Key.K[3];
    uint32_t Ty = (y << 4) + K2, Tz = (z << 4) + K0;
    uint32_t Sum = 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        Sum += kDelta;
        const uint32_t Dy = TeaMixShifted(z, Tz, Sum, K1);
        y += Dy;
        Ty += Dy << 4;
        const uint32_t Dz = TeaMixShifted(y, Ty, Sum, K3);
        z += Dz;
        Tz += Dz << 4;
    }
    return Join(y, z);
}

inline uint64_t TeaDecrypt(const TKey& Key, int32_t Rounds, uint64_t Block) {
    uint32_t y = static_cast<uint32_t>(Block), z = static_cast<uint32_t>(Block >> 32);
    const uint32_t K0 = Key.K[0], K1 = Key.K[1], K2 = Key.K[2], K3 = Key.K[3];
    uint32_t Sum = Rounds > 0 ? kDelta * static_cast<uint32_t>(Rounds) : 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        z -= TeaMix(y, Sum, K2, K3);
        y -= TeaMix(z, Sum, K0, K1);
        Sum -= kDelta;
    }
    return Join(y, z);
}

// The extended form's round: XTEA's key-word selection, but the three terms
// ((x << 4) ^ (x >> 5)), (x ^ sum) and the key word are added, where the published XTEA
// computes (((x << 4) ^ (x >> 5)) + x) ^ (sum + key word).
inline uint32_t TeanMix(uint32_t X, uint32_t Sum, uint32_t KeyWord) {
    return ((X << 4) ^ (X >> 5)) + (X ^ Sum) + KeyWord;
}

// y + TeanMix(z, Sum, KeyWord) with the terms in the order they are known: y and the key word
// before z, then z ^ Sum a step after z, the shifted terms two steps after it. Added in the
// mix's order the half costs five steps after z; so, three (Opaque keeps the compiler to it)
// [bench: TEAN cmCTS encode].
inline uint32_t TeanAdd(uint32_t y, uint32_t z, uint32_t Sum, uint32_t KeyWord) {
    return Opaque(Opaque(y + KeyWord) + (z ^ Sum)) + ((z << 4) ^ (z >> 5));
}

inline uint64_t TeanEncrypt(const TKey& Key, int32_t Rounds, uint64_t Block) {
    uint32_t y = static_cast<uint32_t>(Block), z = static_cast<uint32_t>(Block >> 32);
    uint32_t Sum = 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        y = TeanAdd(y, z, Sum, Key.K[Sum & 3]);
        Sum += kDelta;
        z = TeanAdd(z, y, Sum, Key.K[(Sum >> 11) & 3]);
    }
    return Join(y, z);
}

inline uint64_t TeanDecrypt(const TKey& Key, int32_t Rounds, uint64_t Block) {
    uint32_t y = static_cast<uint32_t>(Block), z = static_cast<uint32_t>(Block >> 32);
    uint32_t Sum = Rounds > 0 ? kDelta * static_cast<uint32_t>(Rounds) : 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        z -= TeanMix(y, Sum, Key.K[(Sum >> 11) & 3]);
        Sum -= kDelta;
        y -= TeanMix(z, Sum, Key.K[Sum & 3]);
    }
    return Join(y, z);
}

// Four independent blocks at once (where blocks do not chain) in the lanes of vectors (GCC
// and Clang vector types: SSE2 on x86-64, NEON on ARM, plain words elsewhere).
typedef uint32_t TVector __attribute__((vector_size(16)));

inline TVector TeaMix(TVector X, uint32_t Sum, uint32_t Ka, uint32_t Kb) {
    return ((((X << 4) + Ka) ^ X) + Sum) ^ ((X >> 5) + Kb);
}
inline TVector TeanMix(TVector X, uint32_t Sum, uint32_t KeyWord) {
    return ((X << 4) ^ (X >> 5)) + (X ^ Sum) + KeyWord;
}

struct TLanes {
    TVector y, z;
};
inline TLanes ToLanes(const uint64_t* Blocks) {
    TLanes L;
    for (int l = 0; l < 4; ++l) {
        L.y[l] = static_cast<uint32_t>(Blocks[l]);
        L.z[l] = static_cast<uint32_t>(Blocks[l] >> 32);
    }
    return L;
}
inline void FromLanes(const TLanes& L, uint64_t* Blocks) {
    for (int l = 0; l < 4; ++l) Blocks[l] = Join(L.y[l], L.z[l]);
}

inline void TeaEncrypt4(const TKey& Key, int32_t Rounds, uint64_t* Blocks) {
    TLanes L = ToLanes(Blocks);
    const uint32_t K0 = Key.K[0], K1 = Key.K[1], K2 = Key.K[2], K3 = Key.K[3];
    uint32_t Sum = 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        Sum += kDelta;
        L.y += TeaMix(L.z, Sum, K0, K1);
        L.z += TeaMix(L.y, Sum, K2, K3);
    }
    FromLanes(L, Blocks);
}

inline void TeaDecrypt4(const TKey& Key, int32_t Rounds, uint64_t* Blocks) {
    TLanes L = ToLanes(Blocks);
    const uint32_t K0 = Key.K[0], K1 = Key.K[1], K2 = Key.K[2], K3 = Key.K[3];
    uint32_t Sum = Rounds > 0 ? kDelta * static_cast<uint32_t>(Rounds) : 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        L.z -= TeaMix(L.y, Sum, K2, K3);
        L.y -= TeaMix(L.z, Sum, K0, K1);
        Sum -= kDelta;
    }
    FromLanes(L, Blocks);
}

inline void TeanEncrypt4(const TKey& Key, int32_t Rounds, uint64_t* Blocks) {
    TLanes L = ToLanes(Blocks);
    uint32_t Sum = 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        L.y += TeanMix(L.z, Sum, Key.K[Sum & 3]);
        Sum += kDelta;
        L.z += TeanMix(L.y, Sum, Key.K[(Sum >> 11) & 3]);
    }
    FromLanes(L, Blocks);
}

inline void TeanDecrypt4(const TKey& Key, int32_t Rounds, uint64_t* Blocks) {
    TLanes L = ToLanes(Blocks);
    uint32_t Sum = Rounds > 0 ? kDelta * static_cast<uint32_t>(Rounds) : 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        L.z -= TeanMix(L.y, Sum, Key.K[(Sum >> 11) & 3]);
        Sum -= kDelta;
        L.y -= TeanMix(L.z, Sum, Key.K[Sum & 3]);
    }
    FromLanes(L, Blocks);
}

// The block operations of the inlined modes (crypto/BlockModes.h) over one variant's routines
// for a block and for four: a block in memory order, byte 0 in the low bits.
using TBlockCoder = uint64_t (*)(const TKey&, int32_t, uint64_t);
using TGroupCoder = void (*)(const TKey&, int32_t, uint64_t*);
template <TBlockCoder Encrypt1, TBlockCoder Decrypt1, TGroupCoder Encrypt4, TGroupCoder Decrypt4>
struct TTeaFamilyOps {
    static constexpr int kBlockSize = 8;
    using Block = uint64_t;
    TKey Key;
    int32_t Rounds;
    static Block Load(const uint8_t* Bytes) { return LoadLE64(Bytes); }
    static void Store(uint8_t* Bytes, Block X) { StoreLE64(Bytes, X); }
    Block Encrypt(Block X) const { return Encrypt1(Key, Rounds, X); }
    Block Decrypt(Block X) const { return Decrypt1(Key, Rounds, X); }
    static constexpr int kGroupBlocks = 4;
    void EncryptGroup(Block* X) const { Encrypt4(Key, Rounds, X); }
    void DecryptGroup(Block* X) const { Decrypt4(Key, Rounds, X); }
};
using TTeaOps = TTeaFamilyOps<TeaEncrypt, TeaDecrypt, TeaEncrypt4, TeaDecrypt4>;
using TTeanOps = TTeaFamilyOps<TeanEncrypt, TeanDecrypt, TeanEncrypt4, TeanDecrypt4>;

} // namespace

const TCipherClassInfo TCipher_TEA::ClassInfo = {
    "TCipher_TEA", 8, 16, 32, kKnownAnswerTEA, &CreateCipherOf<TCipher_TEA>,
};
const TCipherClassInfo TCipher_TEAN::ClassInfo = {
    "TCipher_TEAN", 8, 16, 32, kKnownAnswerTEAN, &CreateCipherOf<TCipher_TEAN>,
};

void TCipher_TEA::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    // KeySchedule: the key bytes as given, zero-padded; bytes 16..31 stay unused.
    if (Size > 0) std::memcpy(KeySchedule(), Key, static_cast<std::size_t>(Size));
    if (Rounds < kMinRounds) Rounds = kMinRounds;
    if (Rounds > kMaxRounds) Rounds = kMaxRounds;
    SetInitVector(Vector);
}

static TTeaOps BlockOpsOf(TCipher_TEA& Cipher) {
    return {LoadKey(Cipher.KeySchedule()), Cipher.Rounds};
}
static TTeanOps BlockOpsOf(TCipher_TEAN& Cipher) {
    return {LoadKey(Cipher.KeySchedule()), Cipher.Rounds};
}
template class TInlinedCipher<TCipher_TEA>;
template class TInlinedCipher<TCipher_TEAN, TCipher_TEA>;

} // namespace keplo
