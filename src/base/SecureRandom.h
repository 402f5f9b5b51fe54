#pragma once
// The operating system's secure random source, for everything secret that must not be
// guessed (generated passwords). It never falls back to a clock or another weak seed: when the
// system cannot give random bytes, Fill fails and the caller keeps what it had.
//
// The source in use can be replaced, so that a test feeds the bytes it wants.
#include "base/Exception.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace keplo {

// The secure random source could not give the bytes asked for.
class ESecureRandom : public Exception {
public:
    using Exception::Exception;
};

class TSecureRandom {
public:
    virtual ~TSecureRandom() = default;
    // Fills every byte with random bytes, each value equally likely; raises ESecureRandom
    // when the source fails (the bytes are then of no use).
    virtual void Fill(std::span<std::uint8_t> Bytes) = 0;
};

// The kernel's generator through getrandom(2), which blocks only until the kernel's pool has
// been seeded once after boot. Short reads and interrupted calls are retried until every byte
// is filled; any other failure raises ESecureRandom.
class TSystemRandom final : public TSecureRandom {
public:
    // The system call, replaceable for tests of the retry rules; its contract is getrandom's.
    using TGetRandom = ssize_t (*)(void* Buffer, std::size_t Length, unsigned int Flags);

    TSystemRandom();
    explicit TSystemRandom(TGetRandom Call) : GetRandom(Call) {}

    void Fill(std::span<std::uint8_t> Bytes) override;

private:
    TGetRandom GetRandom;
};

// The source in use: the system's unless a test put another in place.
TSecureRandom& SecureRandom();
// Puts a source in place (an empty one brings the system's back); gives back the one before.
std::unique_ptr<TSecureRandom> InstallSecureRandom(std::unique_ptr<TSecureRandom> Source);

} // namespace keplo
