#pragma once
// The CRC-32 register step behind Crc32Update and THash_CRC32: reflected polynomial EDB88320,
// per byte R := (R shr 8) xor T[(R xor b) and FF], no start value and no final step of its
// own. It exists in forms for different processors that all give the same register.
#include <array>
#include <cstddef>
#include <cstdint>

#include "crypto/ProcessorForms.h"

namespace keplo {

// Each later form needs what the one before needs and more.
enum class TCrc32Form {
    Table,      // any processor: eight table look-ups per eight bytes
    Pclmul,     // carry-less multiplication (PCLMULQDQ): 64 bytes folded per step
    Vpclmul256, // the same on 256-bit vectors (VPCLMULQDQ with AVX2): 128 bytes per step
    Vpclmul512, // and on 512-bit vectors (with AVX-512F): 256 bytes per step
};

// The core unit's start chooses the fastest, before any CRC runs; until then the table serves.
template <> struct TFormFamily<TCrc32Form> {
    static constexpr std::array All = {TCrc32Form::Table, TCrc32Form::Pclmul,
                                       TCrc32Form::Vpclmul256, TCrc32Form::Vpclmul512};
    static bool Allows(TCrc32Form Form, const TProcessorFeatures& Has);
    static void Use(TCrc32Form Form); // the form of Crc32Register
};

// The register after Size bytes at Data in the chosen form.
uint32_t Crc32Register(uint32_t CRC, const uint8_t* Data, std::size_t Size);

} // namespace keplo
