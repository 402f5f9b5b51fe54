#include "crypto/ciphers/IDEA.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/ciphers/IDEACore.h"

namespace keplo {

namespace {
// The class's cmCTS coding of TestBlock under the key "TCipher_IDEA" (no vector).
constexpr uint8_t KnownAnswer[32] = {
    0xC3, 0x86, 0xB9, 0x58, 0x29, 0x69, 0xAA, 0xAC, 0x84, 0xC7, 0xE7, 0xC6, 0x04, 0x7E, 0x13, 0xE5,
    0xEB, 0x00, 0xF7, 0x6D, 0xC1, 0x2B, 0xDD, 0xFF, 0x48, 0xF9, 0xD9, 0xFE, 0x9A, 0x91, 0x15, 0xFB,
};
} // namespace

const TCipherClassInfo TCipher_IDEA::ClassInfo = {
    "TCipher_IDEA", 8, 16, 208, KnownAnswer, &CreateCipherOf<TCipher_IDEA>};

// KeySchedule: the 52 encryption subkeys, then the 52 decryption subkeys. A short key is
// padded with zero bytes; an empty one makes every subkey 0 (65536 for the multiplications).
void TCipher_IDEA::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    uint8_t Bytes[16] = {};
    if (Size > 0) std::memcpy(Bytes, Key, size_t(Size));
    uint16_t* Z = KeyScheduleAs<uint16_t>();
    idea::ExpandKey(Bytes, Z);
    idea::InvertKey(Z, Z + idea::kSubkeys);
    SecureWipe(Bytes, sizeof Bytes);
    SetInitVector(Vector);
}

void TCipher_IDEA::EncodeBlock(uint8_t* Block) {
    idea::Code(KeyScheduleAs<uint16_t>(), Block);
}

void TCipher_IDEA::DecodeBlock(uint8_t* Block) {
    idea::Code(KeyScheduleAs<uint16_t>() + idea::kSubkeys, Block);
}

} // namespace keplo
