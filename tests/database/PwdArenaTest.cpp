// The texts of a loaded database live in one wiping arena: they are read right, edits and
// deletions after the load work as on any string and leave no text behind, and a reload
// gives the arena of the database before back.
#include "database/DFPlus.h"
#include "database/PwdDefs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

using namespace keplo;

namespace {

// Field F of entry I, longer than a string holds inside itself.
std::string Text(int I, int F) {
    return "entry-" + std::to_string(I) + "-field-" + std::to_string(F) + "-secret";
}

void MakeSource(TPwd& Pwd, int Entries) {
    Pwd.Sections = DefaultSections();
    Pwd.SectionCount = static_cast<std::int32_t>(Pwd.Sections.size());
    Pwd.Items.resize(static_cast<std::size_t>(Entries));
    for (int I = 0; I < Entries; ++I) {
        TPwdItem& Item = Pwd.Items[static_cast<std::size_t>(I)];
        Item.SectionID = 1 + I % 2;
        for (int F = 0; F < MaxFieldCount; ++F)
            Item.Values[static_cast<std::size_t>(F)] = Text(I, F);
        Item.Values[1] = "short" + std::to_string(I); // lives inside its string
        Item.Comment = I % 3 == 0 ? "" : Text(I, 9);
    }
    Pwd.ItemCount = Entries;
}

// A database of Entries entries, in memory.
struct TSource {
    TPwd Pwd;
    explicit TSource(int Entries) { MakeSource(Pwd, Entries); }
};

void ReadInto(TPwd& Pwd, const TPwd& From) {
    TDF Out;
    From.WriteStream(Out);
    TDF In;
    In.LoadFromBytes(Out.WrittenBytes());
    ASSERT_TRUE(Pwd.ReadStream(In));
}

bool NoTextAt(const char* Bytes, std::size_t Size, const std::string& Marker) {
    return std::string(Bytes, Size).find(Marker) == std::string::npos;
}

} // namespace

TEST(PwdArena, LoadedTextsLiveInTheArenaAndReadBackWhole) {
    const TSource Made(50);
    const TPwd& From = Made.Pwd;
    TPwd Pwd;
    ReadInto(Pwd, From);
    ASSERT_EQ(Pwd.ItemCount, 50);
    for (int I = 0; I < 50; ++I) {
        const TPwdItem& Item = Pwd.Items[static_cast<std::size_t>(I)];
        EXPECT_EQ(Item, From.Items[static_cast<std::size_t>(I)]) << I;
        EXPECT_TRUE(InWipingArena(Item.Values[0])) << I;
        EXPECT_FALSE(InWipingArena(Item.Values[1])) << I;
    }
    EXPECT_TRUE(InWipingArena(Pwd.Sections[0].Captions[1])); // "Имя пользователя:"
    EXPECT_EQ(Pwd.Sections, From.Sections);

    // What is loaded is written back byte for byte.
    TDF Again, Original;
    Pwd.WriteStream(Again);
    From.WriteStream(Original);
    EXPECT_EQ(Again.WrittenBytes(), Original.WrittenBytes());
}

// Edits as the windows make them: a value typed anew, the whole entry replaced from a
// dialog's copies, a section copied, edited and put back, entries swapped and the array
// grown; the texts stay right and the database saves as edited.
TEST(PwdArena, EditingAfterTheLoadWorksOnArenaTexts) {
    TPwd Pwd;
    ReadInto(Pwd, TSource(20).Pwd);
    TSource Wanted(20);
    TPwd& Expected = Wanted.Pwd;

    Pwd.Items[0].Values[0] = "typed anew, longer than the text that was loaded there";
    Expected.Items[0].Values[0] = "typed anew, longer than the text that was loaded there";
    Pwd.Items[1].Values[2] = "short";
    Expected.Items[1].Values[2] = "short";

    std::array<SecureString, MaxFieldCount> Values = Pwd.Items[2].Values; // the dialog's copy
    Values[3] += " edited";
    Pwd.Items[2].Values = std::move(Values);
    Expected.Items[2].Values[3] += " edited";

    TSection Edited = Pwd.Sections[1];
    Edited.Title = "Applications and their serial numbers";
    Pwd.Sections[1] = std::move(Edited);
    Expected.Sections[1].Title = "Applications and their serial numbers";

    std::swap(Pwd.Items[3], Pwd.Items[4]);
    std::swap(Expected.Items[3], Expected.Items[4]);
    Pwd.Items.resize(Pwd.Items.size() + 100); // the array moves its records
    Expected.Items.resize(Expected.Items.size() + 100);

    EXPECT_EQ(Pwd.Items, Expected.Items);
    EXPECT_EQ(Pwd.Sections, Expected.Sections);
    TDF Saved, ExpectedStream;
    Pwd.WriteStream(Saved);
    Expected.WriteStream(ExpectedStream);
    EXPECT_EQ(Saved.WrittenBytes(), ExpectedStream.WrittenBytes());
}

// A deleted entry, as the main window deletes one (swapped to the end, dropped), leaves no
// text where it lay in the arena, which lives on for the other entries.
TEST(PwdArena, ADeletedEntryLeavesNoTextInTheArena) {
    TPwd Pwd;
    ReadInto(Pwd, TSource(10).Pwd);
    const TPwdItem& Deleted = Pwd.Items[4];
    std::vector<std::pair<const char*, std::size_t>> Places;
    for (const SecureString& Value : Deleted.Values)
        if (InWipingArena(Value)) Places.emplace_back(Value.data(), Value.capacity() + 1);
    ASSERT_EQ(Places.size(), static_cast<std::size_t>(MaxFieldCount - 1));

    for (int I = 4; I + 1 < Pwd.ItemCount; ++I)
        std::swap(Pwd.Items[static_cast<std::size_t>(I)],
                  Pwd.Items[static_cast<std::size_t>(I) + 1]);
    Pwd.Items[static_cast<std::size_t>(Pwd.ItemCount) - 1] = TPwdItem();
    --Pwd.ItemCount;

    for (const auto& [Bytes, Size] : Places)
        EXPECT_TRUE(NoTextAt(Bytes, Size, "entry-4-")) << std::string(Bytes, Size);
    EXPECT_EQ(Pwd.Items[4].Values[0], Text(5, 0));
    EXPECT_EQ(Pwd.Items[8].Values[0], Text(9, 0));
}

// A stream that turns out damaged leaves the database and its texts as they were, and the
// texts read before the damage do not stay behind in the arena.
TEST(PwdArena, ADamagedStreamLeavesTheLoadedDatabaseAsItWas) {
    TPwd Pwd;
    ReadInto(Pwd, TSource(5).Pwd);
    TDF Out;
    TSource(8).Pwd.WriteStream(Out);
    const std::string_view Whole = Out.WrittenBytes();
    TDF In;
    In.LoadFromBytes(Whole.substr(0, Whole.size() - 30));
    EXPECT_THROW(Pwd.ReadStream(In), EPwdDamaged);
    EXPECT_EQ(Pwd.ItemCount, 5);
    EXPECT_EQ(Pwd.Items, TSource(5).Pwd.Items);
}

TEST(PwdArena, AReloadReplacesEveryText) {
    TPwd Pwd;
    ReadInto(Pwd, TSource(30).Pwd);
    TSource Made(12);
    TPwd& Other = Made.Pwd;
    for (TPwdItem& Item : Other.Items) Item.Values[0] = "other database text " + Item.Values[0];
    ReadInto(Pwd, Other);
    EXPECT_EQ(Pwd.ItemCount, 12);
    EXPECT_EQ(Pwd.Items, Other.Items);
    ReadInto(Pwd, Pwd); // the database read from its own stream
    EXPECT_EQ(Pwd.Items, Other.Items);
}
