#include "crypto/ciphers/Safer.h"

#include <bit>
#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"
#include "crypto/Processor.h"

namespace keplo {

namespace {

// Each class's cmCTS coding of TestBlock after Init with its class name as the key (cut to
// its largest key: 16, 5, 5, 8, 8, 16 and 16 bytes).
constexpr uint8_t kKnownAnswerSafer[32] = {
    0xaa, 0x14, 0xa2, 0xb0, 0x8d, 0xdc, 0xfb, 0x71, 0x54, 0x5c, 0xa3, 0xc4, 0xf8, 0x59, 0x9d, 0x68,
    0x05, 0x66, 0x9c, 0x7b, 0x64, 0x93, 0x9e, 0xfe, 0x6e, 0xfa, 0x72, 0xbf, 0xdb, 0xe8, 0x8a, 0x89};
constexpr uint8_t kKnownAnswerK40[32] = {
    0x01, 0x74, 0x59, 0x24, 0x8c, 0x48, 0x83, 0xf0, 0xea, 0x6b, 0x84, 0x8b, 0x92, 0x57, 0xd7, 0x45,
    0x1d, 0xf4, 0xc4, 0x1e, 0x8a, 0x31, 0x53, 0xd7, 0x14, 0xa2, 0x2c, 0x7e, 0xc4, 0x1a, 0x6f, 0x65};
constexpr uint8_t kKnownAnswerSK40[32] = {
    0xda, 0xc5, 0xd0, 0x9a, 0xab, 0xcc, 0x95, 0xf0, 0x60, 0x4c, 0x89, 0x36, 0xd4, 0xb7, 0xc5, 0x1d,
    0x3d, 0x72, 0xf7, 0x71, 0xcd, 0x4e, 0x82, 0x19, 0x89, 0x72, 0x10, 0xad, 0x7f, 0x5c, 0x4f, 0x02};
constexpr uint8_t kKnownAnswerK64[32] = {
    0x0e, 0xbd, 0xe8, 0x3d, 0xf1, 0x4d, 0xb1, 0xf1, 0x63, 0x5b, 0xed, 0x2b, 0x21, 0xc6, 0x72, 0xdf,
    0xe1, 0x55, 0xa4, 0x0d, 0x85, 0x47, 0x48, 0x85, 0x99, 0x38, 0xd1, 0xb3, 0x19, 0xf6, 0xe6, 0xc1};
constexpr uint8_t kKnownAnswerSK64[32] = {
    0x3c, 0xea, 0x77, 0x3b, 0x44, 0xaf, 0xfb, 0x95, 0x35, 0x38, 0x49, 0x02, 0xb0, 0x10, 0xff, 0x9a,
    0x3b, 0xbe, 0xfb, 0x9b, 0x1d, 0xef, 0x4a, 0xdc, 0x72, 0x20, 0xb8, 0x4c, 0x0f, 0x99, 0xd7, 0x3a};
constexpr uint8_t kKnownAnswerK128[32] = {
    0xa8, 0x7e, 0x65, 0x1b, 0x76, 0x27, 0x53, 0x7a, 0xab, 0x34, 0x1d, 0x11, 0x2c, 0xa0, 0x36, 0xa3,
    0x41, 0x5c, 0x71, 0xe3, 0x60, 0x1c, 0x18, 0x64, 0xe2, 0xb9, 0x19, 0x8e, 0x21, 0xa3, 0xb6, 0xf7};
constexpr uint8_t kKnownAnswerSK128[32] = {
    0x41, 0x7f, 0xa5, 0x8e, 0x7c, 0xe1, 0x28, 0x80, 0xbd, 0x31, 0x03, 0x73, 0x8d, 0x90, 0xea, 0x11,
    0x10, 0x32, 0xab, 0xd0, 0xd8, 0xa1, 0x61, 0xab, 0x44, 0x02, 0x40, 0x54, 0x5f, 0x01, 0xbe, 0xf8};

// KeySchedule: the exponent table (45^x mod 257, 256 stored as 0), its logarithm table, then
// 2 * Rounds + 1 subkeys of 8 bytes.
constexpr int kExpOffset = 0;
constexpr int kLogOffset = 256;
constexpr int kKeyOffset = 512;
constexpr int kMinRounds = 4;
constexpr int kMaxRounds = 13;
constexpr uint8_t kVariantK40 = 1, kVariantK64 = 2, kVariantK128 = 3, kVariantBySize = 4,
                  kVariantSK40 = 5, kVariantSK64 = 6, kVariantSK128 = 7;

// Byte number Index of a block held in memory order (byte 0 in the low bits).
inline uint8_t Byte64(uint64_t X, int Index) {
    return static_cast<uint8_t>(X >> (8 * Index));
}

inline uint8_t RotateByte(uint8_t Value, int Shift) {
    return static_cast<uint8_t>((Value << Shift) | (Value >> (8 - Shift)));
}

// The inverse of the 2-point pseudo-Hadamard transform (x, y) -> (2x + y, x + y).
inline void IPHT(uint8_t& X, uint8_t& Y) {
    X = static_cast<uint8_t>(X - Y);
    Y = static_cast<uint8_t>(Y - X);
}

// One block as its eight bytes, each in a word of its own, of which only the low 8 bits count:
// the single-block encryption works in this form, so that the arithmetic between two table
// lookups runs on whole words without truncating. (The modes keep the block as one 64-bit
// word, which the groups of sixteen blocks read fastest.)
struct TSaferBytes {
    uint32_t B[8];
    friend TSaferBytes operator^(const TSaferBytes& X, const TSaferBytes& Y) {
        TSaferBytes Z;
        for (int j = 0; j < 8; ++j) Z.B[j] = X.B[j] ^ Y.B[j];
        return Z;
    }
};

inline TSaferBytes SplitBytes(uint64_t Block) {
    TSaferBytes X;
    for (int j = 0; j < 8; ++j) X.B[j] = Byte64(Block, j);
    return X;
}
inline uint64_t JoinBytes(const TSaferBytes& X) {
    uint64_t Block = 0;
    for (int j = 0; j < 8; ++j) Block |= uint64_t(static_cast<uint8_t>(X.B[j])) << (8 * j);
    return Block;
}

// The 2-point pseudo-Hadamard transform on words, (x, y) -> (2x + y, x + y): both outputs from
// the inputs directly, so that the three layers of a round are three steps on the chain and
// not six. Written out as one LEA where it can be: the optimizer would form 2x + y as x plus
// the sum, a step after it [bench: SAFER_K128 cmCTS encode].
inline void WidePHT(uint32_t& X, uint32_t& Y) {
#if KEPLO_X86_FORMS
    uint32_t Double;
    asm("leal (%q1,%q2,2), %0" : "=r"(Double) : "r"(Y), "r"(X));
    Y += X;
    X = Double;
#else
    const uint32_t Sum = X + Y;
    X = 2 * X + Y;
    Y = Sum;
#endif
}

// One block on the bytes as words: a table index is the low byte of the key step's result,
// every other step is modulo 2^32 and therefore right in the low byte. So a subkey may come
// with any upper bits too: it is read as the 32-bit word that starts at its byte (the 768 bytes
// of the schedule leave room after the last subkey of 13 rounds), which keeps the steps after
// the lookups on whole words; a subkey read as a byte would have the compiler combine in bytes
// and zero-extend again, a step more on the chain.
constexpr int kScheduleBytes = 768;
// The last word read: the one at the last subkey's last byte (of the final key step).
static_assert(kKeyOffset + 16 * kMaxRounds + 7 + 4 <= kScheduleBytes);

inline TSaferBytes EncryptBytes(const uint8_t* S, int32_t Rounds, const TSaferBytes& X) {
    const uint8_t* Exp = S + kExpOffset;
    const uint8_t* Log = S + kLogOffset;
    const uint8_t* K = S + kKeyOffset;
    uint32_t a = X.B[0], b = X.B[1], c = X.B[2], d = X.B[3], e = X.B[4], f = X.B[5], g = X.B[6],
             h = X.B[7];
    for (int32_t r = 0; r < Rounds; ++r, K += 16) {
        a = Exp[(a ^ LoadLE32(K)) & 0xFF] + LoadLE32(K + 8);
        b = Log[(b + LoadLE32(K + 1)) & 0xFF] ^ LoadLE32(K + 9);
        c = Log[(c + LoadLE32(K + 2)) & 0xFF] ^ LoadLE32(K + 10);
        d = Exp[(d ^ LoadLE32(K + 3)) & 0xFF] + LoadLE32(K + 11);
        e = Exp[(e ^ LoadLE32(K + 4)) & 0xFF] + LoadLE32(K + 12);
        f = Log[(f + LoadLE32(K + 5)) & 0xFF] ^ LoadLE32(K + 13);
        g = Log[(g + LoadLE32(K + 6)) & 0xFF] ^ LoadLE32(K + 14);
        h = Exp[(h ^ LoadLE32(K + 7)) & 0xFF] + LoadLE32(K + 15);
        WidePHT(a, b), WidePHT(c, d), WidePHT(e, f), WidePHT(g, h);
        WidePHT(a, c), WidePHT(e, g), WidePHT(b, d), WidePHT(f, h);
        WidePHT(a, e), WidePHT(b, f), WidePHT(c, g), WidePHT(d, h);
        // The byte order 0, 4, 1, 5, 2, 6, 3, 7.
        const uint32_t t1 = b, t3 = d;
        b = e, e = c, c = t1;
        d = f, f = g, g = t3;
    }
    return {{a ^ LoadLE32(K), b + LoadLE32(K + 1), c + LoadLE32(K + 2), d ^ LoadLE32(K + 3),
             e ^ LoadLE32(K + 4), f + LoadLE32(K + 5), g + LoadLE32(K + 6), h ^ LoadLE32(K + 7)}};
}

// One block in memory order (byte 0 in the low bits), on locals.
inline uint64_t Decrypt64(const uint8_t* S, int32_t Rounds, uint64_t Block) {
    const uint8_t* Exp = S + kExpOffset;
    const uint8_t* Log = S + kLogOffset;
    const uint8_t* K = S + kKeyOffset + 16 * Rounds;
    uint8_t a = Byte64(Block, 0), b = Byte64(Block, 1), c = Byte64(Block, 2), d = Byte64(Block, 3),
            e = Byte64(Block, 4), f = Byte64(Block, 5), g = Byte64(Block, 6), h = Byte64(Block, 7);
    a ^= K[0], b = static_cast<uint8_t>(b - K[1]), c = static_cast<uint8_t>(c - K[2]), d ^= K[3];
    e ^= K[4], f = static_cast<uint8_t>(f - K[5]), g = static_cast<uint8_t>(g - K[6]), h ^= K[7];
    for (int32_t r = 0; r < Rounds; ++r) {
        K -= 16;
        // Undo the byte order: the old bytes 4, 1, 5, 2, 6, 3 stand at 1, 2, 3, 4, 5, 6.
        const uint8_t t4 = b, t5 = d;
        b = c, c = e, e = t4;
        d = g, g = f, f = t5;
        IPHT(a, e), IPHT(b, f), IPHT(c, g), IPHT(d, h);
        IPHT(a, c), IPHT(e, g), IPHT(b, d), IPHT(f, h);
        IPHT(a, b), IPHT(c, d), IPHT(e, f), IPHT(g, h);
        a = Log[static_cast<uint8_t>(a - K[8])] ^ K[0];
        b = static_cast<uint8_t>(Exp[b ^ K[9]] - K[1]);
        c = static_cast<uint8_t>(Exp[c ^ K[10]] - K[2]);
        d = Log[static_cast<uint8_t>(d - K[11])] ^ K[3];
        e = Log[static_cast<uint8_t>(e - K[12])] ^ K[4];
        f = static_cast<uint8_t>(Exp[f ^ K[13]] - K[5]);
        g = static_cast<uint8_t>(Exp[g ^ K[14]] - K[6]);
        h = Log[static_cast<uint8_t>(h - K[15])] ^ K[7];
    }
    return uint64_t(a) | uint64_t(b) << 8 | uint64_t(c) << 16 | uint64_t(d) << 24 |
           uint64_t(e) << 32 | uint64_t(f) << 40 | uint64_t(g) << 48 | uint64_t(h) << 56;
}

// Sixteen independent blocks (cmECB, the decoding of cmCTS and cmCBC) side by side: lane l of
// vector j holds byte j of block l, so that the key steps and the linear layer code all sixteen at
// once and only the table lookups go lane by lane, in registers: a vector rebuilt from bytes stored
// one by one would wait for every store (GCC and Clang vector types: SSE2 on x86-64, NEON on ARM)
// [bench: SAFER_K64 cmECB encode].
typedef uint8_t TLanes __attribute__((vector_size(16)));
constexpr int kSaferGroup = 16;

typedef uint64_t THalves __attribute__((vector_size(16)));

// Eight lanes of a word through a table, in registers (no round trip through memory).
inline uint64_t LookUp8(uint64_t X, const uint8_t* Table) {
    uint64_t Y = 0;
    for (int l = 0; l < 8; ++l) Y |= uint64_t(Table[(X >> (8 * l)) & 0xFF]) << (8 * l);
    return Y;
}
inline void LookUp(TLanes& V, const uint8_t* Table) {
    const auto H = std::bit_cast<THalves>(V);
    V = std::bit_cast<TLanes>(THalves{LookUp8(H[0], Table), LookUp8(H[1], Table)});
}
inline void PHT(TLanes& X, TLanes& Y) {
    Y += X;
    X += Y;
}
inline void IPHT(TLanes& X, TLanes& Y) {
    X -= Y;
    Y -= X;
}

inline void EncryptGroup(const uint8_t* S, int32_t Rounds, TLanes* V) {
    const uint8_t* Exp = S + kExpOffset;
    const uint8_t* Log = S + kLogOffset;
    const uint8_t* K = S + kKeyOffset;
    TLanes &a = V[0], &b = V[1], &c = V[2], &d = V[3], &e = V[4], &f = V[5], &g = V[6], &h = V[7];
    for (int32_t r = 0; r < Rounds; ++r, K += 16) {
        a ^= K[0], b += K[1], c += K[2], d ^= K[3], e ^= K[4], f += K[5], g += K[6], h ^= K[7];
        LookUp(a, Exp), LookUp(b, Log), LookUp(c, Log), LookUp(d, Exp);
        LookUp(e, Exp), LookUp(f, Log), LookUp(g, Log), LookUp(h, Exp);
        a += K[8], b ^= K[9], c ^= K[10], d += K[11], e += K[12], f ^= K[13], g ^= K[14],
            h += K[15];
        PHT(a, b), PHT(c, d), PHT(e, f), PHT(g, h);
        PHT(a, c), PHT(e, g), PHT(b, d), PHT(f, h);
        PHT(a, e), PHT(b, f), PHT(c, g), PHT(d, h);
        const TLanes t1 = b, t3 = d;
        b = e, e = c, c = t1;
        d = f, f = g, g = t3;
    }
    a ^= K[0], b += K[1], c += K[2], d ^= K[3], e ^= K[4], f += K[5], g += K[6], h ^= K[7];
}

inline void DecryptGroup(const uint8_t* S, int32_t Rounds, TLanes* V) {
    const uint8_t* Exp = S + kExpOffset;
    const uint8_t* Log = S + kLogOffset;
    const uint8_t* K = S + kKeyOffset + 16 * Rounds;
    TLanes &a = V[0], &b = V[1], &c = V[2], &d = V[3], &e = V[4], &f = V[5], &g = V[6], &h = V[7];
    a ^= K[0], b -= K[1], c -= K[2], d ^= K[3], e ^= K[4], f -= K[5], g -= K[6], h ^= K[7];
    for (int32_t r = 0; r < Rounds; ++r) {
        K -= 16;
        const TLanes t4 = b, t5 = d;
        b = c, c = e, e = t4;
        d = g, g = f, f = t5;
        IPHT(a, e), IPHT(b, f), IPHT(c, g), IPHT(d, h);
        IPHT(a, c), IPHT(e, g), IPHT(b, d), IPHT(f, h);
        IPHT(a, b), IPHT(c, d), IPHT(e, f), IPHT(g, h);
        a -= K[8], b ^= K[9], c ^= K[10], d -= K[11], e -= K[12], f ^= K[13], g ^= K[14],
            h -= K[15];
        LookUp(a, Log), LookUp(b, Exp), LookUp(c, Exp), LookUp(d, Log);
        LookUp(e, Log), LookUp(f, Exp), LookUp(g, Exp), LookUp(h, Log);
        a ^= K[0], b -= K[1], c -= K[2], d ^= K[3], e ^= K[4], f -= K[5], g -= K[6], h ^= K[7];
    }
}

// Sixteen blocks (each in memory order, byte 0 in the low bits), transposed in and out.
inline void CodeGroup(const uint8_t* S, int32_t Rounds, uint64_t* Blocks, bool Decoding) {
    alignas(16) uint8_t T[8][16];
    for (int l = 0; l < kSaferGroup; ++l)
        for (int j = 0; j < 8; ++j) T[j][l] = Byte64(Blocks[l], j);
    TLanes V[8];
    std::memcpy(V, T, sizeof V);
    if (Decoding)
        DecryptGroup(S, Rounds, V);
    else
        EncryptGroup(S, Rounds, V);
    std::memcpy(T, V, sizeof T);
    for (int l = 0; l < kSaferGroup; ++l) {
        uint64_t Block = 0;
        for (int j = 0; j < 8; ++j) Block |= uint64_t(T[j][l]) << (8 * j);
        Blocks[l] = Block;
    }
}

// The block operations of the inlined modes (crypto/BlockModes.h).
struct TSaferOps {
    static constexpr int kBlockSize = 8;
    using Block = uint64_t;
    static constexpr int kGroupBlocks = kSaferGroup;
    const uint8_t* Schedule;
    int32_t Rounds;
    static Block Load(const uint8_t* Bytes) { return LoadLE64(Bytes); }
    static void Store(uint8_t* Bytes, Block X) { StoreLE64(Bytes, X); }
    Block Encrypt(Block X) const {
        return JoinBytes(EncryptBytes(Schedule, Rounds, SplitBytes(X)));
    }
    Block Decrypt(Block X) const { return Decrypt64(Schedule, Rounds, X); }
    void EncryptGroup(Block* X) const { CodeGroup(Schedule, Rounds, X, false); }
    void DecryptGroup(Block* X) const { CodeGroup(Schedule, Rounds, X, true); }
};

} // namespace

const TCipherClassInfo TCipher_SAFER::ClassInfo = {
    "TCipher_SAFER", 8, 16, kScheduleBytes, kKnownAnswerSafer, &CreateCipherOf<TCipher_SAFER>,
};
const TCipherClassInfo TCipher_SAFER_K40::ClassInfo = {
    "TCipher_SAFER_K40", 8, 5, kScheduleBytes, kKnownAnswerK40, &CreateCipherOf<TCipher_SAFER_K40>,
};
const TCipherClassInfo TCipher_SAFER_SK40::ClassInfo = {
    "TCipher_SAFER_SK40", 8, 5, 768, kKnownAnswerSK40, &CreateCipherOf<TCipher_SAFER_SK40>,
};
const TCipherClassInfo TCipher_SAFER_K64::ClassInfo = {
    "TCipher_SAFER_K64", 8, 8, 768, kKnownAnswerK64, &CreateCipherOf<TCipher_SAFER_K64>,
};
const TCipherClassInfo TCipher_SAFER_SK64::ClassInfo = {
    "TCipher_SAFER_SK64", 8, 8, 768, kKnownAnswerSK64, &CreateCipherOf<TCipher_SAFER_SK64>,
};
const TCipherClassInfo TCipher_SAFER_K128::ClassInfo = {
    "TCipher_SAFER_K128", 8, 16, 768, kKnownAnswerK128, &CreateCipherOf<TCipher_SAFER_K128>,
};
const TCipherClassInfo TCipher_SAFER_SK128::ClassInfo = {
    "TCipher_SAFER_SK128", 8, 16, 768, kKnownAnswerSK128, &CreateCipherOf<TCipher_SAFER_SK128>,
};

void TCipher_SAFER::InitSafer(const void* Key, int32_t Size, const void* Vector, uint8_t Variant) {
    CheckKeySize(Size);
    if (Variant == kVariantBySize)
        Variant = Size <= 5 ? kVariantSK40 : Size <= 8 ? kVariantSK64 : kVariantSK128;
    FVariant = Variant;
    if (Rounds < kMinRounds || Rounds > kMaxRounds) {
        switch (Variant) {
        case kVariantK40:
        case kVariantSK40:
            Rounds = 5;
            break;
        case kVariantK64:
        case kVariantSK64:
            Rounds = 6;
            break;
        default:
            Rounds = 10;
            break;
        }
    }

    FScheduleRounds = Rounds;

    uint8_t* S = KeySchedule();
    uint8_t* Exp = S + kExpOffset;
    uint8_t* Log = S + kLogOffset;
    uint32_t Power = 1;
    for (int x = 0; x < 256; ++x) {
        Exp[x] = static_cast<uint8_t>(Power); // 256 (at x = 128) is stored as 0
        Log[Exp[x]] = static_cast<uint8_t>(x);
        Power = Power * 45 % 257;
    }

    // The two 9-byte key registers: A is rotated into the even subkeys, B into the odd ones.
    const auto* UserKey = static_cast<const uint8_t*>(Key);
    uint8_t A[9] = {}, B[9] = {};
    if (Size > 0) std::memcpy(A, UserKey, static_cast<std::size_t>(Size < 8 ? Size : 8));
    if (Variant == kVariantK40 || Variant == kVariantSK40) {
        // SAFER SK-40's extension of the 5 key bytes; A[8] takes the place of the parity.
        A[5] = A[0] ^ A[2] ^ 0x81;
        A[6] = A[0] ^ A[3] ^ A[4] ^ 0x42;
        A[7] = A[1] ^ A[2] ^ A[4] ^ 0x24;
        A[8] = A[1] ^ A[3] ^ 0x18;
        std::memcpy(B, A, sizeof B);
    } else {
        if (Size > 8)
            std::memcpy(B, UserKey + 8, static_cast<std::size_t>(Size - 8));
        else
            std::memcpy(B, A, sizeof B);
        for (int j = 0; j < 8; ++j) {
            A[8] ^= A[j];
            B[8] ^= B[j];
        }
    }
    const bool Strengthened = Variant >= kVariantBySize;

    uint8_t* K = S + kKeyOffset;
    std::memcpy(K, B, 8);
    K += 8;
    for (uint8_t& Byte : A) Byte = RotateByte(Byte, 5);
    for (int i = 1; i <= Rounds; ++i) {
        for (int j = 0; j < 9; ++j) {
            A[j] = RotateByte(A[j], 6);
            B[j] = RotateByte(B[j], 6);
        }
        for (int j = 0; j < 8; ++j) {
            const uint8_t Bias = Exp[Exp[18 * i + j + 1]];
            K[j] = static_cast<uint8_t>((Strengthened ? A[(j + 2 * i - 1) % 9] : A[j]) + Bias);
        }
        K += 8;
        for (int j = 0; j < 8; ++j) {
            const uint8_t Bias = Exp[Exp[18 * i + j + 10]];
            K[j] = static_cast<uint8_t>((Strengthened ? B[(j + 2 * i) % 9] : B[j]) + Bias);
        }
        K += 8;
    }
    SecureWipe(A, sizeof A);
    SecureWipe(B, sizeof B);
    SetInitVector(Vector);
}

void TCipher_SAFER::Init(const void* Key, int32_t Size, const void* Vector) {
    InitSafer(Key, Size, Vector, kVariantBySize);
}
void TCipher_SAFER_K40::Init(const void* Key, int32_t Size, const void* Vector) {
    InitSafer(Key, Size, Vector, kVariantK40);
}
void TCipher_SAFER_SK40::Init(const void* Key, int32_t Size, const void* Vector) {
    InitSafer(Key, Size, Vector, kVariantSK40);
}
void TCipher_SAFER_K64::Init(const void* Key, int32_t Size, const void* Vector) {
    InitSafer(Key, Size, Vector, kVariantK64);
}
void TCipher_SAFER_SK64::Init(const void* Key, int32_t Size, const void* Vector) {
    InitSafer(Key, Size, Vector, kVariantSK64);
}
void TCipher_SAFER_K128::Init(const void* Key, int32_t Size, const void* Vector) {
    InitSafer(Key, Size, Vector, kVariantK128);
}
void TCipher_SAFER_SK128::Init(const void* Key, int32_t Size, const void* Vector) {
    InitSafer(Key, Size, Vector, kVariantSK128);
}

auto BlockOpsOf(TCipher_SAFER& Cipher) {
    return TSaferOps{Cipher.KeySchedule(), Cipher.FScheduleRounds};
}
template class TInlinedCipher<TCipher_SAFER>;

} // namespace keplo
