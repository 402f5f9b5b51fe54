// The run time's pseudo-random generator: the congruence, the draw below a bound and the
// seeding from a clock that a test can set.
#include "base/Random.h"

#include <gtest/gtest.h>

#include <vector>

using namespace keplo;

namespace {

// Restores the system's clock when a test that installed its own one ends.
class TClockGuard {
public:
    explicit TClockGuard(TSeedClock Clock) : Old(InstallSeedClock(std::move(Clock))) {}
    ~TClockGuard() { InstallSeedClock(std::move(Old)); }

private:
    TSeedClock Old;
};

} // namespace

TEST(Random, FromSeedZeroTheDrawsFollowTheCongruence) {
    // Worked by hand from seed := seed * 134775813 + 1 mod 2^32, draw := (N * seed) >> 32.
    struct TStep {
        std::uint32_t Seed;
        std::uint32_t Below256;
        std::uint32_t Below10;
        std::uint32_t BelowMillion;
    };
    const TStep Steps[] = {
        {1u, 0, 0, 0},
        {134775814u, 8, 0, 31379},
        {3698175007u, 220, 8, 861048},
        {870078620u, 51, 2, 202580},
        {1172187917u, 69, 2, 272921},
    };
    TRandom For256(0), For10(0), ForMillion(0);
    for (const TStep& Step : Steps) {
        EXPECT_EQ(For256.Random(256), Step.Below256);
        EXPECT_EQ(For256.RandSeed, Step.Seed);
        EXPECT_EQ(For10.Random(10), Step.Below10);
        EXPECT_EQ(ForMillion.Random(1000000), Step.BelowMillion);
    }
}

TEST(Random, TheDrawUsesTheUpperHalfOfTheProduct) {
    TRandom R(0xDEADBEEF);
    EXPECT_EQ(R.Random(7), 2u);
    EXPECT_EQ(R.RandSeed, 0x5F4FF6ACu);
    R.RandSeed = 0xDEADBEEF;
    EXPECT_EQ(R.Random(0xFFFFFFFF), 1599076011u); // no overflow in the product
    // A bound of 0 or 1 gives 0 and still steps the seed.
    R.RandSeed = 0xFFFFFFFF;
    EXPECT_EQ(R.Random(0), 0u);
    EXPECT_EQ(R.RandSeed, 0xFFFFFFFFu * 134775813u + 1u);
    EXPECT_EQ(R.Random(1), 0u);
    // The largest seed draws the top of the range.
    R.RandSeed = (0xFFFFFFFFu - 1u) * 3645876429u; // times the inverse of the multiplier
    EXPECT_EQ(R.Random(256), 255u);
    EXPECT_EQ(R.RandSeed, 0xFFFFFFFFu);
}

TEST(Random, RandomizeReadsTheInstalledClock) {
    {
        TClockGuard Clock([] { return 12345u; });
        EXPECT_EQ(ClockSeed(), 12345u);
        RunTimeRandom().RandSeed = 0;
        RunTimeRandom().Randomize();
        EXPECT_EQ(RunTimeRandom().RandSeed, 12345u);
        TRandom Own;
        Own.Randomize();
        EXPECT_EQ(Own.RandSeed, 12345u);
    }
    // The system's clock again: readings move on.
    std::vector<std::uint32_t> Seeds;
    for (int I = 0; I < 3; ++I) Seeds.push_back(ClockSeed());
    EXPECT_FALSE(Seeds[0] == Seeds[1] && Seeds[1] == Seeds[2]);
}
