#include "database/PwdDefs.h"

#include <algorithm>
#include <utility>

#include "base/Convert.h"
#include "base/Cp1251.h"
#include "base/Wipe.h"
#include "base/WipingArena.h"
#include "database/SafeFile.h"

namespace keplo {
namespace {

// The smallest a section and an entry can be in the stream: every string empty. A count
// that would need more bytes than are left cannot be true.
constexpr std::size_t MinSectionBytes = 1 + 1 + 4 + MaxFieldCount + MaxFieldCount;
constexpr std::size_t MinItemBytes = 4 + MaxFieldCount + 1;

// The arena room for the texts of a stream of Bytes: a text that needs a block of its own
// (longer than a string holds inside itself) takes its length byte's room and a few bytes
// more, so one and a half times the stream holds all but the most unusual databases.
std::size_t ArenaBytesFor(std::size_t Bytes) {
    return Bytes + Bytes / 2;
}

// The tag as it stands in the stream: a string, its length byte first.
std::string StreamTag() {
    std::string Tag(1, static_cast<char>(PwdStreamTag.size()));
    Tag += PwdStreamTag;
    return Tag;
}

std::int32_t ReadCount(TDF& Data, std::size_t MinElementBytes, const char* What) {
    const std::int32_t Count = Data.ReadInt();
    if (Count < 0 || static_cast<std::size_t>(Count) > Data.Remaining() / MinElementBytes)
        throw EPwdDamaged(std::string("неверное число ") + What + " (" + std::to_string(Count) +
                          ")");
    return Count;
}

// A stream that ends before entry Index (counted from 0) is complete: a truncated or damaged
// file, whatever its count says.
EPwdDamaged CutShortInside(std::int32_t Index) {
    return EPwdDamaged("файл обрывается внутри записи " + std::to_string(Index + 1) +
                       " (файл обрезан или повреждён)");
}

void CheckCount(std::int32_t Count, std::size_t Length, const char* What) {
    if (Count < 0 || static_cast<std::size_t>(Count) > Length)
        throw EPwdInvalid(std::string("неверное число ") + What + " (" + std::to_string(Count) +
                          ")");
}

TSection MakeSection(const char* Title, std::int32_t ID, const std::array<const char*, 4>& Captions,
                     const std::array<TFieldKind, 4>& Kinds) {
    TSection S;
    S.Title = Title;
    S.FieldCount = 4;
    S.ID = ID;
    for (std::size_t i = 0; i < Captions.size(); ++i) {
        S.Captions[i] = Captions[i];
        S.Kinds[i] = Kinds[i];
    }
    return S; // fields 5 and 6: empty caption, fkNormal
}

// The fewest strings one section and one entry take in the old data file, each string at
// least its length byte.
constexpr std::size_t MinOldSectionBytes = 10;
constexpr std::size_t MinOldItemBytes = 6;

// Drops the TDF or the old data file of one operation on every way out of it.
template <class T> struct TResetOnExit {
    std::unique_ptr<T>& Member;
    ~TResetOnExit() { Member.reset(); }
};

} // namespace

EPwdDamaged::EPwdDamaged(const std::string& Detail)
    : Exception("База данных повреждена и не может быть прочитана: " + Detail + ".") {}

EPwdInvalid::EPwdInvalid(const std::string& Detail)
    : Exception("База данных не может быть сохранена: " + Detail + ".") {}

std::vector<TSection> DefaultSections() {
    std::vector<TSection> Result;
    Result.push_back(MakeSection("Web", 1,
                                 {
                                     "\xC0\xEA\xEA\xE0\xF3\xED\xF2:", // Аккаунт:
                                     "\xC8\xEC\xFF \xEF\xEE\xEB\xFC\xE7\xEE\xE2\xE0\xF2\xE5\xEB"
                                     "\xFF:", // Имя пользователя:
                                     "\xCF\xE0\xF0\xEE\xEB\xFC:", // Пароль:
                                     "Web-\xF1\xE0\xE9\xF2:",     // Web-сайт:
                                 },
                                 {fkNormal, fkNormal, fkSecret, fkLaunchable}));
    Result.push_back(MakeSection("Apps", 2,
                                 {
                                     "\xCD\xE0\xE7\xE2\xE0\xED\xE8\xE5:", // Название:
                                     "\xC8\xEC\xFF \xEF\xEE\xEB\xFC\xE7\xEE\xE2\xE0\xF2\xE5\xEB"
                                     "\xFF:", // Имя пользователя:
                                     "\xCA\xEE\xEC\xEF\xE0\xED\xE8\xFF:", // Компания:
                                     "\xD1\xE5\xF0\xE8\xE9\xED\xFB\xE9 \xED\xEE\xEC\xE5\xF0:",
                                     // Серийный номер:
                                 },
                                 {fkNormal, fkNormal, fkNormal, fkSecret}));
    return Result;
}

void TPwd::WriteStream(TDF& Data) const {
    CheckCount(SectionCount, Sections.size(), "разделов");
    CheckCount(ItemCount, Items.size(), "записей");

    Data.WriteStr(PwdStreamTag);
    Data.WriteInt(SectionCount);
    for (std::int32_t i = 0; i < SectionCount; ++i) {
        const TSection& S = Sections[i];
        // The reader refuses these values, so writing them would lose the whole database.
        if (S.FieldCount < 1 || S.FieldCount > MaxFieldCount)
            throw EPwdInvalid("в разделе «" + Cp1251ToUtf8(S.Title) + "» неверное число полей (" +
                              std::to_string(S.FieldCount) + ")");
        Data.WriteStr(S.Title);
        Data.WriteByte(S.FieldCount);
        Data.WriteInt(S.ID);
        for (const SecureString& Caption : S.Captions) Data.WriteStr(Caption);
        for (TFieldKind Kind : S.Kinds) {
            if (Kind > MaxFieldKind)
                throw EPwdInvalid("в разделе «" + Cp1251ToUtf8(S.Title) + "» неверный тип поля (" +
                                  std::to_string(Kind) + ")");
            Data.WriteByte(Kind);
        }
    }
    Data.WriteInt(ItemCount);
    for (std::int32_t i = 0; i < ItemCount; ++i) {
        const TPwdItem& Item = Items[i];
        Data.WriteInt(Item.SectionID);
        for (const SecureString& Value : Item.Values) Data.WriteStr(Value);
        Data.WriteStr(Item.Comment);
    }
}

bool TPwd::ReadStream(TDF& Data) {
    // The tag is compared as raw bytes: under a wrong key the first byte is noise, and
    // taking it for a length would only read more noise.
    if (!Data.ReadIfMatches(StreamTag())) return false;

    // Read into locals and take them over only when the whole stream has been read, so a
    // damaged stream leaves the database exactly as it was (the locals wipe themselves).
    //
    // Each array is sized once, never beyond what the bytes left could hold: the records
    // then never move, and memory stays a fixed multiple of the stream instead of growing by
    // doubling. The strings are read straight into their places.
    //
    // The texts take their bytes from one arena, sized for the stream: a few allocations for
    // the whole database instead of one per text. It goes, wiped, with the last of them.
    TWipingArena Arena(ArenaBytesFor(Data.Remaining()));
    std::vector<TSection> NewSections;
    std::vector<TPwdItem> NewItems;
    std::int32_t NewSectionCount = 0;
    std::int32_t NewItemCount = 0;
    std::int32_t ReadingItem = -1; // the entry being read, for the message of a cut-short file
    try {
        const TWipingArena::TFill Fill(Arena);
        NewSectionCount = ReadCount(Data, MinSectionBytes, "разделов");
        NewSections.resize(static_cast<std::size_t>(NewSectionCount));
        for (std::int32_t i = 0; i < NewSectionCount; ++i) {
            TSection& S = NewSections[static_cast<std::size_t>(i)];
            Data.ReadStr(S.Title);
            S.FieldCount = Data.ReadByte();
            if (S.FieldCount < 1 || S.FieldCount > MaxFieldCount)
                throw EPwdDamaged("неверное число полей в разделе " + std::to_string(i + 1) + " (" +
                                  std::to_string(S.FieldCount) + ")");
            S.ID = Data.ReadInt();
            Data.ReadStrs(S.Captions);
            for (TFieldKind& Kind : S.Kinds) {
                const std::uint8_t Byte = Data.ReadByte();
                if (Byte > MaxFieldKind)
                    throw EPwdDamaged("неверный тип поля в разделе " + std::to_string(i + 1) +
                                      " (" + std::to_string(Byte) + ")");
                Kind = static_cast<TFieldKind>(Byte);
            }
        }

        // A count beyond what the bytes left could hold is read all the same, so that a
        // cut-short file is reported at the entry where it ends. The array is sized once, for
        // no more entries than the bytes left could hold, so it never grows by doubling.
        NewItemCount = Data.ReadInt();
        if (NewItemCount < 0)
            throw EPwdDamaged("неверное число записей (" + std::to_string(NewItemCount) + ")");
        const std::size_t Room = std::min<std::size_t>(static_cast<std::size_t>(NewItemCount),
                                                       Data.Remaining() / MinItemBytes);
        // Each record is made just before it is read, so its memory is written while it is
        // at hand rather than once for the whole array and again for the texts.
        NewItems.reserve(Room);
        for (std::int32_t i = 0; i < NewItemCount; ++i) {
            ReadingItem = i;
            if (static_cast<std::size_t>(i) == Room) throw CutShortInside(i);
            TPwdItem& Item = NewItems.emplace_back();
            Item.SectionID = Data.ReadInt();
            Data.ReadStrs(Item.Values);
            Data.ReadStr(Item.Comment);
        }
    } catch (const EDFReadError&) {
        if (ReadingItem >= 0) throw CutShortInside(ReadingItem);
        throw EPwdDamaged("данные обрываются раньше конца базы");
    }

    Sections = std::move(NewSections);
    SectionCount = NewSectionCount;
    Items = std::move(NewItems);
    ItemCount = NewItemCount;
    return true;
}

std::string TPwd::InBaseFolder(std::string_view Name) const {
    if (BaseFolder.empty() || Name.starts_with('/')) return std::string(Name);
    return BaseFolder + "/" + std::string(Name);
}

void TPwd::SwapContent(TContent& Other) {
    std::swap(Password, Other.Password);
    std::swap(Sections, Other.Sections);
    std::swap(SectionCount, Other.SectionCount);
    std::swap(Items, Other.Items);
    std::swap(ItemCount, Other.ItemCount);
}

void TPwd::SaveOrRestore(TContent& Before) {
    try {
        Save();
    } catch (...) {
        SwapContent(Before);
        throw;
    }
}

void TPwd::SetDefaultDatabase() {
    ItemCount = 0; // the entries array keeps its length
    Sections = DefaultSections();
    SectionCount = static_cast<std::int32_t>(Sections.size());
    SecureWipe(Password);
}

void TPwd::Save() {
    DataFile = std::make_unique<TDF>(CipherManager, FileCalls);
    const TResetOnExit<TDF> Drop{DataFile};
    DataFile->SetPassword(Password);
    // A stream that cannot be written whole never reaches the file.
    WriteStream(*DataFile);
    DataFile->SaveToFile(InBaseFolder(FileName));
}

std::uint8_t TPwd::Load() {
    const std::string Path = InBaseFolder(FileName);
    if (FileName == DefaultDatabaseFileName && FileIsMissing(Path) &&
        !FileIsMissing(InBaseFolder(OldDataFileName)))
        return ImportAndSave();

    bool Missing = false;
    {
        DataFile = std::make_unique<TDF>(CipherManager, FileCalls);
        const TResetOnExit<TDF> Drop{DataFile};
        DataFile->SetPassword(Password);
        try {
            DataFile->LoadFromFile(Path);
        } catch (const EFileNotFound&) {
            Missing = true;
        }
        // Without the tag nothing is read and nothing changes: the wrong password.
        if (!Missing && !ReadStream(*DataFile)) return 1;
    }
    if (Missing) {
        // Only a file that does not exist starts a new database; every other failure to
        // read one has passed on above, so an existing file is never replaced here.
        TContent Before{Password, Sections, SectionCount, Items, ItemCount};
        SetDefaultDatabase();
        SaveOrRestore(Before);
    }
    return 0;
}

std::uint8_t TPwd::ImportAndSave() {
    TContent Before{Password, Sections, SectionCount, Items, ItemCount};
    // An old file without its header holds nothing to take over; the new database then
    // starts as on a first start, since a database without sections cannot be shown.
    if (ImportOld() != 0) SetDefaultDatabase();
    SaveOrRestore(Before);
    return 0;
}

SecureString TPwd::ReadOldString() {
    if (!OldFile) throw EOldDataDamaged("файл не открыт");
    return OldFile->ReadString();
}

std::uint8_t TPwd::ImportOld() {
    OldFile = TOldDataFile::Open(InBaseFolder(OldDataFileName),
                                 FileCalls ? *FileCalls : SystemFileCalls());
    const TResetOnExit<TOldDataFile> Close{OldFile};

    switch (OldFile->ReadHeader()) {
    case TOldDataFile::THeader::Absent:
        return 1;
    case TOldDataFile::THeader::Truncated:
        throw EOldDataDamaged("файл обрывается раньше конца данных");
    case TOldDataFile::THeader::Present:
        break;
    }

    // Everything is read into locals and taken over only when the whole file has been
    // read, so a damaged file leaves the database as it was and the import is tried again
    // at the next start.
    SecureString NewPassword;
    std::vector<TSection> NewSections;
    std::vector<TPwdItem> NewItems;
    const auto ReadCount = [this](std::size_t MinBytes, const char* What) {
        const SecureString Text = ReadOldString();
        const std::int32_t Count = StrToInt(Text);
        if (Count < 0)
            throw EOldDataDamaged(std::string("неверное число ") + What + " (" +
                                  std::string(Text.View()) + ")");
        if (static_cast<std::size_t>(Count) > OldFile->Remaining() / MinBytes)
            throw EOldDataDamaged("файл обрывается раньше конца данных");
        return Count;
    };
    {
        NewPassword = ReadOldString();
        const std::int32_t NewSectionCount = ReadCount(MinOldSectionBytes, "разделов");
        NewSections.resize(static_cast<std::size_t>(NewSectionCount));
        for (TSection& S : NewSections) {
            S.Title = ReadOldString();
            S.ID = StrToInt(ReadOldString());
            for (int i = 0; i < 4; ++i) ReadOldString(); // kept by the old version, unused
            for (int f = 0; f < 4; ++f) S.Captions[f] = ReadOldString();
            S.FieldCount = 4; // kinds fkNormal, captions 5 and 6 empty
        }
        const std::int32_t NewItemCount = ReadCount(MinOldItemBytes, "записей");
        NewItems.resize(static_cast<std::size_t>(NewItemCount));
        for (TPwdItem& Item : NewItems) {
            Item.SectionID = StrToInt(ReadOldString());
            for (int f = 0; f < 4; ++f) Item.Values[f] = ReadOldString();
            Item.Comment = ReadOldString();
        }
    }

    Password = std::move(NewPassword);
    SectionCount = static_cast<std::int32_t>(NewSections.size());
    Sections = std::move(NewSections);
    ItemCount = static_cast<std::int32_t>(NewItems.size());
    Items = std::move(NewItems);
    return 0;
}

} // namespace keplo
