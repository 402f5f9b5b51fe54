#include "crypto/ciphers/Scop.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

// The class's cmCTS coding of TestBlock after Init with the key "TCipher_SCOP": a partial
// block, so TestBlock xor the first 32 bytes of the encoding of the (once encoded) vector.
constexpr uint8_t kKnownAnswer[32] = {
    0x14, 0xb5, 0xd6, 0xb5, 0x02, 0x27, 0xf3, 0x50, 0x45, 0x1f, 0x8a, 0x00, 0x8c, 0xc7, 0xe6, 0xce,
    0x62, 0x6e, 0xbd, 0x09, 0x36, 0xa8, 0xb6, 0xba, 0xef, 0xff, 0x01, 0xed, 0x66, 0xb7, 0x99, 0x68};

// KeySchedule: the working generator state, then a copy of it saved at the end of Init.
// Words of a state: 0 and 1 hold the starting indexes i and j in their low bytes, 2 is unused,
// 3 is the starting running word t, 4..387 the table v[0..383].
constexpr int kStateWords = 388;
constexpr int kStateBytes = 4 * kStateWords;
constexpr int kTableWord = 4;
constexpr int kBlockWords = 32;

// The key generator's buffer: 32 coefficient bytes, then the state X[0..3] as four words.
constexpr int kGenBytes = 48;
constexpr int kGenStateByte = 32;

// One step of the key generator: four output words, and the new state. Every coefficient and
// state byte is read as it stands at the start of the step (the state is written last).
void GeneratorStep(uint8_t* K, uint32_t* Out) {
    uint32_t X[4], U[4];
    for (int h = 0; h < 4; ++h) X[h] = LoadLE32(K + kGenStateByte + 4 * h);
    for (int h = 0; h < 4; ++h) {
        const int c = 8 * h; // 4 * (2h)
        const uint32_t a = X[h] >> 16, b = X[h] & 0xFFFF;
        const uint32_t a2 = a * a, b2 = b * b;
        // Coefficients of y2 lie five bytes apart; for h = 3 three of them are state bytes.
        const uint32_t y1 =
            K[c] * (a2 * a2) + K[c + 1] * (a2 * a) + K[c + 2] * a2 + K[c + 3] * a + 1;
        const uint32_t y2 =
            K[c + 4] * (b2 * b2) + K[c + 9] * (b2 * b) + K[c + 14] * b2 + K[c + 19] * b + 1;
        Out[h] = (y1 << 16) | (y2 & 0xFFFF);
        U[h] = (y1 & 0xFFFF0000) | (y2 >> 16);
    }
    // The 128-bit value U[0] U[1] U[2] U[3] (U[0] most significant) rotated right by 16 bits.
    StoreLE32(K + kGenStateByte, (U[3] << 16) | (U[0] >> 16));
    StoreLE32(K + kGenStateByte + 4, (U[0] << 16) | (U[1] >> 16));
    StoreLE32(K + kGenStateByte + 8, (U[1] << 16) | (U[2] >> 16));
    StoreLE32(K + kGenStateByte + 12, (U[2] << 16) | (U[3] >> 16));
}

// Adds (or subtracts) the keystream to the block's 32 words from In, into Out; only the table v
// changes, the starting i, j and t are read from the state and not written back. In and Out
// apart save the modes a copy of the block (a tenth of the time in cmECB) [bench: SCOP cmECB
// encode].
template <bool Decoding>
[[gnu::always_inline]] inline void Code(uint32_t* State, const uint32_t* In, uint32_t* Out) {
    uint32_t* v = State + kTableWord;
    uint32_t i = State[0] & 0xFF, j = State[1] & 0xFF, t = State[3];
    for (int w = 0; w < kBlockWords; ++w) {
        const uint32_t t1 = v[128 + j];
        j = (j + t) & 0xFF;
        const uint32_t x = v[i];
        const uint32_t y = v[128 + j];
        i = (i + 1) & 0xFF;
        t = x + y;
        v[128 + j] = t;
        j = (j + y) & 0xFF;
        Out[w] = Decoding ? In[w] - (y + t1) : In[w] + (y + t1);
    }
}

// The block operations of the modes (crypto/BlockModes.h): a block as its 32 words. Each block
// coded moves the generator state, so the modes' order of block operations is the keystream's.
struct TScopOps {
    static constexpr int kBlockSize = 4 * kBlockWords;
    struct Block {
        uint32_t w[kBlockWords];
        friend Block operator^(const Block& X, const Block& Y) {
            Block Z;
            for (int n = 0; n < kBlockWords; ++n) Z.w[n] = X.w[n] ^ Y.w[n];
            return Z;
        }
    };
    uint32_t* State;
    static Block Load(const uint8_t* Bytes) {
        Block X;
        for (int n = 0; n < kBlockWords; ++n) X.w[n] = LoadLE32(Bytes + 4 * n);
        return X;
    }
    static void Store(uint8_t* Bytes, const Block& X) {
        for (int n = 0; n < kBlockWords; ++n) StoreLE32(Bytes + 4 * n, X.w[n]);
    }
    Block Encrypt(const Block& X) const {
        Block Y;
        Code<false>(State, X.w, Y.w);
        return Y;
    }
    Block Decrypt(const Block& X) const {
        Block Y;
        Code<true>(State, X.w, Y.w);
        return Y;
    }
};

} // namespace

const TCipherClassInfo TCipher_SCOP::ClassInfo = {
    "TCipher_SCOP", 128, 48, 2 * kStateBytes, kKnownAnswer, &CreateCipherOf<TCipher_SCOP>,
};

void TCipher_SCOP::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    // One byte more than the generator's buffer: the extension of an empty key below reaches
    // one byte past the buffer for its last byte, which counts as 0.
    uint8_t K[kGenBytes + 1] = {};
    if (Size > 0) std::memcpy(K, Key, static_cast<std::size_t>(Size));
    for (int n = Size; n < kGenBytes; ++n)
        K[n] = static_cast<uint8_t>(K[n - Size] + K[n - Size + 1]);
    uint8_t Count = 1;
    for (int n = 0; n < 32; ++n)
        if (K[n] == 0) K[n] = Count++;

    uint32_t* State = KeyScheduleAs<uint32_t>();
    uint32_t Out[4];
    for (int n = 0; n < 8; ++n) GeneratorStep(K, Out);
    // Words 3..386 (t and v[0..382]) from twelve runs of eight steps, each run followed by one
    // step whose output is dropped; v[383] stays 0.
    uint32_t* Next = State + 3;
    for (int Run = 0; Run < 12; ++Run) {
        for (int n = 0; n < 8; ++n, Next += 4) {
            GeneratorStep(K, Out);
            std::memcpy(Next, Out, sizeof Out);
        }
        GeneratorStep(K, Out);
    }
    GeneratorStep(K, Out);
    const uint32_t x = Out[3];
    State[3 + (x & 127)] |= 1; // makes the chosen word odd
    State[0] = x >> 24;
    State[1] = x >> 16; // j starts at bits 16..23 of x
    SecureWipe(K, sizeof K);
    SecureWipe(Out, sizeof Out);

    SetInitVector(Vector); // without a vector this codes one block and so moves the state
    std::memcpy(KeySchedule() + kStateBytes, KeySchedule(), kStateBytes);
}

static TScopOps BlockOpsOf(TCipher_SCOP& Cipher) {
    return {Cipher.KeyScheduleAs<uint32_t>()};
}
template class TInlinedCipher<TCipher_SCOP>;

void TCipher_SCOP::ResetFeedback() {
    TCipher::ResetFeedback();
    std::memcpy(KeySchedule(), KeySchedule() + kStateBytes, kStateBytes);
}

} // namespace keplo
