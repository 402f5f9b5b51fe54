// The checksums: catalogued CRC check values, and for every class a second, bit-by-bit or
// plain implementation in this file.
#include "crypto/hashes/Checksums.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

#include "Vectors.h"
#include "crypto/ByteHelpers.h"

using namespace keplo;
using namespace keplo::test;

namespace {

// DigestSize bytes are copied from DigestBytes, so the result shows the state as of the last
// Finish.
std::string DigestOf(THash& Hash) {
    return std::string(reinterpret_cast<const char*>(Hash.DigestBytes()),
                       static_cast<std::size_t>(Hash.DigestSize()));
}

// Reset, one Update per piece, Finish.
std::string Digest(THash& Hash, const std::vector<std::string>& Pieces) {
    Hash.Reset();
    for (const auto& Piece : Pieces) Hash.Update(Piece.data(), static_cast<int32_t>(Piece.size()));
    Hash.Finish();
    return DigestOf(Hash);
}

// LE gives the low Size bytes of Value, least significant first: LE(0xBB3D, 2) is 3D BB, the
// "3dbb" expected below.
std::string LE(uint32_t Value, int Size) {
    std::string Out;
    for (int i = 0; i < Size; ++i) Out.push_back(static_cast<char>(Value >> (8 * i)));
    return Out;
}

// ---- second implementations ----

uint32_t PlainCrc32(const std::string& M) {
    // Start at FFFFFFFF, shift right one bit at a time, XOR the constant when a 1 falls out, and
    // complement at the end.
    uint32_t R = 0xFFFFFFFF;
    for (unsigned char C : M) {
        R ^= C;
        for (int Bit = 0; Bit < 8; ++Bit) R = (R & 1) ? (R >> 1) ^ 0xEDB88320 : R >> 1;
    }
    return ~R;
}

// The same bitwise loop in 16 bits, starting from 0, with no final complement.
uint16_t PlainCrc16Arc(const std::string& M) {
    uint16_t R = 0;
    for (unsigned char C : M) {
        R ^= C;
        for (int Bit = 0; Bit < 8; ++Bit) R = uint16_t((R & 1) ? (R >> 1) ^ 0xA001 : R >> 1);
    }
    return R;
}

// Our CCITT form: polynomial division with the message bits shifted into the register from
// below, most significant bit first, start FFFF, nothing after the last bit.
uint16_t PlainCcitt(const std::string& M) {
    uint32_t R = 0xFFFF;
    for (unsigned char C : M)
        for (int Bit = 7; Bit >= 0; --Bit) {
            // The top bit must be read before the shift pushes it out. The mask then keeps R to 16
            // bits.
            const bool Top = R & 0x8000;
            R = ((R << 1) | ((C >> Bit) & 1)) & 0xFFFF;
            if (Top) R ^= 0x1021;
        }
    return uint16_t(R);
}

// The textbook CRC-16/CCITT-FALSE (start FFFF, message bits XORed in at the top).
uint16_t PlainCcittFalse(const std::string& M) {
    uint16_t R = 0xFFFF;
    for (unsigned char C : M) {
        R ^= uint16_t(C << 8);
        for (int Bit = 0; Bit < 8; ++Bit) R = uint16_t((R & 0x8000) ? (R << 1) ^ 0x1021 : R << 1);
    }
    return R;
}

uint16_t PlainXor16(const std::string& M, uint16_t Sum = 0) {
    // Each step rotates the sum left by 5 within 16 bits, then XORs in the byte. For "a": 0
    // rotated is 0, and 0 XOR 0x61 is 0x0061.
    for (unsigned char C : M) Sum = uint16_t(((Sum << 5) | (Sum >> 11)) ^ C);
    return Sum;
}

// One call's run of bytes: an odd run's first byte alone, then 16-bit words.
uint32_t PlainXor32(const std::string& Run, uint32_t Sum = 0) {
    std::size_t i = 0;
    // An odd run's first byte is XORed in without a rotation. For "a" that gives 0x61, which LE
    // turns into "61000000".
    if (Run.size() % 2) Sum ^= static_cast<uint8_t>(Run[i++]);
    for (; i < Run.size(); i += 2) {
        // Each pair of bytes forms a little-endian 16-bit word.
        const uint32_t W = static_cast<uint8_t>(Run[i]) | uint32_t(static_cast<uint8_t>(Run[i + 1]))
                                                              << 8;
        Sum = ((Sum << 5) | (Sum >> 27)) ^ W;
    }
    return Sum;
}

// Each case ties a class name, the key for PublishedVectors, to a factory and to the second
// implementation that the class is held to.
struct TChecksumCase {
    const char* ClassName;
    std::shared_ptr<THash> (*Create)();
    std::string (*Plain)(const std::string&); // digest bytes of one Update over the message
};

template <class T> std::shared_ptr<THash> Make() {
    return std::make_shared<T>();
}

const TChecksumCase kCases[] = {
    {"THash_XOR16", &Make<THash_XOR16>, [](const std::string& M) { return LE(PlainXor16(M), 2); }},
    {"THash_XOR32", &Make<THash_XOR32>, [](const std::string& M) { return LE(PlainXor32(M), 4); }},
    {"THash_CRC16_CCITT", &Make<THash_CRC16_CCITT>,
     [](const std::string& M) { return LE(PlainCcitt(M), 2); }},
    {"Thash_CRC16_Standard", &Make<Thash_CRC16_Standard>,
     [](const std::string& M) { return LE(PlainCrc16Arc(M), 2); }},
    {"THash_CRC32", &Make<THash_CRC32>, [](const std::string& M) { return LE(PlainCrc32(M), 4); }},
};

} // namespace

TEST(Checksums, CatalogueCheckValuesOfTheDigits) {
    const std::string Digits = "123456789";
    const struct {
        std::shared_ptr<THash> Hash;
        const char* Expected;
    } Cases[] = {
        {Make<THash_CRC32>(), "2639f4cb"},   {Make<Thash_CRC16_Standard>(), "3dbb"},
        {Make<THash_CRC16_CCITT>(), "9da6"}, {Make<THash_XOR16>(), "ee40"},
        {Make<THash_XOR32>(), "f80f5b1a"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ToHex(Digest(*Case.Hash, {Digits})), Case.Expected) << Case.Hash->ClassName();
    // Vectors are counted, so an empty vector list cannot pass by running the loop zero times.
    int Published = 0;
    for (const auto& Case : kCases)
        for (const auto& V : PublishedVectors(Case.ClassName)) {
            auto Hash = Case.Create();
            EXPECT_EQ(ToHex(Digest(*Hash, {V.Input})), ToHex(V.Expected)) << Case.ClassName;
            ++Published;
        }
    EXPECT_EQ(Published, 2); // CRC-32 and CRC-16/ARC
}

TEST(Checksums, CcittIsTheAugmentedFormWithoutItsClosingBytes) {
    THash_CRC16_CCITT Hash;
    const std::string Digits = "123456789";
    // Two more zero bytes close the augmented CRC: the catalogued CRC-16/SPI-FUJITSU
    // (AUG-CCITT) check value E5CC.
    EXPECT_EQ(ToHex(Digest(Hash, {Digits + std::string(2, '\0')})), "cce5");
    // PlainCcitt shifts the data in from below, so the two extra zero bytes carry the last message
    // bits through. E5CC is stored as "cce5".
    EXPECT_EQ(PlainCcitt(Digits + std::string(2, '\0')), 0xE5CC);
    // Not the catalogued CRC-16/CCITT-FALSE (29B1) that the name suggests.
    EXPECT_EQ(PlainCcittFalse(Digits), 0x29B1);
    EXPECT_NE(ToHex(Digest(Hash, {Digits})), ToHex(LE(0x29B1, 2)));
}

TEST(Checksums, AgreeWithTheSecondImplementations) {
    for (const auto& Case : kCases) {
        auto Hash = Case.Create();
        // The sizes fall on both sides of 32. A seed per size keeps each message different and
        // reproducible.
        for (std::size_t Size : {0, 1, 2, 3, 16, 31, 32, 33, 255, 1000}) {
            const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 21);
            ASSERT_EQ(ToHex(Digest(*Hash, {M})), ToHex(Case.Plain(M))) << Case.ClassName << Size;
        }
        const std::string Block(reinterpret_cast<const char*>(TestBlock), 32);
        // KnownAnswerDigest must equal the second implementation run over TestBlock's 32 bytes.
        EXPECT_EQ(ToHex(Hash->KnownAnswerDigest(), std::size_t(Hash->DigestSize())),
                  ToHex(Case.Plain(Block)))
            << Case.ClassName;
    }
}

TEST(Checksums, EmptyMessagesGiveTheResetValue) {
    const struct {
        std::shared_ptr<THash> Hash;
        const char* Expected;
    } Cases[] = {
        {Make<THash_XOR16>(), "0000"},       {Make<THash_XOR32>(), "00000000"},
        {Make<THash_CRC16_CCITT>(), "ffff"}, {Make<Thash_CRC16_Standard>(), "0000"},
        {Make<THash_CRC32>(), "00000000"},
    };
    for (const auto& Case : Cases) {
        // With no Update the digest is the reset value: FFFF for CCITT, and 0 for the rest, CRC-32
        // included, since it is complemented on output.
        EXPECT_EQ(ToHex(Digest(*Case.Hash, {})), Case.Expected) << Case.Hash->ClassName();
        // Empty, negative and nil runs change nothing.
        Case.Hash->Reset();
        Case.Hash->Update("x", 0);
        Case.Hash->Update("x", -1);
        Case.Hash->Update(nullptr, 4);
        Case.Hash->Finish();
        EXPECT_EQ(ToHex(DigestOf(*Case.Hash)), Case.Expected) << Case.Hash->ClassName();
    }
}

TEST(Checksums, Xor32DependsOnOddCuts) {
    THash_XOR32 Hash;
    EXPECT_EQ(ToHex(Digest(Hash, {"a"})), "61000000");
    const std::string M = RandomText(32, 4);
    const std::string Whole = Digest(Hash, {M});
    // A cut at byte 16 is even, and gives the same digest as the whole message.
    EXPECT_EQ(Digest(Hash, {M.substr(0, 16), M.substr(16)}), Whole);
    // A cut after byte 1 leaves a second run of 31 bytes, which is odd too, so its first byte also
    // goes in alone and the digest differs.
    const std::string Odd = Digest(Hash, {M.substr(0, 1), M.substr(1)});
    EXPECT_NE(Odd, Whole);
    // The expected value chains PlainXor32 through the two runs, the first run's sum seeding the
    // second.
    EXPECT_EQ(ToHex(Odd), ToHex(LE(PlainXor32(M.substr(1), PlainXor32(M.substr(0, 1))), 4)));
    // The byte sums and the CRCs do not depend on the cuts.
    for (const auto& Case : kCases) {
        if (std::string(Case.ClassName) == "THash_XOR32") continue;
        auto Other = Case.Create();
        EXPECT_EQ(Digest(*Other, {M.substr(0, 1), M.substr(1, 10), M.substr(11)}),
                  Digest(*Other, {M}))
            << Case.ClassName;
    }
}

TEST(Checksums, FinishLeavesTheStateForAFollowingUpdate) {
    THash_CRC32 Crc;
    Crc.Reset();
    Crc.Update("abc", 3);
    Crc.Finish();
    const std::string First = DigestOf(Crc);
    Crc.Update("def", 3); // continues from the complemented value
    Crc.Finish();
    uint32_t Value;
    std::memcpy(&Value, First.data(), 4);
    EXPECT_EQ(ToHex(DigestOf(Crc)), ToHex(LE(~Crc32Update(Value, "def", 3), 4)));
    THash_CRC16_CCITT Ccitt;
    // CCITT gives the same for one piece as for two.
    EXPECT_EQ(Digest(Ccitt, {"abc"}), Digest(Ccitt, {"a", "bc"}));
    Ccitt.Finish(); // no step of its own
    EXPECT_EQ(ToHex(DigestOf(Ccitt)), ToHex(LE(PlainCcitt("abc"), 2)));
}

TEST(Checksums, TheLowerCaseNameIsFoundByTheRegistrysRules) {
    const THashClass Standard = &Thash_CRC16_Standard::ClassInfo;
    for (const char* Name : {"CRC-16 Standard", "crc-16 STANDARD", "Thash_CRC16_Standard",
                             "THash_CRC16_Standard", "Hash_CRC16_Standard"})
        EXPECT_EQ(HashClassByName(Name), Standard) << Name;
    EXPECT_EQ(HashClassByName("CRC16_Standard"), nullptr); // cut after its underscore
    EXPECT_EQ(HashDisplayName(Standard), "CRC-16 Standard");
}

TEST(Checksums, Crc32EightBytesAtATimeEqualsTheByteHelper) {
    const std::string M = RandomText(100, 12);
    THash_CRC32 Hash;
    for (std::size_t Offset = 0; Offset < 8; ++Offset)
        for (std::size_t Size = 0; Offset + Size <= 80; ++Size) {
            Hash.Reset();
            Hash.Update(M.data() + Offset, static_cast<int32_t>(Size));
            Hash.Finish();
            const uint32_t Expected =
                ~Crc32Update(0xFFFFFFFF, M.data() + Offset, static_cast<int32_t>(Size));
            ASSERT_EQ(ToHex(DigestOf(Hash)), ToHex(LE(Expected, 4))) << Offset << " " << Size;
        }
}
