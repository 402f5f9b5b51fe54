// Tiger, the library's variant with arithmetic right shifts in the key schedule. The expected
// digests come from a second, plain implementation in this file (S-boxes read from the
// published table file), run with arithmetic shifts for our Tiger and with logical shifts
// for the published Tiger.
#include "crypto/hashes/Tiger.h"
#include "HashTestSupport.h"

#include <gtest/gtest.h>
#include <random>

#include "Feedings.h"
#include "TableFiles.h"
#include "Vectors.h"
#include "crypto/ByteHelpers.h"

using namespace keplo;
using namespace keplo::test;

namespace {

enum class TShift { Arithmetic, Logical };

std::string ReferenceTiger(const std::string& Message, TShift Shift, int Passes = 3) {
    static const auto S = TableValues("tiger_sbox.txt"); // T1 at 0, T2 at 256, ...
    auto T = [&](int Box, uint64_t Word, int Byte) {
        return S[256 * (Box - 1) + ((Word >> (8 * Byte)) & 255)];
    };
    auto ShiftRight23 = [&](uint64_t V) {
        if (Shift == TShift::Logical) return V >> 23;
        const uint64_t Fill = (V >> 63) ? ~uint64_t(0) << 41 : 0; // copies of bit 63
        return (V >> 23) | Fill;
    };
    // Padding: 0x01, zeros, the bit length least significant byte first.
    std::string M = Message;
    const uint64_t Bits = static_cast<uint64_t>(Message.size()) * 8;
    M.push_back('\x01');
    while (M.size() % 64 != 56) M.push_back('\0');
    for (int i = 0; i < 8; ++i) M.push_back(static_cast<char>(Bits >> (8 * i)));

    uint64_t State[3] = {0x0123456789ABCDEF, 0xFEDCBA9876543210, 0xF096A5B4C3B2E187};
    for (std::size_t Pos = 0; Pos < M.size(); Pos += 64) {
        uint64_t X[8];
        for (int i = 0; i < 8; ++i) {
            X[i] = 0;
            for (int b = 7; b >= 0; --b)
                X[i] = (X[i] << 8) | static_cast<uint8_t>(M[Pos + 8 * std::size_t(i) + b]);
        }
        uint64_t a = State[0], b = State[1], c = State[2];
        for (int p = 1; p <= Passes; ++p) {
            if (p > 1) {
                X[0] -= X[7] ^ 0xA5A5A5A5A5A5A5A5;
                X[1] ^= X[0];
                X[2] += X[1];
                X[3] -= X[2] ^ ((~X[1]) << 19);
                X[4] ^= X[3];
                X[5] += X[4];
                X[6] -= X[5] ^ ShiftRight23(~X[4]);
                X[7] ^= X[6];
                X[0] += X[7];
                X[1] -= X[0] ^ ((~X[7]) << 19);
                X[2] ^= X[1];
                X[3] += X[2];
                X[4] -= X[3] ^ ShiftRight23(~X[2]);
                X[5] ^= X[4];
                X[6] += X[5];
                X[7] -= X[6] ^ 0x0123456789ABCDEF;
            }
            const uint64_t m = p == 1 ? 5 : p == 2 ? 7 : 9;
            for (int k = 0; k < 8; ++k) {
                uint64_t* Roles[3][3] = {{&a, &b, &c}, {&b, &c, &a}, {&c, &a, &b}};
                uint64_t &r1 = *Roles[k % 3][0], &r2 = *Roles[k % 3][1], &r3 = *Roles[k % 3][2];
                r3 ^= X[k];
                r1 -= T(1, r3, 0) ^ T(2, r3, 2) ^ T(3, r3, 4) ^ T(4, r3, 6);
                r2 += T(4, r3, 1) ^ T(3, r3, 3) ^ T(2, r3, 5) ^ T(1, r3, 7);
                r2 *= m;
            }
            const uint64_t Old[3] = {a, b, c};
            a = Old[2], b = Old[0], c = Old[1];
        }
        State[0] = a ^ State[0];
        State[1] = b - State[1];
        State[2] = c + State[2];
    }
    std::string Out;
    for (uint64_t Word : State)
        for (int i = 0; i < 8; ++i) Out.push_back(static_cast<char>(Word >> (8 * i)));
    return Out;
}

// Tiger with its machinery open to the test: it records every block it compresses.
class TProbe : public THash_Tiger {
public:
    using THash_Tiger::StateWords;
    using THash_Tiger::THash_Tiger;
    std::vector<std::string> Blocks;

protected:
    void CompressBlock(const uint8_t* Block) override {
        Blocks.emplace_back(reinterpret_cast<const char*>(Block), 64);
        THash_Tiger::CompressBlock(Block);
    }
};

} // namespace

TEST(Tiger, TheSecondImplementationReproducesThePublishedTiger) {
    // Published Tiger (Anderson and Biham): "" and "abc", bytes in order.
    EXPECT_EQ(ToHex(ReferenceTiger("", TShift::Logical)),
              "3293ac630c13f0245f92bbb1766e16167a4e58492dde73f3");
    EXPECT_EQ(ToHex(ReferenceTiger("abc", TShift::Logical)),
              "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93");
}

TEST(Tiger, ComputesTheVariantWithArithmeticShifts) {
    THash_Tiger Hash;
    // Empty message: every shifted word has bit 63 clear, so both shifts agree.
    EXPECT_EQ(ToHex(Digest(Hash, "")), "3293ac630c13f0245f92bbb1766e16167a4e58492dde73f3");
    const std::string Abc = Digest(Hash, "abc");
    EXPECT_EQ(ToHex(Abc), "f1182191ea5069b746740c2e8b6bfae26eba3f946fed6b60");
    EXPECT_EQ(Abc, ReferenceTiger("abc", TShift::Arithmetic));
    EXPECT_NE(Abc, ReferenceTiger("abc", TShift::Logical)); // not the published Tiger
    for (std::size_t Size : {1, 24, 55, 56, 63, 64, 65, 128, 129, 1000}) {
        const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 11);
        ASSERT_EQ(ToHex(Digest(Hash, M)), ToHex(ReferenceTiger(M, TShift::Arithmetic))) << Size;
    }
    const std::string Block(reinterpret_cast<const char*>(TestBlock), 32);
    const std::string Stored(reinterpret_cast<const char*>(Hash.KnownAnswerDigest()), 24);
    EXPECT_EQ(ToHex(Stored), ToHex(ReferenceTiger(Block, TShift::Arithmetic)));
    EXPECT_NE(Stored, ReferenceTiger(Block, TShift::Logical));
}

TEST(Tiger, PassCountsOutsideTheRangeBecomeThree) {
    THash_Tiger Hash;
    EXPECT_EQ(Hash.Passes(), 0);
    Hash.Reset();
    EXPECT_EQ(Hash.Passes(), 3);
    for (int Count : {0, 1, 2, 33, -1, -1000}) {
        Hash.SetPasses(Count);
        EXPECT_EQ(Hash.Passes(), 3) << Count;
    }
    for (int Count : {3, 4, 17, 32}) {
        Hash.SetPasses(Count);
        Hash.Reset();
        EXPECT_EQ(Hash.Passes(), Count);
    }
}

TEST(Tiger, MorePassesFollowTheSameRule) {
    THash_Tiger Hash;
    const std::string M = RandomText(150, 3);
    for (int Count : {4, 5, 6, 32}) {
        Hash.SetPasses(Count);
        EXPECT_EQ(ToHex(Digest(Hash, M)), ToHex(ReferenceTiger(M, TShift::Arithmetic, Count)))
            << Count;
    }
    Hash.SetPasses(4);
    EXPECT_NE(Digest(Hash, M), ReferenceTiger(M, TShift::Arithmetic, 3));
}

TEST(Tiger, PadsWithOneAndLeavesTheCallersData) {
    TProbe Hash;
    for (std::size_t Size : {55u, 56u}) {
        Hash.Blocks.clear();
        const std::string M(Size, 'z');
        Digest(Hash, M);
        ASSERT_EQ(Hash.Blocks.size(), Size == 55 ? 1u : 2u) << Size;
        EXPECT_EQ(static_cast<uint8_t>(Hash.Blocks.front()[Size]), 0x01);
        EXPECT_EQ(static_cast<uint8_t>(Hash.Blocks.back()[56]), uint8_t(Size * 8));
    }
    const std::string Original = RandomText(640, 9);
    std::string Data = Original;
    Hash.Reset();
    Hash.Update(Data.data(), 640); // ten whole blocks compressed straight from Data
    Hash.Finish();
    EXPECT_EQ(Data, Original);
    // Words 7 to 10 of the state are not Tiger's and stay as Reset left them.
    for (int i = 6; i < 10; ++i) EXPECT_EQ(Hash.StateWords[i], 0u) << i;
}

// All whole blocks of one Update at once (the chaining words held in registers across them),
// one block per Update, the block buffer, uneven pieces and odd addresses: every road gives
// the digest of the second implementation, with three passes and with more, for Tiger and for
// a class derived from it (which gets every block through its own CompressBlock).
TEST(Tiger, EveryRoadToTheCompressionGivesTheSameDigest) {
    THash_Tiger Fast;
    TProbe OneByOne;
    for (int Passes : {3, 4, 7}) {
        Fast.SetPasses(Passes);
        OneByOne.SetPasses(Passes);
        for (std::size_t Size :
             {0, 1, 55, 56, 63, 64, 65, 127, 128, 129, 200, 1000, 4096, 16 * 1024 + 17}) {
            const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 5);
            const std::string Expected = ToHex(ReferenceTiger(M, TShift::Arithmetic, Passes));
            for (THash* Hash : {static_cast<THash*>(&Fast), static_cast<THash*>(&OneByOne)})
                ASSERT_TRUE(EveryFeedingGives(*Hash, M, Expected)) << Passes << ", " << Size;
        }
    }
    OneByOne.Blocks.clear();
    Digest(OneByOne, RandomText(16 * 1024 + 17, 1));
    EXPECT_EQ(OneByOne.Blocks.size(), 257u);
}
