// The cipher registry: the cipher classes the library offers, in registration order, each
// with its display name and comment ("SAFER-SK40=Keyscheduling").
#include <memory>

#include "base/Text.h"
#include "crypto/Cipher.h"
#include "crypto/ciphers/Blowfish.h"

namespace keplo {

namespace {

std::unique_ptr<std::vector<TCipherEntry>> Registry;

std::vector<TCipherEntry>& Entries() {
    if (!Registry) Registry = std::make_unique<std::vector<TCipherEntry>>();
    return *Registry;
}

bool IsBlankOrControl(char C) {
    return static_cast<unsigned char>(C) <= ' ';
}

std::string_view TrimBlanks(std::string_view Text) {
    while (!Text.empty() && IsBlankOrControl(Text.front())) Text.remove_prefix(1);
    while (!Text.empty() && IsBlankOrControl(Text.back())) Text.remove_suffix(1);
    return Text;
}

// Everything up to and including the first underscore dropped.
std::string_view AfterUnderscore(std::string_view Name) {
    const std::size_t Underscore = Name.find('_');
    return Underscore == std::string_view::npos ? Name : Name.substr(Underscore + 1);
}

std::string_view DisplayNameOf(const TCipherEntry& Entry) {
    const std::string_view Text = Entry.Text;
    return Text.substr(0, Text.find('='));
}

} // namespace

bool RegisterCipherClass(TCipherClass CipherClass, const std::string& DisplayName,
                         const std::string& Comment) {
    if (!CipherClass) return false;
    std::string Name(TrimBlanks(DisplayName));
    if (Name.empty()) {
        std::string_view ClassName = CipherClass->ClassName;
        if (!ClassName.empty() && ClassName.front() == 'T') ClassName.remove_prefix(1);
        Name = AfterUnderscore(ClassName);
    }
    std::string Text = Name + "=" + Comment;
    for (TCipherEntry& Entry : Entries())
        if (Entry.Class == CipherClass) {
            Entry.Text = std::move(Text);
            return true;
        }
    Entries().push_back({std::move(Text), CipherClass});
    return true;
}

const std::vector<TCipherEntry>& CipherClassList() {
    return Entries();
}

TCipherClass CipherClassByName(std::string_view Name) {
    const std::string_view N = AfterUnderscore(Name);
    for (const TCipherEntry& Entry : Entries())
        if (SameTextLatin(AfterUnderscore(Entry.Class->ClassName), N)) return Entry.Class;
    for (const TCipherEntry& Entry : Entries())
        if (SameTextLatin(DisplayNameOf(Entry), N)) return Entry.Class;
    return nullptr;
}

std::string CipherDisplayName(TCipherClass CipherClass) {
    if (!CipherClass) return {};
    for (const TCipherEntry& Entry : Entries())
        if (Entry.Class == CipherClass) return std::string(DisplayNameOf(Entry));
    return std::string(AfterUnderscore(CipherClass->ClassName));
}

TCipherClass DefaultCipherClass() {
    return &TCipher_Blowfish::ClassInfo;
}

void InitCipherUnit() {
    // Blowfish's block routines have one form, right for every processor, so there is no
    // choice to make by ProcessorLevel here.
    //
    // The registration order: 3Way, Blowfish, Gost, IDEA ("free for non-commercial"), Q128,
    // SAFER-K40, SAFER-SK40 ("Keyscheduling"), SAFER-K64, SAFER-SK64 ("Keyscheduling"),
    // SAFER-K128, SAFER-SK128 ("Keyscheduling"), SCOP, Shark, Square, TEA, TEA extended,
    // Twofish. Each class is registered at its place when it joins the library.
    RegisterCipherClass(&TCipher_Blowfish::ClassInfo, "", "");
}

void FinalizeCipherUnit() {
    Registry.reset();
}

} // namespace keplo
