#pragma once
// The eight modes with an algorithm's block routine inlined, for the CodeData override of a
// cipher class: the feedback stays in registers in the algorithm's own word layout and there
// is no virtual call or byte shuffling per block. This is the one place the modes are written;
// the tests hold it to a plain model of them (tests/crypto/CipherModel.h).
//
// Use: a class on TInlinedCipher (crypto/Cipher.h) gets its block routines and CodeData from
//   TMyBlockOps BlockOpsOf(TCipher_My& Cipher) { return {Cipher.KeyScheduleAs<...>()}; }
//   template class TInlinedCipher<TCipher_My>;
// in its .cpp (a class with forms of its rounds, crypto/ciphers/CipherForms.h, defines
// BlockOpsOf(Cipher, Form) with Form defaulting to TPlainBytes); other code may call
// CodeDataInline(*this, TMyBlockOps{...}, Source, Dest, Size, Decoding) from its own CodeData.
// Block operations have this shape:
//   struct TMyBlockOps {
//       static constexpr int kBlockSize = 8;  // the class's BlockSize
//       struct Block { ... };                 // one block in the algorithm's word layout
//       Block Load(const uint8_t* Bytes) const;  // kBlockSize bytes to a block ...
//       void Store(uint8_t* Bytes, Block) const; // ... and back: a byte permutation, so
//       Block Encrypt(Block) const;              //     XOR of blocks is XOR of the bytes
//       Block Decrypt(Block) const;
//       // optional: kGroupBlocks independent blocks at once, interleaved or in vector lanes
//       // (used where blocks do not chain: the decoding of cmCTS and cmCBC and both
//       // directions of cmECB); either routine may be left out
//       static constexpr int kGroupBlocks = 4;
//       void EncryptGroup(Block* Blocks) const;
//       void DecryptGroup(Block* Blocks) const;
//       // or, for a group routine that gathers the blocks into a layout of its own, the same
//       // from bytes to bytes: kGroupBlocks blocks from Source into Dest (equal or disjoint),
//       // so that no block passes through the Block layout on its way; where given, these take
//       // the place of the two above (the block size a multiple of 8)
//       void EncryptGroupBytes(const uint8_t* Source, uint8_t* Dest) const;
//       void DecryptGroupBytes(const uint8_t* Source, uint8_t* Dest) const;
//   };
//   Block ^ Block must be defined (word-wise XOR).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/Wipe.h"
#include "crypto/ByteHelpers.h"
#include "crypto/Cipher.h"
#include "crypto/ciphers/CipherForms.h"

namespace keplo {

// A 16-byte block as four words, least significant byte first.
struct TFourWords {
    uint32_t w[4];
    friend TFourWords operator^(const TFourWords& X, const TFourWords& Y) {
        return {{X.w[0] ^ Y.w[0], X.w[1] ^ Y.w[1], X.w[2] ^ Y.w[2], X.w[3] ^ Y.w[3]}};
    }
};

// Block operations for ciphers whose rounds work on four such words and run over several
// blocks side by side: Lanes supplies the static templates Encrypt<N>(K, X) and
// Decrypt<N>(K, X) over N blocks at X under the key schedule K.
template <class Lanes> struct TFourWordOps {
    static constexpr int kBlockSize = 16;
    using Block = TFourWords;
    const uint32_t* K;
    static Block Load(const uint8_t* Bytes) {
        return {{LoadLE32(Bytes), LoadLE32(Bytes + 4), LoadLE32(Bytes + 8), LoadLE32(Bytes + 12)}};
    }
    static void Store(uint8_t* Bytes, const Block& X) {
        for (int n = 0; n < 4; ++n) StoreLE32(Bytes + 4 * n, X.w[n]);
    }
    Block Encrypt(Block X) const {
        Lanes::template Encrypt<1>(K, &X);
        return X;
    }
    Block Decrypt(Block X) const {
        Lanes::template Decrypt<1>(K, &X);
        return X;
    }
    static constexpr int kGroupBlocks = 4;
    void EncryptGroup(Block* X) const { Lanes::template Encrypt<kGroupBlocks>(K, X); }
    void DecryptGroup(Block* X) const { Lanes::template Decrypt<kGroupBlocks>(K, X); }
};

// Whether the operations code groups of kGroupBlocks blocks at once, each way.
template <class Ops>
concept EncryptsGroups = requires(const Ops& X, typename Ops::Block* P) {
    X.EncryptGroup(P);
};
template <class Ops>
concept DecryptsGroups = requires(const Ops& X, typename Ops::Block* P) {
    X.DecryptGroup(P);
};
// The same from bytes to bytes.
template <class Ops>
concept EncryptsGroupBytes = requires(const Ops& X, const uint8_t* S, uint8_t* D) {
    X.EncryptGroupBytes(S, D);
};
template <class Ops>
concept DecryptsGroupBytes = requires(const Ops& X, const uint8_t* S, uint8_t* D) {
    X.DecryptGroupBytes(S, D);
};

// The blocks the modes take together where they do not chain: the class's group, or 1.
template <class Ops> constexpr int32_t GroupBlocksOf() {
    if constexpr (EncryptsGroups<Ops> || DecryptsGroups<Ops> || EncryptsGroupBytes<Ops> ||
                  DecryptsGroupBytes<Ops>)
        return Ops::kGroupBlocks;
    else
        return 1;
}

// A block as the 64-bit words of its bytes in memory order, for the chained decodings over
// groups coded on bytes: the exclusive-or of the modes is the same on these words as on the
// bytes, so the feedback and the blocks need no conversion to the class's layout.
template <int32_t B> struct TByteWords {
    static_assert(B % 8 == 0, "group operations on bytes need blocks of whole 64-bit words");
    uint64_t w[B / 8];
    static TByteWords Load(const uint8_t* Bytes) {
        TByteWords X;
        std::memcpy(X.w, Bytes, B);
        return X;
    }
    void Store(uint8_t* Bytes) const { std::memcpy(Bytes, w, B); }
    friend TByteWords operator^(const TByteWords& X, const TByteWords& Y) {
        TByteWords Z;
        for (int32_t i = 0; i < B / 8; ++i) Z.w[i] = X.w[i] ^ Y.w[i];
        return Z;
    }
};

// A buffer on the stack for decrypted blocks, wiped when it goes out of scope.
template <std::size_t N> struct TWipedBytes {
    uint8_t Bytes[N];
    TWipedBytes() = default;
    TWipedBytes(const TWipedBytes&) = delete;
    TWipedBytes& operator=(const TWipedBytes&) = delete;
    ~TWipedBytes() { SecureWipe(Bytes, N); }
};

// cmECB one way over Blocks whole blocks: they do not chain, so groups go first where the
// class codes groups that way, then the rest block by block. Always inlined: called, it made
// SAFER's cmECB a fifth slower [bench: SAFER_K64 cmECB encode].
template <bool Decoding, class Ops>
[[gnu::always_inline]] inline void CodeEcb(const Ops& O, const uint8_t* Source, uint8_t* Dest,
                                           int32_t Blocks) {
    constexpr int32_t B = Ops::kBlockSize, G = GroupBlocksOf<Ops>();
    int32_t n = 0;
    if constexpr (Decoding ? DecryptsGroupBytes<Ops> : EncryptsGroupBytes<Ops>) {
        for (; n + G <= Blocks; n += G) {
            if constexpr (Decoding)
                O.DecryptGroupBytes(Source + B * n, Dest + B * n);
            else
                O.EncryptGroupBytes(Source + B * n, Dest + B * n);
        }
    } else if constexpr (Decoding ? DecryptsGroups<Ops> : EncryptsGroups<Ops>) {
        for (; n + G <= Blocks; n += G) {
            typename Ops::Block X[G];
            for (int32_t k = 0; k < G; ++k) X[k] = O.Load(Source + B * (n + k));
            if constexpr (Decoding)
                O.DecryptGroup(X);
            else
                O.EncryptGroup(X);
            for (int32_t k = 0; k < G; ++k) O.Store(Dest + B * (n + k), X[k]);
        }
    }
    for (; n < Blocks; ++n) {
        const typename Ops::Block X = O.Load(Source + B * n);
        O.Store(Dest + B * n, Decoding ? O.Decrypt(X) : O.Encrypt(X));
    }
}

// The whole groups of a chained decoding from block n on (cmCTS where Cts, else cmCBC), for a
// class that decrypts groups on bytes; n and the feedback at FeedbackBytes move past them.
// Each group is decrypted out of place, into D, and each ciphertext block is read before its
// plaintext is written over it, so an in-place decoding needs no copy of the group. The
// feedback goes along as the bytes' words. (The rule is a template parameter, not a run-time
// one, so this is still one loop for each mode.)
template <bool Cts, class Ops>
[[gnu::always_inline]] inline void DecodeGroupsOnBytes(const Ops& O, const uint8_t* Source,
                                                       uint8_t* Dest, int32_t Blocks, int32_t& n,
                                                       uint8_t* FeedbackBytes) {
    constexpr int32_t B = Ops::kBlockSize, G = Ops::kGroupBlocks;
    if (Blocks - n < G) return;
    TWipedBytes<B * G> D;
    auto F = TByteWords<B>::Load(FeedbackBytes);
    for (; n + G <= Blocks; n += G) {
        O.DecryptGroupBytes(Source + B * n, D.Bytes);
        for (int32_t k = 0; k < G; ++k) {
            const auto C = TByteWords<B>::Load(Source + B * (n + k));
            (TByteWords<B>::Load(D.Bytes + B * k) ^ F).Store(Dest + B * (n + k));
            if constexpr (Cts)
                F = F ^ C;
            else
                F = C;
        }
    }
    F.Store(FeedbackBytes);
}

template <class Ops>
inline void CodeDataInline(TCipher& Cipher, const Ops& O, const uint8_t* Source, uint8_t* Dest,
                           int32_t Size, bool Decoding) {
    using Block = typename Ops::Block;
    constexpr int32_t B = Ops::kBlockSize;
    uint8_t* const FeedbackBytes = Cipher.Feedback();
    uint8_t* const WorkBytes = Cipher.WorkBlock();
    const TCipherMode Mode = Cipher.Mode;

    if (Mode == cmCFB || Mode == cmOFB || Mode == cmCFBMAC) {
        // One block operation per byte; the register shifts in memory order.
        for (int32_t i = 0; i < Size; ++i) {
            O.Store(WorkBytes, O.Encrypt(O.Load(FeedbackBytes)));
            const uint8_t In = Source[i];
            const uint8_t Out = In ^ WorkBytes[0];
            uint8_t Next;
            if (Mode == cmCFB) {
                Dest[i] = Out;
                Next = Decoding ? In : Out;
            } else if (Mode == cmOFB) {
                Dest[i] = Out;
                Next = WorkBytes[0];
            } else {
                Next = Out;
            }
            std::memmove(FeedbackBytes, FeedbackBytes + 1, B - 1);
            FeedbackBytes[B - 1] = Next;
        }
        return;
    }

    constexpr int32_t G = GroupBlocksOf<Ops>();
    const int32_t Blocks = Size / B;
    Block F = O.Load(FeedbackBytes);
    int32_t n = 0;
    const auto In = [&](int32_t k) { return O.Load(Source + B * k); };
    const auto Out = [&](int32_t k, Block X) { O.Store(Dest + B * k, X); };
    // G blocks from Source at block n into C and P, for a group decryption of P.
    const auto InGroup = [&](Block* C, Block* P) {
        for (int32_t k = 0; k < G; ++k) P[k] = C[k] = In(n + k);
    };

    // The decodings of cmCTS and cmCBC are written out each (rather than as one with the
    // feedback rule as a parameter): merged, Blowfish's decoding of cmCTS, the road of every
    // database load, ran an eighth slower [bench: Blowfish cmCTS decode].
    switch (Mode) {
    case cmCTS:
        if (!Decoding) {
            for (; n < Blocks; ++n) {
                const Block C = O.Encrypt(In(n) ^ F);
                Out(n, C);
                F = F ^ C;
            }
        } else {
            // The work block ends up holding the last ciphertext block, read before an
            // in-place decoding overwrites it.
            if (Blocks > 0) std::memcpy(WorkBytes, Source + B * (Blocks - 1), B);
            if constexpr (DecryptsGroupBytes<Ops>) {
                DecodeGroupsOnBytes<true>(O, Source, Dest, Blocks, n, FeedbackBytes);
                F = O.Load(FeedbackBytes);
            } else if constexpr (DecryptsGroups<Ops>) {
                for (; n + G <= Blocks; n += G) {
                    Block C[G], P[G];
                    InGroup(C, P);
                    O.DecryptGroup(P);
                    for (int32_t k = 0; k < G; ++k) {
                        Out(n + k, P[k] ^ F);
                        F = F ^ C[k];
                    }
                }
            }
            for (; n < Blocks; ++n) {
                const Block C = In(n);
                Out(n, O.Decrypt(C) ^ F);
                F = F ^ C;
            }
        }
        break;
    case cmCBC:
        if (!Decoding) {
            for (; n < Blocks; ++n) {
                F = O.Encrypt(In(n) ^ F);
                Out(n, F);
            }
        } else {
            if constexpr (DecryptsGroupBytes<Ops>) {
                DecodeGroupsOnBytes<false>(O, Source, Dest, Blocks, n, FeedbackBytes);
                F = O.Load(FeedbackBytes);
            } else if constexpr (DecryptsGroups<Ops>) {
                for (; n + G <= Blocks; n += G) {
                    Block C[G], P[G];
                    InGroup(C, P);
                    O.DecryptGroup(P);
                    for (int32_t k = 0; k < G; ++k) {
                        Out(n + k, P[k] ^ F);
                        F = C[k];
                    }
                }
            }
            for (; n < Blocks; ++n) {
                const Block C = In(n);
                Out(n, O.Decrypt(C) ^ F);
                F = C;
            }
            if (Blocks > 0) O.Store(WorkBytes, F); // the last ciphertext block
        }
        break;
    case cmECB:
        if (!Decoding)
            CodeEcb<false>(O, Source, Dest, Blocks);
        else
            CodeEcb<true>(O, Source, Dest, Blocks);
        break;
    case cmCTSMAC:
        for (; n < Blocks; ++n) {
            const Block W = O.Encrypt(In(n) ^ F);
            F = F ^ W;
            if (n + 1 == Blocks) O.Store(WorkBytes, W);
        }
        break;
    default: // cmCBCMAC
        for (; n < Blocks; ++n) F = O.Encrypt(In(n) ^ F);
        if (Blocks > 0) O.Store(WorkBytes, F);
        break;
    }

    const int32_t Tail = Size - B * Blocks;
    if (Tail > 0) {
        // A keystream block from the feedback, the same in both directions so that it decodes
        // back (also in cmECB, where a block of its own could not be formed); in the block MACs
        // the tail then enters as one more block padded with 0x80 and zeros, so that tails of
        // different lengths differ.
        Source += B * Blocks;
        Dest += B * Blocks;
        Block W = O.Encrypt(F);
        F = F ^ W;
        O.Store(WorkBytes, W);
        if (Mode == cmCTS || Mode == cmCBC || Mode == cmECB) {
            for (int32_t i = 0; i < Tail; ++i) Dest[i] = Source[i] ^ WorkBytes[i];
        } else {
            uint8_t Padded[B] = {};
            std::memcpy(Padded, Source, static_cast<std::size_t>(Tail));
            Padded[Tail] = 0x80;
            W = O.Encrypt(F ^ O.Load(Padded));
            F = Mode == cmCTSMAC ? F ^ W : W;
            O.Store(WorkBytes, W);
        }
    }
    O.Store(FeedbackBytes, F);
}

template <class TDerived, class TBase>
void TInlinedCipher<TDerived, TBase>::EncodeBlock(uint8_t* Block) {
    const auto Ops = BlockOpsOf(static_cast<TDerived&>(*this));
    Ops.Store(Block, Ops.Encrypt(Ops.Load(Block)));
}

template <class TDerived, class TBase>
void TInlinedCipher<TDerived, TBase>::DecodeBlock(uint8_t* Block) {
    const auto Ops = BlockOpsOf(static_cast<TDerived&>(*this));
    Ops.Store(Block, Ops.Decrypt(Ops.Load(Block)));
}

// In the form of the rounds chosen at start-up where the class has forms; the single-block
// routines above keep the portable one.
template <class TDerived, class TBase>
void TInlinedCipher<TDerived, TBase>::CodeData(const uint8_t* Source, uint8_t* Dest, int32_t Size,
                                               bool Decoding) {
    TDerived& Self = static_cast<TDerived&>(*this);
#if KEPLO_X86_FORMS
    if constexpr (requires { BlockOpsOf(Self, TBmiBytes{}); }) {
        if (ChosenForm<TCipherForm>() == TCipherForm::Bmi) {
            CodeDataInline(*this, BlockOpsOf(Self, TBmiBytes{}), Source, Dest, Size, Decoding);
            return;
        }
    }
#endif
    CodeDataInline(*this, BlockOpsOf(Self), Source, Dest, Size, Decoding);
}

} // namespace keplo
