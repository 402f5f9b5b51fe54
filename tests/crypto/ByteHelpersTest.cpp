/*
 * Tests the byte helpers against values worked out by hand or by a second loop in the test itself:
 * comparison, XOR, rotations and byte swaps, CRC updates, the congruential randomizer, and the
 * library's start-up globals. The array swap test runs its cases once for every form returned by
 * AvailableForms<TByteSwapForm>(), inside a TForcedForm built from that form. Every form is held
 * to one expectation, computed independently of any of them.
 */
#include "crypto/ByteHelpers.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ForcedForm.h"

using namespace keplo;

TEST(ByteHelpers, CompareBytesGivesTheFirstDifference) {
    const uint8_t A[] = {1, 2, 3, 0x01}, B[] = {1, 2, 3, 0xFF};
    // With a size of 3 the differing fourth byte is out of range, and a size of 0 compares
    // nothing, so both calls give 0.
    EXPECT_EQ(CompareBytes(A, B, 3), 0);
    EXPECT_EQ(CompareBytes(A, B, 0), 0);
    // The result is the difference of the first unequal bytes read as unsigned: 0x01 - 0xFF =
    // -254. A signed reading would give 1 - (-1) = 2, so these calls pin the unsigned one.
    EXPECT_EQ(CompareBytes("\x01", "\xFF", 1), -254);
    EXPECT_EQ(CompareBytes("\xFF", "\x01", 1), 254);
    EXPECT_EQ(CompareBytes(A, B, 4), -254);
}

TEST(ByteHelpers, XorBytesMatchesAForwardLoopAlsoInPlace) {
    // Zero and sizes on both sides of 4 and 8 are used, so short runs, exact multiples and
    // leftover bytes are all covered.
    for (int32_t Size : {0, 1, 3, 4, 7, 8, 13, 64}) {
        std::vector<uint8_t> A(Size), B(Size), Expected(Size);
        for (int32_t i = 0; i < Size; ++i) {
            A[i] = static_cast<uint8_t>(i * 37 + 5);
            B[i] = static_cast<uint8_t>(i * 11 + 200);
            Expected[i] = A[i] ^ B[i];
        }
        std::vector<uint8_t> Separate(Size);
        XorBytes(A.data(), B.data(), Size, Separate.data());
        EXPECT_EQ(Separate, Expected) << Size;
        // The destination may be either source, and must then give the same bytes as a separate
        // buffer.
        auto InPlace1 = A;
        XorBytes(InPlace1.data(), B.data(), Size, InPlace1.data());
        EXPECT_EQ(InPlace1, Expected) << Size;
        auto InPlace2 = B;
        XorBytes(A.data(), InPlace2.data(), Size, InPlace2.data());
        EXPECT_EQ(InPlace2, Expected) << Size;
    }
}

TEST(ByteHelpers, RotationsSwapsAndBitReversal) {
    EXPECT_EQ(RotateLeft32(0x80000001u, 1), 3u);
    // A count of 33 acts like 1, so the count is taken modulo 32.
    EXPECT_EQ(RotateLeft32(0x80000001u, 33), 3u);
    EXPECT_EQ(RotateLeft32(0x12345678u, 0), 0x12345678u);
    EXPECT_EQ(RotateRight32(3u, 1), 0x80000001u);
    EXPECT_EQ(RotateRight32(0x12345678u, 8), 0x78123456u);
    const uint8_t Bytes[4] = {0x11, 0x22, 0x33, 0x44};
    uint8_t Swapped[4];
    // A little-endian load, a swap and a little-endian store turn the four bytes around.
    StoreLE32(Swapped, ByteSwap32(LoadLE32(Bytes)));
    EXPECT_EQ(std::vector<uint8_t>(Swapped, Swapped + 4),
              (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(ReverseBits32(1), 0x80000000u);
    // 0001 0010 0011 0100 0101 0110 0111 1000 read backwards is 0001 1110 0110 1010 0010 1100 0100
    // 1000, which is 0x1E6A2C48.
    EXPECT_EQ(ReverseBits32(0x12345678u), 0x1E6A2C48u);
    uint32_t Words[3] = {0x01020304u, 0xA0B0C0D0u, 0xFFu};
    // Source and destination are the same array here.
    ByteSwap32Array(Words, Words, 3);
    EXPECT_EQ(Words[0], 0x04030201u);
    EXPECT_EQ(Words[1], 0xD0C0B0A0u);
    EXPECT_EQ(Words[2], 0xFF000000u);
    ByteSwap32Array(Words, Words, 0); // nothing
    EXPECT_EQ(Words[0], 0x04030201u);
}

// Each form of the array swap turns the bytes of the first Count words around, into another
// array or in place, and leaves every word after them (all of them for a count of zero or
// below) as it was.
TEST(ByteHelpers, EveryByteSwapFormReversesTheBytesOfEachWord) {
    struct TCase {
        int32_t Count;
        bool InPlace;
    };
    // The counts cross the 4-word and 8-word multiples. A count of 0 or -3 must leave every word
    // as it was.
    const TCase Cases[] = {{1, false}, {1, true},  {2, false}, {5, true},
                           {8, false}, {33, true}, {0, false}, {-3, true}};
    // Room is larger than the largest count, 33, so words past the count are always there to be
    // checked.
    constexpr std::size_t Room = 40;
    using TWords = std::array<uint32_t, Room>;
    std::array<uint8_t, 4 * Room> Bytes;
    for (std::size_t i = 0; i < Bytes.size(); ++i) Bytes[i] = static_cast<uint8_t>(i * 29 + 7);
    TWords Source, Untouched;
    std::memcpy(Source.data(), Bytes.data(), Bytes.size());
    // A separate destination starts as EEEEEEEE in every word, so any write past Count shows up.
    Untouched.fill(0xEEEEEEEE);
    // The list must begin with Shifts, so it is not empty and that form is always among those
    // checked.
    ASSERT_EQ(AvailableForms<TByteSwapForm>().front(), TByteSwapForm::Shifts);
    for (TByteSwapForm Form : AvailableForms<TByteSwapForm>()) {
        const test::TForcedForm Forced(Form);
        for (const TCase& Case : Cases) {
            TWords Dest = Case.InPlace ? Source : Untouched;
            ByteSwap32Array(Case.InPlace ? Dest.data() : Source.data(), Dest.data(), Case.Count);
            std::array<uint8_t, 4 * Room> Expected;
            // Expected starts as the destination's starting contents. Only the first Count words
            // are then overwritten, and the loop does not run for a count at or below zero.
            std::memcpy(Expected.data(), (Case.InPlace ? Source : Untouched).data(), 4 * Room);
            for (int32_t i = 0; i < Case.Count; ++i)
                for (int k = 0; k < 4; ++k) Expected[4 * i + k] = Bytes[4 * i + 3 - k];
            std::array<uint8_t, 4 * Room> Got;
            std::memcpy(Got.data(), Dest.data(), Got.size());
            EXPECT_EQ(Got, Expected) << "form " << int(Form) << ", " << Case.Count << " words"
                                     << (Case.InPlace ? " in place" : "");
        }
    }
}

TEST(ByteHelpers, CrcUpdatesGiveTheCatalogueCheckValues) {
    const std::string Check = "123456789";
    // Crc32Update neither presets nor complements: the caller starts from FFFFFFFF and complements
    // the result.
    EXPECT_EQ(~Crc32Update(0xFFFFFFFFu, Check.data(), 9), 0xCBF43926u);
    EXPECT_EQ(Crc16Update(0, Check.data(), 9), 0xBB3Du);
    // Only the low 16 bits take part.
    EXPECT_EQ(Crc16Update(0xABCD0000u, Check.data(), 9), 0xABCDBB3Du);
    // A null pointer leaves the value as it was, just as a size of 0 does.
    EXPECT_EQ(Crc16Update(0x12345678u, nullptr, 9), 0x12345678u);
    EXPECT_EQ(Crc32Update(0x12345678u, Check.data(), 0), 0x12345678u);
    // Fed in pieces the CRC is the same.
    uint32_t Crc = 0xFFFFFFFFu;
    for (char C : Check) Crc = Crc32Update(Crc, &C, 1);
    EXPECT_EQ(~Crc, 0xCBF43926u);
}

TEST(ByteHelpers, RandomizeBytesFollowsTheCongruentialRule) {
    uint8_t Byte = 0;
    // From state 0 with byte 0 the state becomes 0 * 134775813 + 1 = 1; the byte is 1 >> 24 = 0,
    // and the state 1 is returned.
    EXPECT_EQ(RandomizeBytes(0, &Byte, 1), 1u);
    EXPECT_EQ(Byte, 0);
    // A size of 0 or a null pointer returns the seed unchanged.
    EXPECT_EQ(RandomizeBytes(1234, &Byte, 0), 1234u);
    EXPECT_EQ(RandomizeBytes(1234, nullptr, 5), 1234u);
    // A second computation of the rule.
    uint8_t Data[5] = {1, 2, 3, 4, 5};
    uint32_t State = 0xDEADBEEF;
    uint8_t Expected[5];
    for (int i = 0; i < 5; ++i) {
        // Each byte is XORed into the state's low byte. The state then advances, and the byte is
        // replaced by the new state's top 8 bits.
        State = (State & ~0xFFu) | ((State & 0xFFu) ^ Data[i]);
        State = State * 134775813u + 1u;
        Expected[i] = static_cast<uint8_t>(State >> 24);
    }
    // The return value is the final state, so a caller can chain calls.
    EXPECT_EQ(RandomizeBytes(0xDEADBEEF, Data, 5), State);
    EXPECT_EQ(std::vector<uint8_t>(Data, Data + 5), std::vector<uint8_t>(Expected, Expected + 5));
}

TEST(ByteHelpers, TestBlockAndProcessorLevel) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(TestBlock), 32),
              "0123456789ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_GE(ProcessorLevel, 3); // set by the library's start
    // TimeSeed is called twice only to show that it runs.
    const uint32_t A = TimeSeed(), B = TimeSeed();
    (void)A;
    (void)B; // any value is right; it must only not fail
}
