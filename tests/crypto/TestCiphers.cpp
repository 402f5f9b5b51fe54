/*
 * Defines the class info, key setup and block operations of the test-only ciphers. Init spreads
 * the key bytes over the schedule, and each class's BlockOpsOf wraps that schedule in operations
 * sized for its block, with or without groups, or with reversed byte order. A round adds schedule
 * bytes, chains each byte into the next through a rotation and rotates the block; there are four
 * rounds, and Decrypt undoes the steps in reverse order. The explicit instantiations at the end
 * build TTestCipher and TInlinedCipher for all three classes in this file.
 */
#include "TestCiphers.h"

#include <algorithm>
#include <cstring>

#include "crypto/BlockModes.h"

namespace keplo::test {

namespace {
// Round count of every test permutation.
constexpr int kRounds = 4;

uint8_t Rotl3(uint8_t X) {
    // Rotates a byte left by three, so 0x81 becomes 0x0C.
    return static_cast<uint8_t>((X << 3) | (X >> 5));
}

// The permutation over blocks of B bytes under a schedule of S bytes.
template <int B, int S> struct TTestBlockOps {
    static constexpr int kBlockSize = B;
    struct Block {
        uint8_t X[B];
        friend Block operator^(const Block& L, const Block& R) {
            Block Z;
            for (int i = 0; i < B; ++i) Z.X[i] = static_cast<uint8_t>(L.X[i] ^ R.X[i]);
            return Z;
        }
    };
    // The key schedule, not owned: it must hold at least S bytes while the operations are in use.
    const uint8_t* K;

    static Block Load(const uint8_t* Bytes) {
        Block Z;
        std::memcpy(Z.X, Bytes, B);
        return Z;
    }
    static void Store(uint8_t* Bytes, const Block& Z) { std::memcpy(Bytes, Z.X, B); }
    Block Encrypt(Block Z) const {
        uint8_t* X = Z.X;
        for (int r = 0; r < kRounds; ++r) {
            // Round r takes schedule bytes r*B onwards, wrapping modulo S; with B 5 and S 20,
            // round 3 takes bytes 15 to 19.
            for (int i = 0; i < B; ++i) X[i] = static_cast<uint8_t>(X[i] + K[(r * B + i) % S]);
            // Each byte is xored with the already changed byte before it, so a change spreads
            // towards the end of the block.
            for (int i = 1; i < B; ++i) X[i] ^= Rotl3(X[i - 1]);
            std::rotate(X, X + 1, X + B);
        }
        return Z;
    }
    Block Decrypt(Block Z) const {
        uint8_t* X = Z.X;
        for (int r = kRounds - 1; r >= 0; --r) {
            // A right rotation undoes the left one, and the chain runs from the last byte down so
            // each step still sees the unchanged byte before it.
            std::rotate(X, X + B - 1, X + B);
            for (int i = B - 1; i >= 1; --i) X[i] ^= Rotl3(X[i - 1]);
            for (int i = 0; i < B; ++i) X[i] = static_cast<uint8_t>(X[i] - K[(r * B + i) % S]);
        }
        return Z;
    }
};

// The same, also G blocks at once (one after the other: only the modes' grouping is under test).
template <int B, int S, int G> struct TTestGroupOps : TTestBlockOps<B, S> {
    static constexpr int kGroupBlocks = G;
    void EncryptGroup(typename TTestGroupOps::Block* Blocks) const {
        // Codes the G blocks one after the other.
        for (int n = 0; n < G; ++n) Blocks[n] = this->Encrypt(Blocks[n]);
    }
    void DecryptGroup(typename TTestGroupOps::Block* Blocks) const {
        for (int n = 0; n < G; ++n) Blocks[n] = this->Decrypt(Blocks[n]);
    }
};

// The permutation over blocks whose bytes the operations hold in reverse order, also G blocks
// at once from bytes to bytes (one after the other: only the modes' grouping is under test).
template <int B, int S, int G> struct TTestByteGroupOps : TTestBlockOps<B, S> {
    using Block = typename TTestBlockOps<B, S>::Block;
    static constexpr int kGroupBlocks = G;
    static Block Load(const uint8_t* Bytes) {
        Block Z;
        // Reversed on load and store, so the operations see a block's bytes in the opposite order
        // from memory, and a mode that mixed bytes and blocks gives other output.
        std::reverse_copy(Bytes, Bytes + B, Z.X);
        return Z;
    }
    static void Store(uint8_t* Bytes, const Block& Z) { std::reverse_copy(Z.X, Z.X + B, Bytes); }
    void EncryptGroupBytes(const uint8_t* Source, uint8_t* Dest) const {
        // Each block is loaded, coded and stored back at its own offset B*n.
        for (int n = 0; n < G; ++n) Store(Dest + B * n, this->Encrypt(Load(Source + B * n)));
    }
    void DecryptGroupBytes(const uint8_t* Source, uint8_t* Dest) const {
        for (int n = 0; n < G; ++n) Store(Dest + B * n, this->Decrypt(Load(Source + B * n)));
    }
};

} // namespace

const TCipherClassInfo TCipher_TestWide::ClassInfo = {
    "TCipher_TestWide", 16, 16, 64, nullptr, &CreateCipherOf<TCipher_TestWide>,
};
const TCipherClassInfo TCipher_TestOdd::ClassInfo = {
    "TCipher_TestOdd", 5, 7, 20, nullptr, &CreateCipherOf<TCipher_TestOdd>,
};
const TCipherClassInfo TCipher_TestBytes::ClassInfo = {
    "TCipher_TestBytes", 16, 16, 64, nullptr, &CreateCipherOf<TCipher_TestBytes>,
};

template <class TDerived>
void TTestCipher<TDerived>::Init(const void* Key, int32_t Size, const void* Vector) {
    // Counted so tests can check how often Init runs.
    ++InitCalls;
    this->CheckKeySize(Size);
    const auto* K = static_cast<const uint8_t*>(Key);
    for (int32_t j = 0; j < this->ScheduleSize(); ++j)
        this->KeySchedule()[j] = static_cast<uint8_t>((Size ? K[j % Size] : 0) ^ (j * 37));
    this->SetInitVector(Vector);
}

static TTestBlockOps<16, 64> BlockOpsOf(TCipher_TestWide& Cipher) {
    return {Cipher.KeySchedule()};
}
static TTestGroupOps<5, 20, 3> BlockOpsOf(TCipher_TestOdd& Cipher) {
    // The inner braces initialize the TTestBlockOps base with the schedule pointer.
    return {{Cipher.KeySchedule()}};
}
static TTestByteGroupOps<16, 64, 3> BlockOpsOf(TCipher_TestBytes& Cipher) {
    return {{Cipher.KeySchedule()}};
}

// Init is defined only in this file, so these instantiations make it available to other files.
template class TTestCipher<TCipher_TestWide>;
template class TTestCipher<TCipher_TestOdd>;
template class TTestCipher<TCipher_TestBytes>;

} // namespace keplo::test

template class keplo::TInlinedCipher<keplo::test::TCipher_TestWide>;
template class keplo::TInlinedCipher<keplo::test::TCipher_TestOdd>;
template class keplo::TInlinedCipher<keplo::test::TCipher_TestBytes>;
