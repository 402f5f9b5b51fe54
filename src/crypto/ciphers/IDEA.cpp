#include "crypto/ciphers/IDEA.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/BlockModes.h"
#include "crypto/ByteHelpers.h"
#include "crypto/ciphers/IDEACore.h"

namespace keplo {

namespace {
// The class's cmCTS coding of TestBlock under the key "TCipher_IDEA" (no vector).
constexpr uint8_t KnownAnswer[32] = {
    0xC3, 0x86, 0xB9, 0x58, 0x29, 0x69, 0xAA, 0xAC, 0x84, 0xC7, 0xE7, 0xC6, 0x04, 0x7E, 0x13, 0xE5,
    0xEB, 0x00, 0xF7, 0x6D, 0xC1, 0x2B, 0xDD, 0xFF, 0x48, 0xF9, 0xD9, 0xFE, 0x9A, 0x91, 0x15, 0xFB,
};
} // namespace

const TCipherClassInfo TCipher_IDEA::ClassInfo = {
    "TCipher_IDEA", 8, 16, 208, KnownAnswer, &CreateCipherOf<TCipher_IDEA>};

// KeySchedule: the 52 encryption subkeys, then the 52 decryption subkeys. A short key is
// padded with zero bytes; an empty one makes every subkey 0 (65536 for the multiplications).
void TCipher_IDEA::Init(const void* Key, int32_t Size, const void* Vector) {
    CheckKeySize(Size);
    uint8_t Bytes[16] = {};
    if (Size > 0) std::memcpy(Bytes, Key, size_t(Size));
    uint16_t* Z = KeyScheduleAs<uint16_t>();
    idea::ExpandKey(Bytes, Z);
    idea::InvertKey(Z, Z + idea::kSubkeys);
    SecureWipe(Bytes, sizeof Bytes);
    SetInitVector(Vector);
}

namespace {
// The block as its four words (the bytes read most significant byte first): the feedback of
// the chained modes stays in that form from block to block. Where blocks do not chain, eight
// of them are coded at once from bytes to bytes: the vector routine gathers the words of the
// eight into lanes itself, and handing it blocks in the chained path's layout would cost that
// conversion twice [bench: IDEA cmECB encode, IDEA cmCTS decode].
struct TIDEAOps {
    static constexpr int kBlockSize = 8;
    using Block = idea::TWords;
    const uint16_t* EncKeys;
    const uint16_t* DecKeys;

    static Block Load(const uint8_t* Bytes) {
        return idea::Split(__builtin_bswap64(LoadLE64(Bytes)));
    }
    static void Store(uint8_t* Bytes, const Block& X) {
        StoreLE64(Bytes, __builtin_bswap64(idea::Join(X)));
    }
    Block Encrypt(const Block& X) const { return idea::Code(EncKeys, X); }
    Block Decrypt(const Block& X) const { return idea::Code(DecKeys, X); }
#if KEPLO_X86_FORMS
    static constexpr int kGroupBlocks = idea::kParallelBlocks;
    void EncryptGroupBytes(const uint8_t* Source, uint8_t* Dest) const {
        idea::Code8(EncKeys, Source, Dest);
    }
    void DecryptGroupBytes(const uint8_t* Source, uint8_t* Dest) const {
        idea::Code8(DecKeys, Source, Dest);
    }
#endif
};
} // namespace

static TIDEAOps BlockOpsOf(TCipher_IDEA& Cipher) {
    const uint16_t* EncKeys = Cipher.KeyScheduleAs<uint16_t>();
    return {EncKeys, EncKeys + idea::kSubkeys};
}
template class TInlinedCipher<TCipher_IDEA>;

} // namespace keplo
