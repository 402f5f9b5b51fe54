#pragma once
// The base of every block cipher: the state of one keyed cipher (key schedule, vector,
// feedback, work block), key setup from a password through a hash, and the eight modes.
// An algorithm class supplies only its sizes, known answer, block routines and key setup.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/Hash.h"
#include "crypto/Protection.h"

namespace keplo {

enum TCipherMode : uint8_t {
    cmCTS = 0, // the library's own feedback chaining, not ciphertext stealing
    cmCBC = 1,
    cmCFB = 2,
    cmOFB = 3,
    cmECB = 4,
    cmCTSMAC = 5,
    cmCBCMAC = 6,
    cmCFBMAC = 7,
};

class ECipherException : public Exception {
public:
    ECipherException(const std::string& Message, int32_t ErrorNumber)
        : Exception(Message), ErrorNumber(ErrorNumber) {}
    int32_t ErrorNumber;
};
constexpr int32_t errNotInitialized = 3;
[[noreturn]] void RaiseCipherError(int32_t ErrorNumber, const std::string& Message);

class TCipher;

// The class-level facts of one cipher class and a factory (none for abstract bases).
struct TCipherClassInfo {
    std::string_view ClassName;      // "TCipher_Blowfish"
    int32_t BlockSize;               // bytes
    int32_t KeySize;                 // the largest key in bytes
    int32_t ScheduleSize;            // bytes of KeySchedule
    const uint8_t* KnownAnswerBlock; // 32 bytes: the class's cmCTS coding of TestBlock
    std::shared_ptr<TCipher> (*Create)();
};
using TCipherClass = const TCipherClassInfo*;

template <class T> std::shared_ptr<TCipher> CreateCipherOf() {
    return std::make_shared<T>();
}

class TCipher : public TProtection {
public:
    // Algorithm classes pass their own class; the sizes come from it.
    explicit TCipher(TCipherClass Class, std::shared_ptr<TProtection> Protection = nullptr);
    ~TCipher() override;

    // A new keyed cipher: the constructor with Protection, then InitKey when Password is not
    // empty (done here, after construction, so that the algorithm's own Init runs).
    template <class T>
    static std::shared_ptr<T> New(std::string_view Password = {},
                                  std::shared_ptr<TProtection> Protection = nullptr) {
        auto Cipher = std::make_shared<T>(std::move(Protection));
        if (!Password.empty()) Cipher->InitKey(Password, nullptr);
        return Cipher;
    }

    TCipherClass ClassType() const { return FClass; }
    std::string_view ClassName() const override { return FClass->ClassName; }
    int32_t BlockSize() const { return FClass->BlockSize; }
    int32_t KeySize() const { return FClass->KeySize; }
    int32_t ScheduleSize() const { return FClass->ScheduleSize; }
    static int32_t MaxKeyBytes(TCipherClass Class) { return Class->KeySize; }

    TCipherMode Mode = cmCTS;

    bool GetStateBit(int Bit) const { return (FStateBits >> Bit) & 1u; }
    void SetStateBit(int Bit, bool Value);
    bool Initialized() const { return GetStateBit(1); }

    // Algorithm contract: Init starts with CheckKeySize, builds KeySchedule, ends with
    // SetInitVector; EncodeBlock/DecodeBlock are exact inverses over one block in place.
    // When CheckKeySize leaves Size 0 there is no key: Init may return at once (it must not
    // divide by the size), and the cipher stays uninitialised either way.
    virtual void Init(const void* Key, int32_t Size, const void* Vector) = 0;
    virtual void EncodeBlock(uint8_t* Block) = 0;
    virtual void DecodeBlock(uint8_t* Block) = 0;
    virtual void ResetFeedback();

    void SetInitVector(const void* Vector);
    void ClearState();
    void CheckKeySize(int32_t& Size);
    void InitKey(std::string_view Key, const void* Vector);

    std::shared_ptr<THash> KeyHashObject();
    THashClass KeyHashClass() const { return FKeyHashClass; }
    void SetKeyHashClass(THashClass HashClass);

    void EncodeData(const void* Source, void* Dest, int32_t DataSize);
    void DecodeData(const void* Source, void* Dest, int32_t DataSize);

    void BeginCoding(TCodeAction Action) override;
    void EndCoding(TCodeAction Action) override;
    void CodeChunk(uint8_t* Buffer, int32_t Size, TCodeAction Action) override;
    // Stream chunks are whole blocks, so that 3-Way's 12-byte blocks code through the drivers
    // as they do in one buffer.
    int32_t ChunkUnit() const override { return BlockSize(); }

    // The coding of EncodeData/DecodeData once the object is known to be initialised and
    // Size > 0: Size bytes from Source to Dest (equal or disjoint) in the current Mode,
    // continuing from Feedback. The eight modes are written once, in crypto/BlockModes.h, over
    // a class's block operations; every class takes them from TInlinedCipher.
    virtual void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) = 0;

    uint8_t* InitVector() { return FInitVector.get(); }
    uint8_t* Feedback() { return FFeedback.get(); }
    uint8_t* WorkBlock() { return FWorkBlock.get(); }
    uint8_t* KeySchedule() { return static_cast<uint8_t*>(FKeySchedule.get()); }
    // The schedule as words of the algorithm's choice; the storage is 16-byte aligned.
    template <class T> T* KeyScheduleAs() { return static_cast<T*>(FKeySchedule.get()); }

private:
    struct AlignedFree {
        void operator()(void* P) const;
    };
    TCipherClass FClass;
    std::shared_ptr<THash> FKeyHashObject;
    THashClass FKeyHashClass;
    uint32_t FStateBits = 0;
    std::unique_ptr<uint8_t[]> FWorkBlock, FInitVector, FFeedback;
    std::unique_ptr<void, AlignedFree> FKeySchedule;
};

// The base of every cipher class: its block routines come from one set of block operations
// (crypto/BlockModes.h), EncodeBlock and DecodeBlock code one block with them, CodeData runs the
// inlined modes over them. TDerived is the class itself, TBase TCipher or a class of this kind
// whose routines TDerived replaces. The class's .cpp defines the function that makes its
// operations, BlockOpsOf(TDerived&) in namespace keplo, and instantiates the template for it
// there (the members are defined in crypto/BlockModes.h, which only the .cpp files include).
template <class TDerived, class TBase = TCipher> class TInlinedCipher : public TBase {
public:
    void EncodeBlock(uint8_t* Block) override;
    void DecodeBlock(uint8_t* Block) override;

protected:
    TInlinedCipher(TCipherClass Class, std::shared_ptr<TProtection> Protection)
        : TBase(Class, std::move(Protection)) {}
    void CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) override;
};

// Declares the class-level member of a cipher class and its public constructor; the .cpp
// defines ClassInfo with {"Name", BlockSize, KeySize, ScheduleSize, KnownAnswer,
// &CreateCipherOf<Name>}. The class also declares the constructor that descendants use; so a
// variant that keeps its parent's block operations:
//
//   class TCipher_SAFER_K64 : public TCipher_SAFER {
//       KEPLO_CIPHER_CLASS(TCipher_SAFER_K64)
//   protected:
//       TCipher_SAFER_K64(TCipherClass Class, std::shared_ptr<TProtection> Protection)
//           : TCipher_SAFER(Class, std::move(Protection)) {}
//   public:
//       void Init(const void* Key, int32_t Size, const void* Vector) override;
//   };
#define KEPLO_CIPHER_CLASS(Name)                                                                   \
public:                                                                                            \
    static const TCipherClassInfo ClassInfo;                                                       \
    explicit Name(std::shared_ptr<TProtection> Protection = nullptr)                               \
        : Name(&ClassInfo, std::move(Protection)) {}

// The same for a class on TInlinedCipher, which takes the constructor descendants use from it:
//
//   class TCipher_Gost : public TInlinedCipher<TCipher_Gost> {
//       KEPLO_INLINED_CIPHER_CLASS(TCipher_Gost)
//       void Init(const void* Key, int32_t Size, const void* Vector) override;
//   };
#define KEPLO_INLINED_CIPHER_CLASS(Name)                                                           \
protected:                                                                                         \
    using Name::TInlinedCipher::TInlinedCipher;                                                    \
    KEPLO_CIPHER_CLASS(Name)

// The cipher registry: entries in registration order, text "Display name=Comment".
struct TCipherEntry {
    std::string Text;
    TCipherClass Class;
};
bool RegisterCipherClass(TCipherClass CipherClass, const std::string& DisplayName,
                         const std::string& Comment);
const std::vector<TCipherEntry>& CipherClassList();
TCipherClass CipherClassByName(std::string_view Name);
std::string CipherDisplayName(TCipherClass CipherClass);
TCipherClass DefaultCipherClass();
void InitCipherUnit();
void FinalizeCipherUnit();

} // namespace keplo
