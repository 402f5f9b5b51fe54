#pragma once
// Small byte helpers shared by the protection base, the ciphers, the hashes and the registries.
#include <array>
#include <cstdint>
#include <cstring>

#include "crypto/ProcessorForms.h"

namespace keplo {

void XorBytes(const void* Source1, const void* Source2, int32_t Size, void* Dest);
int32_t CompareBytes(const void* A, const void* B, int32_t Size);

inline uint32_t RotateLeft32(uint32_t Value, uint8_t Shift) {
    Shift &= 31;
    return Shift ? (Value << Shift) | (Value >> (32 - Shift)) : Value;
}
inline uint32_t RotateRight32(uint32_t Value, uint8_t Shift) {
    Shift &= 31;
    return Shift ? (Value >> Shift) | (Value << (32 - Shift)) : Value;
}
inline uint32_t ByteSwap32(uint32_t Value) {
    return __builtin_bswap32(Value);
}
void ByteSwap32Array(const uint32_t* Source, uint32_t* Dest, int32_t Count);

// The forms of ByteSwap32Array; the core unit's start chooses the fastest.
enum class TByteSwapForm {
    Shifts, // any processor: shifts and masks
    Bswap,  // the byte-swap instruction, from the 486 on (ProcessorLevel above 3)
};
template <> struct TFormFamily<TByteSwapForm> {
    static constexpr std::array All = {TByteSwapForm::Shifts, TByteSwapForm::Bswap};
    static bool Allows(TByteSwapForm Form, const TProcessorFeatures& Has) {
        return Form == TByteSwapForm::Shifts || Has.Level > 3;
    }
    static void Use(TByteSwapForm Form);
};

uint32_t ReverseBits32(uint32_t Value);

uint32_t Crc16Update(uint32_t CRC, const void* Buffer, int32_t Size);
uint32_t Crc32Update(uint32_t CRC, const void* Buffer, int32_t Size);

uint32_t RandomizeBytes(uint32_t Seed, void* Buffer, int32_t Size);
uint32_t TimeSeed();

// The library's 32-byte test input, over which every known-answer value is computed.
extern const uint8_t TestBlock[32];

// The processor generation, set once by InitCoreUnit.
extern int32_t ProcessorLevel;

// Unaligned little- and big-endian word access for block routines over callers' buffers.
inline uint32_t LoadLE32(const void* P) {
    uint32_t V;
    std::memcpy(&V, P, 4);
    return V; // the library runs on little-endian machines only
}
inline void StoreLE32(void* P, uint32_t V) {
    std::memcpy(P, &V, 4);
}
inline uint32_t LoadBE32(const void* P) {
    return ByteSwap32(LoadLE32(P));
}
inline void StoreBE32(void* P, uint32_t V) {
    StoreLE32(P, ByteSwap32(V));
}
inline uint64_t LoadLE64(const void* P) {
    uint64_t V;
    std::memcpy(&V, P, 8);
    return V;
}
inline void StoreLE64(void* P, uint64_t V) {
    std::memcpy(P, &V, 8);
}

void InitCoreUnit();
void FinalizeCoreUnit();

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian targets only");

} // namespace keplo
