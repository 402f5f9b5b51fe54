#include "base/Wipe.h"

namespace keplo {

void SecureFill(void* Data, std::size_t Size, unsigned char Value) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(Data);
    for (std::size_t i = 0; i < Size; ++i) p[i] = Value;
    // Keep the stores ordered before anything that follows, also across inlining.
    asm volatile("" : : "r"(Data) : "memory");
}

void SecureWipe(void* Data, std::size_t Size) {
    SecureFill(Data, Size, 0);
}

} // namespace keplo
