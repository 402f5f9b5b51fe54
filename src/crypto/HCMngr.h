#pragma once
// The two manager components: a form chooses a cipher or hash by name in its form data and
// uses it without handling algorithm objects. TCipherManager holds a cipher class and a
// mode, owns one cipher of that class, keys it from a password and codes files with it;
// a linked THashManager chooses the hash that derives the key.
#include <memory>
#include <string>

#include "base/Component.h"
#include "crypto/Cipher.h"
#include "crypto/Hash.h"

namespace keplo {

class THashManager : public TComponent {
public:
    using TComponent::TComponent;
    ~THashManager() override;

    // The display name of HashClass; writing looks the name up (an unknown one gives the
    // default class).
    std::string Algorithm() const;
    void SetAlgorithm(const std::string& Value);
    // "<kind>, <bits>bit Digestsize"; writing is ignored.
    std::string Description() const;
    void SetDescription(const std::string&) {}

    // Reading fills an empty class with DefaultHashClass.
    THashClass HashClass() const;
    void SetHashClass(THashClass Value);
    int32_t DigestSize() const { return HashClass()->DigestSize; }

    TProgressEvent OnProgress;

    // Stored property "Hash": the class name of HashClass.
    bool ReadProperty(const std::string& Name, const std::string& Value) override;
    void WriteProperties(TPropertyWriter& Writer) const override;

private:
    mutable THashClass FHashClass = nullptr;
    std::shared_ptr<THash> FHash; // dropped with the class; nothing fills it yet
    std::string FDigest;
};

class TCipherManager : public TComponent {
public:
    using TComponent::TComponent;
    ~TCipherManager() override;

    // The display name of CipherClass; writing looks the name up (an unknown one gives the
    // default class).
    std::string Algorithm() const;
    void SetAlgorithm(const std::string& Value);
    // "<comment>, <bits>bit Key" ("448bit Key" for Blowfish); writing is ignored.
    std::string Description() const;
    void SetDescription(const std::string&) {}

    TCipherMode Mode() const { return FMode; }
    void SetMode(TCipherMode Value);

    THashManager* HashManager() const { return FHashManager; }
    void SetHashManager(THashManager* Value);

    // Reading fills an empty class with DefaultCipherClass. Writing another class frees the
    // cipher (and its key); writing the current one keeps both.
    TCipherClass CipherClass() const;
    void SetCipherClass(TCipherClass Value);

    // The manager's cipher, created on first use without a key and with the manager's Mode.
    const std::shared_ptr<TCipher>& CipherObject();

    // Keys the cipher from a password; a linked hash manager chooses the key hash.
    void InitKey(std::string_view Key, const void* InitVector = nullptr);
    // Code one file into another (or into itself, for the same name); the manager's
    // OnProgress receives the reports while it runs.
    void EncipherFile(const std::string& Source, const std::string& Dest);
    void DecipherFile(const std::string& Source, const std::string& Dest);

    TProgressEvent OnProgress;

    // Stored properties: "Mode" (when it is not cmCTS), "HashManager" (by component name,
    // resolved among the owner's components) and "Cipher" (the class name of CipherClass).
    bool ReadProperty(const std::string& Name, const std::string& Value) override;
    void WriteProperties(TPropertyWriter& Writer) const override;

protected:
    void Notification(TComponent* Component, TOperation Operation) override;

private:
    void CodeFile(const std::string& Source, const std::string& Dest, TCodeAction Action);

    THashManager* FHashManager = nullptr;
    mutable TCipherClass FCipherClass = nullptr;
    std::shared_ptr<TCipher> FCipherObject;
    TCipherMode FMode = cmCTS;
};

// The names of the modes as form data writes them ("cmCTS" ... "cmCFBMAC").
std::string CipherModeName(TCipherMode Mode);
// Raises EFormDataError for a name that is no mode.
TCipherMode CipherModeByName(const std::string& Name);

} // namespace keplo
