#include "crypto/StringFormat.h"

#include <cstring>
#include <memory>

namespace keplo {

namespace {

struct TStringFormatEntry {
    std::string Text; // the display name
    TStringFormatClass Class;
};

std::unique_ptr<TClassRegistry<TStringFormatEntry>> Registry;

std::string FormatMessage(const char* Pattern, std::string_view Arg) {
    std::string Result = Pattern;
    const auto Pos = Result.find("%s");
    if (Pos != std::string::npos) Result.replace(Pos, 2, Arg);
    return Result;
}

// A negative length stands for the length up to the terminating zero byte.
int32_t EffectiveLength(const void* Value, int32_t Len) {
    if (Value == nullptr) return 0;
    if (Len < 0) return static_cast<int32_t>(std::strlen(static_cast<const char*>(Value)));
    return Len;
}

} // namespace

const TStringFormat TStringFormat::ClassInfo;

std::string TStringFormat::TextToBinary(const void* Value, int32_t Len) const {
    Len = EffectiveLength(Value, Len);
    if (Len == 0) return {};
    return std::string(static_cast<const char*>(Value), static_cast<std::size_t>(Len));
}

std::string TStringFormat::BinaryToText(const void* Value, int32_t Len) const {
    return TStringFormat::TextToBinary(Value, Len);
}

std::string TStringFormat::DisplayName() const {
    if (this == &TStringFormat::ClassInfo) return "copy Input to Output";
    return ShortClassName(ClassName());
}

bool TStringFormat::AcceptsInput(const void*, int32_t, bool) const {
    return true;
}

int32_t FindInTable(char C, const char* Table, int32_t Count) {
    for (int32_t i = 0; i < Count && Table[i] != 0; ++i)
        if (Table[i] == C) return i;
    return -1;
}

TStringFormatClass StringFormatByID(int32_t ID) {
    if (ID == -1) ID = DefaultFormatID;
    if (!Registry) return nullptr;
    for (const auto& E : Registry->Items())
        if (E.Class->FormatID() == ID) return E.Class;
    return nullptr;
}

void RegisterStringFormats(std::initializer_list<TStringFormatClass> Classes) {
    if (!Registry) Registry = std::make_unique<TClassRegistry<TStringFormatEntry>>();
    for (TStringFormatClass Class : Classes) {
        if (Class == nullptr || Class->FormatID() == -1) continue;
        bool Replaced = false;
        for (auto& E : Registry->Items()) {
            if (E.Class->FormatID() == Class->FormatID()) {
                E = TStringFormatEntry{Class->DisplayName(), Class};
                Replaced = true;
                break;
            }
        }
        if (!Replaced) Registry->Items().push_back({Class->DisplayName(), Class});
    }
}

void FreeStringFormats() {
    Registry.reset();
}

namespace {

TStringFormatClass FormatForConversion(const void* Value, int32_t& Len, int32_t ID) {
    if (Value == nullptr || ID == 0) return nullptr;
    Len = EffectiveLength(Value, Len);
    if (Len == 0) return nullptr;
    TStringFormatClass Class = StringFormatByID(ID);
    if (Class == nullptr)
        throw EStringFormat("String Format \"" + std::to_string(ID) + "\" not exists.");
    return Class;
}

} // namespace

std::string BinaryToFormat(const void* Value, int32_t Len, int32_t ID) {
    TStringFormatClass Class = FormatForConversion(Value, Len, ID);
    if (Class == nullptr) return {};
    if (!Class->AcceptsInput(Value, Len, false))
        throw EStringFormat(
            FormatMessage("Input can not be convert to %s Format.", Class->DisplayName()));
    return Class->BinaryToText(Value, Len);
}

std::string FormatToBinary(const void* Value, int32_t Len, int32_t ID) {
    TStringFormatClass Class = FormatForConversion(Value, Len, ID);
    if (Class == nullptr) return {};
    if (!Class->AcceptsInput(Value, Len, true))
        throw EStringFormat(
            FormatMessage("Input is not an valid %s Format.", Class->DisplayName()));
    return Class->TextToBinary(Value, Len);
}

} // namespace keplo
