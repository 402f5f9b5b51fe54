/*
 * Runs the Sapphire II stream cipher over the message as a hash. Reset sets a fixed deck and five
 * indices, and Update counts the bytes and sends them through Absorb. Finish feeds a 256-byte run
 * and a tail of DigestSize bytes, taking one cipher byte per tail byte into Digest. All seven
 * classes share this code, and only the reported digest size differs between them.
 */
#include "crypto/hashes/Sapphire.h"

#include <cstring>

#include "base/Wipe.h"
#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

// The digests of TestBlock, one per size.
constexpr uint8_t kKnownAnswer320[40] = {
    0x29, 0xF8, 0xBE, 0xFC, 0x88, 0x62, 0xEA, 0xAF, 0x9F, 0x4B, 0x75, 0xFF, 0xF1, 0xBE,
    0x1A, 0x59, 0x5A, 0xCC, 0x1F, 0xAA, 0x66, 0x3C, 0x30, 0x5A, 0x53, 0x69, 0x75, 0xF1,
    0x77, 0x66, 0x40, 0xAC, 0xF2, 0xB1, 0xA6, 0xD7, 0xBB, 0x91, 0x0C, 0x9D};
constexpr uint8_t kKnownAnswer288[36] = {0x9B, 0xAA, 0xC6, 0x28, 0x79, 0xC9, 0x8F, 0x3E, 0xD0,
                                         0xAA, 0xD6, 0xAA, 0x5E, 0x1E, 0xE4, 0x7F, 0xFA, 0x56,
                                         0x7B, 0xB9, 0xD2, 0xC3, 0xB7, 0x08, 0xFD, 0x8B, 0xBE,
                                         0x70, 0x33, 0xAF, 0xAA, 0x61, 0xD4, 0xF7, 0x01, 0x4C};
constexpr uint8_t kKnownAnswer256[32] = {
    0xD4, 0xE8, 0x2E, 0x3A, 0x4E, 0x5F, 0x1D, 0xC4, 0x2A, 0xD1, 0xF6, 0x13, 0x53, 0xA1, 0x07, 0x6F,
    0x5B, 0x7F, 0x67, 0xF6, 0x52, 0x4C, 0x09, 0xE5, 0x52, 0xAC, 0x04, 0x60, 0x69, 0xC1, 0x1B, 0xA8};
constexpr uint8_t kKnownAnswer224[28] = {0x21, 0x25, 0x8C, 0xB8, 0xDC, 0x70, 0x25, 0x70, 0x45, 0xB5,
                                         0x91, 0x1C, 0x00, 0x96, 0x37, 0xCF, 0x43, 0xA0, 0xF3, 0x3A,
                                         0x83, 0xB3, 0x6F, 0x64, 0xB1, 0x0C, 0x1B, 0x64};
constexpr uint8_t kKnownAnswer192[24] = {0x31, 0x7D, 0x99, 0x0E, 0x7B, 0x31, 0x66, 0x15,
                                         0x6D, 0x69, 0xFD, 0x75, 0xF3, 0xB7, 0x9D, 0x0D,
                                         0xFE, 0xB9, 0xB1, 0x9B, 0x21, 0x15, 0xB0, 0xCF};
constexpr uint8_t kKnownAnswer160[20] = {0xA1, 0x12, 0xF2, 0x21, 0x89, 0x9B, 0x0C,
                                         0x6D, 0xC4, 0xEA, 0x8B, 0xEE, 0xC9, 0x9E,
                                         0x69, 0x7B, 0x67, 0x6C, 0x26, 0xD5};
constexpr uint8_t kKnownAnswer128[16] = {0xE6, 0x0E, 0x1A, 0x95, 0xE4, 0x39, 0x13, 0x74,
                                         0x3F, 0xBD, 0xD3, 0x6C, 0xFE, 0x10, 0xD5, 0x27};

} // namespace

// Each record gives the name, the digest size in bytes, the known answer of that length and the
// factory.
const THashClassInfo THash_Sapphire320::ClassInfo = {"THash_Sapphire320", 40, kKnownAnswer320,
                                                     &CreateHashOf<THash_Sapphire320>};
const THashClassInfo THash_Sapphire288::ClassInfo = {"THash_Sapphire288", 36, kKnownAnswer288,
                                                     &CreateHashOf<THash_Sapphire288>};
const THashClassInfo THash_Sapphire256::ClassInfo = {"THash_Sapphire256", 32, kKnownAnswer256,
                                                     &CreateHashOf<THash_Sapphire256>};
const THashClassInfo THash_Sapphire224::ClassInfo = {"THash_Sapphire224", 28, kKnownAnswer224,
                                                     &CreateHashOf<THash_Sapphire224>};
const THashClassInfo THash_Sapphire192::ClassInfo = {"THash_Sapphire192", 24, kKnownAnswer192,
                                                     &CreateHashOf<THash_Sapphire192>};
const THashClassInfo THash_Sapphire160::ClassInfo = {"THash_Sapphire160", 20, kKnownAnswer160,
                                                     &CreateHashOf<THash_Sapphire160>};
const THashClassInfo THash_Sapphire128::ClassInfo = {"THash_Sapphire128", 16, kKnownAnswer128,
                                                     &CreateHashOf<THash_Sapphire128>};

THash_Sapphire320::~THash_Sapphire320() {
    // The whole digest field: the smaller classes use its start.
    SecureWipe(Digest, sizeof(Digest));
}

void THash_Sapphire320::Reset() {
    std::memset(Digest, 0, sizeof(Digest));
    ByteCount = 0;
    // The key-less start of the published Sapphire II hash.
    Rotor = 1;
    Ratchet = 3;
    Avalanche = 5;
    LastPlain = 7;
    LastCipher = 11;
    // The deck starts reversed: card 0 holds 255 and card 255 holds 0.
    for (int I = 0; I < 256; ++I) Cards[I] = uint8_t(255 - I);
    ApplyChainedProtection(true);
}

void THash_Sapphire320::Absorb(const uint8_t* Input, std::size_t Size) {
    // The state is worked on in locals and stored back at the end, so Size 0 leaves it untouched.
    uint8_t Rot = Rotor, Rat = Ratchet, Ava = Avalanche, Plain = LastPlain, Cipher = LastCipher;
    uint8_t* C = Cards;
    for (std::size_t I = 0; I < Size; ++I) {
        const uint8_t B = Input[I];
        Rat = uint8_t(Rat + C[Rot]);
        Rot = uint8_t(Rot + 1);
        const uint8_t T = C[Cipher];
        C[Cipher] = C[Rat];
        C[Rat] = C[Plain];
        C[Plain] = C[Rot];
        C[Rot] = T;
        Ava = uint8_t(Ava + C[T]);
        // This is the cipher byte of B. Plain and Cipher carry this byte and B into the next step,
        // so each byte's shuffle depends on the bytes before it.
        const uint8_t Out =
            B ^ C[uint8_t(C[Rat] + C[Rot])] ^ C[C[uint8_t(C[Plain] + C[Cipher] + C[Ava])]];
        Plain = B;
        Cipher = Out;
    }
    Rotor = Rot;
    Ratchet = Rat;
    Avalanche = Ava;
    LastPlain = Plain;
    LastCipher = Cipher;
}

void THash_Sapphire320::Update(const void* Data, int32_t Size) {
    // Zero or negative sizes are ignored. The count wraps modulo 2^32.
    if (Size <= 0) return;
    ByteCount += uint32_t(Size);
    Absorb(static_cast<const uint8_t*>(Data), std::size_t(Size));
}

void THash_Sapphire320::Finish() {
    // This library's own finalisation (the published Sapphire II hash feeds 255..0 and then
    // draws the digest from zeros): a run of 256 bytes chained from the digest size, then a
    // tail with the size and the bit count whose cipher bytes are XORed into the digest.
    const int32_t Size = DigestSize();
    // V keeps XORing in the falling index. For a 32-byte digest that gives 32^255 = 223, then
    // 223^254 = 33, then 33^253 = 220, and so on.
    uint8_t V = uint8_t(Size);
    for (int I = 255; I >= 0; --I) {
        V ^= uint8_t(I);
        // Going through Update adds these 256 bytes to ByteCount, so the bit count stored below
        // includes them.
        Update(&V, 1);
    }
    // Bytes 0 to 8 are fixed, bytes 9 to 16 take the 64-bit bit count, and the rest are zero. Only
    // the first Size bytes are fed, so a 16-byte digest stops at byte 15, inside the count.
    uint8_t Tail[kMaxDigestSize] = {0x80, 0x02, 0x00, uint8_t(Size), 0x01, 0x03, 0x05, 0x07, 0x0B};
    StoreLE64(Tail + 9, uint32_t(ByteCount * 8u));
    for (int32_t K = 0; K < Size; ++K) {
        Update(&Tail[K], 1);
        // Reset left Digest zero, so after one Finish each digest byte is the cipher byte produced
        // for tail byte K.
        Digest[K] ^= LastCipher;
    }
    ApplyChainedProtection(false);
}

} // namespace keplo
