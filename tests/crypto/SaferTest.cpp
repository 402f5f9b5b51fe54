// SAFER: the published K-64 vector, and every variant against a plain model of the key
// schedule and the rounds written here from the algorithm's description.
#include <gtest/gtest.h>

#include <array>

#include "PlainCipherModel.h"
#include "crypto/ciphers/Safer.h"

namespace keplo {
namespace {

using namespace test;

// A plain SAFER: exponentials by repeated multiplication, the linear layer as index lists.
struct PlainSafer {
    // Exp holds 45 to the power x modulo 257, cut to a byte, and Log is its inverse. The single
    // power that equals 256 is stored as 0, so Log[0] is 128.
    std::array<uint8_t, 256> Exp{}, Log{};
    // Index 0 holds K1, taken from B. Each round then appends two keys, so the list ends with 2 *
    // Rounds + 1 entries.
    std::vector<std::array<uint8_t, 8>> Subkeys; // K1, K2, ...
    int Rounds = 0;

    // Variant 1 K-40, 2 K-64, 3 K-128, 5 SK-40, 6 SK-64, 7 SK-128.
    PlainSafer(const TBytes& Key, int Variant, int RoundCount) : Rounds(RoundCount) {
        // Repeated multiplication keeps Power below 257, so no product goes past 256 * 45.
        for (int x = 0; x < 256; ++x) {
            unsigned Power = 1;
            for (int n = 0; n < x; ++n) Power = Power * 45 % 257;
            Exp[x] = static_cast<uint8_t>(Power & 0xFF);
        }
        // Inverting the table works because the powers of 45 run through every residue from 1 to
        // 256 exactly once.
        for (int x = 0; x < 256; ++x) Log[Exp[x]] = static_cast<uint8_t>(x);

        // A and B are 9-byte registers. Key bytes beyond the eighth never reach A, and a shorter
        // key leaves the rest of A zero: a 5-byte key fills A[0..4] only.
        std::array<uint8_t, 9> A{}, B{};
        for (std::size_t i = 0; i < Key.size() && i < 8; ++i) A[i] = Key[i];
        // The 40-bit variants derive bytes 5 to 8 from the five key bytes and use the same
        // register for both halves.
        if (Variant == 1 || Variant == 5) {
            A[5] = A[0] ^ A[2] ^ 0x81;
            A[6] = A[0] ^ A[3] ^ A[4] ^ 0x42;
            A[7] = A[1] ^ A[2] ^ A[4] ^ 0x24;
            A[8] = A[1] ^ A[3] ^ 0x18;
            B = A;
        } else {
            // B takes the key bytes after the eighth. A 12-byte key fills B[0..3] and leaves
            // B[4..7] zero. An 8-byte key or shorter makes B a copy of A.
            if (Key.size() > 8)
                for (std::size_t i = 8; i < Key.size(); ++i) B[i - 8] = Key[i];
            else
                B = A;
            // The ninth byte is the parity of the eight before it.
            A[8] = B[8] = 0;
            for (int j = 0; j < 8; ++j) A[8] ^= A[j], B[8] ^= B[j];
        }
        // Rotates left. Only shifts of 5 and 6 are used, so the right shift is never 8.
        const auto Rot = [](uint8_t v, int s) { return uint8_t((v << s) | (v >> (8 - s))); };
        // Variants 5, 6 and 7 pick a sliding window out of the nine register bytes instead of the
        // first eight.
        const bool Strong = Variant >= 5;
        // K1 is B as it stands, before any rotation.
        Subkeys.push_back({B[0], B[1], B[2], B[3], B[4], B[5], B[6], B[7]});
        // A is turned by 5 once here, and every round adds 6 more to both registers. In round 1, A
        // is therefore rotated by 11, which is 3, and B by 6.
        for (auto& v : A) v = Rot(v, 5);
        for (int i = 1; i <= Rounds; ++i) {
            for (int j = 0; j < 9; ++j) A[j] = Rot(A[j], 6), B[j] = Rot(B[j], 6);
            std::array<uint8_t, 8> Even{}, Odd{};
            for (int j = 0; j < 8; ++j) {
                // The bias index is 18i + j + 1, and the odd keys use 18i + j + 10. At the largest
                // allowed count of 13 rounds the highest index is 251, which stays inside the
                // table. In round 1 the strong window starts at A[1] and B[2].
                Even[j] =
                    uint8_t((Strong ? A[(j + 2 * i - 1) % 9] : A[j]) + Exp[Exp[18 * i + j + 1]]);
                Odd[j] = uint8_t((Strong ? B[(j + 2 * i) % 9] : B[j]) + Exp[Exp[18 * i + j + 10]]);
            }
            // Round i stores its even key at 2i - 1 and its odd key at 2i.
            Subkeys.push_back(Even);
            Subkeys.push_back(Odd);
        }
    }

    // The four bytes that are XORed and then exponentiated. The other four are added to and then
    // take the logarithm.
    static constexpr int XorBytes[4] = {0, 3, 4, 7};
    static constexpr int AddBytes[4] = {1, 2, 5, 6};

    void Encrypt(uint8_t* x) const {
        for (int i = 1; i <= Rounds; ++i) {
            // Round 1 pairs the unrotated K1 with round 1's even key. Round 2 pairs round 1's odd
            // key with round 2's even key, and so on.
            const auto& K1 = Subkeys[2 * i - 2];
            const auto& K2 = Subkeys[2 * i - 1];
            for (int n : XorBytes) x[n] = Exp[x[n] ^ K1[n]];
            for (int n : AddBytes) x[n] = Log[uint8_t(x[n] + K1[n])];
            // The second key goes in the opposite way: it is added to the XOR bytes and XORed into
            // the added bytes.
            for (int n : XorBytes) x[n] = uint8_t(x[n] + K2[n]);
            for (int n : AddBytes) x[n] ^= K2[n];
            // Three levels of the two-point transform, each pairing bytes a wider distance apart.
            static constexpr int Pairs[3][4][2] = {{{0, 1}, {2, 3}, {4, 5}, {6, 7}},
                                                   {{0, 2}, {4, 6}, {1, 3}, {5, 7}},
                                                   {{0, 4}, {1, 5}, {2, 6}, {3, 7}}};
            for (const auto& Level : Pairs)
                for (const auto& P : Level) {
                    const uint8_t a = x[P[0]], b = x[P[1]];
                    // Modulo 256, the pair (a, b) becomes (2a + b, a + b). For example, (1, 2)
                    // becomes (4, 3).
                    x[P[0]] = uint8_t(2 * a + b);
                    x[P[1]] = uint8_t(a + b);
                }
            // y[n] takes x[Order[n]], so the new y[1] is the old x[4].
            static constexpr int Order[8] = {0, 4, 1, 5, 2, 6, 3, 7};
            uint8_t y[8];
            for (int n = 0; n < 8; ++n) y[n] = x[Order[n]];
            std::memcpy(x, y, 8);
        }
        // The output transform uses the last key, the odd key of the final round, in the same byte
        // pattern as the first layer.
        const auto& Last = Subkeys[2 * Rounds];
        for (int n : XorBytes) x[n] ^= Last[n];
        for (int n : AddBytes) x[n] = uint8_t(x[n] + Last[n]);
    }
};

// MaxKey is the number of key bytes the variant reads. Any further bytes are cut off before the
// model sees the key.
struct VariantCase {
    TCipherClass Class;
    std::shared_ptr<TCipher_SAFER> (*Make)();
    int Variant;
    int DefaultRounds;
    int MaxKey;
};

// A template makes one plain function per class, so the table can hold a function pointer.
template <class T> std::shared_ptr<TCipher_SAFER> Make() {
    return std::make_shared<T>();
}

// Columns: the variant number the class reports, its default round count, and MaxKey.
const VariantCase kVariants[] = {
    {&TCipher_SAFER_K40::ClassInfo, &Make<TCipher_SAFER_K40>, 1, 5, 5},
    {&TCipher_SAFER_SK40::ClassInfo, &Make<TCipher_SAFER_SK40>, 5, 5, 5},
    {&TCipher_SAFER_K64::ClassInfo, &Make<TCipher_SAFER_K64>, 2, 6, 8},
    {&TCipher_SAFER_SK64::ClassInfo, &Make<TCipher_SAFER_SK64>, 6, 6, 8},
    {&TCipher_SAFER_K128::ClassInfo, &Make<TCipher_SAFER_K128>, 3, 10, 16},
    {&TCipher_SAFER_SK128::ClassInfo, &Make<TCipher_SAFER_SK128>, 7, 10, 16},
};

TEST(SaferTest, PublishedK64VectorsHoldForClassAndModel) {
    // Massey, FSE 1993: 6 rounds.
    ExpectPublishedVectorsOf<TCipher_SAFER_K64>();
    // Six rounds without any count set by hand.
    EXPECT_EQ(KeyedCipher<TCipher_SAFER_K64>(TBytes(8, 1))->Rounds, 6);
    for (const TVector& V : PublishedVectors("TCipher_SAFER_K64")) {
        TBytes Model = VectorField(V.Input, "block");
        // The model runs as K-64 with six rounds and must reproduce each published ciphertext.
        PlainSafer(VectorField(V.Input, "key"), 2, 6).Encrypt(Model.data());
        EXPECT_EQ(ToHex(Model), ToHex(V.Expected));
    }
}

TEST(SaferTest, VariantsMatchThePlainModel) {
    for (const auto& Case : kVariants) {
        SCOPED_TRACE(std::string(Case.Class->ClassName));
        // The sizes run from empty, through the limits of 5, 8 and 16, to beyond them. A 20-byte
        // key checks that K-128 ignores bytes 17 to 20.
        for (int KeySize : {0, 1, 5, 8, 9, 12, 16, 20}) {
            const TBytes Key = RandomBytes(static_cast<std::size_t>(KeySize), KeySize + 7);
            const auto Cipher = Case.Make();
            Cipher->Init(Key.data(), KeySize, nullptr);
            EXPECT_EQ(Cipher->Variant(), Case.Variant);
            EXPECT_EQ(Cipher->Rounds, Case.DefaultRounds);
            // For K-40 with an 8-byte key, only the first five bytes reach the model. Agreement
            // shows the class drops the rest.
            const TBytes Used(Key.begin(), Key.begin() + std::min(KeySize, Case.MaxKey));
            const PlainSafer Model(Used, Case.Variant, Case.DefaultRounds);
            for (uint32_t Seed = 0; Seed < 4; ++Seed) {
                TBytes Block = RandomBytes(8, Seed), Expected = Block;
                Model.Encrypt(Expected.data());
                EXPECT_EQ(EncodeOne(*Cipher, Block), Expected) << "key size " << KeySize;
                EXPECT_EQ(DecodeOne(*Cipher, Expected), Block);
            }
        }
    }
}

TEST(SaferTest, KnownAnswersMatchThePlainModel) {
    for (const auto& Case : kVariants) {
        SCOPED_TRACE(std::string(Case.Class->ClassName));
        // The known answer keys each class with the bytes of its own class name.
        const PlainSafer Model(ClassNameKey(Case.Class), Case.Variant, Case.DefaultRounds);
        const TBytes Expected =
            ModelKnownAnswer(8, [&Model](uint8_t* Block) { Model.Encrypt(Block); });
        EXPECT_EQ(ToHex(StoredKnownAnswer(Case.Class)), ToHex(Expected));

        const auto Cipher = Case.Make();
        const TBytes Key = ClassNameKey(Case.Class);
        // The class's own EncodeData over the 32-byte test block must give the same bytes as the
        // model.
        Cipher->Init(Key.data(), static_cast<int32_t>(Key.size()), nullptr);
        TBytes Data = PlainTestBlock();
        Cipher->EncodeData(Data.data(), Data.data(), 32);
        EXPECT_EQ(ToHex(Data), ToHex(Expected));
    }
    // The base class takes the 13 bytes of "TCipher_SAFER" and so runs SK-128 with 10 rounds.
    const PlainSafer Model(ClassNameKey(&TCipher_SAFER::ClassInfo), 7, 10);
    EXPECT_EQ(ToHex(StoredKnownAnswer(&TCipher_SAFER::ClassInfo)),
              ToHex(ModelKnownAnswer(8, [&Model](uint8_t* Block) { Model.Encrypt(Block); })));
}

TEST(SaferTest, BaseClassChoosesTheStrengthenedScheduleByKeyLength) {
    struct {
        int KeySize, Variant;
    } const Cases[] = {{0, 5}, {5, 5}, {6, 6}, {8, 6}, {9, 7}, {16, 7}};
    for (const auto& Case : Cases) {
        const TBytes Key = RandomBytes(static_cast<std::size_t>(Case.KeySize), 3);
        TCipher_SAFER Cipher;
        Cipher.Init(Key.data(), Case.KeySize, nullptr);
        EXPECT_EQ(Cipher.Variant(), Case.Variant) << Case.KeySize;
        const int DefaultRounds = Case.Variant == 5 ? 5 : Case.Variant == 6 ? 6 : 10;
        EXPECT_EQ(Cipher.Rounds, DefaultRounds);
        TBytes Expected = RandomBytes(8, 9);
        const TBytes Block = Expected;
        PlainSafer(Key, Case.Variant, DefaultRounds).Encrypt(Expected.data());
        EXPECT_EQ(EncodeOne(Cipher, Block), Expected);
    }
}

TEST(SaferTest, RoundsOfTheFirstInitAreKept) {
    // Keyed first with 16 bytes (SK-128, 10 rounds), later with 5: SK-40 with 10 rounds.
    TCipher_SAFER Cipher;
    const TBytes Long = RandomBytes(16, 1), Short = RandomBytes(5, 2);
    Cipher.Init(Long.data(), 16, nullptr);
    Cipher.Init(Short.data(), 5, nullptr);
    EXPECT_EQ(Cipher.Variant(), 5);
    // The 10 rounds from the first Init stay, even though SK-40 alone would choose 5.
    EXPECT_EQ(Cipher.Rounds, 10);
    TBytes Expected = RandomBytes(8, 4);
    const TBytes Block = Expected;
    PlainSafer(Short, 5, 10).Encrypt(Expected.data());
    EXPECT_EQ(EncodeOne(Cipher, Block), Expected);
}

TEST(SaferTest, RoundsOutsideFourToThirteenBecomeTheDefault) {
    // The two bounds, the values just outside them, and zero and a negative count. The test
    // expects every value outside 4 to 13 to become SK-64's default of 6.
    for (int Set : {4, 13, 3, 14, 0, -1}) {
        TCipher_SAFER_SK64 Cipher;
        Cipher.Rounds = Set;
        const TBytes Key = RandomBytes(8, 5);
        Cipher.Init(Key.data(), 8, nullptr);
        EXPECT_EQ(Cipher.Rounds, Set >= 4 && Set <= 13 ? Set : 6) << Set;
    }
}

// Every allowed count for every variant. The class gets 16 key bytes and the model only MaxKey of
// them.
TEST(SaferTest, EveryRoundCountDecodesBack) {
    for (const auto& Case : kVariants)
        for (int Rounds = 4; Rounds <= 13; ++Rounds) {
            const auto Cipher = Case.Make();
            Cipher->Rounds = Rounds;
            const TBytes Key = RandomBytes(16, Rounds);
            Cipher->Init(Key.data(), 16, nullptr);
            const PlainSafer Model(TBytes(Key.begin(), Key.begin() + Case.MaxKey), Case.Variant,
                                   Rounds);
            const TBytes Block = RandomBytes(8, Rounds * 31);
            TBytes Expected = Block;
            Model.Encrypt(Expected.data());
            EXPECT_EQ(EncodeOne(*Cipher, Block), Expected);
            EXPECT_EQ(DecodeOne(*Cipher, Expected), Block);
        }
}

TEST(SaferTest, EcbGroupsMatchSingleBlocks) {
    for (const auto& Case : kVariants) {
        const auto Cipher = Case.Make();
        const TBytes Key = RandomBytes(16, 21);
        Cipher->Init(Key.data(), 16, nullptr);
        // ECB output over a run of blocks must equal the blocks encoded one at a time.
        ExpectEcbMatchesSingleBlocks(*Cipher);
    }
}

// The chained encodings run the block encryption on the bytes as words (Safer.cpp), a road of
// its own: against the model, on every feeding, for every variant.
TEST(SaferTest, ChainedEncodingsMatchThePlainModel) {
    for (const auto& Case : kVariants) {
        SCOPED_TRACE(std::string(Case.Class->ClassName));
        const TBytes Key = RandomBytes(static_cast<std::size_t>(Case.MaxKey), 33);
        const PlainSafer Model(Key, Case.Variant, Case.DefaultRounds);
        ExpectChainedEncodingsMatchModel(
            [&] {
                const auto Cipher = Case.Make();
                // The full MaxKey length is used, so the class and the model read the same bytes.
                Cipher->Init(Key.data(), Case.MaxKey, nullptr);
                return std::shared_ptr<TCipher>(Cipher);
            },
            8, [&](uint8_t* Block) { Model.Encrypt(Block); });
    }
}

TEST(SaferTest, ShortK128KeyGivesTheK64SubkeysWithTenRounds) {
    const TBytes Key = RandomBytes(8, 11);
    const auto K64 = KeyedCipher<TCipher_SAFER_K64>(Key);
    const auto K128 = KeyedCipher<TCipher_SAFER_K128>(Key);
    // With only 8 bytes, B copies A just as in K-64, so the first 13 subkeys agree and only the
    // count of rounds differs.
    EXPECT_EQ(K128->Rounds, 10);
    // The layout: E and L tables (512 bytes), then the subkeys; K-64 has 13 of them.
    EXPECT_EQ(0, std::memcmp(K64->KeySchedule(), K128->KeySchedule(), 512 + 13 * 8));
}

TEST(SaferTest, TwelveByteSK128KeyFillsTheSecondHalfWithZeros) {
    const TBytes Key = RandomBytes(12, 13);
    TBytes Padded = Key;
    // Zero padding up to 16 bytes matches what the model does with a 12-byte key.
    Padded.resize(16, 0);
    const auto Short = KeyedCipher<TCipher_SAFER_SK128>(Key);
    const auto Long = KeyedCipher<TCipher_SAFER_SK128>(Padded);
    const TBytes Block = RandomBytes(8, 1);
    EXPECT_EQ(EncodeOne(*Short, Block), EncodeOne(*Long, Block));
}

TEST(SaferTest, RoundsChangedAfterInitTakeEffectAtTheNextInit) {
    // The schedule holds subkeys for the rounds of its Init only; a larger count set later
    // must not make the block routines run past them.
    const TBytes Key = RandomBytes(8, 17);
    const auto Cipher = KeyedCipher<TCipher_SAFER_K64>(Key);
    const TBytes Block = RandomBytes(8, 2);
    const TBytes Before = EncodeOne(*Cipher, Block);
    // The count is set far above what the schedule was built for. The test expects encoding and
    // decoding to stay exactly as they were before.
    Cipher->Rounds = 1000;
    EXPECT_EQ(EncodeOne(*Cipher, Block), Before);
    EXPECT_EQ(DecodeOne(*Cipher, Before), Block);
}

} // namespace
} // namespace keplo

namespace keplo {
namespace {

TEST(SaferTest, RegistryFindsTheVariantsByDisplayAndClassName) {
    // A display name is found, and the lower-case spelling in the next check is found as well.
    EXPECT_EQ(CipherClassByName("SAFER-SK64"), &TCipher_SAFER_SK64::ClassInfo);
    EXPECT_EQ(CipherClassByName("safer-k128"), &TCipher_SAFER_K128::ClassInfo);
    EXPECT_EQ(CipherClassByName("TCipher_SAFER_SK64"), &TCipher_SAFER_SK64::ClassInfo);
    // Everything up to the first underscore is cut: this looks for "SK64", which is nothing.
    EXPECT_EQ(CipherClassByName("SAFER_SK64"), nullptr);
    // The display name puts a hyphen where the class name has an underscore.
    EXPECT_EQ(CipherDisplayName(&TCipher_SAFER_K40::ClassInfo), "SAFER-K40");
    // The base class is not registered and shows its short class name.
    EXPECT_EQ(CipherDisplayName(&TCipher_SAFER::ClassInfo), "SAFER");
    // The base class cannot be found by its short name either.
    EXPECT_EQ(CipherClassByName("SAFER"), nullptr);
}

} // namespace
} // namespace keplo
