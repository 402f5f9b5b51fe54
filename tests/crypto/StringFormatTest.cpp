/*
 * Checks the string-format registry and the conversions between bytes and text. Formats are found
 * by ID through StringFormatByID, or used through BinaryToFormat and FormatToBinary, which throw
 * EStringFormat for unknown IDs or for text the check refuses. The tests cover round trips of
 * random data, hexadecimal with its prefixes and separators, base 64 padding, and the UU and XX
 * line layout. The last test changes the shared registry, so it restores the library's six formats
 * by calling FinalizeCoreUnit and then InitCoreUnit.
 */
#include "crypto/StringFormat.h"

#include <gtest/gtest.h>
#include <random>

#include "crypto/ByteHelpers.h"
#include "crypto/hashes/RipeMD.h"

using namespace keplo;

namespace {

// Shows bytes as uppercase hexadecimal through format 16, so results compare as readable text.
std::string Hex(const std::string& Bytes) {
    return BinaryToFormat(Bytes, 16);
}

// Each value is cast to char, so values up to 255 keep their low eight bits; {0x01, 0xAB} gives
// two bytes.
std::string Bytes(std::initializer_list<int> Values) {
    std::string S;
    for (int V : Values) S.push_back(static_cast<char>(V));
    return S;
}

// The message of an EStringFormat raised by F, or "" when none is raised.
template <class F> std::string ErrorOf(F&& Fn) {
    try {
        Fn();
    } catch (const EStringFormat& E) {
        return E.what();
    }
    // Reached when Fn returns normally; exceptions of any other type pass through to the test.
    return "";
}

// The six registered IDs, so every encoding runs through the same round-trip loop.
const int32_t kAllIDs[] = {1, 16, 1016, 4196, 21845, 22616};

} // namespace

TEST(StringFormat, TheRegistryHoldsTheSixEncodings) {
    struct {
        int32_t ID;
        const char* ClassName;
        const char* DisplayName;
    } const Table[] = {{1, "TStringFormat", "copy Input to Output"},
                       {16, "TStringFormat_HEX", "Hexadecimal"},
                       {1016, "TStringFormat_HEXL", "Hexadecimal lowercase"},
                       {4196, "TStringFormat_MIME64", "MIME Base 64"},
                       {21845, "TStringFormat_UU", "UU Coding"},
                       {22616, "TStringFormat_XX", "XX Coding"}};
    for (const auto& Row : Table) {
        TStringFormatClass Class = StringFormatByID(Row.ID);
        ASSERT_NE(Class, nullptr) << Row.ID;
        EXPECT_EQ(Class->ClassName(), Row.ClassName);
        EXPECT_EQ(Class->DisplayName(), Row.DisplayName);
        EXPECT_EQ(Class->FormatID(), Row.ID);
    }
    // -1 is not registered itself, yet the lookup returns the base 64 class, the one
    // DefaultFormatID names.
    EXPECT_EQ(StringFormatByID(-1), &TStringFormat_MIME64::ClassInfo);
    EXPECT_EQ(DefaultFormatID, 4196);
    EXPECT_EQ(StringFormatByID(0), nullptr);
    EXPECT_EQ(StringFormatByID(17), nullptr);
    // The short name is the text after the first underscore; a name without one, as TStringFormat,
    // stays whole, and a null class gives an empty string.
    EXPECT_EQ(ShortClassName(&TStringFormat_MIME64::ClassInfo), "MIME64");
    EXPECT_EQ(ShortClassName(&TStringFormat::ClassInfo), "TStringFormat");
    EXPECT_EQ(ShortClassName(THash_RipeMD256::ClassInfo.ClassName), "RipeMD256");
    EXPECT_EQ(ShortClassName("TCipher_Blowfish"), "Blowfish");
    EXPECT_EQ(ShortClassName(TStringFormatClass(nullptr)), "");
}

TEST(StringFormat, EveryEncodingRoundTripsArbitraryBytes) {
    std::string All;
    // All 256 byte values in order, so each value passes through every encoding.
    for (int i = 0; i < 256; ++i) All.push_back(static_cast<char>(i));
    // A fixed seed makes the random data, and so any failure, repeat from run to run.
    std::mt19937 Random(5);
    for (int32_t ID : kAllIDs) {
        ASSERT_EQ(FormatToBinary(BinaryToFormat(All, ID), ID), All) << ID;
        // Sizes 1 to 200 reach every remainder of a 3-byte base 64 group and span several 45-byte
        // UU lines.
        for (std::size_t Size = 1; Size <= 200; ++Size) {
            std::string Data(Size, '\0');
            for (auto& C : Data) C = static_cast<char>(Random());
            const std::string Text = BinaryToFormat(Data, ID);
            ASSERT_EQ(FormatToBinary(Text, ID), Data) << ID << " " << Size;
        }
    }
    // -1 is base 64 both ways.
    EXPECT_EQ(BinaryToFormat("ABC", -1), "QUJD");
    EXPECT_EQ(FormatToBinary("QUJD", -1), "ABC");
}

TEST(StringFormat, IdsZeroUnknownAndEmptyInput) {
    // ID 0 gives an empty result with no exception, unlike the unknown 99 below.
    EXPECT_EQ(BinaryToFormat("abc", 0), "");
    EXPECT_EQ(FormatToBinary("abc", 0), "");
    EXPECT_EQ(ErrorOf([] { BinaryToFormat("abc", 99); }), "String Format \"99\" not exists.");
    EXPECT_EQ(ErrorOf([] { FormatToBinary("abc", 99); }), "String Format \"99\" not exists.");
    // Empty input gives empty output with no error, even for the unknown ID 99.
    EXPECT_EQ(BinaryToFormat("", 99), "");
    EXPECT_EQ(FormatToBinary("", 99), "");
    EXPECT_EQ(BinaryToFormat(nullptr, 5, 16), "");
    // A negative length reads up to the terminating zero.
    EXPECT_EQ(BinaryToFormat("\x01\xAB", -1, 16), "01AB");
    EXPECT_EQ(FormatToBinary("01AB", -1, 16), "\x01\xAB");
}

TEST(StringFormat, Hexadecimal) {
    const std::string B = Bytes({0x01, 0xAB, 0xFF});
    // Encoding writes two digits per byte, uppercase for 16 and lowercase for 1016, while decoding
    // accepts both cases under either ID.
    EXPECT_EQ(BinaryToFormat(B, 16), "01ABFF");
    EXPECT_EQ(BinaryToFormat(B, 1016), "01abff");
    for (int32_t ID : {16, 1016}) {
        EXPECT_EQ(FormatToBinary("01ABFF", ID), B);
        EXPECT_EQ(FormatToBinary("01abff", ID), B);
        // Every prefix, suffix and bracket form here reads as the single byte 1F.
        for (const char* Text : {"0x1F", "$1F", "1F", "1Fh", "1f", "0X1f", "(1F)"})
            EXPECT_EQ(Hex(FormatToBinary(Text, ID)), "1F") << Text;
        EXPECT_EQ(Hex(FormatToBinary("de ad", ID)), "DEAD");
        EXPECT_EQ(Hex(FormatToBinary("ABC", ID)), "AB"); // the odd half byte goes
        // A marker drops the digits read before it, so 12 is lost and only 34 remains.
        EXPECT_EQ(Hex(FormatToBinary("12 0x34", ID)), "34");
        // After the first 0x restarts, the later 0 is a digit and its x is skipped: digits 1 2 0 3
        // 4 give 12 03, and the odd 4 is dropped.
        EXPECT_EQ(Hex(FormatToBinary("0x12 0x34", ID)), "1203");
        // A semicolon is skipped like a blank.
        EXPECT_EQ(Hex(FormatToBinary("1F;2E", ID)), "1F2E");
        // only the first marker restarts: the later "0" of "0x2E" is a digit
        EXPECT_EQ(Hex(FormatToBinary("{0x1F, 0x2E}", ID)), "1F02");
    }
    // G is no hex digit, so FormatToBinary refuses the text; the message carries the format's
    // display name.
    EXPECT_EQ(ErrorOf([] { FormatToBinary("0x1G", 16); }),
              "Input is not an valid Hexadecimal Format.");
    EXPECT_EQ(ErrorOf([] { FormatToBinary("0x1G", 1016); }),
              "Input is not an valid Hexadecimal lowercase Format.");
    // The class itself skips what it does not know; only FormatToBinary refuses it.
    EXPECT_EQ(Hex(TStringFormat_HEX::ClassInfo.TextToBinary("1G2", 3)), "12");
}

TEST(StringFormat, Base64) {
    EXPECT_EQ(BinaryToFormat("ABC", 4196), "QUJD");
    // One byte past a group of three gives two characters and two pad signs; two bytes past give
    // three characters and one pad sign.
    EXPECT_EQ(BinaryToFormat("ABCD", 4196), "QUJDRA==");
    EXPECT_EQ(BinaryToFormat("ABCDE", 4196), "QUJDREU=");
    // Bytes FB FF produce the two characters beyond letters and digits, + and /.
    EXPECT_EQ(BinaryToFormat(Bytes({0xFB, 0xFF}), 4196), "+/8=");
    // Decoding accepts text with its padding left off.
    EXPECT_EQ(FormatToBinary("QUJDRA", 4196), "ABCD");
    EXPECT_EQ(FormatToBinary("QUJDRA==", 4196), "ABCD");
    EXPECT_EQ(FormatToBinary("QUJD\r\n", 4196), "ABC");
    // Blanks and line breaks anywhere in the text are skipped.
    EXPECT_EQ(FormatToBinary("QU JD\r\nRE U=", 4196), "ABCDE");
    // Pad signs alone, or line breaks alone, decode to no bytes.
    EXPECT_EQ(FormatToBinary("====", 4196), "");
    EXPECT_EQ(FormatToBinary("\r\n", 4196), "");
    EXPECT_EQ(ErrorOf([] { FormatToBinary("QUJD.", 4196); }),
              "Input is not an valid MIME Base 64 Format.");
    // An exclamation mark inside the text is refused as well.
    EXPECT_NE(ErrorOf([] { FormatToBinary("QU!JD", 4196); }), "");
}

TEST(StringFormat, UUAndXX) {
    // The first character gives the line's byte count, 3 being # in the UU table, and four
    // characters follow for the three bytes.
    EXPECT_EQ(BinaryToFormat("Cat", 21845), "#0V%T");
    EXPECT_EQ(FormatToBinary("#0V%T", 21845), "Cat");
    const std::string Bytes45(45, 'x'), Bytes46(46, 'x');
    const std::string Line45 = BinaryToFormat(Bytes45, 21845);
    // A full line holds 45 bytes: the length character M, at position 45, plus 60 data characters,
    // 61 in all.
    ASSERT_EQ(Line45.size(), 61u);
    EXPECT_EQ(Line45[0], 'M');
    const std::string Line46 = BinaryToFormat(Bytes46, 21845);
    ASSERT_EQ(Line46.size(), 66u);
    EXPECT_EQ(Line46.substr(0, 61), Line45);
    // The 46th byte starts a second line with no break before it: ! for one byte, then four
    // characters for its padded group, 66 characters in all.
    EXPECT_EQ(Line46[61], '!');
    // XX writes the same positions of its own table.
    const std::string UUTable =
        "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
    const std::string XXTable = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (const std::string& Data : {std::string("Cat"), Bytes46, std::string("\x00\xFF\x10", 3)}) {
        const std::string UU = BinaryToFormat(Data, 21845), XX = BinaryToFormat(Data, 22616);
        ASSERT_EQ(UU.size(), XX.size());
        // Each XX character sits at the same table position as its UU one.
        for (std::size_t i = 0; i < UU.size(); ++i) EXPECT_EQ(XXTable[UUTable.find(UU[i])], XX[i]);
    }
    // Position 45 of the XX table is h, so h starts a full XX line.
    EXPECT_EQ(BinaryToFormat(Bytes45, 22616)[0], 'h');
    // Blanks before a line or between lines are refused.
    for (const std::string& Text :
         {std::string(" #0V%T"), std::string("#0V%T\r\n#0V%T"), Line45 + "\n" + Line45})
        EXPECT_EQ(ErrorOf([&] { FormatToBinary(Text, 21845); }),
                  "Input is not an valid UU Coding Format.")
            << Text;
    // Two full lines joined with no break decode to the bytes of both.
    EXPECT_EQ(FormatToBinary(Line45 + Line45, 21845), Bytes45 + Bytes45);
    // Separators inside a line are skipped.
    EXPECT_EQ(FormatToBinary("#0V %T", 21845), "Cat");
    // A line whose length character is too large.
    EXPECT_NE(ErrorOf([] { FormatToBinary("N0V%T", 21845); }), "");
}

TEST(StringFormat, UUDecodingNeverMakesUpBytes) {
    // Passes the check ((4 * 3 + 2) / 3 = 4 data characters) but the class itself must not
    // read past the text: the one group there is gives 3 bytes; a line that announces more
    // than its groups hold is refused.
    const auto& UU = TStringFormat_UU::ClassInfo;
    // The single group of four characters gives the 3 bytes that # announces.
    EXPECT_EQ(UU.TextToBinary("#0V%T", 5), "Cat");
    // $ announces 4 bytes but the only group gives 3, so the class throws instead of making up a
    // fourth.
    EXPECT_NE(ErrorOf([&] { UU.TextToBinary("$0V%T", 5); }), "");
    // Three characters are not a whole group, so the line is refused.
    EXPECT_NE(ErrorOf([&] { UU.TextToBinary("#0V", 3); }), "");
    // M announces 45 bytes on a line that holds a single group.
    EXPECT_NE(ErrorOf([] { FormatToBinary("M0V%T", 21845); }), "");
}

TEST(StringFormat, RegisteringAnIdAgainReplacesItInPlace) {
    class TOtherHex : public TStringFormat_HEX {
    public:
        std::string_view ClassName() const override { return "TOtherHex"; }
        std::string DisplayName() const override { return TStringFormat::DisplayName(); }
    };
    static const TOtherHex Other;
    // The list ends with nullptr; registering ID 16 again puts Other in the hex class's place.
    RegisterStringFormats({&Other, nullptr});
    EXPECT_EQ(StringFormatByID(16), &Other);
    EXPECT_EQ(Other.DisplayName(), "TOtherHex"); // a subclass without its own name
    EXPECT_EQ(BinaryToFormat("\x1F", 16), "1F");
    // back to the library's six
    FinalizeCoreUnit();
    // After finalizing, the registry holds nothing, so lookups fail until InitCoreUnit registers
    // the six classes again.
    EXPECT_EQ(StringFormatByID(16), nullptr);
    InitCoreUnit();
    EXPECT_EQ(StringFormatByID(16), &TStringFormat_HEX::ClassInfo);
}
