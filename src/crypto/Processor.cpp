#include "crypto/Processor.h"

// The identification is asked on either x86 target, so that ProcessorLevel tells the family on
// both; the forms themselves exist on x86-64 only (KEPLO_X86_FORMS).
#if !defined(KEPLO_PORTABLE) && (defined(__x86_64__) || defined(__i386__)) &&                      \
    (defined(__GNUC__) || defined(__clang__))
#define KEPLO_ASKS_PROCESSOR 1
#include <cpuid.h>
#else
#define KEPLO_ASKS_PROCESSOR 0
#endif

namespace keplo {

namespace {

TProcessorFeatures Detect() {
    TProcessorFeatures Has;
#if KEPLO_ASKS_PROCESSOR
    unsigned Eax = 0, Ebx = 0, Ecx = 0, Edx = 0;
    // Every processor that runs this build has the identification instruction; the 386 and
    // early 486 cases of the alignment-check and identification flags cannot occur.
    Has.Level = __get_cpuid(1, &Eax, &Ebx, &Ecx, &Edx) == 0 ? 4 : int32_t((Eax >> 8) & 0xF);

    __builtin_cpu_init();
    Has.Sse41 = __builtin_cpu_supports("sse4.1");
    Has.Pclmul = __builtin_cpu_supports("pclmul");
    Has.Bmi1 = __builtin_cpu_supports("bmi");
    Has.Bmi2 = __builtin_cpu_supports("bmi2");
    Has.Avx2 = __builtin_cpu_supports("avx2");
    Has.Avx512F = __builtin_cpu_supports("avx512f");
    Has.Avx512VL = __builtin_cpu_supports("avx512vl");
    Has.Vpclmulqdq = __builtin_cpu_supports("vpclmulqdq");
    // The SHA extensions' flag is bit 29 of EBX in leaf 7 (not every compiler's feature test
    // knows it by name).
    Has.Sha = __get_cpuid_count(7, 0, &Eax, &Ebx, &Ecx, &Edx) && (Ebx & (1u << 29));
#endif
    return Has;
}

} // namespace

const TProcessorFeatures& ProcessorFeatures() {
    static const TProcessorFeatures Features = Detect();
    return Features;
}

} // namespace keplo
