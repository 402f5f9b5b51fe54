#include "base/Random.h"

#include <chrono>
#include <utility>

namespace keplo {
namespace {

constexpr std::uint32_t Multiplier = 134775813;

TSeedClock& InstalledClock() {
    static TSeedClock Clock;
    return Clock;
}

std::uint32_t SystemClockSeed() {
    // The low bits of a nanosecond counter: two seedings in a row never share a seed, as
    // a millisecond tick would.
    using namespace std::chrono;
    const auto Ticks = static_cast<std::uint64_t>(
        duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
    return static_cast<std::uint32_t>(Ticks);
}

} // namespace

void TRandom::Randomize() {
    RandSeed = ClockSeed();
}

std::uint32_t TRandom::Random(std::uint32_t Range) {
    RandSeed = RandSeed * Multiplier + 1; // modulo 2^32 by the unsigned type
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Range) * RandSeed) >> 32);
}

TRandom& RunTimeRandom() {
    static TRandom Generator;
    return Generator;
}

TSeedClock InstallSeedClock(TSeedClock Clock) {
    return std::exchange(InstalledClock(), std::move(Clock));
}

std::uint32_t ClockSeed() {
    const TSeedClock& Clock = InstalledClock();
    return Clock ? Clock() : SystemClockSeed();
}

} // namespace keplo
