// The secure random source: the system's generator fills every byte, retries short reads and
// interrupted calls, and fails loudly (never with a weaker stand-in); a test can put its own
// source in place.
#include "base/SecureRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

using namespace keplo;

namespace {

// A stand-in for getrandom that plays a script: each step gives a number of bytes (counting
// up from Next) or fails with an errno.
struct TStep {
    ssize_t Give; // bytes given, or -1 to fail
    int Error;    // errno of a failure
};
std::vector<TStep> Script;
std::size_t StepIndex = 0;
std::uint8_t Next = 1;
std::vector<std::size_t> Asked;

ssize_t ScriptedGetRandom(void* Buffer, std::size_t Length, unsigned int Flags) {
    EXPECT_EQ(Flags, 0u); // blocking until the pool is seeded, never the weak pool
    Asked.push_back(Length);
    if (StepIndex >= Script.size()) {
        ADD_FAILURE() << "called more often than scripted";
        errno = EIO;
        return -1;
    }
    const TStep Step = Script[StepIndex++];
    if (Step.Give < 0) {
        errno = Step.Error;
        return -1;
    }
    const auto Count = std::min<std::size_t>(static_cast<std::size_t>(Step.Give), Length);
    auto* Bytes = static_cast<std::uint8_t*>(Buffer);
    for (std::size_t I = 0; I < Count; ++I) Bytes[I] = Next++;
    return static_cast<ssize_t>(Count);
}

void Play(std::vector<TStep> Steps) {
    Script = std::move(Steps);
    StepIndex = 0;
    Next = 1;
    Asked.clear();
}

TEST(SecureRandom, ShortReadsAndInterruptionsAreRetriedUntilEveryByteIsFilled) {
    TSystemRandom Source(&ScriptedGetRandom);
    Play({{3, 0}, {-1, EINTR}, {4, 0}, {-1, EINTR}, {-1, EINTR}, {3, 0}});
    std::array<std::uint8_t, 10> Bytes{};
    Source.Fill(Bytes);
    const std::array<std::uint8_t, 10> Expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(Bytes, Expected);
    // Each call asks for what is still missing.
    EXPECT_EQ(Asked, (std::vector<std::size_t>{10, 7, 7, 3, 3, 3}));
    // Nothing asked, nothing called.
    Play({});
    Source.Fill({});
    EXPECT_TRUE(Asked.empty());
}

TEST(SecureRandom, AFailureOfTheSystemIsRaisedAndNotPapered) {
    TSystemRandom Source(&ScriptedGetRandom);
    struct TCase {
        const char* Name;
        std::vector<TStep> Steps;
    };
    const TCase Cases[] = {
        {"no such call", {{-1, ENOSYS}}},
        {"failure after a part", {{4, 0}, {-1, EFAULT}}},
        {"no bytes at all", {{0, 0}}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Play(Case.Steps);
        std::array<std::uint8_t, 8> Bytes{};
        EXPECT_THROW(Source.Fill(Bytes), ESecureRandom);
        EXPECT_EQ(StepIndex, Case.Steps.size()); // no retry of a real failure
    }
    Play({{-1, ENOSYS}});
    std::array<std::uint8_t, 8> Bytes{};
    try {
        Source.Fill(Bytes);
        ADD_FAILURE() << "no exception";
    } catch (const ESecureRandom& Error) {
        EXPECT_NE(Error.Message().find("случайных"), std::string::npos) << Error.what();
    }
}

TEST(SecureRandom, TheSystemsSourceGivesBytesThatDifferFromFillToFill) {
    TSystemRandom Source;
    std::array<std::uint8_t, 64> First{}, Second{};
    Source.Fill(First);
    Source.Fill(Second);
    EXPECT_NE(First, Second);
    // Large fills are whole too (getrandom gives at most 32 MiB less a little per call).
    std::vector<std::uint8_t> Large(40u << 20, 0);
    Source.Fill(Large);
    const auto Zeros = static_cast<std::size_t>(std::count(Large.begin(), Large.end(), 0));
    // About one byte in 256 is zero by chance; the 8 MiB beyond one call, left unfilled,
    // would be far more.
    EXPECT_LT(Zeros, Large.size() / 128);
}

class TCountingSource final : public TSecureRandom {
public:
    void Fill(std::span<std::uint8_t> Bytes) override {
        ++Fills;
        std::fill(Bytes.begin(), Bytes.end(), 0x5A);
    }
    int Fills = 0;
};

TEST(SecureRandom, ATestCanPutItsOwnSourceInPlaceAndTakeItBack) {
    auto Own = std::make_unique<TCountingSource>();
    TCountingSource* Seen = Own.get();
    std::unique_ptr<TSecureRandom> Before = InstallSecureRandom(std::move(Own));
    std::array<std::uint8_t, 3> Bytes{};
    SecureRandom().Fill(Bytes);
    EXPECT_EQ(Seen->Fills, 1);
    EXPECT_EQ(Bytes, (std::array<std::uint8_t, 3>{0x5A, 0x5A, 0x5A}));
    // An empty one brings the system's back.
    std::unique_ptr<TSecureRandom> Mine = InstallSecureRandom(nullptr);
    EXPECT_EQ(Mine.get(), Seen);
    EXPECT_NE(dynamic_cast<TSystemRandom*>(&SecureRandom()), nullptr);
    InstallSecureRandom(std::move(Before));
}

} // namespace
