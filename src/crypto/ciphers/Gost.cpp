#include "crypto/ciphers/Gost.h"

#include <cstring>
#include <type_traits>

#include "base/Wipe.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/CipherForms.h"
#include "crypto/ciphers/GostCore.h"

namespace keplo {

namespace {
// The class's cmCTS coding of TestBlock under the key "TCipher_Gost" (no vector).
constexpr uint8_t KnownAnswer[32] = {
    0x52, 0xAC, 0x68, 0x88, 0xAF, 0x35, 0x1F, 0xCD, 0xE6, 0x9D, 0x43, 0x77, 0x2C, 0x53, 0xE6, 0x85,
    0xB2, 0x35, 0x79, 0xED, 0xCB, 0xA4, 0xAA, 0x94, 0xBD, 0x4C, 0x4C, 0x9B, 0xA8, 0x79, 0xC3, 0x66,
};

// The block as two words W0 (bytes 0..3) and W1 (bytes 4..7), least significant byte first:
// N1 := W0 and N2 := W1 go in, and the halves leave as W0 := N2, W1 := N1 (no swap after the
// last round). The groups are the same in every form: each is one copy, out of line, as a
// call costs little beside four blocks [bench: Gost cmECB encode].
struct TGostHalves {
    static constexpr int kBlockSize = 8;
    struct Block {
        uint32_t W0, W1;
        friend Block operator^(Block X, Block Y) { return {X.W0 ^ Y.W0, X.W1 ^ Y.W1}; }
    };
    const uint32_t* K;

    static Block Load(const uint8_t* Bytes) { return {LoadLE32(Bytes), LoadLE32(Bytes + 4)}; }
    static void Store(uint8_t* Bytes, Block X) {
        StoreLE32(Bytes, X.W0);
        StoreLE32(Bytes + 4, X.W1);
    }
    template <int N, bool Decoding> [[gnu::always_inline]] void Code(Block* X) const {
        uint32_t N1[N], N2[N];
        for (int I = 0; I < N; ++I) N1[I] = X[I].W0, N2[I] = X[I].W1;
        if (Decoding)
            gost::Decrypt<N>(K, N1, N2);
        else
            gost::Encrypt<N>(K, N1, N2);
        for (int I = 0; I < N; ++I) X[I] = {N2[I], N1[I]};
    }
    static constexpr int kGroupBlocks = 4;
    [[gnu::noinline]] void EncryptGroup(Block* X) const { Code<kGroupBlocks, false>(X); }
    [[gnu::noinline]] void DecryptGroup(Block* X) const { Code<kGroupBlocks, true>(X); }
};

// A single block in the form Form: the portable one on halves, the BMI one on wide words
// (GostCore.h) under the key words widened once, in Wide.
template <class Form> struct TGostOps : TGostHalves {
    static constexpr bool kWide = !std::is_same_v<Form, TPlainBytes>;
    uint64_t Wide[kWide ? 8 : 1];

    // The widened key words are a copy of the key: they do not stay behind on the stack.
    TGostOps(const uint32_t* Schedule) : TGostHalves{Schedule}, Wide{} {
        if constexpr (kWide)
            for (int I = 0; I < 8; ++I) Wide[I] = gost::Widen(Schedule[I]);
    }
    TGostOps(const TGostOps&) = default;
    TGostOps& operator=(const TGostOps&) = delete;
    ~TGostOps() { SecureWipe(Wide, sizeof Wide); }

    template <bool Decoding> [[gnu::always_inline]] Block CodeOne(Block X) const {
        if constexpr (kWide) {
            uint64_t N1 = gost::Widen(X.W0), N2 = gost::Widen(X.W1);
            if (Decoding)
                gost::Decrypt(Wide, &N1, &N2, gost::TWideMix<Form>{});
            else
                gost::Encrypt(Wide, &N1, &N2, gost::TWideMix<Form>{});
            return {gost::Narrow(N2), gost::Narrow(N1)};
        } else {
            Code<1, Decoding>(&X);
            return X;
        }
    }
    [[gnu::always_inline]] Block Encrypt(Block X) const { return CodeOne<false>(X); }
    [[gnu::always_inline]] Block Decrypt(Block X) const { return CodeOne<true>(X); }
};
} // namespace

const TCipherClassInfo TCipher_Gost::ClassInfo = {
    "TCipher_Gost", 8, 32, 32, KnownAnswer, &CreateCipherOf<TCipher_Gost>};

// The schedule is the key itself, K0..K7 least significant byte first; a short key is padded
// with the zeros that CheckKeySize left.
void TCipher_Gost::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    if (Size > 0) std::memcpy(KeySchedule(), Key, size_t(Size));
    SetInitVector(Vector);
}

template <class Form = TPlainBytes>
static TGostOps<Form> BlockOpsOf(TCipher_Gost& Cipher, Form = {}) {
    return TGostOps<Form>(Cipher.KeyScheduleAs<uint32_t>());
}
template class TInlinedCipher<TCipher_Gost>;

} // namespace keplo
