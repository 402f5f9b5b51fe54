// Loading and saving a database of 10,000 entries of six 20-byte fields, each beside its
// yardstick measured in the same run: the load beside reading the file and decrypting it
// in memory, the save beside encrypting the stream and one file write of it. Both
// yardsticks key our own cipher from the password as every load and save does and code
// with the database's cipher and mode (Blowfish, cmCTS), so the ratio is the database
// layer's own overhead: the goal is a load within 1.3 times its yardstick (ratio at least
// 0.77) and a save within 1.2 times (ratio at least 0.83).
//
// All four process the database stream per iteration (the rate is of its bytes) and time
// only the work itself (manual time): making and dropping the database object of a load is
// not part of it.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "BenchCommon.h"
#include "crypto/HCMngr.h"
#include "crypto/ciphers/Blowfish.h"
#include "database/PwdDefs.h"
#include "database/SafeFile.h"

namespace {

constexpr int kEntries = 10000;
constexpr std::size_t kFieldBytes = 20;

// A private folder holding the database while the benchmarks run.
class TBenchFolder {
public:
    TBenchFolder() {
        std::string Template =
            std::filesystem::temp_directory_path().string() + "/keplo-bench-XXXXXX";
        if (!::mkdtemp(Template.data())) throw std::runtime_error("mkdtemp failed");
        FPath = Template;
    }
    ~TBenchFolder() {
        std::error_code Ignored;
        std::filesystem::remove_all(FPath, Ignored);
    }
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

// Field F of entry I: 20 bytes that differ from entry to entry.
std::string FieldValue(int I, int F) {
    char Text[kFieldBytes + 1];
    std::snprintf(Text, sizeof Text, "f%d-entry-%010d", F + 1, I);
    return std::string(Text, kFieldBytes);
}

void FillDatabase(keplo::TPwd& Pwd) {
    Pwd.Sections = keplo::DefaultSections();
    for (keplo::TSection& Section : Pwd.Sections) Section.FieldCount = keplo::MaxFieldCount;
    Pwd.SectionCount = static_cast<std::int32_t>(Pwd.Sections.size());
    Pwd.Items.resize(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        keplo::TPwdItem& Item = Pwd.Items[static_cast<std::size_t>(i)];
        Item.SectionID = Pwd.Sections[static_cast<std::size_t>(i) % Pwd.Sections.size()].ID;
        for (int F = 0; F < keplo::MaxFieldCount; ++F)
            Item.Values[static_cast<std::size_t>(F)] = FieldValue(i, F);
    }
    Pwd.ItemCount = kEntries;
    Pwd.Password = "benchmark password";
}

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point Start) {
    return std::chrono::duration<double>(Clock::now() - Start).count();
}

// The database, saved once to its file, and its plain stream.
struct TSetup {
    TBenchFolder Folder;
    keplo::TCipherManager CM;
    keplo::TPwd Pwd;
    std::string Stream;
    TSetup() {
        CM.SetCipherClass(&keplo::TCipher_Blowfish::ClassInfo);
        CM.SetMode(keplo::cmCTS);
        Pwd.CipherManager = &CM;
        Pwd.FileName = Folder.Path() + "/Keplo.kvd";
        FillDatabase(Pwd);
        keplo::TDF Data;
        Pwd.WriteStream(Data);
        Stream.assign(Data.WrittenBytes());
        Pwd.Save();
    }
};

void SetStreamThroughput(benchmark::State& State, const TSetup& Setup) {
    keplo::bench::SetThroughput(State, static_cast<int64_t>(Setup.Stream.size()));
    State.counters["stream_bytes"] = static_cast<double>(Setup.Stream.size());
}

void Save(benchmark::State& State) {
    TSetup Setup;
    for (auto _ : State) {
        const auto Start = Clock::now();
        Setup.Pwd.Save();
        State.SetIterationTime(SecondsSince(Start));
    }
    SetStreamThroughput(State, Setup);
}

// Encrypt the stream and write it once, the safe way (temporary file, flush, rename).
void EncryptAndWrite(benchmark::State& State) {
    TSetup Setup;
    const std::string Name = Setup.Folder.Path() + "/plain-write.bin";
    std::string Work;
    for (auto _ : State) {
        Work.assign(Setup.Stream); // outside the time: the save builds its stream in place
        const auto Start = Clock::now();
        Setup.CM.InitKey(Setup.Pwd.Password, nullptr);
        Setup.CM.CipherObject()->ProcessBuffer(Work.data(), static_cast<std::int32_t>(Work.size()),
                                               keplo::caEncode);
        keplo::ReplaceFile(Name, Work.data(), Work.size());
        State.SetIterationTime(SecondsSince(Start));
    }
    SetStreamThroughput(State, Setup);
}

void Load(benchmark::State& State) {
    TSetup Setup;
    for (auto _ : State) {
        // As at the program's start: a new, empty database object loads the file.
        keplo::TPwd Loader;
        Loader.CipherManager = &Setup.CM;
        Loader.FileName = Setup.Pwd.FileName;
        Loader.Password = Setup.Pwd.Password;
        const auto Start = Clock::now();
        const std::uint8_t Result = Loader.Load();
        State.SetIterationTime(SecondsSince(Start));
        if (Result != 0 || Loader.ItemCount != kEntries) {
            State.SkipWithError("load failed");
            break;
        }
    }
    SetStreamThroughput(State, Setup);
}

// Read the database file whole and decrypt it in memory.
void ReadAndDecrypt(benchmark::State& State) {
    TSetup Setup;
    for (auto _ : State) {
        const auto Start = Clock::now();
        std::vector<std::uint8_t> Bytes = keplo::ReadWholeFile(Setup.Pwd.FileName);
        Setup.CM.InitKey(Setup.Pwd.Password, nullptr);
        Setup.CM.CipherObject()->ProcessBuffer(
            Bytes.data(), static_cast<std::int32_t>(Bytes.size()), keplo::caDecode);
        benchmark::DoNotOptimize(Bytes.data());
        State.SetIterationTime(SecondsSince(Start));
    }
    SetStreamThroughput(State, Setup);
}

// Each iteration takes milliseconds and goes through the file system, whose times vary
// much more than those of code in the cache: longer repetitions than the others.
void Configure(benchmark::internal::Benchmark* Benchmark) {
    Benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

} // namespace

KEPLO_BENCHMARK("Database10k/Save/keplo", Save)->Apply(Configure);
KEPLO_BENCHMARK("Database10k/Save/encrypt+write", EncryptAndWrite)->Apply(Configure);
KEPLO_BENCHMARK("Database10k/Load/keplo", Load)->Apply(Configure);
KEPLO_BENCHMARK("Database10k/Load/read+decrypt", ReadAndDecrypt)->Apply(Configure);
