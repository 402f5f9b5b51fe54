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
// the chained modes stays in that form from block to block.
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
};
} // namespace

static TIDEAOps BlockOpsOf(TCipher_IDEA& Cipher) {
    const uint16_t* EncKeys = Cipher.KeyScheduleAs<uint16_t>();
    return {EncKeys, EncKeys + idea::kSubkeys};
}
template class TInlinedCipher<TCipher_IDEA>;

// Where the blocks are independent of each other (cmECB, and the block decryptions of cmCTS
// and cmCBC decoding) eight of them are coded at once; the rest goes block by block. This
// stays here rather than in group operations for the shared modes: those hand the blocks over
// in the word layout of the chained path, and the conversions cost a fifth of the speed.
void TCipher_IDEA::CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size, bool Decoding) {
#if KEPLO_X86_FORMS
    const uint16_t* EncKeys = KeyScheduleAs<uint16_t>();
    const uint16_t* DecKeys = EncKeys + idea::kSubkeys;
    constexpr int32_t Group = 8 * idea::kParallelBlocks;
    const bool Chained = Decoding && (Mode == cmCTS || Mode == cmCBC);
    if (Size >= Group && (Mode == cmECB || Chained)) {
        const int32_t Groups = Size / Group;
        if (!Chained) {
            for (int32_t G = 0; G < Groups; ++G)
                idea::Code8(Decoding ? DecKeys : EncKeys, Source + Group * G, Dest + Group * G);
        } else {
            // P = D(C) xor F; then F := C xor F (cmCTS) or F := C (cmCBC), W := C.
            uint64_t F = LoadLE64(Feedback()), C = 0;
            uint8_t Cipher[Group], Plain[Group];
            for (int32_t G = 0; G < Groups; ++G) {
                std::memcpy(Cipher, Source + Group * G, Group); // Dest may be Source
                idea::Code8(DecKeys, Cipher, Plain);
                for (int32_t N = 0; N < idea::kParallelBlocks; ++N) {
                    C = LoadLE64(Cipher + 8 * N);
                    StoreLE64(Dest + Group * G + 8 * N, LoadLE64(Plain + 8 * N) ^ F);
                    F = Mode == cmCTS ? F ^ C : C;
                }
            }
            StoreLE64(Feedback(), F);
            StoreLE64(WorkBlock(), C);
            SecureWipe(Plain, sizeof Plain);
        }
        Source += Group * Groups;
        Dest += Group * Groups;
        Size -= Group * Groups;
        if (Size == 0) return;
    }
#endif
    TInlinedCipher::CodeData(Source, Dest, Size, Decoding);
}

} // namespace keplo
