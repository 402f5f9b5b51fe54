// Loading and saving a database of 10,000 entries of six 20-byte fields, each beside its
// yardstick measured in the same run: the load beside reading the file and decrypting it
// in memory, the save beside encrypting the stream and one file write of it. Both
// yardsticks key our own cipher from the password as every load and save does and code
// with the database's cipher and mode (Blowfish, cmCTS), so the ratio is the database
// layer's own overhead: the goal is a load within 1.3 times its yardstick (ratio at least
// 0.77) and a save within 1.2 times (ratio at least 0.83).
//
// Each iteration runs ours and its yardstick in turns (see Paired); the rates are of the
// database stream's bytes, the times of the work alone (manual time).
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

// One save of the database, timed.
double SaveSeconds(TSetup& Setup) {
    const auto Start = Clock::now();
    Setup.Pwd.Save();
    return SecondsSince(Start);
}

// Encrypt the stream and write it once, the safe way (temporary file, flush, rename).
double EncryptAndWriteSeconds(TSetup& Setup) {
    std::string Work = Setup.Stream; // outside the time: the save builds its stream in place
    const auto Start = Clock::now();
    Setup.CM.InitKey(Setup.Pwd.Password, nullptr);
    Setup.CM.CipherObject()->ProcessBuffer(Work.data(), static_cast<std::int32_t>(Work.size()),
                                           keplo::caEncode);
    keplo::ReplaceFile(Setup.Folder.Path() + "/plain-write.bin", Work.data(), Work.size());
    return SecondsSince(Start);
}

// As at the program's start: a new, empty database object loads the file. Making and
// dropping the object is not part of the time.
double LoadSeconds(TSetup& Setup) {
    keplo::TPwd Loader;
    Loader.CipherManager = &Setup.CM;
    Loader.FileName = Setup.Pwd.FileName;
    Loader.Password = Setup.Pwd.Password;
    const auto Start = Clock::now();
    const std::uint8_t Result = Loader.Load();
    const double Seconds = SecondsSince(Start);
    if (Result != 0 || Loader.ItemCount != kEntries) throw std::runtime_error("load failed");
    return Seconds;
}

// Read the database file whole and decrypt it in memory.
double ReadAndDecryptSeconds(TSetup& Setup) {
    const auto Start = Clock::now();
    std::vector<std::uint8_t> Bytes = keplo::ReadWholeFile(Setup.Pwd.FileName);
    Setup.CM.InitKey(Setup.Pwd.Password, nullptr);
    Setup.CM.CipherObject()->ProcessBuffer(Bytes.data(), static_cast<std::int32_t>(Bytes.size()),
                                           keplo::caDecode);
    benchmark::DoNotOptimize(Bytes.data());
    return SecondsSince(Start);
}

// Ours and the yardstick in turns, in every iteration, so that both meet the same state of
// the machine (the file system's times vary far more than those of code in the cache);
// which goes first alternates. The time is ours; the yardstick's rate is the counter
// "vs:<Yardstick>" that the summary takes as the peer.
void Paired(benchmark::State& State, double (*Ours)(TSetup&), double (*Yardstick)(TSetup&),
            const char* YardstickName) {
    TSetup Setup;
    double YardstickSeconds = 0;
    bool OursFirst = true;
    try {
        for (auto _ : State) {
            double Seconds = 0;
            if (OursFirst) {
                Seconds = Ours(Setup);
                YardstickSeconds += Yardstick(Setup);
            } else {
                YardstickSeconds += Yardstick(Setup);
                Seconds = Ours(Setup);
            }
            OursFirst = !OursFirst;
            State.SetIterationTime(Seconds);
        }
    } catch (const std::exception& Error) {
        State.SkipWithError(Error.what());
        return;
    }
    const auto Bytes = static_cast<int64_t>(Setup.Stream.size());
    keplo::bench::SetThroughput(State, Bytes);
    State.counters["stream_bytes"] = static_cast<double>(Bytes);
    if (YardstickSeconds > 0)
        State.counters[std::string("vs:") + YardstickName] =
            static_cast<double>(State.iterations()) * static_cast<double>(Bytes) / YardstickSeconds;
}

} // namespace

KEPLO_BENCHMARK("Database10k/Save/keplo",
                [](benchmark::State& S) {
                    Paired(S, SaveSeconds, EncryptAndWriteSeconds, "encrypt+write");
                })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
KEPLO_BENCHMARK("Database10k/Load/keplo",
                [](benchmark::State& S) {
                    Paired(S, LoadSeconds, ReadAndDecryptSeconds, "read+decrypt");
                })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
