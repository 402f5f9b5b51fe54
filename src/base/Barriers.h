#pragma once
// Barriers to the optimizer that emit no instruction, for code tuned to the shape the compiler
// gives it. In a portable build (KEPLO_PORTABLE, no inline assembly) they are standard C++ with
// the same results; only the compiler is freer there. (The barriers that keep a wipe from being
// dropped are not these: they stay in every build, in base/Wipe.cpp and base/SecureString.h.)
#include <cstdint>
#ifdef KEPLO_PORTABLE
#include <atomic>
#endif

namespace keplo {

// A value the optimizer cannot see through: it keeps an expression in the order and grouping
// written (a balanced xor tree, a chain of additions) or forgets a bound it would act on.
// Overloads rather than one template: around an instantiated template GCC allocates the
// registers of GOST's inlined rounds slightly differently from the code they were tuned as.
[[gnu::always_inline]] inline uint32_t Opaque(uint32_t Value) {
#ifndef KEPLO_PORTABLE
    asm("" : "+r"(Value));
#endif
    return Value;
}

[[gnu::always_inline]] inline uint64_t Opaque(uint64_t Value) {
#ifndef KEPLO_PORTABLE
    asm("" : "+r"(Value));
#endif
    return Value;
}

// Memory as the compiler sees it is written and read here: stores before it are made, loads
// after it are made anew. The standard fence says the same, but GCC arranges SHA's schedule
// around it differently (measured: its portable form an eighth slower, the AVX2 one faster), so
// the normal build keeps the empty statement the forms were tuned with [bench: SHA1 hash].
[[gnu::always_inline]] inline void CompilerFence() {
#ifndef KEPLO_PORTABLE
    asm("" : : : "memory");
#else
    std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

} // namespace keplo
