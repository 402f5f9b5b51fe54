// The cipher registry: the cipher classes the library offers, in registration order, each
// with its display name and comment ("SAFER-SK40=Keyscheduling").
#include <algorithm>
#include <memory>

#include "crypto/Cipher.h"
#include "crypto/ClassRegistry.h"
#include "crypto/ciphers/Blowfish.h"
#include "crypto/ciphers/CipherForms.h"
#include "crypto/ciphers/Gost.h"
#include "crypto/ciphers/IDEA.h"
#include "crypto/ciphers/Q128.h"
#include "crypto/ciphers/Safer.h"
#include "crypto/ciphers/Scop.h"
#include "crypto/ciphers/Shark.h"
#include "crypto/ciphers/Square.h"
#include "crypto/ciphers/TEA.h"
#include "crypto/ciphers/ThreeWay.h"
#include "crypto/ciphers/Twofish.h"

namespace keplo {

namespace {

// Created on first use, so registering works before InitCipherUnit and again after
// FinalizeCipherUnit, which starts a new, empty list.
std::unique_ptr<TClassRegistry<TCipherEntry>> Registry;

TClassRegistry<TCipherEntry>& TheRegistry() {
    if (!Registry) Registry = std::make_unique<TClassRegistry<TCipherEntry>>();
    return *Registry;
}

} // namespace

// A class that is already registered keeps its place and gets the new text. Without a class,
// nothing is registered and the result is false. An empty display name derives one:
// TCipher_Blowfish gives "Blowfish=".
bool RegisterCipherClass(TCipherClass CipherClass, const std::string& DisplayName,
                         const std::string& Comment) {
    return TheRegistry().RegisterNamed(CipherClass, DisplayName, Comment);
}

const std::vector<TCipherEntry>& CipherClassList() {
    return TheRegistry().Items();
}

// The short class name is tried first, then the display name, ignoring case; no match gives
// nullptr.
TCipherClass CipherClassByName(std::string_view Name) {
    return TheRegistry().ByName(Name);
}

std::string CipherDisplayName(TCipherClass CipherClass) {
    return TheRegistry().DisplayName(CipherClass);
}

// Blowfish is the default whether or not it is registered.
TCipherClass DefaultCipherClass() {
    return &TCipher_Blowfish::ClassInfo;
}

void InitCipherUnit() {
    // The table-driven ciphers' rounds in the fastest form this processor runs (all forms
    // compute the same).
    ChooseForm(FastestForm<TCipherForm>());

    // The seventeen classes in the library's order.
    RegisterCipherClass(&TCipher_3Way::ClassInfo, "", "");
    RegisterCipherClass(&TCipher_Blowfish::ClassInfo, "", "");
    RegisterCipherClass(&TCipher_Gost::ClassInfo, "", "");
    RegisterCipherClass(&TCipher_IDEA::ClassInfo, "", "free for non-commercial");
    RegisterCipherClass(&TCipher_Q128::ClassInfo, "", "");
    // The SAFER names are given, because the derived name of TCipher_SAFER_K40 would be
    // "SAFER_K40": only the leading T and the part up to the first underscore are dropped.
    RegisterCipherClass(&TCipher_SAFER_K40::ClassInfo, "SAFER-K40", "");
    RegisterCipherClass(&TCipher_SAFER_SK40::ClassInfo, "SAFER-SK40", "Keyscheduling");
    RegisterCipherClass(&TCipher_SAFER_K64::ClassInfo, "SAFER-K64", "");
    RegisterCipherClass(&TCipher_SAFER_SK64::ClassInfo, "SAFER-SK64", "Keyscheduling");
    RegisterCipherClass(&TCipher_SAFER_K128::ClassInfo, "SAFER-K128", "");
    RegisterCipherClass(&TCipher_SAFER_SK128::ClassInfo, "SAFER-SK128", "Keyscheduling");
    RegisterCipherClass(&TCipher_SCOP::ClassInfo, "", "");
    RegisterCipherClass(&TCipher_Shark::ClassInfo, "", "");
    RegisterCipherClass(&TCipher_Square::ClassInfo, "", "");
    RegisterCipherClass(&TCipher_TEA::ClassInfo, "TEA", "");
    RegisterCipherClass(&TCipher_TEAN::ClassInfo, "TEA extended", "");
    RegisterCipherClass(&TCipher_Twofish::ClassInfo, "", "");
}

// This destroys every entry, and any later registry call starts an empty list.
void FinalizeCipherUnit() {
    Registry.reset();
}

} // namespace keplo
