/*
 * Checks TPwd's empty and default state and its binary stream format from both sides. RefStream
 * encodes the layout independently of TPwd, so WriteStream output is compared byte for byte
 * against it. FillRich builds a source that uses the edges of the format, and FillBefore builds a
 * target whose state must survive every rejected read. ReadInto sorts each ReadStream outcome into
 * read, no tag, or damaged. Every failing case then compares a Snapshot taken before the read, and
 * static_asserts pin the text fields to SecureString.
 */
#include "database/PwdDefs.h"

#include "DbTestSupport.h"
#include "base/Cp1251.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

using namespace keplo;
using keplo::test::Snapshot;

namespace {

// A second, plain encoder of the stream layout, so that the stream TPwd writes is checked
// against the layout itself rather than against its own reader.
struct RefStream {
    std::string Bytes;
    // Only the low 8 bits of V are kept.
    RefStream& Byte(unsigned V) {
        Bytes += static_cast<char>(V);
        return *this;
    }
    // Writes the low 32 bits, least significant byte first: 5 becomes 05 00 00 00 and -1 becomes
    // FF FF FF FF.
    RefStream& Int(std::int64_t V) {
        const auto U = static_cast<std::uint32_t>(V);
        for (int i = 0; i < 4; ++i) Byte((U >> (8 * i)) & 0xFF);
        return *this;
    }
    // One length byte, then the raw bytes with no scrambling. The length byte truncates, so
    // strings over 255 bytes cannot be encoded.
    RefStream& Str(std::string_view S) {
        Byte(S.size());
        Bytes += S;
        return *this;
    }
    // The tag is written like any string, giving the 7-byte prefix 06 'P' 'W' 'D' '1' '1' '0'.
    RefStream& Tag() { return Str("PWD110"); }
    // The fixed part is 18 bytes: a title length, a FieldCount byte, 4 id bytes, six caption
    // lengths and six kind bytes.
    RefStream& Section(const TSection& S) {
        Str(S.Title).Byte(S.FieldCount).Int(S.ID);
        for (const auto& C : S.Captions) Str(C);
        for (auto K : S.Kinds) Byte(K);
        return *this;
    }
    // The fixed part is 11 bytes: 4 section-id bytes, six value lengths and one comment length.
    RefStream& Item(const TPwdItem& I) {
        Int(I.SectionID);
        for (const auto& V : I.Values) Str(V);
        return Str(I.Comment);
    }
};

// Turns the UTF-8 source literals into the single-byte Cyrillic encoding the stream stores.
std::string Cp(const char* Utf8) {
    return Utf8ToCp1251(Utf8);
}

// Kinds cycle through (Seed + f) mod 3, so every section holds all three kinds. Caption numbers
// such as "cap10" differ from seed to seed.
TSection MakeSection(std::string Title, std::uint8_t FieldCount, std::int32_t ID, int Seed) {
    TSection S;
    S.Title = std::move(Title);
    S.FieldCount = FieldCount;
    S.ID = ID;
    for (int f = 0; f < MaxFieldCount; ++f) {
        S.Captions[f] = "cap" + std::to_string(Seed * 10 + f);
        S.Kinds[f] = static_cast<TFieldKind>((Seed + f) % 3);
    }
    return S;
}

TPwdItem MakeItem(std::int32_t SectionID, int Seed) {
    TPwdItem I;
    I.SectionID = SectionID;
    for (int f = 0; f < MaxFieldCount; ++f) I.Values[f] = "v" + std::to_string(Seed * 10 + f);
    I.Comment = "comment " + std::to_string(Seed);
    return I;
}

// A database that uses what the stream can hold: every FieldCount, all three kinds,
// bytes 00 and FF, Cyrillic text, strings of 0 and 255 bytes, entries of a section that
// does not exist, negative IDs, and arrays longer than their counts.
void FillRich(TPwd& Pwd) {
    // Section n has FieldCount n and id n * 3, so counts 1 through 6 all appear.
    Pwd.FileName = "rich.kvd";
    Pwd.Password = "p\xE0ss";
    for (int n = 1; n <= MaxFieldCount; ++n)
        Pwd.Sections.push_back(MakeSection("S" + std::to_string(n), n, n * 3, n));
    Pwd.Sections[0].Title = Cp("Почта");
    // Embedded NUL and 0xFF bytes check that strings are handled by their length, not by a
    // terminator.
    Pwd.Sections[1].Captions[0] = std::string("\0\xFF\0", 3);
    Pwd.Sections[1].Captions[5] = std::string(255, '\xFF');
    Pwd.Sections[2].Captions[2] = "";
    Pwd.Sections[3].ID = -7;
    Pwd.Sections[4].Title = "";
    // The count is six, so the seventh section pushed next lies outside the database.
    Pwd.SectionCount = MaxFieldCount;
    Pwd.Sections.push_back(MakeSection("beyond the count", 3, 99, 9));

    Pwd.Items.push_back(MakeItem(3, 1));
    Pwd.Items.push_back(MakeItem(-7, 2));
    Pwd.Items.push_back(MakeItem(12345, 3)); // names no section
    Pwd.Items.push_back(MakeItem(6, 4));
    Pwd.Items[0].Values[0] = Cp("Ёлка ёж");
    // A 255-byte value is the longest that one length byte can hold.
    Pwd.Items[1].Values[3] = std::string(255, '\0');
    Pwd.Items[2].Comment = "line 1\r\nline 2\r\n" + std::string(1, '\xFF');
    Pwd.Items[3].Comment = std::string(255, 'c');
    Pwd.Items[3].Values = {};
    Pwd.ItemCount = 4;
    // Two entries beyond ItemCount, like the extra section, must not be written.
    Pwd.Items.push_back(MakeItem(3, 8));
    Pwd.Items.push_back(MakeItem(3, 9));
}

// Only elements below the counts are encoded; this assumes both counts fit their arrays.
std::string RefOf(const TPwd& Pwd) {
    RefStream R;
    R.Tag().Int(Pwd.SectionCount);
    for (int i = 0; i < Pwd.SectionCount; ++i) R.Section(Pwd.Sections[i]);
    R.Int(Pwd.ItemCount);
    for (int i = 0; i < Pwd.ItemCount; ++i) R.Item(Pwd.Items[i]);
    return R.Bytes;
}

std::string StreamOf(const TPwd& Pwd) {
    TDF Data;
    Pwd.WriteStream(Data);
    return std::string(Data.WrittenBytes());
}

// The database a read is tried on; what it holds must survive every failed read.
void FillBefore(TPwd& Pwd) {
    Pwd.FileName = "before.kvd";
    Pwd.Password = "old password";
    // The arrays are longer than their counts (three sections with count 2, three entries with
    // count 2). A read that touched elements past the counts would therefore also change the
    // Snapshot.
    Pwd.Sections = DefaultSections();
    Pwd.Sections.push_back(MakeSection("spare", 2, 5, 5));
    Pwd.SectionCount = 2;
    Pwd.Items = {MakeItem(1, 1), MakeItem(2, 2), MakeItem(1, 3)};
    Pwd.ItemCount = 2;
}

enum class ReadResult { Read, NoTag, Damaged };

// Any exception other than EPwdDamaged is passed on to the test.
ReadResult ReadInto(TPwd& Pwd, const std::string& Stream) {
    TDF Data;
    Data.LoadFromBytes(Stream);
    try {
        return Pwd.ReadStream(Data) ? ReadResult::Read : ReadResult::NoTag;
    } catch (const EPwdDamaged&) {
        return ReadResult::Damaged;
    }
}

} // namespace

TEST(PwdDefs, DefaultSectionsAreWebAndApps) {
    const std::vector<TSection> S = DefaultSections();
    ASSERT_EQ(S.size(), 2u);
    TSection Web;
    Web.Title = "Web";
    Web.FieldCount = 4;
    Web.ID = 1;
    Web.Captions = {
        Cp("Аккаунт:"), Cp("Имя пользователя:"), Cp("Пароль:"), Cp("Web-сайт:"), "", ""};
    Web.Kinds = {fkNormal, fkNormal, fkSecret, fkLaunchable, fkNormal, fkNormal};
    TSection Apps;
    Apps.Title = "Apps";
    Apps.FieldCount = 4;
    Apps.ID = 2;
    Apps.Captions = {
        Cp("Название:"), Cp("Имя пользователя:"), Cp("Компания:"), Cp("Серийный номер:"), "", ""};
    Apps.Kinds = {fkNormal, fkNormal, fkNormal, fkSecret, fkNormal, fkNormal};
    EXPECT_EQ(S[0], Web);
    EXPECT_EQ(S[1], Apps);
    // Kinds are written as single bytes, so their numeric values and their one-byte size are part
    // of the format.
    EXPECT_EQ(static_cast<int>(fkNormal), 0);
    EXPECT_EQ(static_cast<int>(fkLaunchable), 1);
    EXPECT_EQ(static_cast<int>(fkSecret), 2);
    EXPECT_EQ(sizeof(TFieldKind), 1u);
}

TEST(PwdDefs, NewDatabaseIsEmpty) {
    TPwd Pwd;
    EXPECT_EQ(Pwd.DataFile, nullptr);
    EXPECT_TRUE(Pwd.FileName.empty());
    EXPECT_TRUE(Pwd.Password.empty());
    EXPECT_TRUE(Pwd.Sections.empty());
    EXPECT_TRUE(Pwd.Items.empty());
    EXPECT_EQ(Pwd.SectionCount, 0);
    EXPECT_EQ(Pwd.ItemCount, 0);
}

// The part of each array that belongs to the database: the count, held to the array's ends
// whichever way the count is out of step.
TEST(PwdDefs, InUseIsTheCountHeldToTheArray) {
    struct Case {
        std::int32_t Count;
        std::size_t Size;
        int InUse;
    } const Cases[] = {
        {0, 0, 0}, {0, 3, 0},  {2, 3, 2},         {3, 3, 3},         {4, 3, 3},
        {5, 0, 0}, {-1, 3, 0}, {INT32_MIN, 3, 0}, {INT32_MAX, 3, 3},
    };
    for (const Case& C : Cases) {
        TPwd Pwd;
        Pwd.Sections.resize(C.Size);
        Pwd.SectionCount = C.Count;
        Pwd.Items.resize(C.Size);
        Pwd.ItemCount = C.Count;
        EXPECT_EQ(Pwd.SectionsInUse(), C.InUse) << C.Count << " of " << C.Size;
        EXPECT_EQ(Pwd.ItemsInUse(), C.InUse) << C.Count << " of " << C.Size;
    }
    // Each answers for its own array only.
    TPwd Pwd;
    Pwd.Sections.resize(2);
    Pwd.SectionCount = 2;
    Pwd.Items.resize(5);
    Pwd.ItemCount = 4;
    EXPECT_EQ(Pwd.SectionsInUse(), 2);
    EXPECT_EQ(Pwd.ItemsInUse(), 4);
}

TEST(PwdStream, DefaultDatabaseIs149Bytes) {
    TPwd Pwd;
    Pwd.Sections = DefaultSections();
    Pwd.SectionCount = 2;
    const std::string Stream = StreamOf(Pwd);
    // 149 = 15 for the tag and counts, plus Web at 18 + 3 + 41 caption bytes, plus Apps at 18 + 4
    // + 50 caption bytes.
    EXPECT_EQ(Stream.size(), 149u);
    // The head is the tag, section count 2, the title "Web" with its length 3, FieldCount 4 and id
    // 1.
    const unsigned char Head[] = {0x06, 0x50, 0x57, 0x44, 0x31, 0x31, 0x30, 0x02, 0x00, 0x00,
                                  0x00, 0x03, 0x57, 0x65, 0x62, 0x04, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(Stream.substr(0, sizeof Head),
              std::string(reinterpret_cast<const char*>(Head), sizeof Head));
    EXPECT_EQ(Stream, RefOf(Pwd));
}

TEST(PwdStream, EmptyDatabaseIs15Bytes) {
    TPwd Pwd;
    // 7 tag bytes and two zero counts of 4 bytes each.
    EXPECT_EQ(StreamOf(Pwd), std::string("\x06PWD110\0\0\0\0\0\0\0\0", 15));
}

TEST(PwdStream, WritesOnlyTheElementsUpToTheCounts) {
    TPwd Pwd;
    FillRich(Pwd);
    ASSERT_GT(Pwd.Sections.size(), static_cast<std::size_t>(Pwd.SectionCount));
    ASSERT_GT(Pwd.Items.size(), static_cast<std::size_t>(Pwd.ItemCount));
    EXPECT_EQ(StreamOf(Pwd), RefOf(Pwd));

    // The size from the layout: the tag and both counts take 15 bytes, a section 18 plus
    // its strings, an entry 11 plus its strings.
    std::size_t Expected = 15;
    for (int i = 0; i < Pwd.SectionCount; ++i) {
        Expected += 18 + Pwd.Sections[i].Title.size();
        for (const auto& C : Pwd.Sections[i].Captions) Expected += C.size();
    }
    for (int i = 0; i < Pwd.ItemCount; ++i) {
        Expected += 11 + Pwd.Items[i].Comment.size();
        for (const auto& V : Pwd.Items[i].Values) Expected += V.size();
    }
    EXPECT_EQ(StreamOf(Pwd).size(), Expected);
}

TEST(PwdStream, RoundTripKeepsEverything) {
    TPwd Source;
    FillRich(Source);
    const std::string Stream = StreamOf(Source);

    TPwd Target;
    FillBefore(Target);
    TDF Data;
    Data.LoadFromBytes(Stream);
    ASSERT_TRUE(Target.ReadStream(Data));
    EXPECT_EQ(Data.Remaining(), 0u);

    EXPECT_EQ(Target.SectionCount, Source.SectionCount);
    EXPECT_EQ(Target.ItemCount, Source.ItemCount);
    // After a read the arrays are trimmed to the counts read, dropping FillBefore's spare
    // elements.
    ASSERT_EQ(Target.Sections.size(), static_cast<std::size_t>(Source.SectionCount));
    ASSERT_EQ(Target.Items.size(), static_cast<std::size_t>(Source.ItemCount));
    for (int i = 0; i < Source.SectionCount; ++i)
        EXPECT_EQ(Target.Sections[i], Source.Sections[i]) << "section " << i;
    for (int i = 0; i < Source.ItemCount; ++i)
        EXPECT_EQ(Target.Items[i], Source.Items[i]) << "entry " << i;
    // Only sections and entries come from the stream.
    EXPECT_EQ(Target.Password, "old password");
    EXPECT_EQ(Target.FileName, "before.kvd");
    // Writing the target again reproduces the stream, so nothing read is lost or reshaped.
    EXPECT_EQ(StreamOf(Target), Stream);
}

TEST(PwdStream, ValidOddStreamsAreRead) {
    struct Case {
        const char* Name;
        std::string Stream;
        int Sections, Items;
        std::size_t Left; // bytes after the last entry, left unread
    };
    TSection Web = DefaultSections()[0];
    const Case Cases[] = {
        {"no sections, no entries", RefStream().Tag().Int(0).Int(0).Bytes, 0, 0, 0},
        {"entries without sections",
         RefStream().Tag().Int(0).Int(2).Item(MakeItem(1, 1)).Item(MakeItem(-5, 2)).Bytes, 0, 2, 0},
        {"bytes after the last entry",
         RefStream().Tag().Int(1).Section(Web).Int(0).Bytes + "trailing\xFF", 1, 0, 9},
        {"tag followed by a second tag", RefStream().Tag().Int(0).Int(0).Tag().Bytes, 0, 0, 7},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPwd Pwd;
        FillBefore(Pwd);
        TDF Data;
        Data.LoadFromBytes(C.Stream);
        ASSERT_TRUE(Pwd.ReadStream(Data));
        EXPECT_EQ(Pwd.SectionCount, C.Sections);
        EXPECT_EQ(Pwd.ItemCount, C.Items);
        EXPECT_EQ(Pwd.Sections.size(), static_cast<std::size_t>(C.Sections));
        EXPECT_EQ(Pwd.Items.size(), static_cast<std::size_t>(C.Items));
        EXPECT_EQ(Data.Remaining(), C.Left);
    }
}

TEST(PwdStream, StreamWithoutTheTagChangesNothing) {
    const std::string Tag = "\x06PWD110";
    std::vector<std::string> Streams = {"",
                                        "\x06PWD111",
                                        "\x06pwd110",
                                        "\x05PWD11\0\0\0\0",
                                        "\x07PWD1100",
                                        std::string(149, '\0'),
                                        "\xFF\x13\x88noise of a wrong key"};
    // Every proper prefix of the tag is added as a stream too.
    for (std::size_t n = 1; n < Tag.size(); ++n) Streams.push_back(Tag.substr(0, n));
    for (const std::string& Stream : Streams) {
        SCOPED_TRACE(testing::PrintToString(Stream));
        TPwd Pwd;
        FillBefore(Pwd);
        const Snapshot Before(Pwd);
        TDF Data;
        Data.LoadFromBytes(Stream);
        EXPECT_FALSE(Pwd.ReadStream(Data));
        // A stream without the tag is not consumed, so the read position stays at 0.
        EXPECT_EQ(Data.Position(), 0);
        EXPECT_TRUE(Snapshot(Pwd) == Before);
    }
}

TEST(PwdStream, EveryShortenedStreamIsDamagedAndChangesNothing) {
    TPwd Source;
    FillRich(Source);
    const std::string Stream = StreamOf(Source);
    for (std::size_t Length = 0; Length < Stream.size(); ++Length) {
        TPwd Pwd;
        FillBefore(Pwd);
        const Snapshot Before(Pwd);
        const ReadResult Result = ReadInto(Pwd, Stream.substr(0, Length));
        // Under 7 bytes the tag is incomplete and the read reports no tag; from 7 bytes on, the
        // tag is there and the cut is damage.
        ASSERT_EQ(Result, Length < 7 ? ReadResult::NoTag : ReadResult::Damaged) << Length;
        ASSERT_TRUE(Snapshot(Pwd) == Before) << Length;
    }
}

TEST(PwdStream, ImpossibleValuesAreDamage) {
    const TSection Web = DefaultSections()[0];
    // Kinds are written for five fields as they are, and the sixth takes Kind6. The entry count 0
    // then ends the stream.
    auto WithSection = [&](std::uint8_t FieldCount, std::uint8_t Kind6) {
        // A section written byte by byte so that any value can stand in it.
        RefStream R;
        R.Tag().Int(1).Str(Web.Title).Byte(FieldCount).Int(Web.ID);
        for (const auto& C : Web.Captions) R.Str(C);
        for (int f = 0; f < 5; ++f) R.Byte(Web.Kinds[f]);
        return R.Byte(Kind6).Int(0).Bytes;
    };
    struct Case {
        const char* Name;
        std::string Stream;
    };
    const Case Cases[] = {
        {"negative section count", RefStream().Tag().Int(-1).Int(0).Bytes},
        {"smallest section count", RefStream().Tag().Int(INT32_MIN).Int(0).Bytes},
        {"huge section count", RefStream().Tag().Int(INT32_MAX).Int(0).Bytes},
        // 1 section needs 18 bytes; 17 follow the count.
        {"section count beyond the bytes left",
         RefStream().Tag().Int(1).Bytes + std::string(17, '\x01')},
        {"field count 0", WithSection(0, 0)},
        {"field count 7", WithSection(7, 0)},
        {"field count 255", WithSection(255, 0)},
        {"kind 3", WithSection(4, 3)},
        {"kind 255", WithSection(4, 255)},
        {"negative entry count", RefStream().Tag().Int(0).Int(-1).Bytes},
        {"huge entry count", RefStream().Tag().Int(0).Int(INT32_MAX).Bytes},
        // 2 entries need 22 bytes; 21 follow the count.
        {"entry count beyond the bytes left",
         RefStream().Tag().Int(0).Int(2).Bytes + std::string(21, '\0')},
        {"no entry count", RefStream().Tag().Int(0).Bytes},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPwd Pwd;
        FillBefore(Pwd);
        const Snapshot Before(Pwd);
        EXPECT_EQ(ReadInto(Pwd, C.Stream), ReadResult::Damaged);
        EXPECT_TRUE(Snapshot(Pwd) == Before);
    }
    // The values just inside the limits are read.
    for (const std::string& Stream :
         {WithSection(1, 2), WithSection(6, 0),
          RefStream().Tag().Int(0).Int(2).Bytes + std::string(22, '\0')}) {
        TPwd Pwd;
        EXPECT_EQ(ReadInto(Pwd, Stream), ReadResult::Read);
    }
}

TEST(PwdStream, DamageIsReportedToTheUserInRussian) {
    // Three sections cannot fit in the 40 bytes that follow: the count itself is named,
    // before anything is read for it.
    TDF Data;
    // 40 bytes are left and three sections need at least 3 * 18 = 54, so the count is rejected
    // before any section is read.
    Data.LoadFromBytes(RefStream().Tag().Int(3).Bytes + std::string(40, '\0'));
    TPwd Pwd;
    try {
        Pwd.ReadStream(Data);
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_NE(dynamic_cast<const EPwdDamaged*>(&E), nullptr);
        EXPECT_NE(E.Message().find("повреждена"), std::string::npos) << E.Message();
        EXPECT_NE(E.Message().find("число разделов (3)"), std::string::npos) << E.Message();
    }
}

TEST(PwdStream, WritingRefusesWhatCouldNotBeReadBack) {
    struct Case {
        const char* Name;
        void (*Break)(TPwd&);
        bool TooLong; // EDFStringTooLong rather than EPwdInvalid
    };
    // WriteStream checks that both counts are within [0, array size], that FieldCount is 1 to 6
    // and that all six kinds are 0 to 2. Strings over 255 bytes throw EDFStringTooLong instead.
    const Case Cases[] = {
        {"section count above the array", [](TPwd& P) { P.SectionCount = 8; }, false},
        {"negative section count", [](TPwd& P) { P.SectionCount = -1; }, false},
        {"entry count above the array", [](TPwd& P) { P.ItemCount = 7; }, false},
        {"negative entry count", [](TPwd& P) { P.ItemCount = -1; }, false},
        {"field count 0", [](TPwd& P) { P.Sections[2].FieldCount = 0; }, false},
        {"field count 7", [](TPwd& P) { P.Sections[5].FieldCount = 7; }, false},
        {"kind 3", [](TPwd& P) { P.Sections[1].Kinds[5] = static_cast<TFieldKind>(3); }, false},
        {"kind of a field row without one",
         [](TPwd& P) { P.Sections[0].Kinds[0] = static_cast<TFieldKind>(255); }, false},
        {"title of 256", [](TPwd& P) { P.Sections[3].Title.assign(256, 't'); }, true},
        {"caption of 256", [](TPwd& P) { P.Sections[0].Captions[5].assign(256, 'c'); }, true},
        {"value of 256", [](TPwd& P) { P.Items[1].Values[2].assign(256, 'v'); }, true},
        {"comment of 1000", [](TPwd& P) { P.Items[3].Comment.assign(1000, 'c'); }, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPwd Pwd;
        FillRich(Pwd);
        C.Break(Pwd);
        TDF Data;
        if (C.TooLong)
            EXPECT_THROW(Pwd.WriteStream(Data), EDFStringTooLong);
        else
            EXPECT_THROW(Pwd.WriteStream(Data), EPwdInvalid);
    }
    // Elements past the counts are never looked at, whatever they hold.
    TPwd Pwd;
    FillRich(Pwd);
    // Both bad values sit in elements past the counts, so they are not checked and are not
    // written.
    Pwd.Sections.back().FieldCount = 0;
    Pwd.Items.back().Comment.assign(1000, 'c');
    EXPECT_NO_THROW(StreamOf(Pwd));
}

// The texts of the database and the keys of its file are secrets by their type: every copy
// of them wipes itself (the type is tested in tests/base).
static_assert(std::is_same_v<decltype(TSection::Title), SecureString>);
static_assert(std::is_same_v<decltype(TSection::Captions)::value_type, SecureString>);
static_assert(std::is_same_v<decltype(TPwdItem::Values)::value_type, SecureString>);
static_assert(std::is_same_v<decltype(TPwdItem::Comment), SecureString>);
static_assert(std::is_same_v<decltype(TPwd::Password), SecureString>);
// Strings read from a stream and the stream's password come back as SecureString too, not only the
// fields they fill.
static_assert(std::is_same_v<decltype(std::declval<TDF&>().ReadStr()), SecureString>);
static_assert(std::is_same_v<decltype(std::declval<TDF&>().Password()), const SecureString&>);
static_assert(std::is_same_v<decltype(DefaultPassword()), SecureString>);
static_assert(std::is_same_v<decltype(std::declval<TPwd&>().ReadOldString()), SecureString>);

namespace keplo {
namespace {

TEST(PwdStream, AFileCutShortInsideAnEntryNamesThatEntry) {
    // Three entries, the stream cut at several places inside the third (also where so few
    // bytes are left that the count itself could not be true); and a count far beyond the
    // bytes, which ends at the first entry that is not there.
    const TSection Web = DefaultSections()[0];
    TPwdItem Entry;
    Entry.SectionID = Web.ID;
    Entry.Values[0] = "site";
    Entry.Values[2] = "secret";
    RefStream Whole;
    Whole.Tag().Int(1).Section(Web).Int(3).Item(Entry).Item(Entry);
    // The offset where the third entry begins lets the cuts fall inside it: in its id, among its
    // strings, and one byte before its end.
    const std::size_t ThirdStarts = Whole.Bytes.size();
    Whole.Item(Entry);
    struct Case {
        std::string Stream;
        const char* Expected;
    };
    std::vector<Case> Cases;
    for (std::size_t Cut : {ThirdStarts + 1, ThirdStarts + 6, Whole.Bytes.size() - 1})
        Cases.push_back({Whole.Bytes.substr(0, Cut), "файл обрывается внутри записи 3"});
    // 25 bytes hold two empty 11-byte entries and 3 bytes more. With this huge count, the read
    // ends inside entry 3 rather than at the count.
    Cases.push_back({RefStream().Tag().Int(0).Int(INT32_MAX).Bytes + std::string(25, '\0'),
                     "файл обрывается внутри записи 3"});
    // A negative entry count is reported with its value.
    Cases.push_back({RefStream().Tag().Int(0).Int(-2).Bytes, "неверное число записей (-2)"});
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Expected);
        TDF Data;
        Data.LoadFromBytes(C.Stream);
        TPwd Pwd;
        try {
            Pwd.ReadStream(Data);
            ADD_FAILURE() << "no error";
        } catch (const EPwdDamaged& E) {
            EXPECT_NE(E.Message().find(C.Expected), std::string::npos) << E.Message();
            EXPECT_NE(E.Message().find("повреждена"), std::string::npos) << E.Message();
        }
    }
}

} // namespace
} // namespace keplo
