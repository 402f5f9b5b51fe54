/*
 * Checks the bundled copy sound's WAV bytes field by field, and that a created sound and the
 * counting double both play only after they have been loaded.
 */
#include "platform/CopySound.h"

#include "TestSupport.h"
#include "doubles/PlatformDoubles.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdint>

namespace keplo {
namespace {

// Assembles four bytes from At as a little-endian unsigned value; the top byte is widened to 32
// bits before its shift by 24, since a promoted int would overflow for bytes of 128 and above.
std::uint32_t Le32(const QByteArray& B, int At) {
    return static_cast<std::uint8_t>(B[At]) | static_cast<std::uint8_t>(B[At + 1]) << 8 |
           static_cast<std::uint8_t>(B[At + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(B[At + 3])) << 24;
}
std::uint16_t Le16(const QByteArray& B, int At) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(B[At]) |
                                      static_cast<std::uint8_t>(B[At + 1]) << 8);
}

TEST(CopySound, TheResourceIsAHalfSecondOfEightBitMonoPcm) {
    const QByteArray Wave = test::ReadFile(CopySoundResource);
    // A 44-byte header and 5480 sample bytes; at 11025 one-byte samples a second that is just
    // under half a second.
    ASSERT_EQ(Wave.size(), 44 + 5480);
    EXPECT_EQ(Wave.left(4), "RIFF");
    // The RIFF size counts everything after its own eight bytes of tag and size.
    EXPECT_EQ(Le32(Wave, 4), static_cast<std::uint32_t>(Wave.size() - 8));
    EXPECT_EQ(Wave.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le32(Wave, 16), 16u);
    EXPECT_EQ(Le16(Wave, 20), 1);      // PCM
    EXPECT_EQ(Le16(Wave, 22), 1);      // one channel
    EXPECT_EQ(Le32(Wave, 24), 11025u); // samples per second
    EXPECT_EQ(Le32(Wave, 28), 11025u); // bytes per second
    EXPECT_EQ(Le16(Wave, 32), 1);      // block align
    EXPECT_EQ(Le16(Wave, 34), 8);      // bits per sample
    EXPECT_EQ(Wave.mid(36, 4), "data");
    EXPECT_EQ(Le32(Wave, 40), 5480u);
    // Not silence, and no loud click at either end.
    int Peak = 0;
    // Peak is the largest distance of any sample from 128, the rest level of unsigned eight-bit
    // samples.
    for (int I = 44; I < Wave.size(); ++I)
        Peak = std::max(Peak, std::abs(static_cast<std::uint8_t>(Wave[I]) - 128));
    EXPECT_GT(Peak, 20);
    EXPECT_LE(std::abs(static_cast<std::uint8_t>(Wave[44]) - 128), 2);
    EXPECT_LE(std::abs(static_cast<std::uint8_t>(Wave[Wave.size() - 1]) - 128), 2);
}

TEST(CopySound, PlaysOnlyOnceLoaded) {
    std::unique_ptr<TCopySound> Sound = CreateCopySound();
    EXPECT_FALSE(Sound->Loaded());
    Sound->Play(); // nothing loaded: nothing happens
    EXPECT_TRUE(Sound->Load());
    EXPECT_TRUE(Sound->Loaded());
    // Only the absence of a crash is checked here, since nothing records what was played.
    for (int I = 0; I < 3; ++I) Sound->Play(); // silent on a machine without audio output
    QCoreApplication::processEvents();
}

TEST(CopySound, TheNullSoundCountsWhatWouldBeHeard) {
    TNullCopySound Sound;
    Sound.Play();
    EXPECT_EQ(Sound.Plays, 0);
    EXPECT_TRUE(Sound.Load());
    Sound.Play();
    Sound.Play();
    EXPECT_EQ(Sound.Plays, 2);
}

} // namespace
} // namespace keplo
