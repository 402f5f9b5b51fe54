#include "crypto/ciphers/Square.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes128.h"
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
void Load(const uint8_t* Block, uint32_t W[4]) {
    for (int I = 0; I < 4; ++I) W[I] = LoadLE32(Block + 4 * I);
}
void Store(uint8_t* Block, const uint32_t W[4]) {
    for (int I = 0; I < 4; ++I) StoreLE32(Block + 4 * I, W[I]);
}

// The same over a block held as TBlock128.
template <class Code> inline TBlock128 Code128(Code&& Run, TBlock128 X) {
    uint32_t W[4] = {uint32_t(X.Lo), uint32_t(X.Lo >> 32), uint32_t(X.Hi), uint32_t(X.Hi >> 32)};
    Run(W);
    return {W[0] | uint64_t(W[1]) << 32, W[2] | uint64_t(W[3]) << 32};
}
} // namespace

const TCipherClassInfo TCipher_Square::ClassInfo = {
    "TCipher_Square", 16, 16, 288, KnownAnswer, &CreateCipherOf<TCipher_Square>};

void TCipher_Square::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    uint8_t Bytes[16] = {}; // a short key is zero-padded
    if (Size > 0) std::memcpy(Bytes, Key, size_t(Size));
    uint32_t Words[4];
    Load(Bytes, Words);
    uint32_t* Schedule = KeyScheduleAs<uint32_t>();
    square::ExpandKey(Words, EncryptionKeys(Schedule), &DecryptionKeys(Schedule));
    SecureWipe(Bytes, sizeof Bytes);
    SecureWipe(Words, sizeof Words);
    SetInitVector(Vector);
}

void TCipher_Square::EncodeBlock(uint8_t* Block) {
    uint32_t W[4];
    Load(Block, W);
    square::Encrypt(EncryptionKeys(KeyScheduleAs<uint32_t>()), W, W);
    Store(Block, W);
}

void TCipher_Square::DecodeBlock(uint8_t* Block) {
    uint32_t W[4];
    Load(Block, W);
    square::Decrypt(DecryptionKeys(KeyScheduleAs<uint32_t>()), W, W);
    Store(Block, W);
}

void TCipher_Square::CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) {
    uint32_t* Schedule = KeyScheduleAs<uint32_t>();
    const square::TRoundKeys& Enc = EncryptionKeys(Schedule);
    const square::TRoundKeys& Dec = DecryptionKeys(Schedule);
    CodeData128(
        *this, Source, Dest, Size, Decoding,
        [&Enc](TBlock128 X) {
            return Code128([&Enc](uint32_t* W) { square::Encrypt(Enc, W, W); }, X);
        },
        [&Dec](TBlock128 X) {
            return Code128([&Dec](uint32_t* W) { square::Decrypt(Dec, W, W); }, X);
        });
}

} // namespace keplo
