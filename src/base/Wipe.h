#pragma once
// Overwriting secrets in a way the optimiser cannot drop.
#include <cstddef>
#include <string>
#include <vector>

namespace keplo {

void SecureWipe(void* Data, std::size_t Size);
// Fills the bytes with Value through a volatile pointer (for the library's wiping patterns).
void SecureFill(void* Data, std::size_t Size, unsigned char Value);

// The whole room of the string, not only the part in use: a shorter value assigned
// later leaves the rest of an older, longer one behind.
inline void SecureWipe(std::string& Text) {
    SecureWipe(Text.data(), Text.capacity() + 1);
    Text.clear();
}
inline void SecureWipe(std::vector<unsigned char>& Bytes) {
    SecureWipe(Bytes.data(), Bytes.size());
    Bytes.clear();
}

} // namespace keplo
