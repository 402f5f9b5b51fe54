/*
 * Implements the two manager components. Each resolves its chosen class lazily and falls back to
 * the library default. The cipher manager creates its single cipher on first need and discards it
 * when the class changes. Mode, hash-manager link and class names travel through ReadProperty and
 * WriteProperties as text, and class names are matched exactly against the registries. The cipher
 * manager follows its linked hash manager through free notifications, and file coding installs its
 * progress handler only for the length of the call.
 */
#include "crypto/HCMngr.h"

#include <array>
#include <string_view>

namespace keplo {

namespace {

// CipherModeByName casts an entry's index back to TCipherMode, so each name's position here is its
// mode value.
constexpr std::array<std::string_view, 8> kModeNames = {
    "cmCTS", "cmCBC", "cmCFB", "cmOFB", "cmECB", "cmCTSMAC", "cmCBCMAC", "cmCFBMAC",
};

// The comment or kind of a registry entry's text "Name=Comment", blanks at both ends of the
// whole text dropped first.
std::string TextAfterEquals(const std::string& Text) {
    const std::size_t First = Text.find_first_not_of(' ');
    // Empty or all-blank text gives an empty result.
    if (First == std::string::npos) return {};
    const std::size_t Last = Text.find_last_not_of(' ');
    const std::string Trimmed = Text.substr(First, Last - First + 1);
    // Example: "  Tiger=Hash " trims to "Tiger=Hash" and yields "Hash"; text without '=' comes
    // back whole, trimmed.
    const std::size_t Equals = Trimmed.find('=');
    return Equals == std::string::npos ? Trimmed : Trimmed.substr(Equals + 1);
}

std::string DescribeWithBits(std::string Text, int32_t Bits, const char* Unit) {
    // An empty text gets no comma: ("", 128, "bit Key") gives "128bit Key", and ("Hash", 128, "bit
    // Key") gives "Hash, 128bit Key".
    if (!Text.empty()) Text += ", ";
    return Text + std::to_string(Bits) + Unit;
}

// Clears the process-wide progress handler when a file coding ends, also by an error.
struct TProgressScope {
    // Copying is deleted, so each install is matched by exactly one clearing destructor.
    explicit TProgressScope(const TProgressEvent& Handler) { ProgressHandler = Handler; }
    ~TProgressScope() { ProgressHandler = TProgressEvent{}; }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;
};

} // namespace

std::string CipherModeName(TCipherMode Mode) {
    // A mode outside the name table is written as its decimal number.
    return Mode < kModeNames.size() ? std::string(kModeNames[Mode]) : std::to_string(Mode);
}

TCipherMode CipherModeByName(const std::string& Name) {
    for (std::size_t i = 0; i < kModeNames.size(); ++i)
        if (kModeNames[i] == Name) return static_cast<TCipherMode>(i);
    // Matching is exact, case included.
    throw EFormDataError("Invalid cipher mode " + Name);
}

// THashManager

THashManager::~THashManager() = default;

THashClass THashManager::HashClass() const {
    // The const reader stores the default in the mutable field, so the first read fixes the class.
    if (!FHashClass) FHashClass = DefaultHashClass();
    return FHashClass;
}

void THashManager::SetHashClass(THashClass Value) {
    if (Value == FHashClass) return;
    // A null value selects the default; the hash object and digest belonged to the old class and
    // are discarded.
    FHashClass = Value ? Value : DefaultHashClass();
    FHash.reset();
    FDigest.clear();
}

std::string THashManager::Algorithm() const {
    return HashDisplayName(HashClass());
}

void THashManager::SetAlgorithm(const std::string& Value) {
    SetHashClass(HashClassByName(Value));
}

std::string THashManager::Description() const {
    const THashClass Class = HashClass();
    std::string Text;
    for (const THashEntry& Entry : HashClassList())
        if (Entry.Class == Class) {
            Text = TextAfterEquals(Entry.Text);
            break;
        }
    // Bits are the class's digest bytes times eight; a class missing from the registry gets only
    // the bits part.
    return DescribeWithBits(std::move(Text), Class->DigestSize * 8, "bit Digestsize");
}

bool THashManager::ReadProperty(const std::string& Name, const std::string& Value) {
    if (Name != "Hash") return TComponent::ReadProperty(Name, Value);
    // The class name as stored, case included; an unknown name changes nothing.
    for (const THashEntry& Entry : HashClassList())
        if (Entry.Class->ClassName == Value) {
            SetHashClass(Entry.Class);
            break;
        }
    return true;
}

void THashManager::WriteProperties(TPropertyWriter& Writer) const {
    TComponent::WriteProperties(Writer);
    // Only a class that was set or read is written; an untouched manager writes nothing and reads
    // back as the default.
    if (FHashClass) Writer.Write("Hash", std::string(FHashClass->ClassName));
}

// TCipherManager

TCipherManager::~TCipherManager() {
    FCipherObject.reset();
}

TCipherClass TCipherManager::CipherClass() const {
    if (!FCipherClass) FCipherClass = DefaultCipherClass();
    return FCipherClass;
}

void TCipherManager::SetCipherClass(TCipherClass Value) {
    // Comparing with CipherClass(), not the field, keeps the cipher when the default is set on an
    // unset manager; a null value discards the cipher, and the next read fills in the default.
    if (Value == CipherClass()) return;
    FCipherObject.reset();
    FCipherClass = Value;
}

const std::shared_ptr<TCipher>& TCipherManager::CipherObject() {
    if (!FCipherObject) {
        FCipherObject = CipherClass()->Create();
        // Later mode changes reach an existing cipher through SetMode.
        FCipherObject->Mode = FMode;
    }
    return FCipherObject;
}

void TCipherManager::SetMode(TCipherMode Value) {
    FMode = Value;
    if (FCipherObject) FCipherObject->Mode = Value;
}

void TCipherManager::SetHashManager(THashManager* Value) {
    if (Value == FHashManager) return;
    // Moving the free notification to the new manager lets Notification clear the pointer when
    // that manager is freed.
    if (FHashManager) FHashManager->RemoveFreeNotification(this);
    FHashManager = Value;
    if (FHashManager) FHashManager->FreeNotification(this);
}

void TCipherManager::Notification(TComponent* Component, TOperation Operation) {
    TComponent::Notification(Component, Operation);
    if (Operation == TOperation::opRemove && Component == FHashManager) FHashManager = nullptr;
}

std::string TCipherManager::Algorithm() const {
    return CipherDisplayName(CipherClass());
}

void TCipherManager::SetAlgorithm(const std::string& Value) {
    SetCipherClass(CipherClassByName(Value));
}

std::string TCipherManager::Description() const {
    const TCipherClass Class = CipherClass();
    std::string Text;
    for (const TCipherEntry& Entry : CipherClassList())
        if (Entry.Class == Class) {
            Text = TextAfterEquals(Entry.Text);
            break;
        }
    return DescribeWithBits(std::move(Text), TCipher::MaxKeyBytes(Class) * 8, "bit Key");
}

void TCipherManager::InitKey(std::string_view Key, const void* InitVector) {
    const std::shared_ptr<TCipher>& Cipher = CipherObject();
    // Without a linked hash manager the cipher keeps whatever key hash class it already had.
    if (FHashManager) Cipher->SetKeyHashClass(FHashManager->HashClass());
    Cipher->InitKey(Key, InitVector);
}

void TCipherManager::CodeFile(const std::string& Source, const std::string& Dest,
                              TCodeAction Action) {
    // The pointer is copied, so the cipher stays alive through the call even if a class change
    // during coding resets FCipherObject.
    const std::shared_ptr<TCipher> Cipher = CipherObject();
    // Installed after the cipher exists; the scope empties the handler whether ProcessFile returns
    // or throws.
    const TProgressScope Progress(OnProgress);
    Cipher->ProcessFile(Source, Dest, Action);
}

void TCipherManager::EncipherFile(const std::string& Source, const std::string& Dest) {
    CodeFile(Source, Dest, caEncode);
}

void TCipherManager::DecipherFile(const std::string& Source, const std::string& Dest) {
    CodeFile(Source, Dest, caDecode);
}

bool TCipherManager::ReadProperty(const std::string& Name, const std::string& Value) {
    if (Name == "Mode") {
        SetMode(CipherModeByName(Value));
        return true;
    }
    if (Name == "HashManager") {
        THashManager* Manager = nullptr;
        if (!Value.empty()) {
            // An empty value unlinks; a name with no owner, no match or a non-hash-manager
            // component raises EFormDataError.
            TComponent* Found = Owner() ? Owner()->FindComponent(Value) : nullptr;
            Manager = dynamic_cast<THashManager*>(Found);
            if (!Manager) throw EFormDataError("Hash manager " + Value + " not found");
        }
        SetHashManager(Manager);
        return true;
    }
    if (Name == "Cipher") {
        // The class name as stored, case included; an unknown name changes nothing.
        for (const TCipherEntry& Entry : CipherClassList())
            if (Entry.Class->ClassName == Value) {
                SetCipherClass(Entry.Class);
                break;
            }
        return true;
    }
    return TComponent::ReadProperty(Name, Value);
}

void TCipherManager::WriteProperties(TPropertyWriter& Writer) const {
    TComponent::WriteProperties(Writer);
    // cmCTS is both the starting value and the default that is not written, so every mode
    // reads back as it was written.
    if (FMode != cmCTS) Writer.Write("Mode", CipherModeName(FMode));
    // Written by component name, which ReadProperty resolves among the owner's components.
    if (FHashManager) Writer.Write("HashManager", FHashManager->Name());
    // As with Hash, only a class that was set or read is written.
    if (FCipherClass) Writer.Write("Cipher", std::string(FCipherClass->ClassName));
}

} // namespace keplo
