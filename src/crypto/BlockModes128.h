#pragma once
// The eight modes over 16-byte blocks with the algorithm's block routine inlined, for the
// CodeData override of a 128-bit block cipher; the 16-byte counterpart of BlockModes64.h and
// computing exactly what TCipher::CodeData computes.
//
// Use:  void CodeData(const uint8_t* S, uint8_t* D, int32_t Size, bool Decoding) override {
//           CodeData128(*this, S, D, Size, Decoding, Encrypt, Decrypt);
//       }
// where Encrypt and Decrypt map a TBlock128 (bytes 0..7 in Lo, 8..15 in Hi, each loaded with
// LoadLE64) to the coded block in the same layout.
#include <cstring>

#include "crypto/ByteHelpers.h"
#include "crypto/Cipher.h"

namespace keplo {

struct TBlock128 {
    uint64_t Lo, Hi;

    friend TBlock128 operator^(TBlock128 A, TBlock128 B) { return {A.Lo ^ B.Lo, A.Hi ^ B.Hi}; }
    TBlock128& operator^=(TBlock128 B) {
        Lo ^= B.Lo;
        Hi ^= B.Hi;
        return *this;
    }
    // Byte I of the block in memory order.
    uint8_t Byte(int I) const { return uint8_t((I < 8 ? Lo : Hi) >> (8 * (I & 7))); }
};

inline TBlock128 LoadBlock128(const void* P) {
    const auto* B = static_cast<const uint8_t*>(P);
    return {LoadLE64(B), LoadLE64(B + 8)};
}
inline void StoreBlock128(void* P, TBlock128 V) {
    auto* B = static_cast<uint8_t*>(P);
    StoreLE64(B, V.Lo);
    StoreLE64(B + 8, V.Hi);
}
// The register shifted one byte towards its start, with Last as its new last byte.
inline TBlock128 ShiftIn128(TBlock128 R, uint8_t Last) {
    return {(R.Lo >> 8) | (R.Hi << 56), (R.Hi >> 8) | (uint64_t(Last) << 56)};
}

template <class Encrypt, class Decrypt>
inline void CodeData128(TCipher& Cipher, const uint8_t* Source, uint8_t* Dest, int32_t Size,
                        bool Decoding, Encrypt&& E, Decrypt&& D) {
    TBlock128 F = LoadBlock128(Cipher.Feedback());
    TBlock128 W = LoadBlock128(Cipher.WorkBlock());
    const TCipherMode Mode = Cipher.Mode;
    const int32_t Blocks = Size / 16;

    switch (Mode) {
    case cmCFB:
    case cmOFB:
    case cmCFBMAC:
        for (int32_t i = 0; i < Size; ++i) {
            W = E(F);
            const uint8_t In = Source[i];
            const uint8_t Out = In ^ W.Byte(0);
            if (Mode == cmCFB) {
                Dest[i] = Out;
                F = ShiftIn128(F, Decoding ? In : Out);
            } else if (Mode == cmOFB) {
                Dest[i] = Out;
                F = ShiftIn128(F, W.Byte(0));
            } else {
                F = ShiftIn128(F, Out);
            }
        }
        StoreBlock128(Cipher.Feedback(), F);
        StoreBlock128(Cipher.WorkBlock(), W);
        return;
    case cmCTS:
        if (!Decoding) {
            for (int32_t n = 0; n < Blocks; ++n) {
                const TBlock128 C = E(LoadBlock128(Source + 16 * n) ^ F);
                StoreBlock128(Dest + 16 * n, C);
                F ^= C;
            }
        } else {
            for (int32_t n = 0; n < Blocks; ++n) {
                const TBlock128 C = LoadBlock128(Source + 16 * n);
                StoreBlock128(Dest + 16 * n, D(C) ^ F);
                F ^= C;
                W = C;
            }
        }
        break;
    case cmCBC:
        if (!Decoding) {
            for (int32_t n = 0; n < Blocks; ++n) {
                F = E(LoadBlock128(Source + 16 * n) ^ F);
                StoreBlock128(Dest + 16 * n, F);
            }
        } else {
            for (int32_t n = 0; n < Blocks; ++n) {
                const TBlock128 C = LoadBlock128(Source + 16 * n);
                StoreBlock128(Dest + 16 * n, D(C) ^ F);
                F = C;
                W = C;
            }
        }
        break;
    case cmECB:
        if (!Decoding)
            for (int32_t n = 0; n < Blocks; ++n)
                StoreBlock128(Dest + 16 * n, E(LoadBlock128(Source + 16 * n)));
        else
            for (int32_t n = 0; n < Blocks; ++n)
                StoreBlock128(Dest + 16 * n, D(LoadBlock128(Source + 16 * n)));
        break;
    case cmCTSMAC:
        for (int32_t n = 0; n < Blocks; ++n) {
            W = E(LoadBlock128(Source + 16 * n) ^ F);
            F ^= W;
        }
        break;
    case cmCBCMAC:
        for (int32_t n = 0; n < Blocks; ++n) {
            W = E(LoadBlock128(Source + 16 * n) ^ F);
            F = W;
        }
        break;
    }

    const int32_t Tail = Size - 16 * Blocks;
    if (Tail > 0) {
        // As TCipher::CodeData: a keystream block from the feedback; in the block MACs the
        // tail then enters as one more block padded with 0x80 and zeros.
        Source += 16 * Blocks;
        Dest += 16 * Blocks;
        W = E(F);
        F ^= W;
        if (Mode == cmCTS || Mode == cmCBC || Mode == cmECB) {
            for (int32_t i = 0; i < Tail; ++i) Dest[i] = Source[i] ^ W.Byte(i);
        } else {
            uint8_t Padded[16] = {};
            std::memcpy(Padded, Source, static_cast<std::size_t>(Tail));
            Padded[Tail] = 0x80;
            W = E(F ^ LoadBlock128(Padded));
            F = Mode == cmCTSMAC ? F ^ W : W;
        }
    }
    StoreBlock128(Cipher.Feedback(), F);
    StoreBlock128(Cipher.WorkBlock(), W);
}

} // namespace keplo
