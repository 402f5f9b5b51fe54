#pragma once
// The run time's pseudo-random generator: a 32-bit linear congruence,
//   seed := seed * 134775813 + 1 (modulo 2^32),
// where a number below N is the upper 32 bits of N * seed, taken after the step. Randomize
// seeds it from the clock, whose reading a test can replace so that it knows the seed. Its
// numbers are predictable from the seed: nothing secret comes from it (generated passwords
// come from the secure source, SecureRandom.h).
#include <cstdint>
#include <functional>

namespace keplo {

class TRandom {
public:
    explicit TRandom(std::uint32_t Seed = 0) : RandSeed(Seed) {}

    // Seeds the generator from the clock (the installed one, see InstallSeedClock).
    void Randomize();
    // Steps the seed and gives a number from 0 to Range - 1; 0 when Range is 0.
    std::uint32_t Random(std::uint32_t Range);

    std::uint32_t RandSeed;
};

// The run time's one generator.
TRandom& RunTimeRandom();

// What Randomize reads: the system's high-resolution counter unless a test put another in
// place. Installing an empty one brings the system's back; the one it replaces is returned.
using TSeedClock = std::function<std::uint32_t()>;
TSeedClock InstallSeedClock(TSeedClock Clock);
// The present reading of the installed clock.
std::uint32_t ClockSeed();

} // namespace keplo
