// HAVAL: the three compressions written out step by step (the phase permutations, word
// orders and step constants fixed in place), the padding with its tail, and the folds.
#include "crypto/hashes/Haval.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

// The five classes' digests of TestBlock (HAVAL-160 with our fold).
constexpr uint8_t kKnownAnswer128[16] = {0x80, 0xB1, 0x39, 0x39, 0x02, 0x04, 0xC6, 0x5B,
                                         0x97, 0xC0, 0x2C, 0x4B, 0xBD, 0x9D, 0x1B, 0x5D};
constexpr uint8_t kKnownAnswer160[20] = {0x3F, 0x05, 0xA4, 0x86, 0x8A, 0xE5, 0xC9,
                                         0xF5, 0xD0, 0x27, 0x25, 0x32, 0xE5, 0x67,
                                         0x22, 0x3E, 0x1F, 0x39, 0x71, 0x96};
constexpr uint8_t kKnownAnswer192[24] = {0xFA, 0x3E, 0xA2, 0x99, 0x8D, 0x89, 0x7B, 0x05,
                                         0xFF, 0x40, 0x6B, 0xCC, 0xE6, 0xF4, 0xB0, 0x7A,
                                         0x95, 0xAC, 0xB5, 0xE4, 0x2C, 0x6F, 0x23, 0xBA};
constexpr uint8_t kKnownAnswer224[28] = {0x1D, 0xE3, 0x4C, 0x47, 0x69, 0x36, 0x5F, 0x18, 0xC3, 0x6B,
                                         0x4C, 0xB3, 0xBC, 0x55, 0x9F, 0x20, 0xEA, 0x01, 0xCC, 0x34,
                                         0x62, 0x7A, 0xD7, 0x86, 0x4F, 0x8D, 0x38, 0x9B};
constexpr uint8_t kKnownAnswer256[32] = {
    0xDC, 0x23, 0x1F, 0x00, 0xFF, 0x13, 0xDA, 0x49, 0xE0, 0xDF, 0x48, 0x92, 0xFC, 0x4E, 0x84, 0xED,
    0x0F, 0x84, 0x02, 0x8C, 0x47, 0x1E, 0xE8, 0x3B, 0x47, 0x20, 0x54, 0x1D, 0xCF, 0xA9, 0x0E, 0x32};

// The first eight 32-bit words of the fraction of pi.
constexpr uint32_t kStartWords[8] = {0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344,
                                     0xA4093822, 0x299F31D0, 0x082EFA98, 0xEC4E6C89};

inline uint32_t Word(const uint8_t* Block, int Index) {
    return LoadLE32(Block + 4 * Index);
}

// The Boolean functions F1 to F5, arguments in the order x6 ... x0, in factored forms of
// the published sums of products.
inline uint32_t F1(uint32_t X6, uint32_t X5, uint32_t X4, uint32_t X3, uint32_t X2, uint32_t X1,
                   uint32_t X0) {
    return (X1 & (X4 ^ X0)) ^ (X2 & X5) ^ (X3 & X6) ^ X0;
}
inline uint32_t F2(uint32_t X6, uint32_t X5, uint32_t X4, uint32_t X3, uint32_t X2, uint32_t X1,
                   uint32_t X0) {
    return (X2 & ((X1 & ~X3) ^ (X4 & X5) ^ X6 ^ X0)) ^ (X4 & (X1 ^ X5)) ^ (X3 & X5) ^ X0;
}
inline uint32_t F3(uint32_t X6, uint32_t X5, uint32_t X4, uint32_t X3, uint32_t X2, uint32_t X1,
                   uint32_t X0) {
    return (X3 & ((X1 & X2) ^ X6 ^ X0)) ^ (X1 & X4) ^ (X2 & X5) ^ X0;
}
inline uint32_t F4(uint32_t X6, uint32_t X5, uint32_t X4, uint32_t X3, uint32_t X2, uint32_t X1,
                   uint32_t X0) {
    return (X4 & ((X5 & ~X2) ^ (X3 & ~X6) ^ X1 ^ X6 ^ X0)) ^ (X3 & ((X1 & X2) ^ X5 ^ X6)) ^
           (X2 & X6) ^ X0;
}
inline uint32_t F5(uint32_t X6, uint32_t X5, uint32_t X4, uint32_t X3, uint32_t X2, uint32_t X1,
                   uint32_t X0) {
    return (X0 & ((X1 & X2 & X3) ^ ~X5)) ^ (X1 & X4) ^ (X2 & X5) ^ (X3 & X6);
}

inline uint32_t Step(uint32_t F, uint32_t Replaced, uint32_t W, uint32_t K) {
    return RotateRight32(F, 7) + RotateRight32(Replaced, 11) + W + K;
}

// Folds the eight state words S down to the digest size (bytes). The 128-, 192- and 224-bit
// folds are the published ones. The 160-bit fold is the library's own: its last line masks
// s7 with 6E000000 where the published HAVAL-160 takes FE000000, so bits 28 and 31 of s7 do
// not count. Stored digests depend on it.
void Fold(uint32_t* S, int32_t DigestSize) {
    switch (DigestSize) {
    case 16:
        S[0] += RotateRight32((S[7] & 0x000000FF) | (S[6] & 0xFF000000) | (S[5] & 0x00FF0000) |
                                  (S[4] & 0x0000FF00),
                              8);
        S[1] += RotateRight32((S[7] & 0x0000FF00) | (S[6] & 0x000000FF) | (S[5] & 0xFF000000) |
                                  (S[4] & 0x00FF0000),
                              16);
        S[2] += RotateRight32((S[7] & 0x00FF0000) | (S[6] & 0x0000FF00) | (S[5] & 0x000000FF) |
                                  (S[4] & 0xFF000000),
                              24);
        S[3] +=
            (S[7] & 0xFF000000) | (S[6] & 0x00FF0000) | (S[5] & 0x0000FF00) | (S[4] & 0x000000FF);
        break;
    case 24:
        S[0] += RotateRight32((S[7] & 0x0000001F) | (S[6] & 0xFC000000), 26);
        S[1] += (S[7] & 0x000003E0) | (S[6] & 0x0000001F);
        S[2] += RotateRight32((S[7] & 0x0000FC00) | (S[6] & 0x000003E0), 5);
        S[3] += RotateRight32((S[7] & 0x001F0000) | (S[6] & 0x0000FC00), 10);
        S[4] += RotateRight32((S[7] & 0x03E00000) | (S[6] & 0x001F0000), 16);
        S[5] += RotateRight32((S[7] & 0xFC000000) | (S[6] & 0x03E00000), 21);
        break;
    case 28:
        S[0] += RotateRight32(S[7] & 0xF8000000, 27);
        S[1] += RotateRight32(S[7] & 0x07C00000, 22);
        S[2] += RotateRight32(S[7] & 0x003C0000, 18);
        S[3] += RotateRight32(S[7] & 0x0003E000, 13);
        S[4] += RotateRight32(S[7] & 0x00001E00, 9);
        S[5] += RotateRight32(S[7] & 0x000001F0, 4);
        S[6] += S[7] & 0x0000000F;
        break;
    case 20:
        S[0] += RotateRight32((S[7] & 0x0000003F) | (S[6] & 0xFE000000) | (S[5] & 0x01F80000), 19);
        S[1] += RotateRight32((S[7] & 0x00000FC0) | (S[6] & 0x0000003F) | (S[5] & 0xFE000000), 25);
        S[2] += (S[7] & 0x0007F000) | (S[6] & 0x00000FC0) | (S[5] & 0x0000003F);
        S[3] += ((S[7] & 0x01F80000) | (S[6] & 0x0007F000) | (S[5] & 0x00000FC0)) >> 6;
        S[4] += ((S[7] & 0x6E000000) | (S[6] & 0x01F80000) | (S[5] & 0x0007F000)) >> 12;
        break;
    default: // 256 bits: nothing to fold
        break;
    }
}

} // namespace

const THashClassInfo THash_Haval256::ClassInfo = {"THash_Haval256", 32, kKnownAnswer256,
                                                  &CreateHashOf<THash_Haval256>};
const THashClassInfo THash_Haval224::ClassInfo = {"THash_Haval224", 28, kKnownAnswer224,
                                                  &CreateHashOf<THash_Haval224>};
const THashClassInfo THash_Haval192::ClassInfo = {"THash_Haval192", 24, kKnownAnswer192,
                                                  &CreateHashOf<THash_Haval192>};
const THashClassInfo THash_Haval160::ClassInfo = {"THash_Haval160", 20, kKnownAnswer160,
                                                  &CreateHashOf<THash_Haval160>};
const THashClassInfo THash_Haval128::ClassInfo = {"THash_Haval128", 16, kKnownAnswer128,
                                                  &CreateHashOf<THash_Haval128>};

// The state is the digest and the block buffer holds message bytes: all of it goes.
THash_Haval256::~THash_Haval256() {
    SecureWipe(StateWords, sizeof(StateWords));
    SecureWipe(BlockBuffer, sizeof(BlockBuffer));
    SecureWipe(&ByteCount, sizeof(ByteCount));
}

void THash_Haval256::SetPasses(int32_t Count) {
    if (Count < 3 || Count > 5) {
        const int32_t Size = DigestSize();
        Count = Size <= 20 ? 3 : Size <= 28 ? 4 : 5;
    }
    FPasses = Count;
}

void THash_Haval256::Reset() {
    std::memset(BlockBuffer, 0, sizeof(BlockBuffer));
    SetPasses(FPasses);
    ByteCount = 0;
    std::memcpy(StateWords, kStartWords, sizeof(StateWords));
    ApplyChainedProtection(true);
}

void THash_Haval256::Compress(const uint8_t* Block) {
    switch (FPasses) {
    case 3:
        CompressPasses3(Block);
        break;
    case 4:
        CompressPasses4(Block);
        break;
    default:
        CompressPasses5(Block);
        break;
    }
}

void THash_Haval256::Update(const void* Data, int32_t Size) {
    if (Size <= 0 || Data == nullptr) return;
    auto Input = static_cast<const uint8_t*>(Data);
    size_t Remaining = size_t(Size);
    const size_t Fill = size_t(ByteCount % 128);
    ByteCount += Remaining;
    if (Fill > 0) {
        const size_t Room = 128 - Fill;
        if (Remaining < Room) {
            std::memcpy(BlockBuffer + Fill, Input, Remaining);
            return;
        }
        std::memcpy(BlockBuffer + Fill, Input, Room);
        Compress(BlockBuffer);
        Input += Room;
        Remaining -= Room;
    }
    for (; Remaining >= 128; Input += 128, Remaining -= 128) Compress(Input);
    // The input may be our own digest (the coding chains feed it back): these bytes are read
    // only now, after the compressions above.
    std::memcpy(BlockBuffer, Input, Remaining);
}

void THash_Haval256::Finish() {
    const int32_t DigestBits = 8 * DigestSize();
    size_t I = size_t(ByteCount % 128);
    BlockBuffer[I++] = 0x01;
    if (I > 118) {
        std::memset(BlockBuffer + I, 0, 128 - I);
        Compress(BlockBuffer);
        I = 0;
    }
    std::memset(BlockBuffer + I, 0, 118 - I);
    BlockBuffer[118] = uint8_t(((DigestBits & 3) << 6) | (FPasses << 3) | 1);
    BlockBuffer[119] = uint8_t(DigestBits >> 2);
    const uint64_t Bits = ByteCount * 8;
    for (int B = 0; B < 8; ++B) BlockBuffer[120 + B] = uint8_t(Bits >> (8 * B));
    Compress(BlockBuffer);
    std::memset(BlockBuffer, 0, sizeof(BlockBuffer));
    Fold(StateWords, DigestSize());
    ApplyChainedProtection(false);
}

void THash_Haval256::CompressPasses3(const uint8_t* Block) {
    uint32_t T0 = StateWords[0], T1 = StateWords[1], T2 = StateWords[2], T3 = StateWords[3],
             T4 = StateWords[4], T5 = StateWords[5], T6 = StateWords[6], T7 = StateWords[7];

    T7 = Step(F1(T1, T0, T3, T5, T6, T2, T4), T7, Word(Block, 0), 0);
    T6 = Step(F1(T0, T7, T2, T4, T5, T1, T3), T6, Word(Block, 1), 0);
    T5 = Step(F1(T7, T6, T1, T3, T4, T0, T2), T5, Word(Block, 2), 0);
    T4 = Step(F1(T6, T5, T0, T2, T3, T7, T1), T4, Word(Block, 3), 0);
    T3 = Step(F1(T5, T4, T7, T1, T2, T6, T0), T3, Word(Block, 4), 0);
    T2 = Step(F1(T4, T3, T6, T0, T1, T5, T7), T2, Word(Block, 5), 0);
    T1 = Step(F1(T3, T2, T5, T7, T0, T4, T6), T1, Word(Block, 6), 0);
    T0 = Step(F1(T2, T1, T4, T6, T7, T3, T5), T0, Word(Block, 7), 0);
    T7 = Step(F1(T1, T0, T3, T5, T6, T2, T4), T7, Word(Block, 8), 0);
    T6 = Step(F1(T0, T7, T2, T4, T5, T1, T3), T6, Word(Block, 9), 0);
    T5 = Step(F1(T7, T6, T1, T3, T4, T0, T2), T5, Word(Block, 10), 0);
    T4 = Step(F1(T6, T5, T0, T2, T3, T7, T1), T4, Word(Block, 11), 0);
    T3 = Step(F1(T5, T4, T7, T1, T2, T6, T0), T3, Word(Block, 12), 0);
    T2 = Step(F1(T4, T3, T6, T0, T1, T5, T7), T2, Word(Block, 13), 0);
    T1 = Step(F1(T3, T2, T5, T7, T0, T4, T6), T1, Word(Block, 14), 0);
    T0 = Step(F1(T2, T1, T4, T6, T7, T3, T5), T0, Word(Block, 15), 0);
    T7 = Step(F1(T1, T0, T3, T5, T6, T2, T4), T7, Word(Block, 16), 0);
    T6 = Step(F1(T0, T7, T2, T4, T5, T1, T3), T6, Word(Block, 17), 0);
    T5 = Step(F1(T7, T6, T1, T3, T4, T0, T2), T5, Word(Block, 18), 0);
    T4 = Step(F1(T6, T5, T0, T2, T3, T7, T1), T4, Word(Block, 19), 0);
    T3 = Step(F1(T5, T4, T7, T1, T2, T6, T0), T3, Word(Block, 20), 0);
    T2 = Step(F1(T4, T3, T6, T0, T1, T5, T7), T2, Word(Block, 21), 0);
    T1 = Step(F1(T3, T2, T5, T7, T0, T4, T6), T1, Word(Block, 22), 0);
    T0 = Step(F1(T2, T1, T4, T6, T7, T3, T5), T0, Word(Block, 23), 0);
    T7 = Step(F1(T1, T0, T3, T5, T6, T2, T4), T7, Word(Block, 24), 0);
    T6 = Step(F1(T0, T7, T2, T4, T5, T1, T3), T6, Word(Block, 25), 0);
    T5 = Step(F1(T7, T6, T1, T3, T4, T0, T2), T5, Word(Block, 26), 0);
    T4 = Step(F1(T6, T5, T0, T2, T3, T7, T1), T4, Word(Block, 27), 0);
    T3 = Step(F1(T5, T4, T7, T1, T2, T6, T0), T3, Word(Block, 28), 0);
    T2 = Step(F1(T4, T3, T6, T0, T1, T5, T7), T2, Word(Block, 29), 0);
    T1 = Step(F1(T3, T2, T5, T7, T0, T4, T6), T1, Word(Block, 30), 0);
    T0 = Step(F1(T2, T1, T4, T6, T7, T3, T5), T0, Word(Block, 31), 0);

    T7 = Step(F2(T4, T2, T1, T0, T5, T3, T6), T7, Word(Block, 5), 0x452821E6);
    T6 = Step(F2(T3, T1, T0, T7, T4, T2, T5), T6, Word(Block, 14), 0x38D01377);
    T5 = Step(F2(T2, T0, T7, T6, T3, T1, T4), T5, Word(Block, 26), 0xBE5466CF);
    T4 = Step(F2(T1, T7, T6, T5, T2, T0, T3), T4, Word(Block, 18), 0x34E90C6C);
    T3 = Step(F2(T0, T6, T5, T4, T1, T7, T2), T3, Word(Block, 11), 0xC0AC29B7);
    T2 = Step(F2(T7, T5, T4, T3, T0, T6, T1), T2, Word(Block, 28), 0xC97C50DD);
    T1 = Step(F2(T6, T4, T3, T2, T7, T5, T0), T1, Word(Block, 7), 0x3F84D5B5);
    T0 = Step(F2(T5, T3, T2, T1, T6, T4, T7), T0, Word(Block, 16), 0xB5470917);
    T7 = Step(F2(T4, T2, T1, T0, T5, T3, T6), T7, Word(Block, 0), 0x9216D5D9);
    T6 = Step(F2(T3, T1, T0, T7, T4, T2, T5), T6, Word(Block, 23), 0x8979FB1B);
    T5 = Step(F2(T2, T0, T7, T6, T3, T1, T4), T5, Word(Block, 20), 0xD1310BA6);
    T4 = Step(F2(T1, T7, T6, T5, T2, T0, T3), T4, Word(Block, 22), 0x98DFB5AC);
    T3 = Step(F2(T0, T6, T5, T4, T1, T7, T2), T3, Word(Block, 1), 0x2FFD72DB);
    T2 = Step(F2(T7, T5, T4, T3, T0, T6, T1), T2, Word(Block, 10), 0xD01ADFB7);
    T1 = Step(F2(T6, T4, T3, T2, T7, T5, T0), T1, Word(Block, 4), 0xB8E1AFED);
    T0 = Step(F2(T5, T3, T2, T1, T6, T4, T7), T0, Word(Block, 8), 0x6A267E96);
    T7 = Step(F2(T4, T2, T1, T0, T5, T3, T6), T7, Word(Block, 30), 0xBA7C9045);
    T6 = Step(F2(T3, T1, T0, T7, T4, T2, T5), T6, Word(Block, 3), 0xF12C7F99);
    T5 = Step(F2(T2, T0, T7, T6, T3, T1, T4), T5, Word(Block, 21), 0x24A19947);
    T4 = Step(F2(T1, T7, T6, T5, T2, T0, T3), T4, Word(Block, 9), 0xB3916CF7);
    T3 = Step(F2(T0, T6, T5, T4, T1, T7, T2), T3, Word(Block, 17), 0x0801F2E2);
    T2 = Step(F2(T7, T5, T4, T3, T0, T6, T1), T2, Word(Block, 24), 0x858EFC16);
    T1 = Step(F2(T6, T4, T3, T2, T7, T5, T0), T1, Word(Block, 29), 0x636920D8);
    T0 = Step(F2(T5, T3, T2, T1, T6, T4, T7), T0, Word(Block, 6), 0x71574E69);
    T7 = Step(F2(T4, T2, T1, T0, T5, T3, T6), T7, Word(Block, 19), 0xA458FEA3);
    T6 = Step(F2(T3, T1, T0, T7, T4, T2, T5), T6, Word(Block, 12), 0xF4933D7E);
    T5 = Step(F2(T2, T0, T7, T6, T3, T1, T4), T5, Word(Block, 15), 0x0D95748F);
    T4 = Step(F2(T1, T7, T6, T5, T2, T0, T3), T4, Word(Block, 13), 0x728EB658);
    T3 = Step(F2(T0, T6, T5, T4, T1, T7, T2), T3, Word(Block, 2), 0x718BCD58);
    T2 = Step(F2(T7, T5, T4, T3, T0, T6, T1), T2, Word(Block, 25), 0x82154AEE);
    T1 = Step(F2(T6, T4, T3, T2, T7, T5, T0), T1, Word(Block, 31), 0x7B54A41D);
    T0 = Step(F2(T5, T3, T2, T1, T6, T4, T7), T0, Word(Block, 27), 0xC25A59B5);

    T7 = Step(F3(T6, T1, T2, T3, T4, T5, T0), T7, Word(Block, 19), 0x9C30D539);
    T6 = Step(F3(T5, T0, T1, T2, T3, T4, T7), T6, Word(Block, 9), 0x2AF26013);
    T5 = Step(F3(T4, T7, T0, T1, T2, T3, T6), T5, Word(Block, 4), 0xC5D1B023);
    T4 = Step(F3(T3, T6, T7, T0, T1, T2, T5), T4, Word(Block, 20), 0x286085F0);
    T3 = Step(F3(T2, T5, T6, T7, T0, T1, T4), T3, Word(Block, 28), 0xCA417918);
    T2 = Step(F3(T1, T4, T5, T6, T7, T0, T3), T2, Word(Block, 17), 0xB8DB38EF);
    T1 = Step(F3(T0, T3, T4, T5, T6, T7, T2), T1, Word(Block, 8), 0x8E79DCB0);
    T0 = Step(F3(T7, T2, T3, T4, T5, T6, T1), T0, Word(Block, 22), 0x603A180E);
    T7 = Step(F3(T6, T1, T2, T3, T4, T5, T0), T7, Word(Block, 29), 0x6C9E0E8B);
    T6 = Step(F3(T5, T0, T1, T2, T3, T4, T7), T6, Word(Block, 14), 0xB01E8A3E);
    T5 = Step(F3(T4, T7, T0, T1, T2, T3, T6), T5, Word(Block, 25), 0xD71577C1);
    T4 = Step(F3(T3, T6, T7, T0, T1, T2, T5), T4, Word(Block, 12), 0xBD314B27);
    T3 = Step(F3(T2, T5, T6, T7, T0, T1, T4), T3, Word(Block, 24), 0x78AF2FDA);
    T2 = Step(F3(T1, T4, T5, T6, T7, T0, T3), T2, Word(Block, 30), 0x55605C60);
    T1 = Step(F3(T0, T3, T4, T5, T6, T7, T2), T1, Word(Block, 16), 0xE65525F3);
    T0 = Step(F3(T7, T2, T3, T4, T5, T6, T1), T0, Word(Block, 26), 0xAA55AB94);
    T7 = Step(F3(T6, T1, T2, T3, T4, T5, T0), T7, Word(Block, 31), 0x57489862);
    T6 = Step(F3(T5, T0, T1, T2, T3, T4, T7), T6, Word(Block, 15), 0x63E81440);
    T5 = Step(F3(T4, T7, T0, T1, T2, T3, T6), T5, Word(Block, 7), 0x55CA396A);
    T4 = Step(F3(T3, T6, T7, T0, T1, T2, T5), T4, Word(Block, 3), 0x2AAB10B6);
    T3 = Step(F3(T2, T5, T6, T7, T0, T1, T4), T3, Word(Block, 1), 0xB4CC5C34);
    T2 = Step(F3(T1, T4, T5, T6, T7, T0, T3), T2, Word(Block, 0), 0x1141E8CE);
    T1 = Step(F3(T0, T3, T4, T5, T6, T7, T2), T1, Word(Block, 18), 0xA15486AF);
    T0 = Step(F3(T7, T2, T3, T4, T5, T6, T1), T0, Word(Block, 27), 0x7C72E993);
    T7 = Step(F3(T6, T1, T2, T3, T4, T5, T0), T7, Word(Block, 13), 0xB3EE1411);
    T6 = Step(F3(T5, T0, T1, T2, T3, T4, T7), T6, Word(Block, 6), 0x636FBC2A);
    T5 = Step(F3(T4, T7, T0, T1, T2, T3, T6), T5, Word(Block, 21), 0x2BA9C55D);
    T4 = Step(F3(T3, T6, T7, T0, T1, T2, T5), T4, Word(Block, 10), 0x741831F6);
    T3 = Step(F3(T2, T5, T6, T7, T0, T1, T4), T3, Word(Block, 23), 0xCE5C3E16);
    T2 = Step(F3(T1, T4, T5, T6, T7, T0, T3), T2, Word(Block, 11), 0x9B87931E);
    T1 = Step(F3(T0, T3, T4, T5, T6, T7, T2), T1, Word(Block, 5), 0xAFD6BA33);
    T0 = Step(F3(T7, T2, T3, T4, T5, T6, T1), T0, Word(Block, 2), 0x6C24CF5C);

    StateWords[0] += T0;
    StateWords[1] += T1;
    StateWords[2] += T2;
    StateWords[3] += T3;
    StateWords[4] += T4;
    StateWords[5] += T5;
    StateWords[6] += T6;
    StateWords[7] += T7;
}

void THash_Haval256::CompressPasses4(const uint8_t* Block) {
    uint32_t T0 = StateWords[0], T1 = StateWords[1], T2 = StateWords[2], T3 = StateWords[3],
             T4 = StateWords[4], T5 = StateWords[5], T6 = StateWords[6], T7 = StateWords[7];

    T7 = Step(F1(T2, T6, T1, T4, T5, T3, T0), T7, Word(Block, 0), 0);
    T6 = Step(F1(T1, T5, T0, T3, T4, T2, T7), T6, Word(Block, 1), 0);
    T5 = Step(F1(T0, T4, T7, T2, T3, T1, T6), T5, Word(Block, 2), 0);
    T4 = Step(F1(T7, T3, T6, T1, T2, T0, T5), T4, Word(Block, 3), 0);
    T3 = Step(F1(T6, T2, T5, T0, T1, T7, T4), T3, Word(Block, 4), 0);
    T2 = Step(F1(T5, T1, T4, T7, T0, T6, T3), T2, Word(Block, 5), 0);
    T1 = Step(F1(T4, T0, T3, T6, T7, T5, T2), T1, Word(Block, 6), 0);
    T0 = Step(F1(T3, T7, T2, T5, T6, T4, T1), T0, Word(Block, 7), 0);
    T7 = Step(F1(T2, T6, T1, T4, T5, T3, T0), T7, Word(Block, 8), 0);
    T6 = Step(F1(T1, T5, T0, T3, T4, T2, T7), T6, Word(Block, 9), 0);
    T5 = Step(F1(T0, T4, T7, T2, T3, T1, T6), T5, Word(Block, 10), 0);
    T4 = Step(F1(T7, T3, T6, T1, T2, T0, T5), T4, Word(Block, 11), 0);
    T3 = Step(F1(T6, T2, T5, T0, T1, T7, T4), T3, Word(Block, 12), 0);
    T2 = Step(F1(T5, T1, T4, T7, T0, T6, T3), T2, Word(Block, 13), 0);
    T1 = Step(F1(T4, T0, T3, T6, T7, T5, T2), T1, Word(Block, 14), 0);
    T0 = Step(F1(T3, T7, T2, T5, T6, T4, T1), T0, Word(Block, 15), 0);
    T7 = Step(F1(T2, T6, T1, T4, T5, T3, T0), T7, Word(Block, 16), 0);
    T6 = Step(F1(T1, T5, T0, T3, T4, T2, T7), T6, Word(Block, 17), 0);
    T5 = Step(F1(T0, T4, T7, T2, T3, T1, T6), T5, Word(Block, 18), 0);
    T4 = Step(F1(T7, T3, T6, T1, T2, T0, T5), T4, Word(Block, 19), 0);
    T3 = Step(F1(T6, T2, T5, T0, T1, T7, T4), T3, Word(Block, 20), 0);
    T2 = Step(F1(T5, T1, T4, T7, T0, T6, T3), T2, Word(Block, 21), 0);
    T1 = Step(F1(T4, T0, T3, T6, T7, T5, T2), T1, Word(Block, 22), 0);
    T0 = Step(F1(T3, T7, T2, T5, T6, T4, T1), T0, Word(Block, 23), 0);
    T7 = Step(F1(T2, T6, T1, T4, T5, T3, T0), T7, Word(Block, 24), 0);
    T6 = Step(F1(T1, T5, T0, T3, T4, T2, T7), T6, Word(Block, 25), 0);
    T5 = Step(F1(T0, T4, T7, T2, T3, T1, T6), T5, Word(Block, 26), 0);
    T4 = Step(F1(T7, T3, T6, T1, T2, T0, T5), T4, Word(Block, 27), 0);
    T3 = Step(F1(T6, T2, T5, T0, T1, T7, T4), T3, Word(Block, 28), 0);
    T2 = Step(F1(T5, T1, T4, T7, T0, T6, T3), T2, Word(Block, 29), 0);
    T1 = Step(F1(T4, T0, T3, T6, T7, T5, T2), T1, Word(Block, 30), 0);
    T0 = Step(F1(T3, T7, T2, T5, T6, T4, T1), T0, Word(Block, 31), 0);

    T7 = Step(F2(T3, T5, T2, T0, T1, T6, T4), T7, Word(Block, 5), 0x452821E6);
    T6 = Step(F2(T2, T4, T1, T7, T0, T5, T3), T6, Word(Block, 14), 0x38D01377);
    T5 = Step(F2(T1, T3, T0, T6, T7, T4, T2), T5, Word(Block, 26), 0xBE5466CF);
    T4 = Step(F2(T0, T2, T7, T5, T6, T3, T1), T4, Word(Block, 18), 0x34E90C6C);
    T3 = Step(F2(T7, T1, T6, T4, T5, T2, T0), T3, Word(Block, 11), 0xC0AC29B7);
    T2 = Step(F2(T6, T0, T5, T3, T4, T1, T7), T2, Word(Block, 28), 0xC97C50DD);
    T1 = Step(F2(T5, T7, T4, T2, T3, T0, T6), T1, Word(Block, 7), 0x3F84D5B5);
    T0 = Step(F2(T4, T6, T3, T1, T2, T7, T5), T0, Word(Block, 16), 0xB5470917);
    T7 = Step(F2(T3, T5, T2, T0, T1, T6, T4), T7, Word(Block, 0), 0x9216D5D9);
    T6 = Step(F2(T2, T4, T1, T7, T0, T5, T3), T6, Word(Block, 23), 0x8979FB1B);
    T5 = Step(F2(T1, T3, T0, T6, T7, T4, T2), T5, Word(Block, 20), 0xD1310BA6);
    T4 = Step(F2(T0, T2, T7, T5, T6, T3, T1), T4, Word(Block, 22), 0x98DFB5AC);
    T3 = Step(F2(T7, T1, T6, T4, T5, T2, T0), T3, Word(Block, 1), 0x2FFD72DB);
    T2 = Step(F2(T6, T0, T5, T3, T4, T1, T7), T2, Word(Block, 10), 0xD01ADFB7);
    T1 = Step(F2(T5, T7, T4, T2, T3, T0, T6), T1, Word(Block, 4), 0xB8E1AFED);
    T0 = Step(F2(T4, T6, T3, T1, T2, T7, T5), T0, Word(Block, 8), 0x6A267E96);
    T7 = Step(F2(T3, T5, T2, T0, T1, T6, T4), T7, Word(Block, 30), 0xBA7C9045);
    T6 = Step(F2(T2, T4, T1, T7, T0, T5, T3), T6, Word(Block, 3), 0xF12C7F99);
    T5 = Step(F2(T1, T3, T0, T6, T7, T4, T2), T5, Word(Block, 21), 0x24A19947);
    T4 = Step(F2(T0, T2, T7, T5, T6, T3, T1), T4, Word(Block, 9), 0xB3916CF7);
    T3 = Step(F2(T7, T1, T6, T4, T5, T2, T0), T3, Word(Block, 17), 0x0801F2E2);
    T2 = Step(F2(T6, T0, T5, T3, T4, T1, T7), T2, Word(Block, 24), 0x858EFC16);
    T1 = Step(F2(T5, T7, T4, T2, T3, T0, T6), T1, Word(Block, 29), 0x636920D8);
    T0 = Step(F2(T4, T6, T3, T1, T2, T7, T5), T0, Word(Block, 6), 0x71574E69);
    T7 = Step(F2(T3, T5, T2, T0, T1, T6, T4), T7, Word(Block, 19), 0xA458FEA3);
    T6 = Step(F2(T2, T4, T1, T7, T0, T5, T3), T6, Word(Block, 12), 0xF4933D7E);
    T5 = Step(F2(T1, T3, T0, T6, T7, T4, T2), T5, Word(Block, 15), 0x0D95748F);
    T4 = Step(F2(T0, T2, T7, T5, T6, T3, T1), T4, Word(Block, 13), 0x728EB658);
    T3 = Step(F2(T7, T1, T6, T4, T5, T2, T0), T3, Word(Block, 2), 0x718BCD58);
    T2 = Step(F2(T6, T0, T5, T3, T4, T1, T7), T2, Word(Block, 25), 0x82154AEE);
    T1 = Step(F2(T5, T7, T4, T2, T3, T0, T6), T1, Word(Block, 31), 0x7B54A41D);
    T0 = Step(F2(T4, T6, T3, T1, T2, T7, T5), T0, Word(Block, 27), 0xC25A59B5);

    T7 = Step(F3(T1, T4, T3, T6, T0, T2, T5), T7, Word(Block, 19), 0x9C30D539);
    T6 = Step(F3(T0, T3, T2, T5, T7, T1, T4), T6, Word(Block, 9), 0x2AF26013);
    T5 = Step(F3(T7, T2, T1, T4, T6, T0, T3), T5, Word(Block, 4), 0xC5D1B023);
    T4 = Step(F3(T6, T1, T0, T3, T5, T7, T2), T4, Word(Block, 20), 0x286085F0);
    T3 = Step(F3(T5, T0, T7, T2, T4, T6, T1), T3, Word(Block, 28), 0xCA417918);
    T2 = Step(F3(T4, T7, T6, T1, T3, T5, T0), T2, Word(Block, 17), 0xB8DB38EF);
    T1 = Step(F3(T3, T6, T5, T0, T2, T4, T7), T1, Word(Block, 8), 0x8E79DCB0);
    T0 = Step(F3(T2, T5, T4, T7, T1, T3, T6), T0, Word(Block, 22), 0x603A180E);
    T7 = Step(F3(T1, T4, T3, T6, T0, T2, T5), T7, Word(Block, 29), 0x6C9E0E8B);
    T6 = Step(F3(T0, T3, T2, T5, T7, T1, T4), T6, Word(Block, 14), 0xB01E8A3E);
    T5 = Step(F3(T7, T2, T1, T4, T6, T0, T3), T5, Word(Block, 25), 0xD71577C1);
    T4 = Step(F3(T6, T1, T0, T3, T5, T7, T2), T4, Word(Block, 12), 0xBD314B27);
    T3 = Step(F3(T5, T0, T7, T2, T4, T6, T1), T3, Word(Block, 24), 0x78AF2FDA);
    T2 = Step(F3(T4, T7, T6, T1, T3, T5, T0), T2, Word(Block, 30), 0x55605C60);
    T1 = Step(F3(T3, T6, T5, T0, T2, T4, T7), T1, Word(Block, 16), 0xE65525F3);
    T0 = Step(F3(T2, T5, T4, T7, T1, T3, T6), T0, Word(Block, 26), 0xAA55AB94);
    T7 = Step(F3(T1, T4, T3, T6, T0, T2, T5), T7, Word(Block, 31), 0x57489862);
    T6 = Step(F3(T0, T3, T2, T5, T7, T1, T4), T6, Word(Block, 15), 0x63E81440);
    T5 = Step(F3(T7, T2, T1, T4, T6, T0, T3), T5, Word(Block, 7), 0x55CA396A);
    T4 = Step(F3(T6, T1, T0, T3, T5, T7, T2), T4, Word(Block, 3), 0x2AAB10B6);
    T3 = Step(F3(T5, T0, T7, T2, T4, T6, T1), T3, Word(Block, 1), 0xB4CC5C34);
    T2 = Step(F3(T4, T7, T6, T1, T3, T5, T0), T2, Word(Block, 0), 0x1141E8CE);
    T1 = Step(F3(T3, T6, T5, T0, T2, T4, T7), T1, Word(Block, 18), 0xA15486AF);
    T0 = Step(F3(T2, T5, T4, T7, T1, T3, T6), T0, Word(Block, 27), 0x7C72E993);
    T7 = Step(F3(T1, T4, T3, T6, T0, T2, T5), T7, Word(Block, 13), 0xB3EE1411);
    T6 = Step(F3(T0, T3, T2, T5, T7, T1, T4), T6, Word(Block, 6), 0x636FBC2A);
    T5 = Step(F3(T7, T2, T1, T4, T6, T0, T3), T5, Word(Block, 21), 0x2BA9C55D);
    T4 = Step(F3(T6, T1, T0, T3, T5, T7, T2), T4, Word(Block, 10), 0x741831F6);
    T3 = Step(F3(T5, T0, T7, T2, T4, T6, T1), T3, Word(Block, 23), 0xCE5C3E16);
    T2 = Step(F3(T4, T7, T6, T1, T3, T5, T0), T2, Word(Block, 11), 0x9B87931E);
    T1 = Step(F3(T3, T6, T5, T0, T2, T4, T7), T1, Word(Block, 5), 0xAFD6BA33);
    T0 = Step(F3(T2, T5, T4, T7, T1, T3, T6), T0, Word(Block, 2), 0x6C24CF5C);

    T7 = Step(F4(T6, T4, T0, T5, T2, T1, T3), T7, Word(Block, 24), 0x7A325381);
    T6 = Step(F4(T5, T3, T7, T4, T1, T0, T2), T6, Word(Block, 4), 0x28958677);
    T5 = Step(F4(T4, T2, T6, T3, T0, T7, T1), T5, Word(Block, 0), 0x3B8F4898);
    T4 = Step(F4(T3, T1, T5, T2, T7, T6, T0), T4, Word(Block, 14), 0x6B4BB9AF);
    T3 = Step(F4(T2, T0, T4, T1, T6, T5, T7), T3, Word(Block, 2), 0xC4BFE81B);
    T2 = Step(F4(T1, T7, T3, T0, T5, T4, T6), T2, Word(Block, 7), 0x66282193);
    T1 = Step(F4(T0, T6, T2, T7, T4, T3, T5), T1, Word(Block, 28), 0x61D809CC);
    T0 = Step(F4(T7, T5, T1, T6, T3, T2, T4), T0, Word(Block, 23), 0xFB21A991);
    T7 = Step(F4(T6, T4, T0, T5, T2, T1, T3), T7, Word(Block, 26), 0x487CAC60);
    T6 = Step(F4(T5, T3, T7, T4, T1, T0, T2), T6, Word(Block, 6), 0x5DEC8032);
    T5 = Step(F4(T4, T2, T6, T3, T0, T7, T1), T5, Word(Block, 30), 0xEF845D5D);
    T4 = Step(F4(T3, T1, T5, T2, T7, T6, T0), T4, Word(Block, 20), 0xE98575B1);
    T3 = Step(F4(T2, T0, T4, T1, T6, T5, T7), T3, Word(Block, 18), 0xDC262302);
    T2 = Step(F4(T1, T7, T3, T0, T5, T4, T6), T2, Word(Block, 25), 0xEB651B88);
    T1 = Step(F4(T0, T6, T2, T7, T4, T3, T5), T1, Word(Block, 19), 0x23893E81);
    T0 = Step(F4(T7, T5, T1, T6, T3, T2, T4), T0, Word(Block, 3), 0xD396ACC5);
    T7 = Step(F4(T6, T4, T0, T5, T2, T1, T3), T7, Word(Block, 22), 0x0F6D6FF3);
    T6 = Step(F4(T5, T3, T7, T4, T1, T0, T2), T6, Word(Block, 11), 0x83F44239);
    T5 = Step(F4(T4, T2, T6, T3, T0, T7, T1), T5, Word(Block, 31), 0x2E0B4482);
    T4 = Step(F4(T3, T1, T5, T2, T7, T6, T0), T4, Word(Block, 21), 0xA4842004);
    T3 = Step(F4(T2, T0, T4, T1, T6, T5, T7), T3, Word(Block, 8), 0x69C8F04A);
    T2 = Step(F4(T1, T7, T3, T0, T5, T4, T6), T2, Word(Block, 27), 0x9E1F9B5E);
    T1 = Step(F4(T0, T6, T2, T7, T4, T3, T5), T1, Word(Block, 12), 0x21C66842);
    T0 = Step(F4(T7, T5, T1, T6, T3, T2, T4), T0, Word(Block, 9), 0xF6E96C9A);
    T7 = Step(F4(T6, T4, T0, T5, T2, T1, T3), T7, Word(Block, 1), 0x670C9C61);
    T6 = Step(F4(T5, T3, T7, T4, T1, T0, T2), T6, Word(Block, 29), 0xABD388F0);
    T5 = Step(F4(T4, T2, T6, T3, T0, T7, T1), T5, Word(Block, 5), 0x6A51A0D2);
    T4 = Step(F4(T3, T1, T5, T2, T7, T6, T0), T4, Word(Block, 15), 0xD8542F68);
    T3 = Step(F4(T2, T0, T4, T1, T6, T5, T7), T3, Word(Block, 17), 0x960FA728);
    T2 = Step(F4(T1, T7, T3, T0, T5, T4, T6), T2, Word(Block, 10), 0xAB5133A3);
    T1 = Step(F4(T0, T6, T2, T7, T4, T3, T5), T1, Word(Block, 16), 0x6EEF0B6C);
    T0 = Step(F4(T7, T5, T1, T6, T3, T2, T4), T0, Word(Block, 13), 0x137A3BE4);

    StateWords[0] += T0;
    StateWords[1] += T1;
    StateWords[2] += T2;
    StateWords[3] += T3;
    StateWords[4] += T4;
    StateWords[5] += T5;
    StateWords[6] += T6;
    StateWords[7] += T7;
}

void THash_Haval256::CompressPasses5(const uint8_t* Block) {
    uint32_t T0 = StateWords[0], T1 = StateWords[1], T2 = StateWords[2], T3 = StateWords[3],
             T4 = StateWords[4], T5 = StateWords[5], T6 = StateWords[6], T7 = StateWords[7];

    T7 = Step(F1(T3, T4, T1, T0, T5, T2, T6), T7, Word(Block, 0), 0);
    T6 = Step(F1(T2, T3, T0, T7, T4, T1, T5), T6, Word(Block, 1), 0);
    T5 = Step(F1(T1, T2, T7, T6, T3, T0, T4), T5, Word(Block, 2), 0);
    T4 = Step(F1(T0, T1, T6, T5, T2, T7, T3), T4, Word(Block, 3), 0);
    T3 = Step(F1(T7, T0, T5, T4, T1, T6, T2), T3, Word(Block, 4), 0);
    T2 = Step(F1(T6, T7, T4, T3, T0, T5, T1), T2, Word(Block, 5), 0);
    T1 = Step(F1(T5, T6, T3, T2, T7, T4, T0), T1, Word(Block, 6), 0);
    T0 = Step(F1(T4, T5, T2, T1, T6, T3, T7), T0, Word(Block, 7), 0);
    T7 = Step(F1(T3, T4, T1, T0, T5, T2, T6), T7, Word(Block, 8), 0);
    T6 = Step(F1(T2, T3, T0, T7, T4, T1, T5), T6, Word(Block, 9), 0);
    T5 = Step(F1(T1, T2, T7, T6, T3, T0, T4), T5, Word(Block, 10), 0);
    T4 = Step(F1(T0, T1, T6, T5, T2, T7, T3), T4, Word(Block, 11), 0);
    T3 = Step(F1(T7, T0, T5, T4, T1, T6, T2), T3, Word(Block, 12), 0);
    T2 = Step(F1(T6, T7, T4, T3, T0, T5, T1), T2, Word(Block, 13), 0);
    T1 = Step(F1(T5, T6, T3, T2, T7, T4, T0), T1, Word(Block, 14), 0);
    T0 = Step(F1(T4, T5, T2, T1, T6, T3, T7), T0, Word(Block, 15), 0);
    T7 = Step(F1(T3, T4, T1, T0, T5, T2, T6), T7, Word(Block, 16), 0);
    T6 = Step(F1(T2, T3, T0, T7, T4, T1, T5), T6, Word(Block, 17), 0);
    T5 = Step(F1(T1, T2, T7, T6, T3, T0, T4), T5, Word(Block, 18), 0);
    T4 = Step(F1(T0, T1, T6, T5, T2, T7, T3), T4, Word(Block, 19), 0);
    T3 = Step(F1(T7, T0, T5, T4, T1, T6, T2), T3, Word(Block, 20), 0);
    T2 = Step(F1(T6, T7, T4, T3, T0, T5, T1), T2, Word(Block, 21), 0);
    T1 = Step(F1(T5, T6, T3, T2, T7, T4, T0), T1, Word(Block, 22), 0);
    T0 = Step(F1(T4, T5, T2, T1, T6, T3, T7), T0, Word(Block, 23), 0);
    T7 = Step(F1(T3, T4, T1, T0, T5, T2, T6), T7, Word(Block, 24), 0);
    T6 = Step(F1(T2, T3, T0, T7, T4, T1, T5), T6, Word(Block, 25), 0);
    T5 = Step(F1(T1, T2, T7, T6, T3, T0, T4), T5, Word(Block, 26), 0);
    T4 = Step(F1(T0, T1, T6, T5, T2, T7, T3), T4, Word(Block, 27), 0);
    T3 = Step(F1(T7, T0, T5, T4, T1, T6, T2), T3, Word(Block, 28), 0);
    T2 = Step(F1(T6, T7, T4, T3, T0, T5, T1), T2, Word(Block, 29), 0);
    T1 = Step(F1(T5, T6, T3, T2, T7, T4, T0), T1, Word(Block, 30), 0);
    T0 = Step(F1(T4, T5, T2, T1, T6, T3, T7), T0, Word(Block, 31), 0);

    T7 = Step(F2(T6, T2, T1, T0, T3, T4, T5), T7, Word(Block, 5), 0x452821E6);
    T6 = Step(F2(T5, T1, T0, T7, T2, T3, T4), T6, Word(Block, 14), 0x38D01377);
    T5 = Step(F2(T4, T0, T7, T6, T1, T2, T3), T5, Word(Block, 26), 0xBE5466CF);
    T4 = Step(F2(T3, T7, T6, T5, T0, T1, T2), T4, Word(Block, 18), 0x34E90C6C);
    T3 = Step(F2(T2, T6, T5, T4, T7, T0, T1), T3, Word(Block, 11), 0xC0AC29B7);
    T2 = Step(F2(T1, T5, T4, T3, T6, T7, T0), T2, Word(Block, 28), 0xC97C50DD);
    T1 = Step(F2(T0, T4, T3, T2, T5, T6, T7), T1, Word(Block, 7), 0x3F84D5B5);
    T0 = Step(F2(T7, T3, T2, T1, T4, T5, T6), T0, Word(Block, 16), 0xB5470917);
    T7 = Step(F2(T6, T2, T1, T0, T3, T4, T5), T7, Word(Block, 0), 0x9216D5D9);
    T6 = Step(F2(T5, T1, T0, T7, T2, T3, T4), T6, Word(Block, 23), 0x8979FB1B);
    T5 = Step(F2(T4, T0, T7, T6, T1, T2, T3), T5, Word(Block, 20), 0xD1310BA6);
    T4 = Step(F2(T3, T7, T6, T5, T0, T1, T2), T4, Word(Block, 22), 0x98DFB5AC);
    T3 = Step(F2(T2, T6, T5, T4, T7, T0, T1), T3, Word(Block, 1), 0x2FFD72DB);
    T2 = Step(F2(T1, T5, T4, T3, T6, T7, T0), T2, Word(Block, 10), 0xD01ADFB7);
    T1 = Step(F2(T0, T4, T3, T2, T5, T6, T7), T1, Word(Block, 4), 0xB8E1AFED);
    T0 = Step(F2(T7, T3, T2, T1, T4, T5, T6), T0, Word(Block, 8), 0x6A267E96);
    T7 = Step(F2(T6, T2, T1, T0, T3, T4, T5), T7, Word(Block, 30), 0xBA7C9045);
    T6 = Step(F2(T5, T1, T0, T7, T2, T3, T4), T6, Word(Block, 3), 0xF12C7F99);
    T5 = Step(F2(T4, T0, T7, T6, T1, T2, T3), T5, Word(Block, 21), 0x24A19947);
    T4 = Step(F2(T3, T7, T6, T5, T0, T1, T2), T4, Word(Block, 9), 0xB3916CF7);
    T3 = Step(F2(T2, T6, T5, T4, T7, T0, T1), T3, Word(Block, 17), 0x0801F2E2);
    T2 = Step(F2(T1, T5, T4, T3, T6, T7, T0), T2, Word(Block, 24), 0x858EFC16);
    T1 = Step(F2(T0, T4, T3, T2, T5, T6, T7), T1, Word(Block, 29), 0x636920D8);
    T0 = Step(F2(T7, T3, T2, T1, T4, T5, T6), T0, Word(Block, 6), 0x71574E69);
    T7 = Step(F2(T6, T2, T1, T0, T3, T4, T5), T7, Word(Block, 19), 0xA458FEA3);
    T6 = Step(F2(T5, T1, T0, T7, T2, T3, T4), T6, Word(Block, 12), 0xF4933D7E);
    T5 = Step(F2(T4, T0, T7, T6, T1, T2, T3), T5, Word(Block, 15), 0x0D95748F);
    T4 = Step(F2(T3, T7, T6, T5, T0, T1, T2), T4, Word(Block, 13), 0x728EB658);
    T3 = Step(F2(T2, T6, T5, T4, T7, T0, T1), T3, Word(Block, 2), 0x718BCD58);
    T2 = Step(F2(T1, T5, T4, T3, T6, T7, T0), T2, Word(Block, 25), 0x82154AEE);
    T1 = Step(F2(T0, T4, T3, T2, T5, T6, T7), T1, Word(Block, 31), 0x7B54A41D);
    T0 = Step(F2(T7, T3, T2, T1, T4, T5, T6), T0, Word(Block, 27), 0xC25A59B5);

    T7 = Step(F3(T2, T6, T0, T4, T3, T1, T5), T7, Word(Block, 19), 0x9C30D539);
    T6 = Step(F3(T1, T5, T7, T3, T2, T0, T4), T6, Word(Block, 9), 0x2AF26013);
    T5 = Step(F3(T0, T4, T6, T2, T1, T7, T3), T5, Word(Block, 4), 0xC5D1B023);
    T4 = Step(F3(T7, T3, T5, T1, T0, T6, T2), T4, Word(Block, 20), 0x286085F0);
    T3 = Step(F3(T6, T2, T4, T0, T7, T5, T1), T3, Word(Block, 28), 0xCA417918);
    T2 = Step(F3(T5, T1, T3, T7, T6, T4, T0), T2, Word(Block, 17), 0xB8DB38EF);
    T1 = Step(F3(T4, T0, T2, T6, T5, T3, T7), T1, Word(Block, 8), 0x8E79DCB0);
    T0 = Step(F3(T3, T7, T1, T5, T4, T2, T6), T0, Word(Block, 22), 0x603A180E);
    T7 = Step(F3(T2, T6, T0, T4, T3, T1, T5), T7, Word(Block, 29), 0x6C9E0E8B);
    T6 = Step(F3(T1, T5, T7, T3, T2, T0, T4), T6, Word(Block, 14), 0xB01E8A3E);
    T5 = Step(F3(T0, T4, T6, T2, T1, T7, T3), T5, Word(Block, 25), 0xD71577C1);
    T4 = Step(F3(T7, T3, T5, T1, T0, T6, T2), T4, Word(Block, 12), 0xBD314B27);
    T3 = Step(F3(T6, T2, T4, T0, T7, T5, T1), T3, Word(Block, 24), 0x78AF2FDA);
    T2 = Step(F3(T5, T1, T3, T7, T6, T4, T0), T2, Word(Block, 30), 0x55605C60);
    T1 = Step(F3(T4, T0, T2, T6, T5, T3, T7), T1, Word(Block, 16), 0xE65525F3);
    T0 = Step(F3(T3, T7, T1, T5, T4, T2, T6), T0, Word(Block, 26), 0xAA55AB94);
    T7 = Step(F3(T2, T6, T0, T4, T3, T1, T5), T7, Word(Block, 31), 0x57489862);
    T6 = Step(F3(T1, T5, T7, T3, T2, T0, T4), T6, Word(Block, 15), 0x63E81440);
    T5 = Step(F3(T0, T4, T6, T2, T1, T7, T3), T5, Word(Block, 7), 0x55CA396A);
    T4 = Step(F3(T7, T3, T5, T1, T0, T6, T2), T4, Word(Block, 3), 0x2AAB10B6);
    T3 = Step(F3(T6, T2, T4, T0, T7, T5, T1), T3, Word(Block, 1), 0xB4CC5C34);
    T2 = Step(F3(T5, T1, T3, T7, T6, T4, T0), T2, Word(Block, 0), 0x1141E8CE);
    T1 = Step(F3(T4, T0, T2, T6, T5, T3, T7), T1, Word(Block, 18), 0xA15486AF);
    T0 = Step(F3(T3, T7, T1, T5, T4, T2, T6), T0, Word(Block, 27), 0x7C72E993);
    T7 = Step(F3(T2, T6, T0, T4, T3, T1, T5), T7, Word(Block, 13), 0xB3EE1411);
    T6 = Step(F3(T1, T5, T7, T3, T2, T0, T4), T6, Word(Block, 6), 0x636FBC2A);
    T5 = Step(F3(T0, T4, T6, T2, T1, T7, T3), T5, Word(Block, 21), 0x2BA9C55D);
    T4 = Step(F3(T7, T3, T5, T1, T0, T6, T2), T4, Word(Block, 10), 0x741831F6);
    T3 = Step(F3(T6, T2, T4, T0, T7, T5, T1), T3, Word(Block, 23), 0xCE5C3E16);
    T2 = Step(F3(T5, T1, T3, T7, T6, T4, T0), T2, Word(Block, 11), 0x9B87931E);
    T1 = Step(F3(T4, T0, T2, T6, T5, T3, T7), T1, Word(Block, 5), 0xAFD6BA33);
    T0 = Step(F3(T3, T7, T1, T5, T4, T2, T6), T0, Word(Block, 2), 0x6C24CF5C);

    T7 = Step(F4(T1, T5, T3, T2, T0, T4, T6), T7, Word(Block, 24), 0x7A325381);
    T6 = Step(F4(T0, T4, T2, T1, T7, T3, T5), T6, Word(Block, 4), 0x28958677);
    T5 = Step(F4(T7, T3, T1, T0, T6, T2, T4), T5, Word(Block, 0), 0x3B8F4898);
    T4 = Step(F4(T6, T2, T0, T7, T5, T1, T3), T4, Word(Block, 14), 0x6B4BB9AF);
    T3 = Step(F4(T5, T1, T7, T6, T4, T0, T2), T3, Word(Block, 2), 0xC4BFE81B);
    T2 = Step(F4(T4, T0, T6, T5, T3, T7, T1), T2, Word(Block, 7), 0x66282193);
    T1 = Step(F4(T3, T7, T5, T4, T2, T6, T0), T1, Word(Block, 28), 0x61D809CC);
    T0 = Step(F4(T2, T6, T4, T3, T1, T5, T7), T0, Word(Block, 23), 0xFB21A991);
    T7 = Step(F4(T1, T5, T3, T2, T0, T4, T6), T7, Word(Block, 26), 0x487CAC60);
    T6 = Step(F4(T0, T4, T2, T1, T7, T3, T5), T6, Word(Block, 6), 0x5DEC8032);
    T5 = Step(F4(T7, T3, T1, T0, T6, T2, T4), T5, Word(Block, 30), 0xEF845D5D);
    T4 = Step(F4(T6, T2, T0, T7, T5, T1, T3), T4, Word(Block, 20), 0xE98575B1);
    T3 = Step(F4(T5, T1, T7, T6, T4, T0, T2), T3, Word(Block, 18), 0xDC262302);
    T2 = Step(F4(T4, T0, T6, T5, T3, T7, T1), T2, Word(Block, 25), 0xEB651B88);
    T1 = Step(F4(T3, T7, T5, T4, T2, T6, T0), T1, Word(Block, 19), 0x23893E81);
    T0 = Step(F4(T2, T6, T4, T3, T1, T5, T7), T0, Word(Block, 3), 0xD396ACC5);
    T7 = Step(F4(T1, T5, T3, T2, T0, T4, T6), T7, Word(Block, 22), 0x0F6D6FF3);
    T6 = Step(F4(T0, T4, T2, T1, T7, T3, T5), T6, Word(Block, 11), 0x83F44239);
    T5 = Step(F4(T7, T3, T1, T0, T6, T2, T4), T5, Word(Block, 31), 0x2E0B4482);
    T4 = Step(F4(T6, T2, T0, T7, T5, T1, T3), T4, Word(Block, 21), 0xA4842004);
    T3 = Step(F4(T5, T1, T7, T6, T4, T0, T2), T3, Word(Block, 8), 0x69C8F04A);
    T2 = Step(F4(T4, T0, T6, T5, T3, T7, T1), T2, Word(Block, 27), 0x9E1F9B5E);
    T1 = Step(F4(T3, T7, T5, T4, T2, T6, T0), T1, Word(Block, 12), 0x21C66842);
    T0 = Step(F4(T2, T6, T4, T3, T1, T5, T7), T0, Word(Block, 9), 0xF6E96C9A);
    T7 = Step(F4(T1, T5, T3, T2, T0, T4, T6), T7, Word(Block, 1), 0x670C9C61);
    T6 = Step(F4(T0, T4, T2, T1, T7, T3, T5), T6, Word(Block, 29), 0xABD388F0);
    T5 = Step(F4(T7, T3, T1, T0, T6, T2, T4), T5, Word(Block, 5), 0x6A51A0D2);
    T4 = Step(F4(T6, T2, T0, T7, T5, T1, T3), T4, Word(Block, 15), 0xD8542F68);
    T3 = Step(F4(T5, T1, T7, T6, T4, T0, T2), T3, Word(Block, 17), 0x960FA728);
    T2 = Step(F4(T4, T0, T6, T5, T3, T7, T1), T2, Word(Block, 10), 0xAB5133A3);
    T1 = Step(F4(T3, T7, T5, T4, T2, T6, T0), T1, Word(Block, 16), 0x6EEF0B6C);
    T0 = Step(F4(T2, T6, T4, T3, T1, T5, T7), T0, Word(Block, 13), 0x137A3BE4);

    T7 = Step(F5(T2, T5, T0, T6, T4, T3, T1), T7, Word(Block, 27), 0xBA3BF050);
    T6 = Step(F5(T1, T4, T7, T5, T3, T2, T0), T6, Word(Block, 3), 0x7EFB2A98);
    T5 = Step(F5(T0, T3, T6, T4, T2, T1, T7), T5, Word(Block, 21), 0xA1F1651D);
    T4 = Step(F5(T7, T2, T5, T3, T1, T0, T6), T4, Word(Block, 26), 0x39AF0176);
    T3 = Step(F5(T6, T1, T4, T2, T0, T7, T5), T3, Word(Block, 17), 0x66CA593E);
    T2 = Step(F5(T5, T0, T3, T1, T7, T6, T4), T2, Word(Block, 11), 0x82430E88);
    T1 = Step(F5(T4, T7, T2, T0, T6, T5, T3), T1, Word(Block, 20), 0x8CEE8619);
    T0 = Step(F5(T3, T6, T1, T7, T5, T4, T2), T0, Word(Block, 29), 0x456F9FB4);
    T7 = Step(F5(T2, T5, T0, T6, T4, T3, T1), T7, Word(Block, 19), 0x7D84A5C3);
    T6 = Step(F5(T1, T4, T7, T5, T3, T2, T0), T6, Word(Block, 0), 0x3B8B5EBE);
    T5 = Step(F5(T0, T3, T6, T4, T2, T1, T7), T5, Word(Block, 12), 0xE06F75D8);
    T4 = Step(F5(T7, T2, T5, T3, T1, T0, T6), T4, Word(Block, 7), 0x85C12073);
    T3 = Step(F5(T6, T1, T4, T2, T0, T7, T5), T3, Word(Block, 13), 0x401A449F);
    T2 = Step(F5(T5, T0, T3, T1, T7, T6, T4), T2, Word(Block, 8), 0x56C16AA6);
    T1 = Step(F5(T4, T7, T2, T0, T6, T5, T3), T1, Word(Block, 31), 0x4ED3AA62);
    T0 = Step(F5(T3, T6, T1, T7, T5, T4, T2), T0, Word(Block, 10), 0x363F7706);
    T7 = Step(F5(T2, T5, T0, T6, T4, T3, T1), T7, Word(Block, 5), 0x1BFEDF72);
    T6 = Step(F5(T1, T4, T7, T5, T3, T2, T0), T6, Word(Block, 9), 0x429B023D);
    T5 = Step(F5(T0, T3, T6, T4, T2, T1, T7), T5, Word(Block, 14), 0x37D0D724);
    T4 = Step(F5(T7, T2, T5, T3, T1, T0, T6), T4, Word(Block, 30), 0xD00A1248);
    T3 = Step(F5(T6, T1, T4, T2, T0, T7, T5), T3, Word(Block, 18), 0xDB0FEAD3);
    T2 = Step(F5(T5, T0, T3, T1, T7, T6, T4), T2, Word(Block, 6), 0x49F1C09B);
    T1 = Step(F5(T4, T7, T2, T0, T6, T5, T3), T1, Word(Block, 28), 0x075372C9);
    T0 = Step(F5(T3, T6, T1, T7, T5, T4, T2), T0, Word(Block, 24), 0x80991B7B);
    T7 = Step(F5(T2, T5, T0, T6, T4, T3, T1), T7, Word(Block, 2), 0x25D479D8);
    T6 = Step(F5(T1, T4, T7, T5, T3, T2, T0), T6, Word(Block, 23), 0xF6E8DEF7);
    T5 = Step(F5(T0, T3, T6, T4, T2, T1, T7), T5, Word(Block, 16), 0xE3FE501A);
    T4 = Step(F5(T7, T2, T5, T3, T1, T0, T6), T4, Word(Block, 22), 0xB6794C3B);
    T3 = Step(F5(T6, T1, T4, T2, T0, T7, T5), T3, Word(Block, 4), 0x976CE0BD);
    T2 = Step(F5(T5, T0, T3, T1, T7, T6, T4), T2, Word(Block, 1), 0x04C006BA);
    T1 = Step(F5(T4, T7, T2, T0, T6, T5, T3), T1, Word(Block, 25), 0xC1A94FB6);
    T0 = Step(F5(T3, T6, T1, T7, T5, T4, T2), T0, Word(Block, 15), 0x409F60C4);

    StateWords[0] += T0;
    StateWords[1] += T1;
    StateWords[2] += T2;
    StateWords[3] += T3;
    StateWords[4] += T4;
    StateWords[5] += T5;
    StateWords[6] += T6;
    StateWords[7] += T7;
}
} // namespace keplo
