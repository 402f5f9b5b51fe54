/*
 * Keeps the owner lists and two-way removal links of components, and reads and writes form data. A
 * component joins its owner's list in the constructor and leaves it in the destructor, and
 * Notification passes each change to the owner's other components. ParseFormData turns text into
 * TFormProperty records, and Feed hands each record to a component's ReadProperty.
 * WriteComponentData quotes values so that UnquoteValue gives them back unchanged.
 */
#include "base/Component.h"

#include <algorithm>

#include "base/Text.h"

namespace keplo {

namespace {

// Removes every occurrence of Item; an absent Item leaves the list as it was.
void Erase(std::vector<TComponent*>& List, TComponent* Item) {
    List.erase(std::remove(List.begin(), List.end(), Item), List.end());
}

// The cast makes bytes from 0x80 up, code page 1251 letters among them, count as not blank.
bool IsBlank(char C) {
    return static_cast<unsigned char>(C) <= ' ';
}

std::string_view Trim(std::string_view Text) {
    while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
    return Text;
}

[[noreturn]] void Malformed(int Line, const std::string& What) {
    throw EFormDataError("Form data line " + std::to_string(Line) + ": " + What);
}

// A value as written: plain text, or text in double quotes with "" for one quote.
std::string UnquoteValue(std::string_view Value, int Line) {
    // Text that does not start with a quote is kept as it is, quotes inside included. Traced:
    // "a""b" gives a"b, because the doubled quote adds one quote and moves on two places.
    if (Value.empty() || Value.front() != '"') return std::string(Value);
    std::string Result;
    std::size_t i = 1;
    for (;;) {
        if (i >= Value.size()) Malformed(Line, "unterminated quoted value");
        if (Value[i] == '"') {
            if (i + 1 < Value.size() && Value[i + 1] == '"') {
                Result += '"';
                i += 2;
                continue;
            }
            // A closing quote must be the last character. The caller has already trimmed trailing
            // blanks, so "x" followed by blanks is accepted but "x" y is not.
            if (i + 1 != Value.size()) Malformed(Line, "text after a quoted value");
            return Result;
        }
        Result += Value[i++];
    }
}

std::string QuoteValueIfNeeded(const std::string& Value) {
    // A value is quoted when it is empty, starts with a quote, has a blank at either end or holds
    // a line break. An empty value becomes "" and reads back as empty.
    const bool Plain =
        !Value.empty() && !IsBlank(Value.front()) && !IsBlank(Value.back()) &&
        Value.front() != '"' &&
        std::none_of(Value.begin(), Value.end(), [](char C) { return C == '\n' || C == '\r'; });
    if (Plain) return Value;
    std::string Result = "\"";
    for (const char C : Value) {
        if (C == '"') Result += '"';
        Result += C;
    }
    return Result + '"';
}

void Feed(TComponent& Component, const TFormProperty& Property) {
    if (!Component.ReadProperty(Property.Name, Property.Value))
        Malformed(Property.Line, "property " + Property.Name + " does not exist");
}

} // namespace

void TPropertyWriter::Write(std::string Name, std::string Value) {
    FProperties.emplace_back(std::move(Name), std::move(Value));
}

TComponent::TComponent(TComponent* Owner, std::string Name)
    : FOwner(Owner), FName(std::move(Name)) {
    if (FOwner) FOwner->Insert(this);
}

// Popping from the back and erasing this from the partner's list ends the link on both sides
// before the partner hears of it. The partner's Notification then finds nothing left to drop here.
TComponent::~TComponent() {
    // Whoever asked is told first, while this object is still whole as a component.
    while (!FFreeNotifies.empty()) {
        TComponent* Other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        Erase(Other->FFreeNotifies, this);
        Other->Notification(this, TOperation::opRemove);
    }
    if (FOwner) FOwner->Remove(this);
    // Components that outlive their owner keep no pointer to it.
    for (TComponent* Child : FComponents) Child->FOwner = nullptr;
}

TComponent* TComponent::FindComponent(std::string_view Name) const {
    // An empty name never matches, so unnamed components cannot be found. Among several components
    // with one name, the first in the list wins.
    if (Name.empty()) return nullptr;
    for (TComponent* Child : FComponents)
        if (SameTextLatin(Child->FName, Name)) return Child;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* Component) {
    if (!Component || Component == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), Component) != FFreeNotifies.end())
        return;
    FFreeNotifies.push_back(Component);
    Component->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* Component) {
    if (!Component) return;
    Erase(FFreeNotifies, Component);
    Erase(Component->FFreeNotifies, this);
}

bool TComponent::ReadProperty(const std::string& Name, const std::string& Value) {
    if (Name == "Name") {
        FName = Value;
        return true;
    }
    return false;
}

void TComponent::WriteProperties(TPropertyWriter& Writer) const {
    (void)Writer;
}

void TComponent::Notification(TComponent* Component, TOperation Operation) {
    // Only this side's entry is erased; in the destructor the other side already was.
    if (Operation == TOperation::opRemove) Erase(FFreeNotifies, Component);
    // A copy: a component may go away while it hears of another one.
    const std::vector<TComponent*> Children = FComponents;
    // Checking membership again skips a child that was removed while an earlier child was being
    // told, and Component itself is not told.
    for (TComponent* Child : Children)
        if (Child != Component &&
            std::find(FComponents.begin(), FComponents.end(), Child) != FComponents.end())
            Child->Notification(Component, Operation);
}

void TComponent::Insert(TComponent* Component) {
    FComponents.push_back(Component);
    Notification(Component, TOperation::opInsert);
}

void TComponent::Remove(TComponent* Component) {
    Erase(FComponents, Component);
    Notification(Component, TOperation::opRemove);
}

// A section lasts until the next header. Line counts every line, skipped ones too, and Trim also
// drops a trailing carriage return. Example: [CM] followed by Mode = cmCTS yields {CM, Mode,
// cmCTS, 2}.
std::vector<TFormProperty> ParseFormData(std::string_view Text) {
    std::vector<TFormProperty> Result;
    std::string Section;
    int Line = 0;
    while (!Text.empty()) {
        ++Line;
        const std::size_t End = Text.find('\n');
        std::string_view Raw = Text.substr(0, End);
        Text = End == std::string_view::npos ? std::string_view{} : Text.substr(End + 1);
        const std::string_view Content = Trim(Raw);
        if (Content.empty() || Content.front() == '#' || Content.front() == ';') continue;
        if (Content.front() == '[') {
            // A lone [ fails here, because its last character is not ]; [] passes but leaves an
            // empty name.
            if (Content.back() != ']') Malformed(Line, "unterminated section name");
            Section = std::string(Trim(Content.substr(1, Content.size() - 2)));
            if (Section.empty()) Malformed(Line, "empty section name");
            continue;
        }
        const std::size_t Equals = Content.find('=');
        if (Equals == std::string_view::npos) Malformed(Line, "expected Name = Value");
        const std::string_view Name = Trim(Content.substr(0, Equals));
        if (Name.empty()) Malformed(Line, "missing property name");
        Result.push_back({Section, std::string(Name),
                          UnquoteValue(Trim(Content.substr(Equals + 1)), Line), Line});
    }
    return Result;
}

void ReadComponentData(TComponent& Component, std::string_view Text) {
    for (const TFormProperty& Property : ParseFormData(Text))
        if (Property.Component.empty() || SameTextLatin(Property.Component, Component.Name()))
            Feed(Component, Property);
}

void ReadFormData(TComponent& Root, std::string_view Text) {
    for (const TFormProperty& Property : ParseFormData(Text)) {
        if (Property.Component.empty()) {
            Feed(Root, Property);
            continue;
        }
        TComponent* Target = Root.FindComponent(Property.Component);
        if (!Target) Malformed(Property.Line, "no component named " + Property.Component);
        Feed(*Target, Property);
    }
}

std::string WriteComponentData(const TComponent& Component) {
    TPropertyWriter Writer;
    Component.WriteProperties(Writer);
    std::string Result;
    // No section header is written, so the text reads back through ReadComponentData's no-section
    // path.
    for (const auto& [Name, Value] : Writer.Properties())
        Result += Name + " = " + QuoteValueIfNeeded(Value) + "\n";
    return Result;
}

} // namespace keplo
