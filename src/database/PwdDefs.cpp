#include "database/PwdDefs.h"

#include <utility>

#include "base/Cp1251.h"

namespace keplo {
namespace {

// The smallest a section and an entry can be in the stream: every string empty. A count
// that would need more bytes than are left cannot be true.
constexpr std::size_t MinSectionBytes = 1 + 1 + 4 + MaxFieldCount + MaxFieldCount;
constexpr std::size_t MinItemBytes = 4 + MaxFieldCount + 1;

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
        for (const std::string& Caption : S.Captions) Data.WriteStr(Caption);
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
        for (const std::string& Value : Item.Values) Data.WriteStr(Value);
        Data.WriteStr(Item.Comment);
    }
}

bool TPwd::ReadStream(TDF& Data) {
    // The tag is compared as raw bytes: under a wrong key the first byte is noise, and
    // taking it for a length would only read more noise.
    if (!Data.ReadIfMatches(StreamTag())) return false;

    // Read into locals and take them over only when the whole stream has been read, so a
    // damaged stream leaves the database exactly as it was.
    std::vector<TSection> NewSections;
    std::vector<TPwdItem> NewItems;
    std::int32_t NewSectionCount = 0;
    std::int32_t NewItemCount = 0;
    try {
        NewSectionCount = ReadCount(Data, MinSectionBytes, "разделов");
        for (std::int32_t i = 0; i < NewSectionCount; ++i) {
            TSection S;
            S.Title = Data.ReadStr();
            S.FieldCount = Data.ReadByte();
            if (S.FieldCount < 1 || S.FieldCount > MaxFieldCount)
                throw EPwdDamaged("неверное число полей в разделе " + std::to_string(i + 1) + " (" +
                                  std::to_string(S.FieldCount) + ")");
            S.ID = Data.ReadInt();
            for (std::string& Caption : S.Captions) Caption = Data.ReadStr();
            for (TFieldKind& Kind : S.Kinds) {
                const std::uint8_t Byte = Data.ReadByte();
                if (Byte > MaxFieldKind)
                    throw EPwdDamaged("неверный тип поля в разделе " + std::to_string(i + 1) +
                                      " (" + std::to_string(Byte) + ")");
                Kind = static_cast<TFieldKind>(Byte);
            }
            NewSections.push_back(std::move(S));
        }

        NewItemCount = ReadCount(Data, MinItemBytes, "записей");
        for (std::int32_t i = 0; i < NewItemCount; ++i) {
            TPwdItem Item;
            Item.SectionID = Data.ReadInt();
            for (std::string& Value : Item.Values) Value = Data.ReadStr();
            Item.Comment = Data.ReadStr();
            NewItems.push_back(std::move(Item));
        }
    } catch (const EDFReadError&) {
        throw EPwdDamaged("данные обрываются раньше конца базы");
    }

    Sections = std::move(NewSections);
    SectionCount = NewSectionCount;
    Items = std::move(NewItems);
    ItemCount = NewItemCount;
    return true;
}

} // namespace keplo
