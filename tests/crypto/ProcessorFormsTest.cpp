// The processor's features against the kernel's account of them, and the rule by which every
// family of forms is chosen.
#include "crypto/ProcessorForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "ForcedForm.h"
#include "crypto/ByteHelpers.h"
#include "crypto/Crc32.h"
#include "crypto/ciphers/CipherForms.h"
#include "crypto/hashes/SHA.h"

using namespace keplo;

#if KEPLO_X86_FORMS
namespace {

// The flags and the family number of the first processor that /proc/cpuinfo lists.
struct TCpuInfo {
    std::set<std::string> Flags;
    int Family = -1;
};

TCpuInfo ReadCpuInfo() {
    TCpuInfo Info;
    std::ifstream In("/proc/cpuinfo");
    std::string Line;
    while (std::getline(In, Line) && !Line.empty()) {
        const std::size_t Colon = Line.find(':');
        if (Colon == std::string::npos) continue;
        std::string Key = Line.substr(0, Colon);
        Key.erase(Key.find_last_not_of(" \t") + 1);
        std::istringstream Value(Line.substr(Colon + 1));
        if (Key == "cpu family") {
            Value >> Info.Family;
        } else if (Key == "flags") {
            for (std::string Flag; Value >> Flag;) Info.Flags.insert(Flag);
        }
    }
    return Info;
}

} // namespace

// Each flag as the kernel names it; the level is the family's four-bit field, which the kernel
// adds the extended family to from 15 on.
TEST(ProcessorFeatures, AreWhatTheKernelReports) {
    const TCpuInfo Info = ReadCpuInfo();
    if (Info.Flags.empty()) GTEST_SKIP() << "no /proc/cpuinfo";
    const TProcessorFeatures& Has = ProcessorFeatures();
    EXPECT_EQ(Has.Level, std::min(Info.Family, 15));
    EXPECT_EQ(Has.Level, ProcessorLevel);
    const std::pair<bool, const char*> Flags[] = {
        {Has.Sse41, "sse4_1"},      {Has.Pclmul, "pclmulqdq"},
        {Has.Bmi1, "bmi1"},         {Has.Bmi2, "bmi2"},
        {Has.Avx2, "avx2"},         {Has.Avx512F, "avx512f"},
        {Has.Avx512VL, "avx512vl"}, {Has.Vpclmulqdq, "vpclmulqdq"},
        {Has.Sha, "sha_ni"}};
    for (const auto& [Detected, Name] : Flags)
        EXPECT_EQ(Detected, Info.Flags.count(Name) == 1) << Name;
}
#endif

#ifdef KEPLO_PORTABLE
// A portable build never identifies the processor: no features, the level of a processor
// without identification, and every family but the byte swaps in its portable form alone.
TEST(ProcessorFeatures, APortableBuildAsksNothing) {
    const TProcessorFeatures& Has = ProcessorFeatures();
    EXPECT_EQ(Has.Level, 6);
    EXPECT_EQ(ProcessorLevel, 6);
    for (bool Feature : {Has.Sse41, Has.Pclmul, Has.Bmi1, Has.Bmi2, Has.Avx2, Has.Avx512F,
                         Has.Avx512VL, Has.Vpclmulqdq, Has.Sha})
        EXPECT_FALSE(Feature);
    EXPECT_EQ(AvailableForms<TCrc32Form>(), std::vector{TCrc32Form::Table});
    EXPECT_EQ(AvailableForms<TShaForm>(), std::vector{TShaForm::Portable});
    EXPECT_EQ(AvailableForms<TCipherForm>(), std::vector{TCipherForm::Portable});
    EXPECT_EQ(AvailableForms<TByteSwapForm>(),
              (std::vector{TByteSwapForm::Shifts, TByteSwapForm::Bswap}));
}
#endif

template <class TForm> class FormChoice : public ::testing::Test {};
using TFormFamilies = ::testing::Types<TByteSwapForm, TCrc32Form, TShaForm, TCipherForm>;
TYPED_TEST_SUITE(FormChoice, TFormFamilies);

// The library starts in the fastest form; a form this processor runs is chosen as asked, one it
// lacks gives the fastest it has, and ChosenForm tells which. The forcing helper goes back to
// the fastest.
TYPED_TEST(FormChoice, AFormTheProcessorLacksGivesTheFastest) {
    const std::vector<TypeParam> Available = AvailableForms<TypeParam>();
    ASSERT_FALSE(Available.empty());
    EXPECT_EQ(Available.front(), TypeParam{});
    EXPECT_EQ(ChosenForm<TypeParam>(), FastestForm<TypeParam>());
    for (TypeParam Form : TFormFamily<TypeParam>::All) {
        const bool Runs = std::find(Available.begin(), Available.end(), Form) != Available.end();
        {
            const test::TForcedForm Forced(Form);
            EXPECT_EQ(ChosenForm<TypeParam>(), Runs ? Form : Available.back()) << int(Form);
        }
        EXPECT_EQ(ChosenForm<TypeParam>(), Available.back());
    }
}
