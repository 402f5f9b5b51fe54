/*
 * Implements the state and coding flow every block cipher shares. The constructor sizes the
 * vector, feedback and work block from the class's block size and the key schedule from its
 * schedule size, then ClearState fills them. InitKey hashes a password and hands the digest to the
 * algorithm's Init, which by the header's contract calls CheckKeySize, builds the schedule and
 * ends in SetInitVector, the only place that sets the initialised bit. EncodeData and DecodeData
 * refuse to run until that bit is set. The stream hooks restore or randomise the feedback around
 * each run and chain to TProtection.
 */
#include "crypto/Cipher.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/Wipe.h"
#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

constexpr int kBitKeyed = 0; // set at the end of InitKey; nothing tests it
// Initialized() in the header reads bit 1 by number, so this value must stay 1.
constexpr int kBitInitialized = 1;

[[noreturn]] void RaiseNotInitialized(const TCipher& Cipher) {
    RaiseCipherError(errNotInitialized, std::string(Cipher.ClassName()) +
                                            " is not initialized call Init() or InitKey() before.");
}

bool IsMacMode(TCipherMode Mode) {
    return Mode == cmCTSMAC || Mode == cmCBCMAC || Mode == cmCFBMAC;
}

} // namespace

void RaiseCipherError(int32_t ErrorNumber, const std::string& Message) {
    throw ECipherException(Message, ErrorNumber);
}

void TCipher::AlignedFree::operator()(void* P) const {
    ::operator delete(P, std::align_val_t(16));
}

// FClass is set in the initialiser list, so BlockSize() and ScheduleSize() in the body already
// read the class's sizes.
TCipher::TCipher(TCipherClass Class, std::shared_ptr<TProtection> Protection)
    : TProtection(std::move(Protection)), FClass(Class), FKeyHashClass(DefaultHashClass()) {
    const auto B = static_cast<std::size_t>(BlockSize());
    FInitVector = std::make_unique<uint8_t[]>(B);
    FFeedback = std::make_unique<uint8_t[]>(B);
    FWorkBlock = std::make_unique<uint8_t[]>(B);
    // The schedule is 16-byte aligned so that KeyScheduleAs can view it as wider words;
    // AlignedFree releases it with the same alignment.
    FKeySchedule.reset(
        ::operator new(static_cast<std::size_t>(ScheduleSize()), std::align_val_t(16)));
    ClearState();
}

TCipher::~TCipher() {
    ClearState();
}

void TCipher::SetStateBit(int Bit, bool Value) {
    if (Value)
        FStateBits |= 1u << Bit;
    else
        FStateBits &= ~(1u << Bit);
}

// Both state bits are cleared, so coding raises errNotInitialized until the next Init. After the
// overwrites, the vector and feedback hold 0xFF bytes and the work block and schedule hold zeros.
void TCipher::ClearState() {
    SetStateBit(kBitKeyed, false);
    SetStateBit(kBitInitialized, false);
    const auto B = static_cast<std::size_t>(BlockSize());
    const auto K = static_cast<std::size_t>(ScheduleSize());
    for (const uint8_t Pattern : {uint8_t(0xAA), uint8_t(0x55)}) {
        SecureFill(InitVector(), B, Pattern);
        SecureFill(Feedback(), B, Pattern);
        SecureFill(WorkBlock(), B, Pattern);
        SecureFill(KeySchedule(), K, Pattern);
    }
    SecureFill(InitVector(), B, 0xFF);
    SecureFill(Feedback(), B, 0xFF);
    SecureFill(WorkBlock(), B, 0x00);
    SecureFill(KeySchedule(), K, 0x00);
}

// ClearState runs before the clamp, so an Init that fails later leaves the cipher uninitialised.
// The size is clamped to 0..KeySize: with KeySize 16, a Size of 20 becomes 16 and -3 becomes 0.
void TCipher::CheckKeySize(int32_t& Size) {
    SetStateBit(kBitInitialized, false);
    ClearState();
    if (Size < 0) Size = 0;
    if (Size > KeySize()) Size = KeySize();
}

// A null Vector encodes the vector's current bytes under the new schedule; after CheckKeySize
// these are all 0xFF.
void TCipher::SetInitVector(const void* Vector) {
    const auto B = static_cast<std::size_t>(BlockSize());
    if (Vector)
        std::memcpy(InitVector(), Vector, B);
    else
        EncodeBlock(InitVector());
    std::memcpy(Feedback(), InitVector(), B);
    SetStateBit(kBitInitialized, true);
}

// The feedback a run ended with is kept in WorkBlock before the feedback is put back to the
// vector; when the two are already equal, nothing is copied.
void TCipher::ResetFeedback() {
    const int32_t B = BlockSize();
    if (CompareBytes(Feedback(), InitVector(), B) != 0) {
        std::memcpy(WorkBlock(), Feedback(), static_cast<std::size_t>(B));
        std::memcpy(Feedback(), InitVector(), static_cast<std::size_t>(B));
    }
}

// The hash object is created on first use, from the default class when none is set, and is never
// given a protection.
std::shared_ptr<THash> TCipher::KeyHashObject() {
    if (!FKeyHashObject) {
        const THashClass Class = FKeyHashClass ? FKeyHashClass : DefaultHashClass();
        if (!Class->Create)
            throw EProtection(std::string(Class->ClassName) + " cannot be instantiated");
        FKeyHashObject = Class->Create(nullptr);
    }
    return FKeyHashObject;
}

// Changing the class drops the object so that the next KeyHashObject builds one of the new class.
void TCipher::SetKeyHashClass(THashClass HashClass) {
    if (HashClass == FKeyHashClass) return;
    FKeyHashObject.reset();
    FKeyHashClass = HashClass ? HashClass : DefaultHashClass();
}

// Only the first KeySize bytes of the digest key the cipher: a 20-byte digest with KeySize 16
// gives a 16-byte key. Digest points into the hash object, so it is wiped on any exception.
void TCipher::InitKey(std::string_view Key, const void* Vector) {
    const std::shared_ptr<THash> Hash = KeyHashObject();
    Hash->Reset();
    Hash->Update(Key.data(), static_cast<int32_t>(Key.size()));
    Hash->Finish();
    uint8_t* Digest = Hash->DigestBytes();
    const int32_t DigestSize = Hash->DigestSize();
    const auto WipeDigest = [&] {
        if (Digest && DigestSize > 0) SecureWipe(Digest, static_cast<std::size_t>(DigestSize));
    };
    try {
        Init(Digest, std::min(DigestSize, KeySize()), Vector);
        // Overwrite the raw key digest by its own encoding under the new key.
        EncodeData(Digest, Digest, DigestSize);
    } catch (...) {
        WipeDigest();
        throw;
    }
    // The MAC modes write nothing, which would leave the raw key in the hash object.
    if (IsMacMode(Mode)) WipeDigest();
    // Encoding the digest advanced the feedback; this puts it back to the vector.
    ResetFeedback();
    SetStateBit(kBitKeyed, true);
}

// The initialisation check comes first, so even a zero size raises on an unkeyed cipher.
void TCipher::EncodeData(const void* Source, void* Dest, int32_t DataSize) {
    if (!Initialized()) RaiseNotInitialized(*this);
    if (DataSize <= 0) return;
    CodeData(static_cast<const uint8_t*>(Source), static_cast<uint8_t*>(Dest), DataSize, false);
}

void TCipher::DecodeData(const void* Source, void* Dest, int32_t DataSize) {
    if (!Initialized()) RaiseNotInitialized(*this);
    if (DataSize <= 0) return;
    CodeData(static_cast<const uint8_t*>(Source), static_cast<uint8_t*>(Dest), DataSize, true);
}

// Wipe fills the feedback with random bytes, Calculate keeps it, and every other action starts
// again from the vector.
void TCipher::BeginCoding(TCodeAction Action) {
    if (!Initialized()) RaiseNotInitialized(*this);
    if (Action == caWipe)
        RandomizeBytes(TimeSeed(), Feedback(), BlockSize());
    else if (Action != caCalculate)
        ResetFeedback();
    TProtection::BeginCoding(Action);
}

// Decoding runs before the base step and every other action after it, so in both directions the
// base step gets the chunk in plain form. The coding itself runs only when ActionEnabled allows
// it.
void TCipher::CodeChunk(uint8_t* Buffer, int32_t Size, TCodeAction Action) {
    if (Action == caDecode) {
        if (ActionEnabled(caDecode)) DecodeData(Buffer, Buffer, Size);
        TProtection::CodeChunk(Buffer, Size, Action);
    } else {
        // caCalculate encodes the chunk in place as well, so that whatever is chained after the
        // cipher absorbs its output; the stream and file drivers never write it back.
        TProtection::CodeChunk(Buffer, Size, Action);
        if (ActionEnabled(Action)) EncodeData(Buffer, Buffer, Size);
    }
}

// After a run, the feedback is handled as in BeginCoding.
void TCipher::EndCoding(TCodeAction Action) {
    TProtection::EndCoding(Action);
    if (Action == caWipe)
        RandomizeBytes(TimeSeed(), Feedback(), BlockSize());
    else if (Action != caCalculate)
        ResetFeedback();
}

} // namespace keplo
