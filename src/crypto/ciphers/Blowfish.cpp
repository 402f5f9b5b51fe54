#include "crypto/ciphers/Blowfish.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/BlowfishTables.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KEPLO_BLOWFISH_X86_FORMS 1
#endif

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

// The bytes of a word that index the four S-boxes, most significant first.
struct TPlainBytes {
    static std::size_t A(uint32_t X) { return X >> 24; }
    static std::size_t B(uint32_t X) { return static_cast<uint8_t>(X >> 16); }
    static std::size_t C(uint32_t X) { return static_cast<uint8_t>(X >> 8); }
    static std::size_t D(uint32_t X) { return static_cast<uint8_t>(X); }
};

#if KEPLO_BLOWFISH_X86_FORMS
// The same with BMI1's bit-field extraction: one instruction for each of the two middle bytes
// where a shift and a zero extension (and often a copy) are needed otherwise. With several
// blocks in flight the rounds are bound by the number of instructions, not by their latency.
// Written as an instruction of its own, so that it needs no target option where it is inlined;
// only run where the processor has BMI1.
struct TBmiBytes : TPlainBytes {
    // On whole registers, so that the index needs no zero extension before it addresses.
    [[gnu::always_inline]] static std::size_t Extract(uint32_t X, uint64_t Control) {
        uint64_t Field;
        asm("bextr %2, %1, %0" : "=r"(Field) : "r"(uint64_t{X}), "r"(Control));
        return Field;
    }
    static std::size_t B(uint32_t X) { return Extract(X, 0x0810); } // 8 bits from bit 16
    static std::size_t C(uint32_t X) { return Extract(X, 0x0808); } // 8 bits from bit 8
};
#endif

// The round function on locals; S points at S0, the other boxes follow it. The boxes are
// reached by constant offsets from one base so that each look-up is a single load.
template <class Bytes = TPlainBytes>
[[gnu::always_inline]] inline uint32_t F(const uint32_t* S, uint32_t X) {
    return ((S[Bytes::A(X)] + S[256 + Bytes::B(X)]) ^ S[512 + Bytes::C(X)]) + S[768 + Bytes::D(X)];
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

// A block as its two big-endian halves: L from bytes 0-3, R from bytes 4-7.
struct TBlock {
    uint32_t L, R;
    friend TBlock operator^(TBlock X, TBlock Y) { return {X.L ^ Y.L, X.R ^ Y.R}; }
};

// Where blocks do not chain, eight of them at once, round by round, so that their look-ups
// overlap: eight keep the load ports busy where four leave them waiting on the latency of
// each round.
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

void EncryptGroupPortable(const uint32_t* S, TBlock* X) {
    CodeGroupWith<false, TPlainBytes>(S, X);
}
void DecryptGroupPortable(const uint32_t* S, TBlock* X) {
    CodeGroupWith<true, TPlainBytes>(S, X);
}

#if KEPLO_BLOWFISH_X86_FORMS
// BMI2 lets the compiler shift without copying first.
__attribute__((target("bmi,bmi2"))) void EncryptGroupBmi(const uint32_t* S, TBlock* X) {
    CodeGroupWith<false, TBmiBytes>(S, X);
}
__attribute__((target("bmi,bmi2"))) void DecryptGroupBmi(const uint32_t* S, TBlock* X) {
    CodeGroupWith<true, TBmiBytes>(S, X);
}
#endif

// The group routines of the chosen form.
using TGroupRoutine = void (*)(const uint32_t* S, TBlock* X);
TGroupRoutine EncryptGroupChosen = &EncryptGroupPortable;
TGroupRoutine DecryptGroupChosen = &DecryptGroupPortable;

// The block operations of the inlined modes.
struct TBlowfishOps {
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
        EncryptHalves(S, X.L, X.R);
        return X;
    }
    [[gnu::always_inline]] Block Decrypt(Block X) const {
        DecryptHalves(S, X.L, X.R);
        return X;
    }
    void EncryptGroup(Block* X) const { EncryptGroupChosen(S, X); }
    void DecryptGroup(Block* X) const { DecryptGroupChosen(S, X); }
};

} // namespace

TBlowfishForm FastestBlowfishForm() {
#if KEPLO_BLOWFISH_X86_FORMS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")) return TBlowfishForm::Bmi;
#endif
    return TBlowfishForm::Portable;
}

void ChooseBlowfishForm(TBlowfishForm Form) {
    // A form this processor lacks is never run: the fastest it has serves instead.
    if (Form > FastestBlowfishForm()) Form = FastestBlowfishForm();
#if KEPLO_BLOWFISH_X86_FORMS
    if (Form == TBlowfishForm::Bmi) {
        EncryptGroupChosen = &EncryptGroupBmi;
        DecryptGroupChosen = &DecryptGroupBmi;
        return;
    }
#endif
    EncryptGroupChosen = &EncryptGroupPortable;
    DecryptGroupChosen = &DecryptGroupPortable;
}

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
