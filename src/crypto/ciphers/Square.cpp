#include "crypto/ciphers/Square.h"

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
