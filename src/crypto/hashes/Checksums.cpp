// The checksums' update steps.
#include "crypto/hashes/Checksums.h"

#include <array>

#include "base/Wipe.h"
#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

// The checksums of TestBlock, least significant byte first.
constexpr uint8_t kKnownAnswerXOR16[2] = {0x63, 0x31};
constexpr uint8_t kKnownAnswerXOR32[4] = {0x85, 0x48, 0xF9, 0xE7};
constexpr uint8_t kKnownAnswerCCITT[2] = {0xE4, 0xBF};
constexpr uint8_t kKnownAnswerStandard[2] = {0x1E, 0xF2};
constexpr uint8_t kKnownAnswerCRC32[4] = {0x43, 0x9A, 0x33, 0x5C};

// Shift must lie in 1..15, because a shift of 16 would shift a promoted value by 16 and not rotate
// it; the only caller passes 5.
inline uint16_t RotateLeft16(uint16_t Value, int Shift) {
    return uint16_t((Value << Shift) | (Value >> (16 - Shift)));
}

// Entry i is the remainder of i * x^16 modulo x^16 + x^12 + x^5 + 1, most significant bit first.
constexpr std::array<uint16_t, 256> MakeCcittTable() {
    std::array<uint16_t, 256> Table{};
    for (unsigned I = 0; I < 256; ++I) {
        // The index goes into the top byte, and eight shift-and-reduce steps divide it by the
        // polynomial, which is 0x1021 once the x^16 bit falls off. For example, I = 1 starts as
        // 0x0100 and, after eight shifts, reaches the x^16 bit, leaving 0x1021.
        unsigned R = I << 8;
        for (int Bit = 0; Bit < 8; ++Bit) R = (R & 0x8000) ? (R << 1) ^ 0x1021 : R << 1;
        Table[I] = uint16_t(R);
    }
    return Table;
}
constexpr std::array<uint16_t, 256> CcittTable = MakeCcittTable();
// The table is linear in I, so entry 3 must equal entry 1 ^ entry 2; these spot checks run at
// compile time.
static_assert(CcittTable[1] == 0x1021 && CcittTable[2] == 0x2042 && CcittTable[3] == 0x3063);

} // namespace

const THashClassInfo THash_XOR16::ClassInfo = {"THash_XOR16", 2, kKnownAnswerXOR16,
                                               &CreateHashOf<THash_XOR16>};
const THashClassInfo THash_XOR32::ClassInfo = {"THash_XOR32", 4, kKnownAnswerXOR32,
                                               &CreateHashOf<THash_XOR32>};
const THashClassInfo THash_CRC16_CCITT::ClassInfo = {"THash_CRC16_CCITT", 2, kKnownAnswerCCITT,
                                                     &CreateHashOf<THash_CRC16_CCITT>};
const THashClassInfo Thash_CRC16_Standard::ClassInfo = {
    "Thash_CRC16_Standard", 2, kKnownAnswerStandard, &CreateHashOf<Thash_CRC16_Standard>};
const THashClassInfo THash_CRC32::ClassInfo = {"THash_CRC32", 4, kKnownAnswerCRC32,
                                               &CreateHashOf<THash_CRC32>};

THash_XOR16::~THash_XOR16() {
    SecureWipe(&CRC, sizeof(CRC));
}

void THash_XOR16::Reset() {
    CRC = 0;
    ApplyChainedProtection(true);
}

void THash_XOR16::Update(const void* Data, int32_t Size) {
    if (Size <= 0 || Data == nullptr) return;
    auto Input = static_cast<const uint8_t*>(Data);
    uint16_t Sum = CRC;
    // The register is rotated left by 5 before each byte is xored into its low bits. For example,
    // Sum 0x0001 with byte 0x02 gives 0x0020 ^ 0x02 = 0x0022.
    for (int32_t I = 0; I < Size; ++I) Sum = RotateLeft16(Sum, 5) ^ Input[I];
    CRC = Sum;
}

THash_XOR32::~THash_XOR32() {
    SecureWipe(&CRC, sizeof(CRC));
}

void THash_XOR32::Reset() {
    CRC = 0;
    ApplyChainedProtection(true);
}

// Works on 16-bit words of each run on its own: an odd run's first byte goes in alone, so
// the sum depends on how the data is cut into calls.
void THash_XOR32::Update(const void* Data, int32_t Size) {
    if (Size <= 0 || Data == nullptr) return;
    auto Input = static_cast<const uint8_t*>(Data);
    uint32_t Sum = CRC;
    if (Size & 1) {
        Sum ^= *Input++;
        --Size;
    }
    // Byte pairs are read little-endian. For example, bytes 01 02 03 from zero: 01 alone gives
    // 0x01, then Rotl gives 0x20, and xoring 0x0302 gives 0x0322.
    for (int32_t I = 0; I < Size; I += 2)
        Sum = RotateLeft32(Sum, 5) ^ (uint32_t(Input[I]) | uint32_t(Input[I + 1]) << 8);
    CRC = Sum;
}

void THash_CRC16_CCITT::Reset() {
    CRC = 0xFFFF;
    ApplyChainedProtection(true);
}

void THash_CRC16_CCITT::Update(const void* Data, int32_t Size) {
    if (Size <= 0 || Data == nullptr) return;
    auto Input = static_cast<const uint8_t*>(Data);
    uint16_t R = CRC;
    // Each message byte enters at the bottom while the top byte leaves. That byte's table entry,
    // its remainder, is xored back in, and the cast drops the departed byte.
    for (int32_t I = 0; I < Size; ++I) R = uint16_t((R << 8) | Input[I]) ^ CcittTable[R >> 8];
    CRC = R;
}

void Thash_CRC16_Standard::Update(const void* Data, int32_t Size) {
    // No own Reset: THash_XOR16::Reset's zero is this CRC's start value.
    CRC = uint16_t(Crc16Update(CRC, Data, Size));
}

void THash_CRC32::Reset() {
    CRC = 0xFFFFFFFF;
    ApplyChainedProtection(true);
}

void THash_CRC32::Update(const void* Data, int32_t Size) {
    CRC = Crc32Update(CRC, Data, Size);
}

void THash_CRC32::Finish() {
    // The complement is applied to the register itself, which is the digest, before the base
    // Finish runs.
    CRC = ~CRC;
    THash_XOR32::Finish();
}

} // namespace keplo
