#include "crypto/Cipher.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/Wipe.h"
#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

constexpr int kBitKeyed = 0; // set at the end of InitKey; nothing tests it
constexpr int kBitInitialized = 1;

[[noreturn]] void RaiseNotInitialized(const TCipher& Cipher) {
    RaiseCipherError(errNotInitialized, std::string(Cipher.ClassName()) +
                                            " is not initialized call Init() or InitKey() before.");
}

bool IsMacMode(TCipherMode Mode) {
    return Mode == cmCTSMAC || Mode == cmCBCMAC || Mode == cmCFBMAC;
}

// Shifts the register one byte towards its start and puts Byte in its last place.
void ShiftIn(uint8_t* Register, int32_t Size, uint8_t Byte) {
    std::memmove(Register, Register + 1, static_cast<std::size_t>(Size - 1));
    Register[Size - 1] = Byte;
}

} // namespace

void RaiseCipherError(int32_t ErrorNumber, const std::string& Message) {
    throw ECipherException(Message, ErrorNumber);
}

void TCipher::AlignedFree::operator()(void* P) const {
    ::operator delete(P, std::align_val_t(16));
}

TCipher::TCipher(TCipherClass Class, std::shared_ptr<TProtection> Protection)
    : TProtection(std::move(Protection)), FClass(Class), FKeyHashClass(DefaultHashClass()) {
    const auto B = static_cast<std::size_t>(BlockSize());
    FInitVector = std::make_unique<uint8_t[]>(B);
    FFeedback = std::make_unique<uint8_t[]>(B);
    FWorkBlock = std::make_unique<uint8_t[]>(B);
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

void TCipher::CheckKeySize(int32_t& Size) {
    SetStateBit(kBitInitialized, false);
    ClearState();
    if (Size < 0) Size = 0;
    if (Size > KeySize()) Size = KeySize();
}

void TCipher::SetInitVector(const void* Vector) {
    const auto B = static_cast<std::size_t>(BlockSize());
    if (Vector)
        std::memcpy(InitVector(), Vector, B);
    else
        EncodeBlock(InitVector());
    std::memcpy(Feedback(), InitVector(), B);
    SetStateBit(kBitInitialized, true);
}

void TCipher::ResetFeedback() {
    const int32_t B = BlockSize();
    if (CompareBytes(Feedback(), InitVector(), B) != 0) {
        std::memcpy(WorkBlock(), Feedback(), static_cast<std::size_t>(B));
        std::memcpy(Feedback(), InitVector(), static_cast<std::size_t>(B));
    }
}

std::shared_ptr<THash> TCipher::KeyHashObject() {
    if (!FKeyHashObject) {
        const THashClass Class = FKeyHashClass ? FKeyHashClass : DefaultHashClass();
        if (!Class->Create)
            throw EProtection(std::string(Class->ClassName) + " cannot be instantiated");
        FKeyHashObject = Class->Create(nullptr);
    }
    return FKeyHashObject;
}

void TCipher::SetKeyHashClass(THashClass HashClass) {
    if (HashClass == FKeyHashClass) return;
    FKeyHashObject.reset();
    FKeyHashClass = HashClass ? HashClass : DefaultHashClass();
}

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
    ResetFeedback();
    SetStateBit(kBitKeyed, true);
}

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

void TCipher::CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) {
    const int32_t B = BlockSize();
    const auto BS = static_cast<std::size_t>(B);
    uint8_t* const F = Feedback();
    uint8_t* const W = WorkBlock();

    if (Mode == cmCFB || Mode == cmOFB || Mode == cmCFBMAC) {
        // 8-bit feedback: one block operation per byte.
        for (int32_t i = 0; i < Size; ++i) {
            std::memcpy(W, F, BS);
            EncodeBlock(W);
            const uint8_t In = Source[i];
            const uint8_t Out = In ^ W[0];
            if (Mode == cmCFB) {
                Dest[i] = Out;
                ShiftIn(F, B, Decoding ? In : Out);
            } else if (Mode == cmOFB) {
                Dest[i] = Out;
                ShiftIn(F, B, W[0]);
            } else {
                ShiftIn(F, B, Out);
            }
        }
        return;
    }

    const int32_t Blocks = Size / B;
    for (int32_t n = 0; n < Blocks; ++n, Source += B, Dest += B) {
        switch (Mode) {
        case cmCTS:
            if (!Decoding) {
                XorBytes(Source, F, B, Dest);
                EncodeBlock(Dest);
                XorBytes(Dest, F, B, F);
            } else {
                std::memcpy(W, Source, BS); // the ciphertext, before Dest overwrites it
                std::memmove(Dest, Source, BS);
                DecodeBlock(Dest);
                XorBytes(Dest, F, B, Dest);
                XorBytes(F, W, B, F);
            }
            break;
        case cmCBC:
            if (!Decoding) {
                XorBytes(Source, F, B, Dest);
                EncodeBlock(Dest);
                std::memcpy(F, Dest, BS);
            } else {
                std::memcpy(W, Source, BS);
                std::memmove(Dest, Source, BS);
                DecodeBlock(Dest);
                XorBytes(Dest, F, B, Dest);
                std::memcpy(F, W, BS);
            }
            break;
        case cmECB:
            std::memmove(Dest, Source, BS);
            if (!Decoding)
                EncodeBlock(Dest);
            else
                DecodeBlock(Dest);
            break;
        case cmCTSMAC:
            XorBytes(Source, F, B, W);
            EncodeBlock(W);
            XorBytes(W, F, B, F);
            break;
        default: // cmCBCMAC
            XorBytes(Source, F, B, W);
            EncodeBlock(W);
            std::memcpy(F, W, BS);
            break;
        }
    }

    const int32_t Tail = Size - Blocks * B;
    if (Tail == 0) return;
    // The tail of a call: one keystream block from the feedback. The same in both directions,
    // so that it decodes back (also in cmECB, where a block of its own could not be formed).
    std::memcpy(W, F, BS);
    EncodeBlock(W);
    XorBytes(W, F, B, F);
    if (Mode == cmCTS || Mode == cmCBC || Mode == cmECB) {
        XorBytes(Source, W, Tail, Dest);
        return;
    }
    // cmCTSMAC, cmCBCMAC: the tail's bytes enter the MAC as one more block, padded with
    // 0x80 and zeros so that tails of different lengths differ.
    std::memcpy(W, F, BS);
    XorBytes(W, Source, Tail, W);
    W[Tail] ^= 0x80;
    EncodeBlock(W);
    if (Mode == cmCTSMAC)
        XorBytes(W, F, B, F);
    else
        std::memcpy(F, W, BS);
}

void TCipher::BeginCoding(TCodeAction Action) {
    if (!Initialized()) RaiseNotInitialized(*this);
    if (Action == caWipe)
        RandomizeBytes(TimeSeed(), Feedback(), BlockSize());
    else if (Action != caCalculate)
        ResetFeedback();
    TProtection::BeginCoding(Action);
}

void TCipher::CodeChunk(uint8_t* Buffer, int32_t Size, TCodeAction Action) {
    if (Action == caDecode) {
        if (ActionEnabled(caDecode)) DecodeData(Buffer, Buffer, Size);
        TProtection::CodeChunk(Buffer, Size, Action);
    } else {
        TProtection::CodeChunk(Buffer, Size, Action);
        if (!ActionEnabled(Action)) return;
        if (Action != caCalculate) {
            EncodeData(Buffer, Buffer, Size);
            return;
        }
        // Calculating only reads: the chain runs over a copy, so a buffer coded in place
        // (ProcessBuffer) keeps its data. Pieces of whole blocks code as one call would.
        uint8_t Scratch[4096];
        const int32_t B = BlockSize();
        const int32_t Piece = std::max<int32_t>(1, int32_t(sizeof Scratch) / B) * B;
        std::vector<uint8_t> Large(Piece > int32_t(sizeof Scratch) ? std::size_t(Piece) : 0);
        uint8_t* const Out = Large.empty() ? Scratch : Large.data();
        EncodeData(Buffer, Out, 0); // the not-initialised check, also for an empty chunk
        for (int32_t Done = 0; Done < Size;) {
            const int32_t n = std::min(Piece, Size - Done);
            EncodeData(Buffer + Done, Out, n);
            Done += n;
        }
        SecureWipe(Out, std::size_t(std::min(Piece, std::max(Size, 0))));
    }
}

void TCipher::EndCoding(TCodeAction Action) {
    TProtection::EndCoding(Action);
    if (Action == caWipe)
        RandomizeBytes(TimeSeed(), Feedback(), BlockSize());
    else if (Action != caCalculate)
        ResetFeedback();
}

} // namespace keplo
