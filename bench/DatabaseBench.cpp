// Saving and loading a database of 10,000 entries, beside the bare cipher over the same
// bytes and one bare file write (or read) of them. The goal: a save or load takes at most
// 1.5 times the cipher's time plus the file's.
//
// These works have no peers; they process the database stream (not kBenchBytes) per
// iteration. Save and load also report, as counters beside their time, the cipher and file
// times measured beside each of their iterations ("cipher_ms", "file_ms"), the goal
// ("goal_ms" = 1.5 * cipher_ms + file_ms) and their own time as a share of it ("of_goal",
// at most 1 when the goal is met). Their time column is the save or load alone (manual
// time); the CPU column also counts the measurements beside it.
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

    // The bare cipher over the stream's bytes, keyed once as each save and load does.
    double CipherSeconds(keplo::TCodeAction Action) {
        Work.assign(Stream.begin(), Stream.end());
        const auto Start = Clock::now();
        CM.InitKey(Pwd.Password, nullptr);
        CM.CipherObject()->ProcessBuffer(Work.data(), static_cast<std::int32_t>(Work.size()),
                                         Action);
        benchmark::DoNotOptimize(Work.data());
        return SecondsSince(Start);
    }
    // One file write of as many bytes, the safe way: temporary file, flush, rename.
    double WriteSeconds() {
        const auto Start = Clock::now();
        keplo::ReplaceFile(Folder.Path() + "/plain-write.bin", Stream.data(), Stream.size());
        return SecondsSince(Start);
    }
    double ReadSeconds() {
        const auto Start = Clock::now();
        benchmark::DoNotOptimize(keplo::ReadWholeFile(Pwd.FileName).data());
        return SecondsSince(Start);
    }

    std::string Work;
};

void SetStreamThroughput(benchmark::State& State, std::size_t Bytes) {
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Bytes));
}

// Own, Cipher and File are sums over the iterations.
void Report(benchmark::State& State, double Own, double Cipher, double File) {
    const double N = State.iterations() ? static_cast<double>(State.iterations()) : 1;
    Own /= N;
    Cipher /= N;
    File /= N;
    const double Goal = 1.5 * Cipher + File;
    State.counters["cipher_ms"] = Cipher * 1e3;
    State.counters["file_ms"] = File * 1e3;
    State.counters["goal_ms"] = Goal * 1e3;
    State.counters["of_goal"] = Goal > 0 ? Own / Goal : 0;
}

// Each iteration times one save and, beside it under the same conditions (and outside the
// reported time), the bare cipher and the bare file write of as many bytes.
void Save(benchmark::State& State) {
    TSetup Setup;
    double Total = 0, Cipher = 0, File = 0;
    for (auto _ : State) {
        const auto Start = Clock::now();
        Setup.Pwd.Save();
        const double Seconds = SecondsSince(Start);
        State.SetIterationTime(Seconds);
        Total += Seconds;
        Cipher += Setup.CipherSeconds(keplo::caEncode);
        File += Setup.WriteSeconds();
    }
    SetStreamThroughput(State, Setup.Stream.size());
    Report(State, Total, Cipher, File);
    State.counters["stream_bytes"] = static_cast<double>(Setup.Stream.size());
}

void Load(benchmark::State& State) {
    TSetup Setup;
    double Total = 0, Cipher = 0, File = 0;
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
        Cipher += Setup.CipherSeconds(keplo::caDecode);
        File += Setup.ReadSeconds();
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
