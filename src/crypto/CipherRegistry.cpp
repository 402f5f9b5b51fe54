// The cipher registry: the cipher classes the library offers, in registration order, each
// with its display name and comment ("SAFER-SK40=Keyscheduling").
#include <algorithm>
#include <memory>

#include "crypto/Cipher.h"
#include "crypto/ClassRegistry.h"
#include "crypto/ciphers/Blowfish.h"

namespace keplo {

namespace {

std::unique_ptr<TClassRegistry<TCipherEntry>> Registry;

TClassRegistry<TCipherEntry>& TheRegistry() {
    if (!Registry) Registry = std::make_unique<TClassRegistry<TCipherEntry>>();
    return *Registry;
}

std::string TrimBlanks(const std::string& Text) {
    auto IsBlank = [](char C) { return static_cast<unsigned char>(C) <= ' '; };
    const auto First = std::find_if_not(Text.begin(), Text.end(), IsBlank);
    const auto Last = std::find_if_not(Text.rbegin(), Text.rend(), IsBlank).base();
    return First < Last ? std::string(First, Last) : std::string();
}

} // namespace

bool RegisterCipherClass(TCipherClass CipherClass, const std::string& DisplayName,
                         const std::string& Comment) {
    if (CipherClass == nullptr) return false;
    std::string Name = TrimBlanks(DisplayName);
    if (Name.empty()) {
        std::string_view ClassName = CipherClass->ClassName;
        if (!ClassName.empty() && ClassName.front() == 'T') ClassName.remove_prefix(1);
        Name = ShortClassName(ClassName);
    }
    TheRegistry().Register(CipherClass, Name + "=" + Comment);
    return true;
}

const std::vector<TCipherEntry>& CipherClassList() {
    return TheRegistry().Items();
}

TCipherClass CipherClassByName(std::string_view Name) {
    return TheRegistry().ByName(Name);
}

std::string CipherDisplayName(TCipherClass CipherClass) {
    return TheRegistry().DisplayName(CipherClass);
}

TCipherClass DefaultCipherClass() {
    return &TCipher_Blowfish::ClassInfo;
}

void InitCipherUnit() {
    // Blowfish's block routines have one form, right for every processor, so nothing is
    // chosen by ProcessorLevel here.

    // The classes in the library's order. Each family adds its lines at its place.
    // TCipher_3Way
    RegisterCipherClass(&TCipher_Blowfish::ClassInfo, "", "");
    // TCipher_Gost
    // TCipher_IDEA           ""               "free for non-commercial"
    // TCipher_Q128
    // TCipher_SAFER_K40      "SAFER-K40"
    // TCipher_SAFER_SK40     "SAFER-SK40"     "Keyscheduling"
    // TCipher_SAFER_K64      "SAFER-K64"
    // TCipher_SAFER_SK64     "SAFER-SK64"     "Keyscheduling"
    // TCipher_SAFER_K128     "SAFER-K128"
    // TCipher_SAFER_SK128    "SAFER-SK128"    "Keyscheduling"
    // TCipher_SCOP
    // TCipher_Shark
    // TCipher_Square
    // TCipher_TEA            "TEA"
    // TCipher_TEAN           "TEA extended"
    // TCipher_Twofish
}

void FinalizeCipherUnit() {
    Registry.reset();
}

} // namespace keplo
