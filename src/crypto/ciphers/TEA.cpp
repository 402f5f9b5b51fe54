#include "crypto/ciphers/TEA.h"

#include <cstring>

#include "crypto/BlockModes64.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/EcbBlocks.h"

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

inline uint64_t TeaEncrypt(const TKey& Key, int32_t Rounds, uint64_t Block) {
    uint32_t y = static_cast<uint32_t>(Block), z = static_cast<uint32_t>(Block >> 32);
    const uint32_t K0 = Key.K[0], K1 = Key.K[1], K2 = Key.K[2], K3 = Key.K[3];
    uint32_t Sum = 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        Sum += kDelta;
        y += TeaMix(z, Sum, K0, K1);
        z += TeaMix(y, Sum, K2, K3);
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

inline uint64_t TeanEncrypt(const TKey& Key, int32_t Rounds, uint64_t Block) {
    uint32_t y = static_cast<uint32_t>(Block), z = static_cast<uint32_t>(Block >> 32);
    uint32_t Sum = 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        y += TeanMix(z, Sum, Key.K[Sum & 3]);
        Sum += kDelta;
        z += TeanMix(y, Sum, Key.K[(Sum >> 11) & 3]);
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

// Groups of independent blocks (cmECB) in vector lanes: 4 words to a vector, two vectors for
// the y and two for the z of eight blocks (GCC and Clang vector types: SSE2 on x86-64, NEON on
// ARM, plain words elsewhere).
typedef uint32_t TVector __attribute__((vector_size(16)));
constexpr int32_t kLanes = 8;

struct TLanes {
    TVector y[2], z[2];
};
inline TLanes LoadLanes(const uint8_t* Source) {
    TLanes L;
    for (int v = 0; v < 2; ++v) {
        const uint8_t* P = Source + 32 * v;
        L.y[v] = TVector{LoadLE32(P), LoadLE32(P + 8), LoadLE32(P + 16), LoadLE32(P + 24)};
        L.z[v] = TVector{LoadLE32(P + 4), LoadLE32(P + 12), LoadLE32(P + 20), LoadLE32(P + 28)};
    }
    return L;
}
inline void StoreLanes(uint8_t* Dest, const TLanes& L) {
    for (int v = 0; v < 2; ++v)
        for (int l = 0; l < 4; ++l) {
            StoreLE32(Dest + 32 * v + 8 * l, L.y[v][l]);
            StoreLE32(Dest + 32 * v + 8 * l + 4, L.z[v][l]);
        }
}

inline TVector TeaMixLanes(TVector X, uint32_t Sum, uint32_t Ka, uint32_t Kb) {
    return ((((X << 4) + Ka) ^ X) + Sum) ^ ((X >> 5) + Kb);
}
inline TVector TeanMixLanes(TVector X, uint32_t Sum, uint32_t KeyWord) {
    return ((X << 4) ^ (X >> 5)) + (X ^ Sum) + KeyWord;
}

inline void TeaEncryptLanes(const TKey& Key, int32_t Rounds, const uint8_t* Source, uint8_t* Dest) {
    TLanes L = LoadLanes(Source);
    const uint32_t K0 = Key.K[0], K1 = Key.K[1], K2 = Key.K[2], K3 = Key.K[3];
    uint32_t Sum = 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        Sum += kDelta;
        for (int v = 0; v < 2; ++v) L.y[v] += TeaMixLanes(L.z[v], Sum, K0, K1);
        for (int v = 0; v < 2; ++v) L.z[v] += TeaMixLanes(L.y[v], Sum, K2, K3);
    }
    StoreLanes(Dest, L);
}

inline void TeaDecryptLanes(const TKey& Key, int32_t Rounds, const uint8_t* Source, uint8_t* Dest) {
    TLanes L = LoadLanes(Source);
    const uint32_t K0 = Key.K[0], K1 = Key.K[1], K2 = Key.K[2], K3 = Key.K[3];
    uint32_t Sum = Rounds > 0 ? kDelta * static_cast<uint32_t>(Rounds) : 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        for (int v = 0; v < 2; ++v) L.z[v] -= TeaMixLanes(L.y[v], Sum, K2, K3);
        for (int v = 0; v < 2; ++v) L.y[v] -= TeaMixLanes(L.z[v], Sum, K0, K1);
        Sum -= kDelta;
    }
    StoreLanes(Dest, L);
}

inline void TeanEncryptLanes(const TKey& Key, int32_t Rounds, const uint8_t* Source,
                             uint8_t* Dest) {
    TLanes L = LoadLanes(Source);
    uint32_t Sum = 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        const uint32_t Ky = Key.K[Sum & 3];
        for (int v = 0; v < 2; ++v) L.y[v] += TeanMixLanes(L.z[v], Sum, Ky);
        Sum += kDelta;
        const uint32_t Kz = Key.K[(Sum >> 11) & 3];
        for (int v = 0; v < 2; ++v) L.z[v] += TeanMixLanes(L.y[v], Sum, Kz);
    }
    StoreLanes(Dest, L);
}

inline void TeanDecryptLanes(const TKey& Key, int32_t Rounds, const uint8_t* Source,
                             uint8_t* Dest) {
    TLanes L = LoadLanes(Source);
    uint32_t Sum = Rounds > 0 ? kDelta * static_cast<uint32_t>(Rounds) : 0;
    for (int32_t r = 0; r < Rounds; ++r) {
        const uint32_t Kz = Key.K[(Sum >> 11) & 3];
        for (int v = 0; v < 2; ++v) L.z[v] -= TeanMixLanes(L.y[v], Sum, Kz);
        Sum -= kDelta;
        const uint32_t Ky = Key.K[Sum & 3];
        for (int v = 0; v < 2; ++v) L.y[v] -= TeanMixLanes(L.z[v], Sum, Ky);
    }
    StoreLanes(Dest, L);
}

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

void TCipher_TEA::EncodeBlock(uint8_t* Block) {
    StoreLE64(Block, TeaEncrypt(LoadKey(KeySchedule()), Rounds, LoadLE64(Block)));
}

void TCipher_TEA::DecodeBlock(uint8_t* Block) {
    StoreLE64(Block, TeaDecrypt(LoadKey(KeySchedule()), Rounds, LoadLE64(Block)));
}

void TCipher_TEA::CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) {
    const TKey Key = LoadKey(KeySchedule());
    const int32_t R = Rounds;
    if (Mode == cmECB) {
        const auto Single = [&](const uint8_t* S, uint8_t* D) {
            StoreLE64(D,
                      Decoding ? TeaDecrypt(Key, R, LoadLE64(S)) : TeaEncrypt(Key, R, LoadLE64(S)));
        };
        const int32_t Done =
            Decoding
                ? CodeEcbBlocks<8, kLanes>(
                      Source, Dest, Size,
                      [&](const uint8_t* S, uint8_t* D) { TeaDecryptLanes(Key, R, S, D); }, Single)
                : CodeEcbBlocks<8, kLanes>(
                      Source, Dest, Size,
                      [&](const uint8_t* S, uint8_t* D) { TeaEncryptLanes(Key, R, S, D); }, Single);
        if (Done == Size) return;
        Source += Done, Dest += Done, Size -= Done;
    }
    CodeData64(
        *this, Source, Dest, Size, Decoding,
        [&Key, R](uint64_t X) { return TeaEncrypt(Key, R, X); },
        [&Key, R](uint64_t X) { return TeaDecrypt(Key, R, X); });
}

void TCipher_TEAN::EncodeBlock(uint8_t* Block) {
    StoreLE64(Block, TeanEncrypt(LoadKey(KeySchedule()), Rounds, LoadLE64(Block)));
}

void TCipher_TEAN::DecodeBlock(uint8_t* Block) {
    StoreLE64(Block, TeanDecrypt(LoadKey(KeySchedule()), Rounds, LoadLE64(Block)));
}

void TCipher_TEAN::CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) {
    const TKey Key = LoadKey(KeySchedule());
    const int32_t R = Rounds;
    if (Mode == cmECB) {
        const auto Single = [&](const uint8_t* S, uint8_t* D) {
            StoreLE64(D, Decoding ? TeanDecrypt(Key, R, LoadLE64(S))
                                  : TeanEncrypt(Key, R, LoadLE64(S)));
        };
        const int32_t Done =
            Decoding
                ? CodeEcbBlocks<8, kLanes>(
                      Source, Dest, Size,
                      [&](const uint8_t* S, uint8_t* D) { TeanDecryptLanes(Key, R, S, D); }, Single)
                : CodeEcbBlocks<8, kLanes>(
                      Source, Dest, Size,
                      [&](const uint8_t* S, uint8_t* D) { TeanEncryptLanes(Key, R, S, D); },
                      Single);
        if (Done == Size) return;
        Source += Done, Dest += Done, Size -= Done;
    }
    CodeData64(
        *this, Source, Dest, Size, Decoding,
        [&Key, R](uint64_t X) { return TeanEncrypt(Key, R, X); },
        [&Key, R](uint64_t X) { return TeanDecrypt(Key, R, X); });
}

} // namespace keplo
