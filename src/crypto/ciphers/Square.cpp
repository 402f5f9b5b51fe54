#include "crypto/ciphers/Square.h"

#include <array>
#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/SquareTables.h"

namespace keplo {

namespace {
// The class's cmCTS coding of TestBlock under the key "TCipher_Square" (no vector).
constexpr uint8_t KnownAnswer[32] = {
    0x11, 0x09, 0xF6, 0x5C, 0x52, 0x65, 0x99, 0x9E, 0x32, 0x89, 0x2F, 0xBA, 0xFD, 0x9A, 0x85, 0x5E,
    0x4A, 0x29, 0x0D, 0x23, 0x2E, 0xB6, 0x5F, 0xE1, 0xB5, 0xF5, 0xA7, 0xFD, 0x0F, 0x1D, 0xF6, 0x40,
};

// KeySchedule: encryption round keys K0..K8, then decryption round keys L0..L8.
square::TRoundKeys& EncryptionKeys(uint32_t* Schedule) {
    return *reinterpret_cast<square::TRoundKeys*>(Schedule);
}
square::TRoundKeys& DecryptionKeys(uint32_t* Schedule) {
    return *reinterpret_cast<square::TRoundKeys*>(Schedule + 4 * (square::kRounds + 1));
}

// The block as four words, least significant byte first.
void LoadWords(const uint8_t* Block, uint32_t W[4]) {
    for (int I = 0; I < 4; ++I) W[I] = LoadLE32(Block + 4 * I);
}
void StoreWords(uint8_t* Block, const uint32_t W[4]) {
    for (int I = 0; I < 4; ++I) StoreLE32(Block + 4 * I, W[I]);
}

// N independent blocks through the rounds of square::Code side by side, so that the processor
// overlaps their table lookups (where blocks do not chain); the same bytes as one at a time.
// X[b].W holds block b's four words.
template <int N, class TBlock>
[[gnu::always_inline]] inline void CodeGroup(const std::array<square::TWordTable, 4>& Tab,
                                             const uint8_t* Box, const square::TRoundKeys& K,
                                             TBlock* X) {
    for (int B = 0; B < N; ++B)
        for (int I = 0; I < 4; ++I) X[B].W[I] ^= K[0][I];
    for (int R = 1; R < square::kRounds; ++R)
        for (int B = 0; B < N; ++B) {
            uint32_t* W = X[B].W;
            square::Round(Tab, K[R], W[0], W[1], W[2], W[3]);
        }
    const uint32_t* L = K[square::kRounds];
    for (int B = 0; B < N; ++B) {
        uint32_t* W = X[B].W;
        const uint32_t W0 = W[0], W1 = W[1], W2 = W[2], W3 = W[3];
        for (unsigned I = 0; I < 4; ++I) W[I] = square::LastColumn(Box, W0, W1, W2, W3, I, L[I]);
    }
}

struct TSquareOps {
    static constexpr int kBlockSize = 16;
    struct Block {
        uint32_t W[4];
        friend Block operator^(Block X, const Block& Y) {
            for (int I = 0; I < 4; ++I) X.W[I] ^= Y.W[I];
            return X;
        }
    };
    const square::TRoundKeys& Enc;
    const square::TRoundKeys& Dec;

    static Block Load(const uint8_t* Bytes) {
        Block X;
        LoadWords(Bytes, X.W);
        return X;
    }
    static void Store(uint8_t* Bytes, const Block& X) { StoreWords(Bytes, X.W); }
    Block Encrypt(Block X) const {
        square::Encrypt(Enc, X.W, X.W);
        return X;
    }
    Block Decrypt(Block X) const {
        square::Decrypt(Dec, X.W, X.W);
        return X;
    }
    // Two blocks at once measured faster than three or four, whose words no longer all fit
    // in registers [bench: Square cmECB encode].
    static constexpr int kGroupBlocks = 2;
    void EncryptGroup(Block* X) const { CodeGroup<kGroupBlocks>(square::T, square::S, Enc, X); }
    void DecryptGroup(Block* X) const { CodeGroup<kGroupBlocks>(square::U, square::SInv, Dec, X); }
};
} // namespace

const TCipherClassInfo TCipher_Square::ClassInfo = {
    "TCipher_Square", 16, 16, 288, KnownAnswer, &CreateCipherOf<TCipher_Square>};

void TCipher_Square::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    uint8_t Bytes[16] = {}; // a short key is zero-padded
    if (Size > 0) std::memcpy(Bytes, Key, size_t(Size));
    uint32_t Words[4];
    LoadWords(Bytes, Words);
    uint32_t* Schedule = KeyScheduleAs<uint32_t>();
    square::ExpandKey(Words, EncryptionKeys(Schedule), &DecryptionKeys(Schedule));
    SecureWipe(Bytes, sizeof Bytes);
    SecureWipe(Words, sizeof Words);
    SetInitVector(Vector);
}

static TSquareOps BlockOpsOf(TCipher_Square& Cipher) {
    uint32_t* Schedule = Cipher.KeyScheduleAs<uint32_t>();
    return {EncryptionKeys(Schedule), DecryptionKeys(Schedule)};
}
template class TInlinedCipher<TCipher_Square>;

} // namespace keplo
