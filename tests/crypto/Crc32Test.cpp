// The forms of the CRC-32 register step against a bit-by-bit division written here, on every
// road: the byte helper, the CRC-32 class fed in every way, start registers and addresses.
#include "crypto/Crc32.h"

#include <gtest/gtest.h>

#include "Feedings.h"
#include "ForcedForm.h"
#include "HashTestSupport.h"
#include "Vectors.h"
#include "crypto/ByteHelpers.h"
#include "crypto/hashes/Checksums.h"

using namespace keplo;
using namespace keplo::test;

namespace {

// The register after the bytes, one bit at a time.
uint32_t PlainRegister(uint32_t R, const char* Data, std::size_t Size) {
    for (std::size_t I = 0; I < Size; ++I) {
        R ^= static_cast<uint8_t>(Data[I]);
        for (int Bit = 0; Bit < 8; ++Bit) R = (R & 1) ? (R >> 1) ^ 0xEDB88320 : R >> 1;
    }
    return R;
}

std::string LE32(uint32_t Value) {
    std::string Out;
    for (int I = 0; I < 4; ++I) Out.push_back(static_cast<char>(Value >> (8 * I)));
    return Out;
}

const char* NameOf(TCrc32Form Form) {
    switch (Form) {
    case TCrc32Form::Table:
        return "table";
    case TCrc32Form::Pclmul:
        return "PCLMULQDQ";
    case TCrc32Form::Vpclmul256:
        return "VPCLMULQDQ, 256 bits";
    case TCrc32Form::Vpclmul512:
        return "VPCLMULQDQ, 512 bits";
    }
    return "?";
}

// Every length up to 1100 bytes (all the ways the 16-, 64- and 256-byte steps leave a rest),
// then longer ones.
std::vector<std::size_t> Sizes() {
    std::vector<std::size_t> Out;
    for (std::size_t Size = 0; Size <= 1100; ++Size) Out.push_back(Size);
    for (std::size_t Size : {2047u, 4096u, 4097u, 16 * 1024u + 17, 70000u}) Out.push_back(Size);
    return Out;
}

} // namespace

TEST(Crc32, TheFormsAreListedInOrderAndTheTableComesFirst) {
    const auto Forms = AvailableForms<TCrc32Form>();
    ASSERT_FALSE(Forms.empty());
    EXPECT_EQ(Forms.front(), TCrc32Form::Table);
    for (std::size_t I = 1; I < Forms.size(); ++I) EXPECT_LT(Forms[I - 1], Forms[I]);
    EXPECT_EQ(FastestForm<TCrc32Form>(), Forms.back());
    for (TCrc32Form Form : Forms) std::cout << "[ info ] CRC-32 form: " << NameOf(Form) << "\n";
}

// Each form from several start registers and at every address within a 64-byte line.
TEST(Crc32, EveryFormGivesTheBitByBitRegister) {
    const std::string M = RandomText(70000 + 64, 5);
    for (TCrc32Form Form : AvailableForms<TCrc32Form>()) {
        const TForcedForm Forced(Form);
        for (std::size_t Size : Sizes())
            for (uint32_t Start : {0xFFFFFFFFu, 0u, 0x9E3779B9u}) {
                const std::size_t Offset = (Size * 7 + Start) % 64;
                const char* P = M.data() + Offset;
                const uint32_t Expected = PlainRegister(Start, P, Size);
                ASSERT_EQ(Crc32Register(Start, reinterpret_cast<const uint8_t*>(P), Size), Expected)
                    << NameOf(Form) << " " << Size << " at " << Offset << " from " << Start;
                ASSERT_EQ(Crc32Update(Start, P, static_cast<int32_t>(Size)), Expected)
                    << NameOf(Form) << " " << Size;
            }
    }
}

// Cut anywhere, the register of the pieces fed one after the other is the whole one's.
TEST(Crc32, EveryFormChainsItsRegisterAcrossCalls) {
    const std::string M = RandomText(3000, 6);
    const uint32_t Expected = PlainRegister(0xFFFFFFFF, M.data(), M.size());
    for (TCrc32Form Form : AvailableForms<TCrc32Form>()) {
        const TForcedForm Forced(Form);
        for (std::size_t Cut = 0; Cut <= M.size(); Cut += 13) {
            const uint32_t First = Crc32Update(0xFFFFFFFF, M.data(), static_cast<int32_t>(Cut));
            ASSERT_EQ(Crc32Update(First, M.data() + Cut, static_cast<int32_t>(M.size() - Cut)),
                      Expected)
                << NameOf(Form) << " cut at " << Cut;
        }
    }
}

// The CRC-32 class under each form, fed by every road: at once, per block, byte by byte,
// uneven pieces, odd addresses.
TEST(Crc32, TheClassGivesTheCatalogueCrcOnEveryRoadInEveryForm) {
    THash_CRC32 Hash;
    for (TCrc32Form Form : AvailableForms<TCrc32Form>()) {
        const TForcedForm Forced(Form);
        EXPECT_EQ(ToHex(Digest(Hash, "123456789")), "2639f4cb") << NameOf(Form);
        for (std::size_t Size : {0u, 15u, 16u, 63u, 64u, 255u, 256u, 257u, 1000u, 5000u, 16401u}) {
            const std::string M = RandomText(Size, static_cast<unsigned>(Size) + 3);
            const std::string Expected = ToHex(LE32(~PlainRegister(0xFFFFFFFF, M.data(), Size)));
            ASSERT_TRUE(EveryFeedingGives(Hash, M, Expected)) << NameOf(Form) << " " << Size;
        }
    }
}

// A form the processor lacks is never chosen; empty and missing input change nothing.
TEST(Crc32, ChoosingBeyondTheProcessorGivesItsFastestForm) {
    const std::string M = RandomText(1000, 7);
    const uint32_t Expected = PlainRegister(0xFFFFFFFF, M.data(), M.size());
    const TForcedForm Forced(TCrc32Form::Vpclmul512);
    EXPECT_EQ(Crc32Update(0xFFFFFFFF, M.data(), 1000), Expected);
    EXPECT_EQ(Crc32Update(0x12345678, M.data(), 0), 0x12345678u);
    EXPECT_EQ(Crc32Update(0x12345678, M.data(), -5), 0x12345678u);
    EXPECT_EQ(Crc32Update(0x12345678, nullptr, 100), 0x12345678u);
}
