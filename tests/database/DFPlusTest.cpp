/*
 * Tests TDF, a byte buffer that stores 32-bit integers as four little-endian bytes and strings as
 * one length byte followed by the bytes. A fresh TDF holds 8192 zero bytes at position -1. Writing
 * leaves the position on the last byte written, and the buffer grows in 8192-byte zeroed steps
 * when a write passes its end. LoadFromBytes replaces the buffer with exactly the given bytes at
 * position 0, and each read then moves past what it took. In these tests a failed read throws
 * EDFReadError and leaves the position alone, and an over-long string is refused before any byte
 * is written.
 */
#include "database/DFPlus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

using namespace keplo;

namespace {

std::string Bytes(std::initializer_list<unsigned> Values) {
    std::string Result;
    for (unsigned V : Values) Result += static_cast<char>(V);
    return Result;
}

// Wraps at 256: Pattern(37) is 7 * 37 + 3 = 262, stored as 6.
std::uint8_t Pattern(std::size_t i) {
    return static_cast<std::uint8_t>(i * 7 + 3);
}

} // namespace

TEST(DFPlus, StartsAsOneZeroedStepBeforeItsFirstByte) {
    TDF Data;
    EXPECT_EQ(Data.Buffer().size(), 8192u);
    EXPECT_EQ(Data.Buffer(), std::vector<std::uint8_t>(8192, 0));
    EXPECT_EQ(Data.Position(), -1);
    EXPECT_TRUE(Data.WrittenBytes().empty());

    Data.WriteByte(0xAB);
    EXPECT_EQ(Data.Position(), 0);
    EXPECT_EQ(Data.WrittenBytes(), Bytes({0xAB}));
}

TEST(DFPlus, IntegersAreLittleEndianTwosComplement) {
    struct Case {
        std::int32_t Value;
        std::string Stored;
    };
    const Case Cases[] = {
        {0, Bytes({0, 0, 0, 0})},
        {258, Bytes({0x02, 0x01, 0x00, 0x00})},
        {-1, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {-2, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
        {0x12345678, Bytes({0x78, 0x56, 0x34, 0x12})},
        {std::numeric_limits<std::int32_t>::max(), Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
        {std::numeric_limits<std::int32_t>::min(), Bytes({0x00, 0x00, 0x00, 0x80})},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Value);
        TDF Out;
        Out.WriteInt(C.Value);
        EXPECT_EQ(Out.WrittenBytes(), C.Stored);
        // Writing four bytes leaves the position at 3, the last index written, while reading them
        // from a loaded buffer leaves it at 4, the next byte.
        EXPECT_EQ(Out.Position(), 3);

        TDF In;
        In.LoadFromBytes(C.Stored);
        EXPECT_EQ(In.ReadInt(), C.Value);
        EXPECT_EQ(In.Position(), 4);
    }
}

TEST(DFPlus, StringsCarryOneLengthByteAndAnyBytes) {
    const std::string Cases[] = {
        "",
        "a",
        std::string("\0\xFF\0", 3),
        "\xCF\xE0\xF0\xEE\xEB\xFC:", // Пароль:
        std::string(255, '\xFF'),
        std::string(255, '\0'),
    };
    for (const std::string& Value : Cases) {
        SCOPED_TRACE(Value.size());
        TDF Out;
        Out.WriteStr(Value);
        // The 255-byte cases use the largest length byte, 0xFF.
        const std::string Stored = std::string(1, static_cast<char>(Value.size())) + Value;
        EXPECT_EQ(Out.WrittenBytes(), Stored);

        TDF In;
        In.LoadFromBytes(Stored);
        EXPECT_EQ(In.ReadStr(), Value);
        EXPECT_EQ(In.Position(), static_cast<std::int32_t>(Stored.size()));
        EXPECT_EQ(In.Remaining(), 0u);
    }
}

TEST(DFPlus, LongerStringIsRefusedBeforeAnythingIsWritten) {
    // Each length is above 255, the most one length byte holds; afterwards only "\x02ok" is
    // present and the position stays at 2, its last index.
    for (std::size_t Length : {256u, 300u, 511u, 70000u}) {
        SCOPED_TRACE(Length);
        TDF Out;
        Out.WriteStr("ok");
        EXPECT_THROW(Out.WriteStr(std::string(Length, 'x')), EDFStringTooLong);
        EXPECT_EQ(Out.Position(), 2);
        EXPECT_EQ(Out.WrittenBytes(), "\x02ok");
        // The buffer is still usable after the refusal.
        Out.WriteStr("z");
        EXPECT_EQ(Out.WrittenBytes(), "\x02ok\x01z");
    }
    try {
        TDF Out;
        Out.WriteStr(std::string(256, 'x'));
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_NE(E.Message().find("255"), std::string::npos) << E.Message();
    }
}

TEST(DFPlus, GrowsInStepsAndKeepsEveryByte) {
    TDF Out;
    for (std::size_t i = 0; i < 8192; ++i) Out.WriteByte(Pattern(i));
    // Indices 0 to 8191 fill the first step exactly, the write at 8192 adds a second step and the
    // write at 16384 a third, giving 24576 bytes for 16385 written.
    EXPECT_EQ(Out.Buffer().size(), 8192u) << "exactly 8192 bytes fit the first buffer";
    Out.WriteByte(Pattern(8192));
    EXPECT_EQ(Out.Buffer().size(), 16384u);
    EXPECT_EQ(Out.Buffer()[8193], 0) << "new bytes are zero";
    for (std::size_t i = 8193; i < 16385; ++i) Out.WriteByte(Pattern(i));
    EXPECT_EQ(Out.Buffer().size(), 24576u);
    EXPECT_EQ(Out.Position(), 16384);
    EXPECT_EQ(Out.Buffer()[8192], Pattern(8192));
    EXPECT_EQ(Out.Buffer()[16384], Pattern(16384));

    const std::string Written(Out.WrittenBytes());
    // WrittenBytes stops at the position and leaves out the zeroed rest of the last step.
    ASSERT_EQ(Written.size(), 16385u);
    TDF In;
    In.LoadFromBytes(Written);
    for (std::size_t i = 0; i < Written.size(); ++i) ASSERT_EQ(In.ReadByte(), Pattern(i)) << i;
    EXPECT_THROW(In.ReadByte(), EDFReadError);
}

TEST(DFPlus, ReadsPastTheEndFailAndLeaveThePosition) {
    struct Case {
        const char* Name;
        std::string Stored;
        int Skip; // bytes read successfully first
        int Read; // 0: byte, 1: int, 2: string
    };
    // The Skip bytes are read first, and then the read chosen by Read finds too little: "\x05abcd"
    // announces five bytes but holds four.
    const Case Cases[] = {
        {"byte from nothing", "", 0, 0},
        {"byte after the last", "a", 1, 0},
        {"int from three bytes", "abc", 0, 1},
        {"int after one byte", "abcd", 1, 1},
        {"string without its length", "", 0, 2},
        {"string shorter than its length",
         "\x05"
         "abcd",
         0, 2},
        {"string of 255 with 254", "\xFF" + std::string(254, 'x'), 0, 2},
        {"string after the end", "a", 1, 2},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDF In;
        In.LoadFromBytes(C.Stored);
        for (int i = 0; i < C.Skip; ++i) In.ReadByte();
        const std::int32_t Before = In.Position();
        switch (C.Read) {
        case 0:
            EXPECT_THROW(In.ReadByte(), EDFReadError);
            break;
        case 1:
            EXPECT_THROW(In.ReadInt(), EDFReadError);
            break;
        default:
            EXPECT_THROW(In.ReadStr(), EDFReadError);
            break;
        }
        // Even a read that fails partway through an int or a string must leave the position where
        // it was.
        EXPECT_EQ(In.Position(), Before);
    }
}

// Reading several strings at once is the same as one ReadStr after another: the same
// values, the same position after them, and on a stream that ends inside one of them the
// same failure, with the values before it read and the ones from it on untouched.
TEST(DFPlus, ReadStrsReadsAsOneReadStrAfterAnother) {
    const std::string Long(40, 'L'), Short = "abc";
    struct Case {
        const char* Name;
        std::string Stored;
        std::size_t Fits; // the strings that are there whole
    };
    const auto Str = [](const std::string& Text) {
        return std::string(1, static_cast<char>(Text.size())) + Text;
    };
    // In "ends at the third's length byte" two strings use up the stream, so the third read finds
    // no length byte.
    const Case Cases[] = {
        {"all there", Str(Short) + Str("") + Str(Long) + Str(std::string(255, '\xFF')), 4},
        {"ends in the third", Str(Short) + Str(Long) + Str(Long).substr(0, 10), 2},
        {"ends at the third's length byte", Str(Long) + Str(Short), 2},
        {"nothing there", "", 0},
        {"a length past the end first", Bytes({5, 'x'}), 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The values start as a loaded database's records do (empty) or hold older texts,
        // short and long, which a failed read must leave as they were.
        const SecureString Before[4] = {"", "old", SecureString(std::string(30, 'o')), ""};
        SecureString One[4], Many[4];
        std::copy(std::begin(Before), std::end(Before), One);
        std::copy(std::begin(Before), std::end(Before), Many);

        TDF InOne, InMany;
        InOne.LoadFromBytes(C.Stored);
        InMany.LoadFromBytes(C.Stored);
        bool OneFailed = false, ManyFailed = false;
        try {
            for (SecureString& Value : One) InOne.ReadStr(Value);
        } catch (const EDFReadError&) {
            OneFailed = true;
        }
        try {
            InMany.ReadStrs(Many);
        } catch (const EDFReadError&) {
            ManyFailed = true;
        }
        EXPECT_EQ(OneFailed, C.Fits < 4);
        EXPECT_EQ(ManyFailed, OneFailed);
        EXPECT_EQ(InMany.Position(), InOne.Position());
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Many[i], One[i]);
            // Values from the failing string on keep their Before texts.
            if (i >= C.Fits) {
                EXPECT_EQ(Many[i], Before[i]);
            }
        }
    }
    // A buffer never loaded (the position before its first byte) reads nothing.
    TDF Fresh;
    // An unloaded buffer at position -1 must fail without changing either the values or the
    // position.
    SecureString Values[2] = {"keep", ""};
    EXPECT_THROW(Fresh.ReadStrs(Values), EDFReadError);
    EXPECT_EQ(Values[0], "keep");
    EXPECT_EQ(Fresh.Position(), -1);
    // No strings: nothing read, nothing moved.
    TDF In;
    In.LoadFromBytes(Str(Short));
    // An empty list reads nothing, so the position stays at 0 although a whole string is there.
    In.ReadStrs({});
    EXPECT_EQ(In.Position(), 0);
}

TEST(DFPlus, ReadingABufferThatWasWrittenStaysInside) {
    // Before the first write the position is -1; a read there must not touch index -1.
    TDF Fresh;
    // Nothing counts as remaining even though the 8192 zero bytes exist.
    EXPECT_EQ(Fresh.Remaining(), 0u);
    EXPECT_THROW(Fresh.ReadByte(), EDFReadError);
    EXPECT_FALSE(Fresh.ReadIfMatches("x"));
}

TEST(DFPlus, ReadIfMatchesTakesOnlyAnExactMatch) {
    TDF In;
    In.LoadFromBytes("\x06PWD110rest");
    EXPECT_FALSE(In.ReadIfMatches("\x06PWD111"));
    // A pattern longer than what remains fails without reading past the end, and neither miss
    // moves the position.
    EXPECT_FALSE(In.ReadIfMatches("\x06PWD110rest!")); // longer than what is left
    EXPECT_EQ(In.Position(), 0);
    EXPECT_TRUE(In.ReadIfMatches("\x06PWD110"));
    EXPECT_EQ(In.Position(), 7);
    EXPECT_EQ(In.Remaining(), 4u);
    EXPECT_TRUE(In.ReadIfMatches(""));
    EXPECT_EQ(In.Position(), 7);
}

TEST(DFPlus, LoadFromBytesReplacesTheBuffer) {
    TDF Data;
    Data.WriteStr("old");
    // The buffer becomes exactly the two loaded bytes rather than a whole step, and they read back
    // as a length-1 string holding a zero byte.
    Data.LoadFromBytes(std::string("\x01\x00", 2));
    EXPECT_EQ(Data.Buffer().size(), 2u);
    EXPECT_EQ(Data.Position(), 0);
    EXPECT_EQ(Data.Remaining(), 2u);
    EXPECT_EQ(Data.ReadStr(), std::string(1, '\0'));

    Data.LoadFromBytes("");
    EXPECT_TRUE(Data.Buffer().empty());
    EXPECT_EQ(Data.Remaining(), 0u);
    EXPECT_THROW(Data.ReadStr(), EDFReadError);
}
