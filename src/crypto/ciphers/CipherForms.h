#pragma once
// The forms of the table-driven ciphers' rounds (Blowfish, Twofish, GOST): all give the same
// bytes; they differ in how a round takes the bytes of a word apart to index its tables.
#include <array>
#include <cstddef>
#include <cstdint>

#include "crypto/ProcessorForms.h"

namespace keplo {

// Each later form needs what the one before needs and more.
enum class TCipherForm {
    Portable, // any processor: shifts and masks
    Bmi,      // x86-64 with BMI1: a middle byte by one bit-field extraction
};

// The cipher unit's start chooses the fastest; until then the portable form serves. The ciphers'
// CodeData reads ChosenForm<TCipherForm>() on every call, so choosing one sets nothing else.
template <> struct TFormFamily<TCipherForm> {
    static constexpr std::array All = {TCipherForm::Portable, TCipherForm::Bmi};
    static bool Allows(TCipherForm Form, const TProcessorFeatures& Has) {
        return Form == TCipherForm::Portable || (KEPLO_X86_FORMS && Has.Bmi1);
    }
    static void Use(TCipherForm) {}
};

// Byte Index (0 the least significant) of X as an index, the portable way; of a 32-bit word
// or of a 64-bit one.
struct TPlainBytes {
    template <int Index> static std::size_t Byte(uint32_t X) {
        return static_cast<uint8_t>(X >> (8 * Index));
    }
    template <int Index> static std::size_t Byte(uint64_t X) {
        return static_cast<uint8_t>(X >> (8 * Index));
    }
};

#if KEPLO_X86_FORMS
// The same with BMI1's bit-field extraction for the two middle bytes, one instruction where a
// shift and a zero extension (and often a copy) are needed otherwise: a step less on each
// round's chain, and fewer instructions where several blocks are in flight. Written as an
// instruction of its own so that it needs no target option where it is inlined; only run where
// the processor has BMI1. On whole registers, so that the index needs no zero extension.
struct TBmiBytes {
    template <int Index> static std::size_t Byte(uint32_t X) {
        if constexpr (Index == 0 || Index == 3)
            return TPlainBytes::Byte<Index>(X);
        else
            return Extract<Index>(X);
    }
    template <int Index> static std::size_t Byte(uint64_t X) {
        if constexpr (Index == 0 || Index == 7)
            return TPlainBytes::Byte<Index>(X);
        else
            return Extract<Index>(X);
    }

private:
    template <int Index> static std::size_t Extract(uint64_t X) {
        uint64_t Field;
        asm("bextr %2, %1, %0" : "=r"(Field) : "r"(X), "r"(uint64_t{0x800 | 8 * Index}));
        return Field;
    }
};
#endif

} // namespace keplo
