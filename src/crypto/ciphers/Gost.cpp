#include "crypto/ciphers/Gost.h"

#include <cstring>

#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/GostCore.h"

namespace keplo {

namespace {
// The class's cmCTS coding of TestBlock under the key "TCipher_Gost" (no vector).
constexpr uint8_t KnownAnswer[32] = {
    0x52, 0xAC, 0x68, 0x88, 0xAF, 0x35, 0x1F, 0xCD, 0xE6, 0x9D, 0x43, 0x77, 0x2C, 0x53, 0xE6, 0x85,
    0xB2, 0x35, 0x79, 0xED, 0xCB, 0xA4, 0xAA, 0x94, 0xBD, 0x4C, 0x4C, 0x9B, 0xA8, 0x79, 0xC3, 0x66,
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

// N1 is block bytes 0..3, N2 bytes 4..7, both least significant byte first; the halves leave
// in the order N2, N1 (no swap after the last round).
void TCipher_Gost::EncodeBlock(uint8_t* Block) {
    uint32_t N1 = LoadLE32(Block), N2 = LoadLE32(Block + 4);
    gost::Encrypt(KeyScheduleAs<uint32_t>(), N1, N2);
    StoreLE32(Block, N2);
    StoreLE32(Block + 4, N1);
}

void TCipher_Gost::DecodeBlock(uint8_t* Block) {
    uint32_t N1 = LoadLE32(Block), N2 = LoadLE32(Block + 4);
    gost::Decrypt(KeyScheduleAs<uint32_t>(), N1, N2);
    StoreLE32(Block, N2);
    StoreLE32(Block + 4, N1);
}

} // namespace keplo
