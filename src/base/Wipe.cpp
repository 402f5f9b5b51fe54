#include "base/Wipe.h"

#include <cstring>

namespace keplo {

void SecureFill(void* Data, std::size_t Size, unsigned char Value) {
    if (Size == 0) return;
    // A plain memset at full speed (a database stream is wiped whole at every load and
    // save: [bench: Database10k load, Database10k save]); the barrier claims that the bytes
    // are read afterwards, so the stores cannot be dropped as dead, also across inlining.
    std::memset(Data, Value, Size);
    asm volatile("" : : "r"(Data) : "memory");
}

void SecureWipe(void* Data, std::size_t Size) {
    SecureFill(Data, Size, 0);
}

} // namespace keplo
