#include "crypto/Hash.h"

#include <algorithm>

#include "base/Wipe.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ClassRegistry.h"
#include "crypto/StringFormat.h"
#include "crypto/hashes/Checksums.h"
#include "crypto/hashes/Haval.h"
#include "crypto/hashes/MD4.h"
#include "crypto/hashes/MD5.h"
#include "crypto/hashes/RipeMD.h"
#include "crypto/hashes/SHA.h"
#include "crypto/hashes/Sapphire.h"
#include "crypto/hashes/Snefru.h"
#include "crypto/hashes/SquareHash.h"
#include "crypto/hashes/Tiger.h"

namespace keplo {

const THashClassInfo THash::ClassInfo = {"THash", 0, TestBlock, &CreateHashOf<THash>};
const THashClassInfo TChecksum::ClassInfo = {"TChecksum", 0, TestBlock, &CreateHashOf<TChecksum>};

// ---- coding actions ----

void THash::BeginCoding(TCodeAction Action) {
    Reset();
    // A wipe starts its chain from an unpredictable state (after any keying by a TMAC).
    if (Action == caWipe && DigestBytes() != nullptr)
        RandomizeBytes(TimeSeed(), DigestBytes(), DigestSize());
    TProtection::BeginCoding(Action);
}

void THash::EndCoding(TCodeAction Action) {
    TProtection::EndCoding(Action);
    if (Action == caCalculate)
        Finish();
    else
        Reset();
}

void THash::CodeChunk(uint8_t* Buffer, int32_t Size, TCodeAction Action) {
    if (Action != caDecode) TProtection::CodeChunk(Buffer, Size, Action);
    if (!ActionEnabled(Action)) {
        if (Action == caDecode) TProtection::CodeChunk(Buffer, Size, Action);
        return;
    }
    if (Buffer == nullptr) return;
    uint8_t* const Start = Buffer;
    const int32_t D = DigestSize();
    switch (Action) {
    case caCalculate:
        Update(Buffer, Size);
        break;
    case caScramble:
    case caWipe:
        // A class without a digest (the abstract bases) has no chain to draw from.
        if (D <= 0 || DigestBytes() == nullptr) break;
        for (int32_t Left = Size; Left > 0;) {
            const int32_t N = std::min(Left, D);
            Update(Buffer, N);
            Finish();
            std::copy_n(DigestBytes(), N, Buffer);
            Buffer += N;
            Left -= N;
        }
        break;
    case caEncode:
    case caDecode:
        if (D <= 0 || DigestBytes() == nullptr) break;
        for (int32_t Left = Size; Left > 0;) {
            const int32_t N = std::min(Left, D);
            // The hash absorbs its own current digest, read in place while Update runs.
            Update(DigestBytes(), D);
            Finish();
            XorBytes(Buffer, DigestBytes(), N, Buffer);
            Buffer += N;
            Left -= N;
        }
        break;
    }
    // A decode undoes an encode of a chain: the chained protection comes last.
    if (Action == caDecode) TProtection::CodeChunk(Start, Size, Action);
}

void THash::ApplyChainedProtection(bool Starting) {
    const auto Chained = ChainedProtection();
    if (!Chained) return;
    if (auto* Mac = dynamic_cast<TMAC*>(Chained.get())) {
        if (Starting)
            Mac->KeyHash(*this);
        else
            Mac->SealHash(*this);
    } else if (!Starting && DigestBytes() != nullptr) {
        Chained->ProcessBuffer(DigestBytes(), DigestSize(), caScramble);
    }
}

namespace {

// A hash of the class over Text, finished: its digest is at DigestBytes.
std::shared_ptr<THash> FinishedHash(THashClass Class, std::string_view Text,
                                    std::shared_ptr<TProtection> Chained) {
    if (Class == nullptr || Class->Create == nullptr)
        throw EProtection("No hash class to create the digest with.");
    auto Hash = Class->Create(std::move(Chained));
    Hash->Reset();
    Hash->Update(Text.data(), static_cast<int32_t>(Text.size()));
    Hash->Finish();
    return Hash;
}

} // namespace

std::string THash::DigestOfString(THashClass Class, std::string_view Text,
                                  std::shared_ptr<TProtection> Chained, int32_t FormatID) {
    return FinishedHash(Class, Text, std::move(Chained))->DigestString(FormatID);
}

std::string THash::DigestString(int32_t FormatID) {
    return BinaryToFormat(DigestBytes(), DigestSize(), FormatID);
}

// ---- TMAC ----

TMAC::TMAC(std::string_view Password, std::shared_ptr<TProtection> Protection)
    : TProtection(std::move(Protection)), Password(Password) {}

namespace {

// The library's overwrite of a secret before it goes: the password, or the digest drawn from it.
void OverwriteSecret(void* Data, std::size_t Size) {
    SecureFill(Data, Size, 0xAA);
    SecureFill(Data, Size, 0x55);
    SecureWipe(Data, Size);
}

} // namespace

TMAC::~TMAC() {
    OverwriteSecret(Password.data(), Password.size());
    SecureWipe(Password);
}

void TMAC::KeyHash(THash& Hash) {
    if (Password.empty()) return;
    // The password's digest is the MAC's key: it is read where the hash that made it keeps it,
    // and overwritten there, so that no copy of it is left behind (a short one would stay in
    // a string's inline room).
    const std::shared_ptr<THash> Key =
        FinishedHash(Hash.ClassType(), Password, ChainedProtection());
    uint8_t* const KeyBytes = Key->DigestBytes();
    if (KeyBytes == nullptr) return;
    const int32_t KeySize = Key->DigestSize();
    if (Hash.DigestBytes() != nullptr)
        XorBytes(Hash.DigestBytes(), KeyBytes, std::min(Hash.DigestSize(), KeySize),
                 Hash.DigestBytes());
    OverwriteSecret(KeyBytes, static_cast<std::size_t>(KeySize));
}

void TMAC::SealHash(THash& Hash) {
    const auto Chained = ChainedProtection();
    if (Chained && Hash.DigestBytes() != nullptr)
        Chained->ProcessBuffer(Hash.DigestBytes(), Hash.DigestSize(), caScramble);
}

// ---- the registry ----

namespace {

std::unique_ptr<TClassRegistry<THashEntry>> Registry;

TClassRegistry<THashEntry>& TheRegistry() {
    if (!Registry) Registry = std::make_unique<TClassRegistry<THashEntry>>();
    return *Registry;
}

} // namespace

bool RegisterHashClass(THashClass HashClass, const std::string& DisplayName,
                       const std::string& Kind) {
    return TheRegistry().RegisterNamed(HashClass, DisplayName, Kind);
}

const std::vector<THashEntry>& HashClassList() {
    return TheRegistry().Items();
}

THashClass HashClassByName(std::string_view Name) {
    return TheRegistry().ByName(Name);
}

std::string HashDisplayName(THashClass HashClass) {
    return TheRegistry().DisplayName(HashClass);
}

THashClass DefaultHashClass() {
    return &THash_RipeMD256::ClassInfo;
}

void InitHashUnit() {
    // SHA's compression in the fastest form this processor runs (all forms compute the same).
    ChooseForm(FastestForm<TShaForm>());

    // The classes in the library's order. Each family adds its lines at its place.
    RegisterHashClass(&THash_MD4::ClassInfo, "Message Digest 4", "Hash");
    RegisterHashClass(&THash_MD5::ClassInfo, "Message Digest 5", "Hash");
    RegisterHashClass(&THash_SHA::ClassInfo, "Secure Hash Algorithm", "Hash");
    RegisterHashClass(&THash_SHA1::ClassInfo, "Secure Hash Algorithm 1", "Hash");
    RegisterHashClass(&THash_RipeMD128::ClassInfo, "Ripe Message Digest 128", "Hash");
    RegisterHashClass(&THash_RipeMD160::ClassInfo, "Ripe Message Digest 160", "Hash");
    RegisterHashClass(&THash_RipeMD256::ClassInfo, "Ripe Message Digest 256", "Hash");
    RegisterHashClass(&THash_RipeMD320::ClassInfo, "Ripe Message Digest 320", "Hash");
    RegisterHashClass(&THash_Haval128::ClassInfo, "Haval-128", "Hash");
    RegisterHashClass(&THash_Haval160::ClassInfo, "Haval-160", "Hash");
    RegisterHashClass(&THash_Haval192::ClassInfo, "Haval-192", "Hash");
    RegisterHashClass(&THash_Haval224::ClassInfo, "Haval-224", "Hash");
    RegisterHashClass(&THash_Haval256::ClassInfo, "Haval-256", "Hash");
    RegisterHashClass(&THash_Sapphire128::ClassInfo, "Sapphire II-128", "Hash");
    RegisterHashClass(&THash_Sapphire160::ClassInfo, "Sapphire II-160", "Hash");
    RegisterHashClass(&THash_Sapphire192::ClassInfo, "Sapphire II-192", "Hash");
    RegisterHashClass(&THash_Sapphire224::ClassInfo, "Sapphire II-224", "Hash");
    RegisterHashClass(&THash_Sapphire256::ClassInfo, "Sapphire II-256", "Hash");
    RegisterHashClass(&THash_Sapphire288::ClassInfo, "Sapphire II-288", "Hash");
    RegisterHashClass(&THash_Sapphire320::ClassInfo, "Sapphire II-320", "Hash");
    RegisterHashClass(&THash_Snefru::ClassInfo, "Snefru-256", "Hash");
    RegisterHashClass(&THash_Square::ClassInfo, "Square", "Hash");
    RegisterHashClass(&THash_Tiger::ClassInfo, "Tiger", "Hash");
    RegisterHashClass(&THash_XOR16::ClassInfo, "XOR-16", "Checksum");
    RegisterHashClass(&THash_XOR32::ClassInfo, "XOR-32", "Checksum");
    RegisterHashClass(&THash_CRC16_CCITT::ClassInfo, "CRC-16 CCITT", "Checksum");
    RegisterHashClass(&Thash_CRC16_Standard::ClassInfo, "CRC-16 Standard", "Checksum");
    RegisterHashClass(&THash_CRC32::ClassInfo, "CRC-32", "Checksum");
}

void FinalizeHashUnit() {
    Registry.reset();
}

} // namespace keplo
