// The import of the old data file "Keplo.dat", directly and through Load.
#include "database/OldData.h"
#include "database/PwdDefs.h"

#include "DbTestSupport.h"
#include "base/Convert.h"
#include "crypto/HCMngr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace keplo;
using namespace keplo::test;

namespace {

// Builds old data files from the program's scrambling constants: each string is its
// length xor the mask, then character j xor table entry (j + 1) mod 16.
struct TOldFileBuilder {
    std::string Bytes;
    // Each string is one length byte, the size cut to 8 bits and xored with OldDataLengthMask,
    // then one byte per character. Character j is xored with table entry (j + 1) mod 16, so
    // character 0 uses entry 1, character 15 uses entry 0 and character 16 uses entry 1 again.
    TOldFileBuilder& Str(const std::string& S) {
        Bytes += static_cast<char>(static_cast<std::uint8_t>(S.size()) ^ OldDataLengthMask);
        for (std::size_t j = 0; j < S.size(); ++j)
            Bytes +=
                static_cast<char>(static_cast<std::uint8_t>(S[j]) ^ OldDataTable[(j + 1) % 16]);
        return *this;
    }
    // Numbers are stored as their decimal text, so the reader has to parse them: Num(-7) writes
    // the two-character string "-7".
    TOldFileBuilder& Num(long long N) { return Str(std::to_string(N)); }
    // A section is ten strings when four captions are passed: the title, the id, four filler
    // strings and the captions. The hand-built section in NumbersMustBeValidIntegers copies this
    // shape string by string.
    TOldFileBuilder& Section(const std::string& Title, long long ID,
                             const std::vector<std::string>& Captions) {
        Str(Title).Num(ID);
        for (int i = 0; i < 4; ++i) Str("unused " + std::to_string(i));
        for (const auto& C : Captions) Str(C);
        return *this;
    }
    // An entry is its section id as a number, then the values and the comment; with four values
    // that makes six strings.
    TOldFileBuilder& Item(long long SectionID, const std::vector<std::string>& Values,
                          const std::string& Comment) {
        Num(SectionID);
        for (const auto& V : Values) Str(V);
        return Str(Comment);
    }
};

// The first start's classic case: one section of id 5 and one entry in it.
TOldFileBuilder SampleOldFile(const std::string& Password = "old secret") {
    // The header is the text "Keplo", then the password, then the count of sections. The entry's
    // section id 5 matches the section, and its comment holds a CR LF pair so that line breaks are
    // checked too.
    TOldFileBuilder B;
    B.Str("Keplo").Str(Password).Num(1);
    B.Section("Mail", 5, {"Login:", "Password:", "Server:", "Port:"});
    B.Num(1).Item(5, {"me", "pa55", "mail.example.org", "993"}, "line 1\r\nline 2");
    return B;
}

class OldImport : public ::testing::Test {
protected:
    // Pwd uses the fixture's temporary folder and the default database name "Keplo.kvd". With that
    // name, Load looks for Keplo.dat in the same folder when no database exists there yet.
    OldImport() {
        Pwd.CipherManager = &CM;
        Pwd.BaseFolder = Dir.Path();
        Pwd.FileName = "Keplo.kvd";
    }
    // The mode is set here so that ImportsSectionsAndEntriesAndSavesAtOnce can check that the
    // import leaves it as it was.
    void PutOldFile(const std::string& Bytes) { WriteFile(Dir / "Keplo.dat", Bytes, 0644); }
    // A TPwd that already holds something, to show what an import leaves alone.
    void FillPwd() {
        // Every value here differs from what the sample file holds, so a Snapshot comparison
        // catches any part of a failed import that stays behind.
        Pwd.Password = "before";
        Pwd.Sections = DefaultSections();
        Pwd.SectionCount = 2;
        Pwd.Items.resize(1);
        Pwd.Items[0].Values[0] = "kept";
        Pwd.ItemCount = 1;
    }

    TTempFolder Dir;
    TCipherManager CM;
    TPwd Pwd;
};

TEST_F(OldImport, ScramblingRunsTheTableCyclically) {
    // Strings of 15, 16 and 17 bytes use table entries 1..15, then 0, then 1 again.
    for (std::size_t Length : {0u, 1u, 15u, 16u, 17u, 255u}) {
        std::string Text;
        // Characters from 0xC0 upward make the xor work on high bytes, where the builder's casts
        // to uint8_t matter.
        for (std::size_t j = 0; j < Length; ++j) Text += static_cast<char>(0xC0 + j % 64);
        TOldFileBuilder B;
        B.Str(Text).Str("next");
        // The builder's own rule, spelled out for the bytes where the table wraps.
        if (Length >= 16) {
            // The offset is 1 + 15 because byte 0 is the length byte. Character 15 uses entry (15
            // + 1) mod 16 = 0.
            EXPECT_EQ(static_cast<std::uint8_t>(B.Bytes[1 + 15]),
                      static_cast<std::uint8_t>(Text[15]) ^ OldDataTable[0]);
        }
        if (Length >= 17) {
            // Character 16 uses entry 17 mod 16 = 1, the first entry used again.
            EXPECT_EQ(static_cast<std::uint8_t>(B.Bytes[1 + 16]),
                      static_cast<std::uint8_t>(Text[16]) ^ OldDataTable[1]);
        }
        TOldDataFile File(std::vector<std::uint8_t>(B.Bytes.begin(), B.Bytes.end()));
        EXPECT_EQ(File.ReadString(), Text) << Length;
        EXPECT_EQ(File.ReadString(), "next");
        EXPECT_EQ(File.Remaining(), 0u);
        // Reading past the last byte is reported as damage rather than returning garbage.
        EXPECT_THROW(File.ReadString(), EOldDataDamaged);
    }
}

TEST_F(OldImport, StringsAcrossTheTableBoundaryImport) {
    const std::string S15(15, 'a'), S16 = "0123456789abcdef",
                                    S17 = "\xCF\xE0\xF0\xEE\xEB\xFC-17-bytes!!";
    // The escapes in the literal make its length hard to see, so the 17 bytes are checked before
    // the test relies on them.
    ASSERT_EQ(S17.size(), 17u);
    TOldFileBuilder B;
    B.Str("Keplo").Str(S16).Num(1).Section(S15, 1, {S16, S17, S15, ""});
    B.Num(1).Item(1, {S17, S16, S15, S17}, S16 + S17);
    PutOldFile(B.Bytes);
    // ImportOld returns 0 once the header matched and the whole file was read.
    ASSERT_EQ(Pwd.ImportOld(), 0);
    EXPECT_EQ(Pwd.Password, S16);
    EXPECT_EQ(Pwd.Sections[0].Title, S15);
    EXPECT_EQ(Pwd.Sections[0].Captions[1], S17);
    EXPECT_EQ(Pwd.Items[0].Values[0], S17);
    EXPECT_EQ(Pwd.Items[0].Comment, S16 + S17);
}

TEST_F(OldImport, ImportsSectionsAndEntriesAndSavesAtOnce) {
    const std::string Old = SampleOldFile().Bytes;
    PutOldFile(Old);
    // No Keplo.kvd exists yet, so Load imports Keplo.dat and writes the new database in the same
    // call.
    ASSERT_EQ(Pwd.Load(), 0);

    ASSERT_EQ(Pwd.SectionCount, 1);
    ASSERT_EQ(Pwd.Sections.size(), 1u);
    const TSection& S = Pwd.Sections[0];
    EXPECT_EQ(S.Title, "Mail");
    EXPECT_EQ(S.ID, 5);
    EXPECT_EQ(S.FieldCount, 4);
    // The old file has four captions per section; the two remaining slots of the six come out
    // empty.
    EXPECT_EQ(S.Captions,
              (std::array<SecureString, 6>{"Login:", "Password:", "Server:", "Port:", "", ""}));
    // Old files carry no field kinds, so every field is imported as fkNormal.
    for (TFieldKind K : S.Kinds) EXPECT_EQ(K, fkNormal);
    ASSERT_EQ(Pwd.ItemCount, 1);
    ASSERT_EQ(Pwd.Items.size(), 1u);
    EXPECT_EQ(Pwd.Items[0].SectionID, 5);
    EXPECT_EQ(Pwd.Items[0].Values,
              (std::array<SecureString, 6>{"me", "pa55", "mail.example.org", "993", "", ""}));
    EXPECT_EQ(Pwd.Items[0].Comment, "line 1\r\nline 2");
    EXPECT_EQ(Pwd.Password, "old secret");

    // The new database exists, keyed by the imported password; the old file is untouched.
    EXPECT_EQ(ReadFile(Dir / "Keplo.dat"), Old);
    EXPECT_EQ(ModeOf(Dir / "Keplo.dat"), 0644u);
    ASSERT_TRUE(Exists(Dir / "Keplo.kvd"));
    TPwd Again;
    Again.CipherManager = &CM;
    Again.BaseFolder = Dir.Path();
    Again.FileName = "Keplo.kvd";
    // Load returns 1 when the password does not open the file; Again.Password is still empty here.
    EXPECT_EQ(Again.Load(), 1); // no password: the default one does not fit
    Again.Password = "old secret";
    ASSERT_EQ(Again.Load(), 0);
    EXPECT_EQ(Again.Sections, Pwd.Sections);
    EXPECT_EQ(Again.Items, Pwd.Items);

    // From now on the database file counts; the old file is never looked at again.
    PutOldFile(SampleOldFile("other").Bytes);
    ASSERT_EQ(Again.Load(), 0);
    EXPECT_EQ(Again.Sections, Pwd.Sections);
}

TEST_F(OldImport, EmptyOldPasswordGivesTheDefaultKey) {
    PutOldFile(SampleOldFile("").Bytes);
    ASSERT_EQ(Pwd.Load(), 0);
    EXPECT_EQ(Pwd.Password, "");
    TPwd Again;
    Again.CipherManager = &CM;
    // Here the full path is given with no BaseFolder. With an empty password Load opens the file,
    // which shows that an empty imported password is keyed like the default one.
    Again.FileName = Dir / "Keplo.kvd";
    EXPECT_EQ(Again.Load(), 0);
    EXPECT_EQ(Again.Sections[0].Title, "Mail");
}

TEST_F(OldImport, FileWithoutHeaderGivesTheDefaultSections) {
    // The header variants are a different case, an extra character, a different last letter and a
    // file that is not scrambled at all. None of them matches "Keplo".
    for (const std::string& Old :
         {TOldFileBuilder().Str("keplo").Str("pw").Bytes, TOldFileBuilder().Str("Keplo!").Bytes,
          TOldFileBuilder().Str("Kepla").Bytes, std::string("plain text file\n")}) {
        TTempFolder Here;
        TPwd P;
        P.CipherManager = &CM;
        P.BaseFolder = Here.Path();
        P.FileName = "Keplo.kvd";
        WriteFile(Here / "Keplo.dat", Old);
        // A return of 1 means there was no header. Load then falls back to the two default
        // sections, an empty password and a newly written database, and leaves the old file as it
        // was.
        EXPECT_EQ(P.ImportOld(), 1);
        EXPECT_EQ(P.SectionCount, 0); // ImportOld alone changes nothing

        ASSERT_EQ(P.Load(), 0);
        EXPECT_EQ(P.Sections, DefaultSections());
        EXPECT_EQ(P.SectionCount, 2);
        EXPECT_EQ(P.ItemCount, 0);
        EXPECT_EQ(P.Password, "");
        EXPECT_TRUE(Exists(Here / "Keplo.kvd"));
        EXPECT_EQ(ReadFile(Here / "Keplo.dat"), Old);
    }
}

TEST_F(OldImport, TruncationAnywhereIsAnErrorAndNothingIsSaved) {
    const std::string Old = SampleOldFile().Bytes;
    FillPwd();
    const Snapshot Before(Pwd);
    // Every proper prefix of the file, from empty up to one byte short, must throw
    // EOldDataDamaged. A throw must leave Pwd unchanged, write no database and leave OldFile and
    // DataFile empty.
    for (std::size_t Length = 0; Length < Old.size(); ++Length) {
        SCOPED_TRACE(Length);
        PutOldFile(Old.substr(0, Length));
        EXPECT_THROW(Pwd.ImportOld(), EOldDataDamaged);
        EXPECT_THROW(Pwd.Load(), EOldDataDamaged);
        EXPECT_EQ(Snapshot(Pwd), Before);
        EXPECT_FALSE(Exists(Dir / "Keplo.kvd"));
        EXPECT_FALSE(Pwd.OldFile);
        EXPECT_FALSE(Pwd.DataFile);
    }
    // The whole file, and anything after its last entry, imports.
    PutOldFile(Old + "trailing bytes");
    EXPECT_EQ(Pwd.Load(), 0);
}

TEST_F(OldImport, NumbersMustBeValidIntegers) {
    FillPwd();
    const Snapshot Before(Pwd);
    struct Case {
        const char* Bad;
        TOldFileBuilder File;
    };
    std::vector<Case> Cases;
    // The count of sections, a section id, the count of entries, an entry's section id.
    Cases.push_back({"one", TOldFileBuilder().Str("Keplo").Str("pw").Str("one")});
    Cases.push_back({"5x", TOldFileBuilder().Str("Keplo").Str("pw").Num(1)});
    Cases.back().File.Str("T").Str("5x");
    // Eight strings are the four filler strings and the four captions after the title and the bad
    // id.
    for (int i = 0; i < 8; ++i) Cases.back().File.Str("s");
    Cases.back().File.Num(0);
    Cases.push_back({"", TOldFileBuilder().Str("Keplo").Str("pw").Num(0).Str("")});
    Cases.push_back({"99999999999", TOldFileBuilder().Str("Keplo").Str("pw").Num(0).Num(1)});
    Cases.back().File.Item(99999999999, {"a", "b", "c", "d"}, "e");
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Bad);
        PutOldFile(C.File.Bytes);
        try {
            Pwd.Load();
            ADD_FAILURE() << "imported";
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), std::string("'") + C.Bad + "' is not a valid integer value");
        }
        EXPECT_EQ(Snapshot(Pwd), Before);
        EXPECT_FALSE(Exists(Dir / "Keplo.kvd"));
    }
}

TEST_F(OldImport, ImpossibleCountsAreDamageNotAHugeAllocation) {
    FillPwd();
    const Snapshot Before(Pwd);
    // Each count is tried as the count of sections and then as the count of entries. For 1000,
    // only the file's end stops the read.
    for (const char* Count : {"-1", "2147483647", "1000"}) {
        SCOPED_TRACE(Count);
        PutOldFile(TOldFileBuilder().Str("Keplo").Str("pw").Str(Count).Bytes);
        EXPECT_THROW(Pwd.Load(), EOldDataDamaged);
        PutOldFile(TOldFileBuilder().Str("Keplo").Str("pw").Num(0).Str(Count).Bytes);
        EXPECT_THROW(Pwd.Load(), EOldDataDamaged);
        EXPECT_EQ(Snapshot(Pwd), Before);
        EXPECT_FALSE(Exists(Dir / "Keplo.kvd"));
    }
}

TEST_F(OldImport, NumbersAreTakenAsTheyStand) {
    TOldFileBuilder B;
    // "+2" and "02" are both parsed as 2.
    B.Str("Keplo").Str("").Str("+2");
    B.Section("A", -7, {"", "", "", ""}).Section("B", -7, {"", "", "", ""});
    // An entry whose section id 99 names no section is accepted, as are two sections with the same
    // id.
    B.Str("02").Item(99, {"", "", "", ""}, "").Item(-7, {"", "", "", ""}, "");
    PutOldFile(B.Bytes);
    ASSERT_EQ(Pwd.ImportOld(), 0);
    ASSERT_EQ(Pwd.SectionCount, 2);
    EXPECT_EQ(Pwd.Sections[0].ID, -7);
    EXPECT_EQ(Pwd.Sections[1].ID, -7); // duplicates are not checked
    ASSERT_EQ(Pwd.ItemCount, 2);
    EXPECT_EQ(Pwd.Items[0].SectionID, 99);
}

TEST_F(OldImport, OnlyTheDefaultNameInTheCurrentFolderImports) {
    PutOldFile(SampleOldFile().Bytes);
    // Another case or a folder in front: no import, a new database of default sections.
    for (const std::string& Name : {std::string("keplo.kvd"), std::string("KEPLO.KVD"),
                                    Dir / "Keplo.kvd", std::string("./Keplo.kvd")}) {
        SCOPED_TRACE(Name);
        TTempFolder Fresh;
        TPwd P;
        P.CipherManager = &CM;
        P.BaseFolder = Name.starts_with('/') ? Dir.Path() : Fresh.Path();
        WriteFile(Fresh / "Keplo.dat", SampleOldFile().Bytes);
        P.FileName = Name;
        ASSERT_EQ(P.Load(), 0);
        EXPECT_EQ(P.Sections, DefaultSections());
        // The absolute name points into Dir, so the database Load created there is removed before
        // the next name is tried.
        if (Name.starts_with('/')) ::unlink(Name.c_str());
    }
}

TEST_F(OldImport, OldFileThatCannotBeReadIsAnError) {
    ::mkdir((Dir / "Keplo.dat").c_str(), 0700);
    EXPECT_THROW(Pwd.Load(), EFOpenError);
    EXPECT_FALSE(Exists(Dir / "Keplo.kvd"));
    EXPECT_FALSE(Pwd.OldFile);
}

TEST_F(OldImport, FailedSaveAfterImportChangesNothing) {
    PutOldFile(SampleOldFile().Bytes);
    FillPwd();
    const Snapshot Before(Pwd);
    // CreateTemp fails with ENOSPC, so the save that follows a successful import fails.
    struct TNoCreate : TFileCalls {
        int CreateTemp(std::string&, int) override {
            errno = ENOSPC;
            return -1;
        }
    } NoCreate;
    Pwd.FileCalls = &NoCreate;
    EXPECT_THROW(Pwd.Load(), EFCreateError);
    // The imported data is not kept when saving fails; Pwd is exactly as before the call.
    EXPECT_EQ(Snapshot(Pwd), Before);
    EXPECT_FALSE(Exists(Dir / "Keplo.kvd"));
    // With FileCalls set to null, the next Load imports and saves normally.
    Pwd.FileCalls = nullptr;
    EXPECT_EQ(Pwd.Load(), 0); // tried again, it works
    EXPECT_EQ(Pwd.Sections[0].Title, "Mail");
}

} // namespace
