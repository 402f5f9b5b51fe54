#include "crypto/ciphers/Shark.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/SharkCore.h"

// This library's SHARK differs from the published cipher in two places, and stored data
// depends on both:
// - the block is one 64-bit word read least significant byte first (block byte 7 is the most
//   significant byte, the first byte of the state vector); the published cipher reads it most
//   significant byte first;
// - the key words t0..t6 run cyclically through the 16 key bytes starting at the second byte
//   (word n is kb[(8n + 1) mod 16] .. kb[(8n + 8) mod 16], the first most significant), not at
//   the first.
// Tables, rounds and the feedback of the key schedule are the published ones (a zero key and a
// zero block give the published 214BCF4E7716420A, where neither difference shows).

namespace keplo {

namespace {
// The class's cmCTS coding of TestBlock under the key "TCipher_Shark" (no vector).
constexpr uint8_t KnownAnswer[32] = {
    0xB7, 0x46, 0x5A, 0x13, 0x4D, 0x03, 0xC0, 0x32, 0xAA, 0xA9, 0xAD, 0xAC, 0x01, 0x49, 0xCA, 0x30,
    0x5A, 0x62, 0x3F, 0x5D, 0xF7, 0x81, 0xCB, 0x4E, 0xF1, 0xE4, 0x26, 0xDD, 0xA8, 0xCB, 0xED, 0xE9,
};

// KeySchedule: encryption keys k0..k6, then decryption keys d0..d6.
shark::TKeys& EncodingKeys(uint64_t* Schedule) {
    return *reinterpret_cast<shark::TKeys*>(Schedule);
}
shark::TKeys& DecodingKeys(uint64_t* Schedule) {
    return *reinterpret_cast<shark::TKeys*>(Schedule + shark::kRounds + 1);
}

// The block as one 64-bit word, least significant byte first.
struct TSharkOps {
    static constexpr int kBlockSize = 8;
    using Block = uint64_t;
    const shark::TKeys& Enc;
    const shark::TKeys& Dec;

    static Block Load(const uint8_t* Bytes) { return LoadLE64(Bytes); }
    static void Store(uint8_t* Bytes, Block X) { StoreLE64(Bytes, X); }
    Block Encrypt(Block X) const { return shark::Encode(Enc, X); }
    Block Decrypt(Block X) const { return shark::Decode(Dec, X); }
    static constexpr int kGroupBlocks = 4;
    void EncryptGroup(Block* X) const { shark::Encode<kGroupBlocks>(Enc, X); }
    void DecryptGroup(Block* X) const { shark::Decode<kGroupBlocks>(Dec, X); }
};
} // namespace

const TCipherClassInfo TCipher_Shark::ClassInfo = {
    "TCipher_Shark", 8, 16, 112, KnownAnswer, &CreateCipherOf<TCipher_Shark>};

void TCipher_Shark::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    uint8_t Bytes[16] = {}; // a short key is zero-padded
    if (Size > 0) std::memcpy(Bytes, Key, size_t(Size));
    uint64_t Words[shark::kRounds + 1];
    for (int N = 0; N <= shark::kRounds; ++N) {
        uint64_t W = 0;
        for (int M = 1; M <= 8; ++M) W = W << 8 | Bytes[(8 * N + M) % 16];
        Words[N] = W;
    }
    uint64_t* Schedule = KeyScheduleAs<uint64_t>();
    shark::ExpandKey(Words, EncodingKeys(Schedule), DecodingKeys(Schedule));
    SecureWipe(Bytes, sizeof Bytes);
    SecureWipe(Words, sizeof Words);
    SetInitVector(Vector);
}

static TSharkOps BlockOpsOf(TCipher_Shark& Cipher) {
    uint64_t* Schedule = Cipher.KeyScheduleAs<uint64_t>();
    return {EncodingKeys(Schedule), DecodingKeys(Schedule)};
}
template class TInlinedCipher<TCipher_Shark>;

} // namespace keplo
