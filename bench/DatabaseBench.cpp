// Saving and loading a database of 10,000 entries, beside the bare cipher over the same
// bytes and one bare file write (or read) of them. The goal: a save or load takes at most
// 1.5 times the cipher's time plus the file's.
//
// These works have no peers; they process the database stream (not kBenchBytes) per
// iteration. Save and load also report, as counters beside their time, the cipher and file
// times measured in the same benchmark ("cipher_ms", "file_ms"), the goal
// ("goal_ms" = 1.5 * cipher_ms + file_ms) and their own time as a share of it ("of_goal",
// at most 1 when the goal is met).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "BenchCommon.h"
#include "crypto/HCMngr.h"
#include "database/PwdDefs.h"
#include "database/SafeFile.h"

namespace {

constexpr int kEntries = 10000;
constexpr int kSamples = 15; // runs of the cipher and of the file alone, best one kept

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
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

void FillDatabase(keplo::TPwd& Pwd) {
    Pwd.Sections = keplo::DefaultSections();
    Pwd.SectionCount = static_cast<std::int32_t>(Pwd.Sections.size());
    Pwd.Items.resize(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        keplo::TPwdItem& Item = Pwd.Items[i];
        const std::string N = std::to_string(i);
        Item.SectionID = 1 + i % 2;
        Item.Values[0] = "Account number " + N;
        Item.Values[1] = "user" + N + "@example.org";
        Item.Values[2] = "p4ss-" + N + "-w0rd";
        Item.Values[3] = "https://site" + N + ".example.org/login";
        Item.Comment = i % 3 ? "" : "created for the benchmark, entry " + N;
    }
    Pwd.ItemCount = kEntries;
    Pwd.Password = "benchmark password";
}

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point Start) {
    return std::chrono::duration<double>(Clock::now() - Start).count();
}

struct TSetup {
    TBenchFolder Folder;
    keplo::TCipherManager CM;
    keplo::TPwd Pwd;
    std::string Stream; // the plain stream of the database
    TSetup() {
        Pwd.CipherManager = &CM;
        Pwd.FileName = Folder.Path() + "/Keplo.kvd";
        FillDatabase(Pwd);
        keplo::TDF Data;
        Pwd.WriteStream(Data);
        Stream.assign(Data.WrittenBytes());
        Pwd.Save();
    }

    // The bare cipher over the stream's bytes: the key set once, as each save and load does.
    double CipherSeconds(keplo::TCodeAction Action) {
        std::string Bytes = Stream;
        double Best = 1e9;
        for (int s = 0; s < kSamples; ++s) {
            const auto Start = Clock::now();
            CM.InitKey(Pwd.Password, nullptr);
            CM.CipherObject()->ProcessBuffer(Bytes.data(), static_cast<std::int32_t>(Bytes.size()),
                                             Action);
            Best = std::min(Best, SecondsSince(Start));
            benchmark::DoNotOptimize(Bytes.data());
        }
        return Best;
    }
    // One file write of that many bytes, the safe way: temporary file, flush, rename.
    double WriteSeconds() {
        const std::string Name = Folder.Path() + "/plain-write.bin";
        double Best = 1e9;
        for (int s = 0; s < kSamples; ++s) {
            const auto Start = Clock::now();
            keplo::ReplaceFile(Name, Stream.data(), Stream.size());
            Best = std::min(Best, SecondsSince(Start));
        }
        return Best;
    }
    double ReadSeconds() {
        double Best = 1e9;
        for (int s = 0; s < kSamples; ++s) {
            const auto Start = Clock::now();
            benchmark::DoNotOptimize(keplo::ReadWholeFile(Pwd.FileName).data());
            Best = std::min(Best, SecondsSince(Start));
        }
        return Best;
    }
};

void SetStreamThroughput(benchmark::State& State, std::size_t Bytes) {
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Bytes));
}

void Report(benchmark::State& State, double Total, double Cipher, double File) {
    const double Own = State.iterations() ? Total / static_cast<double>(State.iterations()) : 0;
    const double Goal = 1.5 * Cipher + File;
    State.counters["cipher_ms"] = Cipher * 1e3;
    State.counters["file_ms"] = File * 1e3;
    State.counters["goal_ms"] = Goal * 1e3;
    State.counters["of_goal"] = Goal > 0 ? Own / Goal : 0;
}

void Save(benchmark::State& State) {
    TSetup Setup;
    const double Cipher = Setup.CipherSeconds(keplo::caEncode);
    const double File = Setup.WriteSeconds();
    double Total = 0;
    for (auto _ : State) {
        const auto Start = Clock::now();
        Setup.Pwd.Save();
        const double Seconds = SecondsSince(Start);
        State.SetIterationTime(Seconds);
        Total += Seconds;
    }
    SetStreamThroughput(State, Setup.Stream.size());
    Report(State, Total, Cipher, File);
    State.counters["stream_bytes"] = static_cast<double>(Setup.Stream.size());
}

void Load(benchmark::State& State) {
    TSetup Setup;
    const double Cipher = Setup.CipherSeconds(keplo::caDecode);
    const double File = Setup.ReadSeconds();
    double Total = 0;
    for (auto _ : State) {
        // As at the program's start: a new, empty database object loads the file. Making
        // and dropping it is not part of the load.
        keplo::TPwd Loader;
        Loader.CipherManager = &Setup.CM;
        Loader.FileName = Setup.Pwd.FileName;
        Loader.Password = Setup.Pwd.Password;
        const auto Start = Clock::now();
        const std::uint8_t Result = Loader.Load();
        const double Seconds = SecondsSince(Start);
        State.SetIterationTime(Seconds);
        Total += Seconds;
        if (Result != 0 || Loader.ItemCount != kEntries) State.SkipWithError("load failed");
    }
    SetStreamThroughput(State, Setup.Stream.size());
    Report(State, Total, Cipher, File);
}

// The bare cipher over the stream's bytes, for the table.
void Cipher(benchmark::State& State) {
    TSetup Setup;
    std::string Bytes = Setup.Stream;
    for (auto _ : State) {
        Setup.CM.InitKey(Setup.Pwd.Password, nullptr);
        Setup.CM.CipherObject()->ProcessBuffer(
            Bytes.data(), static_cast<std::int32_t>(Bytes.size()), keplo::caEncode);
        benchmark::DoNotOptimize(Bytes.data());
    }
    SetStreamThroughput(State, Bytes.size());
}

// One safe file write of the stream's bytes, for the table.
void FileWrite(benchmark::State& State) {
    TSetup Setup;
    const std::string Name = Setup.Folder.Path() + "/plain-write.bin";
    for (auto _ : State) keplo::ReplaceFile(Name, Setup.Stream.data(), Setup.Stream.size());
    SetStreamThroughput(State, Setup.Stream.size());
}

} // namespace

KEPLO_BENCHMARK("Database10k_Save/keplo", Save)->UseManualTime()->Unit(benchmark::kMillisecond);
KEPLO_BENCHMARK("Database10k_Load/keplo", Load)->UseManualTime()->Unit(benchmark::kMillisecond);
KEPLO_BENCHMARK("Database10k_Cipher/keplo", Cipher)->Unit(benchmark::kMillisecond);
KEPLO_BENCHMARK("Database10k_FileWrite/keplo", FileWrite)->Unit(benchmark::kMillisecond);
