#include "crypto/ciphers/Gost.h"

#include <cstring>

#include "crypto/BlockModes64.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/GostCore.h"

namespace keplo {

namespace {
// The class's cmCTS coding of TestBlock under the key "TCipher_Gost" (no vector).
constexpr uint8_t KnownAnswer[32] = {
    0x52, 0xAC, 0x68, 0x88, 0xAF, 0x35, 0x1F, 0xCD, 0xE6, 0x9D, 0x43, 0x77, 0x2C, 0x53, 0xE6, 0x85,
    0xB2, 0x35, 0x79, 0xED, 0xCB, 0xA4, 0xAA, 0x94, 0xBD, 0x4C, 0x4C, 0x9B, 0xA8, 0x79, 0xC3, 0x66,
};
// A block loaded with LoadLE64: N1 in the low half, N2 in the high half.
inline uint64_t Encrypt64(const uint32_t* K, uint64_t X) {
    uint32_t N1 = uint32_t(X), N2 = uint32_t(X >> 32);
    gost::Encrypt(K, N1, N2);
    return uint64_t(N2) | uint64_t(N1) << 32;
}
inline uint64_t Decrypt64(const uint32_t* K, uint64_t X) {
    uint32_t N1 = uint32_t(X), N2 = uint32_t(X >> 32);
    gost::Decrypt(K, N1, N2);
    return uint64_t(N2) | uint64_t(N1) << 32;
}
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
    StoreLE64(Block, Encrypt64(KeyScheduleAs<uint32_t>(), LoadLE64(Block)));
}

void TCipher_Gost::DecodeBlock(uint8_t* Block) {
    StoreLE64(Block, Decrypt64(KeyScheduleAs<uint32_t>(), LoadLE64(Block)));
}

void TCipher_Gost::CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) {
    const uint32_t* K = KeyScheduleAs<uint32_t>();
    CodeData64(
        *this, Source, Dest, Size, Decoding, [K](uint64_t X) { return Encrypt64(K, X); },
        [K](uint64_t X) { return Decrypt64(K, X); });
}

} // namespace keplo
