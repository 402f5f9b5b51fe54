#pragma once
// The eight modes over 8-byte blocks with the algorithm's block routine inlined, for the
// CodeData override of a 64-bit block cipher: feedback and work block stay in registers and
// there is no virtual call or memory round trip per block. It computes exactly what
// TCipher::CodeData computes (the registry-wide cipher tests hold both to one model).
//
// Use:  void CodeData(const uint8_t* S, uint8_t* D, int32_t Size, bool Decoding) override {
//           CodeData64(*this, S, D, Size, Decoding, Encrypt, Decrypt);
//       }
// where Encrypt and Decrypt map a block loaded with LoadLE64 (byte 0 in the low bits) to
// the coded block in the same layout.
#include <cstring>

#include "crypto/ByteHelpers.h"
#include "crypto/Cipher.h"

namespace keplo {

// A block of 8 bytes in memory order as one word; Byte(X, 0) is the block's first byte.
inline uint8_t Byte64(uint64_t X, int Index) {
    return static_cast<uint8_t>(X >> (8 * Index));
}
// The register shifted one byte towards its start, with Last as its new last byte.
inline uint64_t ShiftIn64(uint64_t Register, uint8_t Last) {
    return (Register >> 8) | (uint64_t(Last) << 56);
}

template <class Encrypt, class Decrypt>
inline void CodeData64(TCipher& Cipher, const uint8_t* Source, uint8_t* Dest, int32_t Size,
                       bool Decoding, Encrypt&& E, Decrypt&& D) {
    uint64_t F = LoadLE64(Cipher.Feedback());
    uint64_t W = LoadLE64(Cipher.WorkBlock());
    const TCipherMode Mode = Cipher.Mode;
    const int32_t Blocks = Size / 8;

    switch (Mode) {
    case cmCFB:
    case cmOFB:
    case cmCFBMAC:
        for (int32_t i = 0; i < Size; ++i) {
            W = E(F);
            const uint8_t In = Source[i];
            const uint8_t Out = In ^ Byte64(W, 0);
            if (Mode == cmCFB) {
                Dest[i] = Out;
                F = ShiftIn64(F, Decoding ? In : Out);
            } else if (Mode == cmOFB) {
                Dest[i] = Out;
                F = ShiftIn64(F, Byte64(W, 0));
            } else {
                F = ShiftIn64(F, Out);
            }
        }
        StoreLE64(Cipher.Feedback(), F);
        StoreLE64(Cipher.WorkBlock(), W);
        return;
    case cmCTS:
        if (!Decoding) {
            for (int32_t n = 0; n < Blocks; ++n) {
                const uint64_t C = E(LoadLE64(Source + 8 * n) ^ F);
                StoreLE64(Dest + 8 * n, C);
                F ^= C;
            }
        } else {
            for (int32_t n = 0; n < Blocks; ++n) {
                const uint64_t C = LoadLE64(Source + 8 * n);
                StoreLE64(Dest + 8 * n, D(C) ^ F);
                F ^= C;
                W = C;
            }
        }
        break;
    case cmCBC:
        if (!Decoding) {
            for (int32_t n = 0; n < Blocks; ++n) {
                F = E(LoadLE64(Source + 8 * n) ^ F);
                StoreLE64(Dest + 8 * n, F);
            }
        } else {
            for (int32_t n = 0; n < Blocks; ++n) {
                const uint64_t C = LoadLE64(Source + 8 * n);
                StoreLE64(Dest + 8 * n, D(C) ^ F);
                F = C;
                W = C;
            }
        }
        break;
    case cmECB:
        if (!Decoding)
            for (int32_t n = 0; n < Blocks; ++n)
                StoreLE64(Dest + 8 * n, E(LoadLE64(Source + 8 * n)));
        else
            for (int32_t n = 0; n < Blocks; ++n)
                StoreLE64(Dest + 8 * n, D(LoadLE64(Source + 8 * n)));
        break;
    case cmCTSMAC:
        for (int32_t n = 0; n < Blocks; ++n) {
            W = E(LoadLE64(Source + 8 * n) ^ F);
            F ^= W;
        }
        break;
    case cmCBCMAC:
        for (int32_t n = 0; n < Blocks; ++n) {
            W = E(LoadLE64(Source + 8 * n) ^ F);
            F = W;
        }
        break;
    }

    const int32_t Tail = Size - 8 * Blocks;
    if (Tail > 0) {
        // As TCipher::CodeData: a keystream block from the feedback; in the block MACs the
        // tail then enters as one more block padded with 0x80 and zeros.
        Source += 8 * Blocks;
        Dest += 8 * Blocks;
        W = E(F);
        F ^= W;
        if (Mode == cmCTS || Mode == cmCBC || Mode == cmECB) {
            for (int32_t i = 0; i < Tail; ++i) Dest[i] = Source[i] ^ Byte64(W, i);
        } else {
            uint64_t Padded = uint64_t(0x80) << (8 * Tail);
            std::memcpy(&Padded, Source, static_cast<std::size_t>(Tail));
            W = E(F ^ Padded);
            F = Mode == cmCTSMAC ? F ^ W : W;
        }
    }
    StoreLE64(Cipher.Feedback(), F);
    StoreLE64(Cipher.WorkBlock(), W);
}

} // namespace keplo
