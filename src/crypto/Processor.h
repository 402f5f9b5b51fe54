#pragma once
// What the processor offers the library's faster forms. This is the one place that knows the
// target and asks the processor; every other file goes by KEPLO_X86_FORMS and the features.
#include <cstdint>

// 1 where the x86-64 forms (intrinsics, target attributes, inline assembly) are compiled in;
// 0 elsewhere, and always 0 in a portable build (KEPLO_PORTABLE), which keeps to what any
// processor of the target runs.
#if !defined(KEPLO_PORTABLE) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KEPLO_X86_FORMS 1
#else
#define KEPLO_X86_FORMS 0
#endif

namespace keplo {

// The processor's extensions that some form needs; all false where it cannot be asked (a
// portable build, or a target other than x86).
struct TProcessorFeatures {
    // The generation that InitCoreUnit publishes as ProcessorLevel: the x86 family number (4
    // where the identification gives none), 6 where there is no identification to ask.
    int32_t Level = 6;
    bool Sse41 = false;
    bool Pclmul = false;
    bool Bmi1 = false;
    bool Bmi2 = false;
    bool Avx2 = false;
    bool Avx512F = false;
    bool Avx512VL = false;
    bool Vpclmulqdq = false;
    bool Sha = false;
};

// Asked once, at the first call.
const TProcessorFeatures& ProcessorFeatures();

} // namespace keplo
