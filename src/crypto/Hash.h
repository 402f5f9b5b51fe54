#pragma once
// Hashes and checksums: every algorithm is one class below THash. A digest is Reset, any
// number of Update, Finish, then DigestSize() bytes at DigestBytes(). Being a protection, a
// hash also codes data with the five coding actions.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/SecureString.h"
#include "crypto/Protection.h"

namespace keplo {

class THash;

// What the class library calls a class reference: the class-level facts of one hash class
// and a factory. The registry holds pointers to these; each class has exactly one.
struct THashClassInfo {
    std::string_view ClassName;       // "THash_RipeMD256"
    int32_t DigestSize;               // bytes
    const uint8_t* KnownAnswerDigest; // DigestSize bytes: the class's digest of TestBlock
    std::shared_ptr<THash> (*Create)(std::shared_ptr<TProtection> Protection);
};
using THashClass = const THashClassInfo*;

template <class T> std::shared_ptr<THash> CreateHashOf(std::shared_ptr<TProtection> Protection) {
    return std::make_shared<T>(std::move(Protection));
}

// Declares the class-level members of a hash class; the .cpp defines ClassInfo with
// {"Name", DigestSize, KnownAnswer, &CreateHashOf<Name>}.
#define KEPLO_HASH_CLASS(Name)                                                                     \
public:                                                                                            \
    static const THashClassInfo ClassInfo;                                                         \
    THashClass ClassType() const override {                                                        \
        return &ClassInfo;                                                                         \
    }                                                                                              \
    std::string_view ClassName() const override {                                                  \
        return #Name;                                                                              \
    }

class THash : public TProtection {
public:
    static const THashClassInfo ClassInfo;
    explicit THash(std::shared_ptr<TProtection> Protection = nullptr)
        : TProtection(std::move(Protection)) {}

    virtual THashClass ClassType() const { return &ClassInfo; }
    std::string_view ClassName() const override { return "THash"; }

    // Class-level facts, read through the object's class.
    int32_t DigestSize() const { return ClassType()->DigestSize; }
    const uint8_t* KnownAnswerDigest() const { return ClassType()->KnownAnswerDigest; }

    virtual void Reset() { ApplyChainedProtection(true); }
    virtual void Update(const void* Data, int32_t Size) {
        (void)Data;
        (void)Size;
    }
    virtual void Finish() { ApplyChainedProtection(false); }
    // Writable digest storage inside the object (not a copy).
    virtual uint8_t* DigestBytes() { return nullptr; }

    void BeginCoding(TCodeAction Action) override;
    void EndCoding(TCodeAction Action) override;
    void CodeChunk(uint8_t* Buffer, int32_t Size, TCodeAction Action) override;

    // Run last by every Reset (Starting true) and every Finish (Starting false).
    void ApplyChainedProtection(bool Starting);

    // The digest of Text's bytes in the text encoding FormatID.
    static std::string DigestOfString(THashClass Class, std::string_view Text,
                                      std::shared_ptr<TProtection> Chained = nullptr,
                                      int32_t FormatID = -1);
    std::string DigestString(int32_t FormatID = -1); // the current digest in that encoding
};

// Common base of the checksum classes; digest size 0, not registered.
class TChecksum : public THash {
    KEPLO_HASH_CLASS(TChecksum)
    using THash::THash;
};

// A password-keyed protection that keys (at Reset) and seals (at Finish) the hash it is
// chained to.
class TMAC : public TProtection {
public:
    explicit TMAC(std::string_view Password, std::shared_ptr<TProtection> Protection = nullptr);
    ~TMAC() override;
    std::string_view ClassName() const override { return "TMAC"; }
    virtual void KeyHash(THash& Hash);
    virtual void SealHash(THash& Hash);
    SecureString Password;
};

// The hash registry: entries in registration order, text "Display name=Kind".
struct THashEntry {
    std::string Text;
    THashClass Class;
};
bool RegisterHashClass(THashClass HashClass, const std::string& DisplayName,
                       const std::string& Kind);
const std::vector<THashEntry>& HashClassList();
THashClass HashClassByName(std::string_view Name);
std::string HashDisplayName(THashClass HashClass);
THashClass DefaultHashClass();
void InitHashUnit();
void FinalizeHashUnit();

} // namespace keplo
