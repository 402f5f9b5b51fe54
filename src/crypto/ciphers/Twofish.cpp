#include "crypto/ciphers/Twofish.h"

#include <array>
#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/CipherForms.h"
#include "crypto/ciphers/TwofishTables.h"

namespace keplo {

namespace {

using namespace twofish;

// The class's cmCTS coding of TestBlock after Init with the key "TCipher_Twofish" (15 bytes).
constexpr uint8_t kKnownAnswer[32] = {
    0x14, 0x55, 0xa8, 0x7c, 0x83, 0x3e, 0x31, 0x6d, 0xed, 0x4d, 0xac, 0xff, 0x75, 0xfa, 0x0e, 0x57,
    0xed, 0xfc, 0xff, 0xb4, 0x0b, 0xb1, 0x0e, 0x53, 0x1e, 0x3e, 0x13, 0xb5, 0xea, 0x6b, 0xca, 0x97};

// KeySchedule: the 40 expanded key words, then the four key-dependent tables of 256 words
// (table j, entry x: MDS column j times the output of key-dependent S-box j for byte x).
constexpr int kSubkeys = 40;
constexpr int kTables = kSubkeys;
constexpr int kRounds = 16;

constexpr uint8_t GFMultiply(uint8_t A, uint8_t B, unsigned Polynomial) {
    unsigned Product = 0, X = A;
    for (; B; B >>= 1) {
        if (B & 1) Product ^= X;
        X <<= 1;
        if (X & 0x100) X ^= Polynomial;
    }
    return static_cast<uint8_t>(Product);
}

constexpr const uint8_t* QTable(int Which) {
    return Which ? kQ1 : kQ0;
}

// The MDS columns times the last permutation of h: column j times q1, q0, q1, q0 [x].
using TMDSTables = std::array<std::array<uint32_t, 256>, 4>;
constexpr TMDSTables MakeMDSTables() {
    TMDSTables T{};
    for (int j = 0; j < 4; ++j)
        for (int x = 0; x < 256; ++x) {
            const uint8_t y = QTable(kQOrder[4][j])[x];
            uint32_t Word = 0;
            for (int i = 0; i < 4; ++i)
                Word |= uint32_t(GFMultiply(kMDS[i][j], y, kMDSPolynomial)) << (8 * i);
            T[j][x] = Word;
        }
    return T;
}
constexpr TMDSTables kMDSQ = MakeMDSTables();

inline uint8_t ByteOf(uint32_t Word, int Index) {
    return static_cast<uint8_t>(Word >> (8 * Index));
}

// Byte j of X through the keyed stages of h with the key words L[k-1] .. L[0], up to the input
// of the last permutation.
inline uint8_t KeyedChain(uint8_t y, int j, const uint32_t* L, int k) {
    if (k == 4) y = QTable(kQOrder[0][j])[y] ^ ByteOf(L[3], j);
    if (k >= 3) y = QTable(kQOrder[1][j])[y] ^ ByteOf(L[2], j);
    y = QTable(kQOrder[2][j])[y] ^ ByteOf(L[1], j);
    y = QTable(kQOrder[3][j])[y] ^ ByteOf(L[0], j);
    return y;
}

// The published function h(X, L) for k key words.
inline uint32_t H(uint32_t X, const uint32_t* L, int k) {
    uint32_t Z = 0;
    for (int j = 0; j < 4; ++j) Z ^= kMDSQ[j][KeyedChain(ByteOf(X, j), j, L, k)];
    return Z;
}

// One word of S from eight key bytes: the RS matrix product.
inline uint32_t RSWord(const uint8_t* M) {
    uint32_t Word = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t s = 0;
        for (int j = 0; j < 8; ++j) s ^= GFMultiply(kRS[i][j], M[j], kRSPolynomial);
        Word |= uint32_t(s) << (8 * i);
    }
    return Word;
}

// The four key-dependent tables, each from its own start.
struct TTables {
    const uint32_t *S0, *S1, *S2, *S3;
    explicit TTables(const uint32_t* T) : S0(T), S1(T + 256), S2(T + 512), S3(T + 768) {}
};

// g on locals: four lookups in the key-dependent tables and three exclusive-ors, the bytes
// taken apart in the form Form (TPlainBytes or TBmiBytes).
template <class Form> [[gnu::always_inline]] inline uint32_t G(const TTables& T, uint32_t X) {
    return T.S0[Form::template Byte<0>(X)] ^ T.S1[Form::template Byte<1>(X)] ^
           T.S2[Form::template Byte<2>(X)] ^ T.S3[Form::template Byte<3>(X)];
}

// g of X rotated left by 8 bits, the rotation folded into the byte positions.
template <class Form> [[gnu::always_inline]] inline uint32_t G8(const TTables& T, uint32_t X) {
    return T.S0[Form::template Byte<3>(X)] ^ T.S1[Form::template Byte<0>(X)] ^
           T.S2[Form::template Byte<1>(X)] ^ T.S3[Form::template Byte<2>(X)];
}

} // namespace

const TCipherClassInfo TCipher_Twofish::ClassInfo = {
    "TCipher_Twofish",        16,           32,
    4 * (kSubkeys + 4 * 256), kKnownAnswer, &CreateCipherOf<TCipher_Twofish>,
};

void TCipher_Twofish::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    const int N = Size <= 16 ? 16 : Size <= 24 ? 24 : 32;
    const int k = N / 8;
    uint8_t M[32] = {};
    if (Size > 0) std::memcpy(M, Key, static_cast<std::size_t>(Size));

    uint32_t Me[4] = {}, Mo[4] = {}, S[4] = {};
    for (int i = 0; i < k; ++i) {
        Me[i] = LoadLE32(M + 8 * i);
        Mo[i] = LoadLE32(M + 8 * i + 4);
        S[k - 1 - i] = RSWord(M + 8 * i); // the last group's word first
    }

    uint32_t* Schedule = KeyScheduleAs<uint32_t>();
    constexpr uint32_t Rho = 0x01010101;
    for (uint32_t i = 0; i < kSubkeys / 2; ++i) {
        const uint32_t A = H(2 * i * Rho, Me, k);
        const uint32_t B = RotateLeft32(H((2 * i + 1) * Rho, Mo, k), 8);
        Schedule[2 * i] = A + B;
        // The library's own step: B shifted right by one bit (logically) where the published
        // Twofish adds 2B; data coded with this class depends on exactly this.
        Schedule[2 * i + 1] = RotateLeft32(A + (B >> 1), 9);
    }

    uint32_t* T = Schedule + kTables;
    for (int j = 0; j < 4; ++j)
        for (int x = 0; x < 256; ++x)
            T[256 * j + x] = kMDSQ[j][KeyedChain(static_cast<uint8_t>(x), j, S, k)];

    SecureWipe(M, sizeof M);
    SecureWipe(Me, sizeof Me);
    SecureWipe(Mo, sizeof Mo);
    SecureWipe(S, sizeof S);
    SetInitVector(Vector);
}

namespace {

using TBlock = TFourWords;

// Lanes independent blocks at once (one for a single block, four where blocks do not chain),
// two rounds per step so that the halves need no swapping.
template <int Lanes, class Form>
[[gnu::always_inline]] inline void EncryptLanes(const uint32_t* K, TBlock* X) {
    const TTables T(K + kTables);
    uint32_t a[Lanes], b[Lanes], c[Lanes], d[Lanes];
    for (int l = 0; l < Lanes; ++l) {
        a[l] = X[l].w[0] ^ K[0];
        b[l] = X[l].w[1] ^ K[1];
        c[l] = X[l].w[2] ^ K[2];
        d[l] = X[l].w[3] ^ K[3];
    }
    for (int r = 0; r < kRounds; r += 2) {
        const uint32_t* RK = K + 8 + 2 * r;
        for (int l = 0; l < Lanes; ++l) {
            const uint32_t t0 = G<Form>(T, a[l]), t1 = G8<Form>(T, b[l]);
            c[l] = RotateRight32(c[l] ^ (t0 + t1 + RK[0]), 1);
            d[l] = RotateLeft32(d[l], 1) ^ (t0 + 2 * t1 + RK[1]);
        }
        for (int l = 0; l < Lanes; ++l) {
            const uint32_t t0 = G<Form>(T, c[l]), t1 = G8<Form>(T, d[l]);
            a[l] = RotateRight32(a[l] ^ (t0 + t1 + RK[2]), 1);
            b[l] = RotateLeft32(b[l], 1) ^ (t0 + 2 * t1 + RK[3]);
        }
    }
    for (int l = 0; l < Lanes; ++l) X[l] = {{c[l] ^ K[4], d[l] ^ K[5], a[l] ^ K[6], b[l] ^ K[7]}};
}

template <int Lanes, class Form>
[[gnu::always_inline]] inline void DecryptLanes(const uint32_t* K, TBlock* X) {
    const TTables T(K + kTables);
    uint32_t a[Lanes], b[Lanes], c[Lanes], d[Lanes];
    for (int l = 0; l < Lanes; ++l) {
        c[l] = X[l].w[0] ^ K[4];
        d[l] = X[l].w[1] ^ K[5];
        a[l] = X[l].w[2] ^ K[6];
        b[l] = X[l].w[3] ^ K[7];
    }
    for (int r = kRounds - 2; r >= 0; r -= 2) {
        const uint32_t* RK = K + 8 + 2 * r;
        for (int l = 0; l < Lanes; ++l) {
            const uint32_t t0 = G<Form>(T, c[l]), t1 = G8<Form>(T, d[l]);
            a[l] = RotateLeft32(a[l], 1) ^ (t0 + t1 + RK[2]);
            b[l] = RotateRight32(b[l] ^ (t0 + 2 * t1 + RK[3]), 1);
        }
        for (int l = 0; l < Lanes; ++l) {
            const uint32_t t0 = G<Form>(T, a[l]), t1 = G8<Form>(T, b[l]);
            c[l] = RotateLeft32(c[l], 1) ^ (t0 + t1 + RK[0]);
            d[l] = RotateRight32(d[l] ^ (t0 + 2 * t1 + RK[1]), 1);
        }
    }
    for (int l = 0; l < Lanes; ++l) X[l] = {{a[l] ^ K[0], b[l] ^ K[1], c[l] ^ K[2], d[l] ^ K[3]}};
}

// The block operations of the inlined modes (crypto/BlockModes.h), in the form Form.
template <class Form> struct TTwofishLanes {
    template <int N> static void Encrypt(const uint32_t* K, TBlock* X) {
        EncryptLanes<N, Form>(K, X);
    }
    template <int N> [[gnu::always_inline]] static void Decrypt(const uint32_t* K, TBlock* X) {
        DecryptLanes<N, Form>(K, X);
    }
};

// The four-block decoding inlined wherever it is used: left to itself the compiler keeps one
// out-of-line copy for cmECB, which reads the group the caller has just stored word by word
// with wide loads that cannot be forwarded from those stores and so stall on each; the
// chained decodes and the encoding inline theirs already [bench: Twofish cmECB decode].
template <class Form> struct TTwofishOps : TFourWordOps<TTwofishLanes<Form>> {
    using TBase = TFourWordOps<TTwofishLanes<Form>>;
    [[gnu::always_inline]] void DecryptGroup(TBlock* X) const {
        TTwofishLanes<Form>::template Decrypt<TBase::kGroupBlocks>(this->K, X);
    }
};

} // namespace

template <class Form = TPlainBytes>
static TTwofishOps<Form> BlockOpsOf(TCipher_Twofish& Cipher, Form = {}) {
    return {{Cipher.KeyScheduleAs<uint32_t>()}};
}
template class TInlinedCipher<TCipher_Twofish>;

} // namespace keplo
