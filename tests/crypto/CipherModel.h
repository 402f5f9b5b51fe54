#pragma once
// A second, plain implementation of the eight cipher modes, written byte by byte from their
// definition over a cipher's own EncodeBlock/DecodeBlock. The tests hold the library's mode
// code (crypto/BlockModes.h, in every class and form) to it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "TestBytes.h"
#include "crypto/Cipher.h"

namespace keplo::test {

// The register and the coding of one chain of calls, as the modes define them.
class TModeModel {
public:
    // Starts from the cipher's current Feedback and WorkBlock; Cipher's block routines are
    // used, never its modes. Without KeepSchedule a class whose schedule moves with every block
    // (SCOP's generator) moves on as the model codes: Cipher is then a twin of the one under
    // test, for a run of several calls that the test cannot interleave with the model's.
    explicit TModeModel(TCipher& Cipher, bool KeepSchedule = true)
        : C(Cipher), B(static_cast<std::size_t>(Cipher.BlockSize())),
          F(Cipher.Feedback(), Cipher.Feedback() + B),
          W(Cipher.WorkBlock(), Cipher.WorkBlock() + B), Keep(KeepSchedule) {}

    const TBytes& Feedback() const { return F; }
    // The work block: the last keystream block (the byte modes and every tail), the last
    // ciphertext block read (the decoding of cmCTS and cmCBC), the last block coded into the
    // MAC (cmCTSMAC, cmCBCMAC); the encodings of cmCTS, cmCBC and cmECB leave it.
    const TBytes& WorkBlock() const { return W; }

    // One call of EncodeData or DecodeData over In; the result is what Dest holds afterwards
    // when it started as Dest (the MAC modes leave it as it was).
    // The cipher's key schedule is left as the model found it: a class whose schedule moves
    // with every block (SCOP's generator) then codes from the same state as the model did.
    TBytes Code(TCipherMode Mode, bool Decoding, const TBytes& In, const TBytes& Dest) {
        std::optional<TScheduleKeeper> Keeper;
        if (Keep) Keeper.emplace(C);
        TBytes Out = Dest;
        const std::size_t Size = In.size();
        if (Mode == cmCFB || Mode == cmOFB || Mode == cmCFBMAC) {
            for (std::size_t i = 0; i < Size; ++i) {
                W = E(F);
                const uint8_t p = In[i];
                const uint8_t o = static_cast<uint8_t>(p ^ W[0]);
                uint8_t Next;
                if (Mode == cmCFB) {
                    Out[i] = o;
                    Next = Decoding ? p : o;
                } else if (Mode == cmOFB) {
                    Out[i] = o;
                    Next = W[0];
                } else {
                    Next = o;
                }
                F.erase(F.begin());
                F.push_back(Next);
            }
            return Out;
        }
        std::size_t Pos = 0;
        for (; Pos + B <= Size; Pos += B) {
            const TBytes X(In.begin() + Pos, In.begin() + Pos + B);
            TBytes Y;
            switch (Mode) {
            case cmCTS:
                if (!Decoding) {
                    Y = E(Xor(X, F));
                    F = Xor(Y, F);
                } else {
                    Y = Xor(D(X), F);
                    F = Xor(X, F);
                    W = X;
                }
                break;
            case cmCBC:
                if (!Decoding) {
                    Y = E(Xor(X, F));
                    F = Y;
                } else {
                    Y = Xor(D(X), F);
                    F = X;
                    W = X;
                }
                break;
            case cmECB:
                Y = Decoding ? D(X) : E(X);
                break;
            case cmCTSMAC:
                W = E(Xor(X, F));
                F = Xor(W, F);
                break;
            default: // cmCBCMAC
                F = E(Xor(X, F));
                W = F;
                break;
            }
            if (!Y.empty()) std::copy(Y.begin(), Y.end(), Out.begin() + Pos);
        }
        const std::size_t r = Size - Pos;
        if (r == 0) return Out;
        // The tail: a keystream block from the feedback, then the feedback moves on.
        W = E(F);
        F = Xor(W, F);
        if (Mode == cmCTS || Mode == cmCBC || Mode == cmECB) {
            for (std::size_t i = 0; i < r; ++i)
                Out[Pos + i] = static_cast<uint8_t>(In[Pos + i] ^ W[i]);
            return Out;
        }
        // The block MACs: the tail, 0x80 and zeros as one more block.
        TBytes Padded(B, 0);
        std::copy(In.begin() + Pos, In.end(), Padded.begin());
        Padded[r] = 0x80;
        W = E(Xor(F, Padded));
        F = Mode == cmCTSMAC ? Xor(W, F) : W;
        return Out;
    }

    TBytes E(TBytes X) const {
        C.EncodeBlock(X.data());
        return X;
    }
    TBytes D(TBytes X) const {
        C.DecodeBlock(X.data());
        return X;
    }
    static TBytes Xor(const TBytes& X, const TBytes& Y) {
        TBytes Z(X.size());
        for (std::size_t i = 0; i < X.size(); ++i) Z[i] = static_cast<uint8_t>(X[i] ^ Y[i]);
        return Z;
    }

private:
    struct TScheduleKeeper {
        explicit TScheduleKeeper(TCipher& Cipher)
            : C(Cipher), Saved(Cipher.KeySchedule(), Cipher.KeySchedule() + Cipher.ScheduleSize()) {
        }
        ~TScheduleKeeper() { std::copy(Saved.begin(), Saved.end(), C.KeySchedule()); }
        TCipher& C;
        TBytes Saved;
    };

    TCipher& C;
    std::size_t B;
    TBytes F, W;
    bool Keep;
};

inline bool IsMacMode(TCipherMode Mode) {
    return Mode == cmCTSMAC || Mode == cmCBCMAC || Mode == cmCFBMAC;
}

constexpr TCipherMode kAllModes[] = {cmCTS, cmCBC,    cmCFB,    cmOFB,
                                     cmECB, cmCTSMAC, cmCBCMAC, cmCFBMAC};

inline const char* ModeName(TCipherMode Mode) {
    static const char* Names[] = {"cmCTS", "cmCBC",    "cmCFB",    "cmOFB",
                                  "cmECB", "cmCTSMAC", "cmCBCMAC", "cmCFBMAC"};
    return Names[Mode];
}

} // namespace keplo::test
