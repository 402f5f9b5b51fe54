/*
 * Keeps one replaceable secure random source behind a function-local static pointer, made lazily
 * as the system source on first use, and fills bytes through a retrying loop over getrandom.
 */
#include "base/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace keplo {
namespace {

std::unique_ptr<TSecureRandom>& Installed() {
    static std::unique_ptr<TSecureRandom> Source;
    return Source;
}

// Adapts the library call to the TGetRandom pointer type, so the default constructor can store it
// like a test's function.
ssize_t SystemGetRandom(void* Buffer, std::size_t Length, unsigned int Flags) {
    return ::getrandom(Buffer, Length, Flags);
}

} // namespace

TSystemRandom::TSystemRandom() : GetRandom(&SystemGetRandom) {}

void TSystemRandom::Fill(std::span<std::uint8_t> Bytes) {
    std::size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t Got = GetRandom(Bytes.data() + Done, Bytes.size() - Done, 0);
        if (Got < 0) {
            // Read at once, before building the message can run other calls that overwrite errno.
            const int Error = errno;
            if (Error == EINTR) continue;
            throw ESecureRandom("Системный источник случайных чисел недоступен: " +
                                std::string(std::strerror(Error)));
        }
        // A zero return would loop forever and one above the asked length would step past the
        // span, so both end the fill as a failure.
        if (Got == 0 || static_cast<std::size_t>(Got) > Bytes.size() - Done)
            throw ESecureRandom("Системный источник случайных чисел не дал данных");
        Done += static_cast<std::size_t>(Got);
    }
}

TSecureRandom& SecureRandom() {
    std::unique_ptr<TSecureRandom>& Source = Installed();
    // Also rebuilds the system source after InstallSecureRandom was given an empty pointer.
    if (!Source) Source = std::make_unique<TSystemRandom>();
    return *Source;
}

std::unique_ptr<TSecureRandom> InstallSecureRandom(std::unique_ptr<TSecureRandom> Source) {
    return std::exchange(Installed(), std::move(Source));
}

} // namespace keplo
