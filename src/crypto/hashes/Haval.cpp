// HAVAL: one compression over the pass count, its steps unrolled at compile time from the
// tables of phase permutations, word orders and step constants; the padding with its tail,
// and the folds.
#include "crypto/hashes/Haval.h"

#include <cstddef>
#include <cstring>
#include <utility>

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

[[gnu::always_inline]] inline uint32_t Word(const uint8_t* Block, int Index) {
    return LoadLE32(Block + 4 * Index);
}

// The Boolean functions F1 to F5, arguments in the order x6 ... x0, in factored forms of
// the published sums of products.
[[gnu::always_inline]] inline uint32_t F1(uint32_t X6, uint32_t X5, uint32_t X4, uint32_t X3,
                                          uint32_t X2, uint32_t X1, uint32_t X0) {
    return (X1 & (X4 ^ X0)) ^ (X2 & X5) ^ (X3 & X6) ^ X0;
}
[[gnu::always_inline]] inline uint32_t F2(uint32_t X6, uint32_t X5, uint32_t X4, uint32_t X3,
                                          uint32_t X2, uint32_t X1, uint32_t X0) {
    return (X2 & ((X1 & ~X3) ^ (X4 & X5) ^ X6 ^ X0)) ^ (X4 & (X1 ^ X5)) ^ (X3 & X5) ^ X0;
}
[[gnu::always_inline]] inline uint32_t F3(uint32_t X6, uint32_t X5, uint32_t X4, uint32_t X3,
                                          uint32_t X2, uint32_t X1, uint32_t X0) {
    return (X3 & ((X1 & X2) ^ X6 ^ X0)) ^ (X1 & X4) ^ (X2 & X5) ^ X0;
}
[[gnu::always_inline]] inline uint32_t F4(uint32_t X6, uint32_t X5, uint32_t X4, uint32_t X3,
                                          uint32_t X2, uint32_t X1, uint32_t X0) {
    return (X4 & ((X5 & ~X2) ^ (X3 & ~X6) ^ X1 ^ X6 ^ X0)) ^ (X3 & ((X1 & X2) ^ X5 ^ X6)) ^
           (X2 & X6) ^ X0;
}
[[gnu::always_inline]] inline uint32_t F5(uint32_t X6, uint32_t X5, uint32_t X4, uint32_t X3,
                                          uint32_t X2, uint32_t X1, uint32_t X0) {
    return (X0 & ((X1 & X2 & X3) ^ ~X5)) ^ (X1 & X4) ^ (X2 & X5) ^ (X3 & X6);
}

[[gnu::always_inline]] inline uint32_t Step(uint32_t F, uint32_t Replaced, uint32_t W, uint32_t K) {
    return RotateRight32(F, 7) + RotateRight32(Replaced, 11) + W + K;
}

// The phase permutations: for 3, 4 and 5 passes, pass by pass, the state word that each
// argument x6 ... x0 of the pass's function takes at the pass's first step. The state turns by
// one word per step, so step s takes, for every argument, the word s below it (modulo 8).
// clang-format off
constexpr uint8_t kPhase[3][5][7] = {
    {{1, 0, 3, 5, 6, 2, 4}, {4, 2, 1, 0, 5, 3, 6}, {6, 1, 2, 3, 4, 5, 0}},
    {{2, 6, 1, 4, 5, 3, 0}, {3, 5, 2, 0, 1, 6, 4}, {1, 4, 3, 6, 0, 2, 5}, {6, 4, 0, 5, 2, 1, 3}},
    {{3, 4, 1, 0, 5, 2, 6}, {6, 2, 1, 0, 3, 4, 5}, {2, 6, 0, 4, 3, 1, 5}, {1, 5, 3, 2, 0, 4, 6}, {2, 5, 0, 6, 4, 3, 1}},
};

// The order in which each pass reads the block's 32 words.
constexpr uint8_t kWordOrder[5][32] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
    {5, 14, 26, 18, 11, 28, 7, 16, 0, 23, 20, 22, 1, 10, 4, 8, 30, 3, 21, 9, 17, 24, 29, 6, 19, 12, 15, 13, 2, 25, 31, 27},
    {19, 9, 4, 20, 28, 17, 8, 22, 29, 14, 25, 12, 24, 30, 16, 26, 31, 15, 7, 3, 1, 0, 18, 27, 13, 6, 21, 10, 23, 11, 5, 2},
    {24, 4, 0, 14, 2, 7, 28, 23, 26, 6, 30, 20, 18, 25, 19, 3, 22, 11, 31, 21, 8, 27, 12, 9, 1, 29, 5, 15, 17, 10, 16, 13},
    {27, 3, 21, 26, 17, 11, 20, 29, 19, 0, 12, 7, 13, 8, 31, 10, 5, 9, 14, 30, 18, 6, 28, 24, 2, 23, 16, 22, 4, 1, 25, 15},
};

// The step constants of each pass: the fraction of pi following the start words (none in the
// first pass).
constexpr uint32_t kConstants[5][32] = {
    {},
    {0x452821E6, 0x38D01377, 0xBE5466CF, 0x34E90C6C, 0xC0AC29B7, 0xC97C50DD, 0x3F84D5B5, 0xB5470917, 0x9216D5D9, 0x8979FB1B, 0xD1310BA6, 0x98DFB5AC, 0x2FFD72DB, 0xD01ADFB7, 0xB8E1AFED, 0x6A267E96, 0xBA7C9045, 0xF12C7F99, 0x24A19947, 0xB3916CF7, 0x0801F2E2, 0x858EFC16, 0x636920D8, 0x71574E69, 0xA458FEA3, 0xF4933D7E, 0x0D95748F, 0x728EB658, 0x718BCD58, 0x82154AEE, 0x7B54A41D, 0xC25A59B5},
    {0x9C30D539, 0x2AF26013, 0xC5D1B023, 0x286085F0, 0xCA417918, 0xB8DB38EF, 0x8E79DCB0, 0x603A180E, 0x6C9E0E8B, 0xB01E8A3E, 0xD71577C1, 0xBD314B27, 0x78AF2FDA, 0x55605C60, 0xE65525F3, 0xAA55AB94, 0x57489862, 0x63E81440, 0x55CA396A, 0x2AAB10B6, 0xB4CC5C34, 0x1141E8CE, 0xA15486AF, 0x7C72E993, 0xB3EE1411, 0x636FBC2A, 0x2BA9C55D, 0x741831F6, 0xCE5C3E16, 0x9B87931E, 0xAFD6BA33, 0x6C24CF5C},
    {0x7A325381, 0x28958677, 0x3B8F4898, 0x6B4BB9AF, 0xC4BFE81B, 0x66282193, 0x61D809CC, 0xFB21A991, 0x487CAC60, 0x5DEC8032, 0xEF845D5D, 0xE98575B1, 0xDC262302, 0xEB651B88, 0x23893E81, 0xD396ACC5, 0x0F6D6FF3, 0x83F44239, 0x2E0B4482, 0xA4842004, 0x69C8F04A, 0x9E1F9B5E, 0x21C66842, 0xF6E96C9A, 0x670C9C61, 0xABD388F0, 0x6A51A0D2, 0xD8542F68, 0x960FA728, 0xAB5133A3, 0x6EEF0B6C, 0x137A3BE4},
    {0xBA3BF050, 0x7EFB2A98, 0xA1F1651D, 0x39AF0176, 0x66CA593E, 0x82430E88, 0x8CEE8619, 0x456F9FB4, 0x7D84A5C3, 0x3B8B5EBE, 0xE06F75D8, 0x85C12073, 0x401A449F, 0x56C16AA6, 0x4ED3AA62, 0x363F7706, 0x1BFEDF72, 0x429B023D, 0x37D0D724, 0xD00A1248, 0xDB0FEAD3, 0x49F1C09B, 0x075372C9, 0x80991B7B, 0x25D479D8, 0xF6E8DEF7, 0xE3FE501A, 0xB6794C3B, 0x976CE0BD, 0x04C006BA, 0xC1A94FB6, 0x409F60C4},
};
// clang-format on

// The Boolean function of each pass: F1 in the first pass, F5 in the fifth.
template <int Pass>
[[gnu::always_inline]] inline uint32_t PassFunction(uint32_t X6, uint32_t X5, uint32_t X4,
                                                    uint32_t X3, uint32_t X2, uint32_t X1,
                                                    uint32_t X0) {
    if constexpr (Pass == 0)
        return F1(X6, X5, X4, X3, X2, X1, X0);
    else if constexpr (Pass == 1)
        return F2(X6, X5, X4, X3, X2, X1, X0);
    else if constexpr (Pass == 2)
        return F3(X6, X5, X4, X3, X2, X1, X0);
    else if constexpr (Pass == 3)
        return F4(X6, X5, X4, X3, X2, X1, X0);
    else
        return F5(X6, X5, X4, X3, X2, X1, X0);
}

// Step J of a compression with Passes passes: it replaces word 7 - J mod 8 of the state T.
template <int Passes, int J, std::size_t... Arg>
[[gnu::always_inline]] inline void PassStep(uint32_t (&T)[8], const uint8_t* Block,
                                            std::index_sequence<Arg...>) {
    constexpr int Pass = J / 32, S = J % 32, Replaced = 7 - S % 8;
    T[Replaced] = Step(PassFunction<Pass>(T[(kPhase[Passes - 3][Pass][Arg] + 8 - S % 8) % 8]...),
                       T[Replaced], Word(Block, kWordOrder[Pass][S]), kConstants[Pass][S]);
}

template <int Passes, std::size_t... J>
[[gnu::always_inline]] inline void AllSteps(uint32_t (&T)[8], const uint8_t* Block,
                                            std::index_sequence<J...>) {
    (PassStep<Passes, int(J)>(T, Block, std::make_index_sequence<7>{}), ...);
}

// One compression with 3, 4 or 5 passes of 32 steps, all written out at compile time.
template <int Passes> void CompressWith(uint32_t* State, const uint8_t* Block) {
    uint32_t T[8] = {State[0], State[1], State[2], State[3],
                     State[4], State[5], State[6], State[7]};
    AllSteps<Passes>(T, Block, std::make_index_sequence<32 * Passes>{});
    State[0] += T[0];
    State[1] += T[1];
    State[2] += T[2];
    State[3] += T[3];
    State[4] += T[4];
    State[5] += T[5];
    State[6] += T[6];
    State[7] += T[7];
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
        CompressWith<3>(StateWords, Block);
        break;
    case 4:
        CompressWith<4>(StateWords, Block);
        break;
    default:
        CompressWith<5>(StateWords, Block);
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

} // namespace keplo
