// The common end of every benchmark executable: the console table of medians and the
// summary of our rate beside the fastest peer's on each class and road.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "BenchCommon.h"

namespace keplo::bench {

std::vector<TRegistrar>& Registrars() {
    static std::vector<TRegistrar> List;
    return List;
}

namespace {

constexpr std::string_view kOurs = "keplo";
constexpr std::string_view kBeside = "vs:";
constexpr double kMiB = 1024.0 * 1024.0;

double Median(std::vector<double> Values) {
    if (Values.empty()) return 0;
    std::sort(Values.begin(), Values.end());
    const std::size_t Middle = Values.size() / 2;
    return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

// Our chained modes stand against the peers' CBC.
std::string PeerRoad(const std::string& Road) {
    if (Road.rfind("CTS_", 0) == 0) return "CBC_" + Road.substr(4);
    return Road;
}

bool IsCipherRoad(const std::string& Road) {
    return Road.rfind("ECB_", 0) == 0 || Road.rfind("CBC_", 0) == 0 || Road.rfind("CTS_", 0) == 0;
}

// "CTS_Decode" -> "cmCTS decode", "Load" -> "load".
std::string RoadLabel(const std::string& Road) {
    std::string Label = IsCipherRoad(Road) ? "cm" + Road : Road;
    for (std::size_t i = IsCipherRoad(Road) ? 5 : 0; i < Label.size(); ++i) {
        if (Label[i] == '_')
            Label[i] = ' ';
        else if (Label[i] >= 'A' && Label[i] <= 'Z')
            Label[i] = static_cast<char>(Label[i] + 32);
    }
    return Label;
}

int RoadRank(const std::string& Road) {
    static const char* const Order[] = {"ECB_Encode", "ECB_Decode", "CBC_Encode",
                                        "CBC_Decode", "CTS_Encode", "CTS_Decode"};
    for (int i = 0; i < 6; ++i)
        if (Road == Order[i]) return i;
    return 6;
}

std::string LibraryLabel(const std::string& Library) {
    static const std::map<std::string, std::string> Labels = {{"openssl", "OpenSSL"},
                                                              {"cryptopp", "Crypto++"},
                                                              {"botan", "Botan"},
                                                              {"gcrypt", "libgcrypt"}};
    const auto Found = Labels.find(Library);
    return Found == Labels.end() ? Library : Found->second;
}

std::string Format(const char* Pattern, double Value) {
    char Text[64];
    std::snprintf(Text, sizeof Text, Pattern, Value);
    return Text;
}

struct TRow {
    std::string Class, Road, Ours, Peer, Ratio;
};

// Console output of the median and the spread (cv) of each benchmark over its repetitions;
// every repetition's rate is kept for the summary, which takes the median itself so that it
// also works with a single repetition.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: the runner's output is often kept in a file.
    TSummaryReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& Runs) override {
        // Google Benchmark hands over the repetitions and their aggregates in two calls.
        std::vector<Run> Shown;
        for (const Run& R : Runs)
            if (R.run_type == Run::RT_Aggregate
                    ? R.aggregate_name == "median" || R.aggregate_name == "cv"
                    : R.repetitions <= 1)
                Shown.push_back(R);
        if (!Shown.empty()) ConsoleReporter::ReportRuns(Shown);
        for (const Run& R : Runs) {
            if (R.error_occurred || R.run_type != Run::RT_Iteration) continue;
            const auto Rate = R.counters.find("bytes_per_second");
            if (Rate == R.counters.end()) continue;
            const std::string& Name = R.run_name.function_name;
            const std::size_t First = Name.find('/'), Last = Name.rfind('/');
            if (First == std::string::npos || First == Last) continue;
            auto& Libraries =
                Samples[{Name.substr(0, First), Name.substr(First + 1, Last - First - 1)}];
            Libraries[Name.substr(Last + 1)].push_back(Rate->second.value);
            // A yardstick measured in the same iterations (bytes per second).
            for (const auto& [Counter, Value] : R.counters)
                if (Counter.rfind(kBeside, 0) == 0)
                    Libraries[Counter.substr(kBeside.size())].push_back(Value.value);
        }
    }

    std::vector<TRow> Rows() const {
        std::vector<std::tuple<std::string, int, std::string>> Keys;
        for (const auto& [Key, Libraries] : Samples)
            if (Libraries.count(std::string(kOurs)))
                Keys.emplace_back(Key.first, RoadRank(Key.second), Key.second);
        std::sort(Keys.begin(), Keys.end());
        std::vector<TRow> Result;
        for (const auto& [Class, Rank, Road] : Keys) {
            const double Ours = Median(Samples.at({Class, Road}).at(std::string(kOurs)));
            std::string PeerName;
            double Peer = 0;
            const auto PeerSide = Samples.find({Class, PeerRoad(Road)});
            if (PeerSide != Samples.end())
                for (const auto& [Library, Values] : PeerSide->second)
                    if (Library != kOurs && Median(Values) > Peer) {
                        Peer = Median(Values);
                        PeerName = Library;
                    }
            TRow Row{Class, RoadLabel(Road), Format("%.1f", Ours / kMiB), "—", "—"};
            if (Peer > 0) {
                Row.Peer = LibraryLabel(PeerName) +
                           (IsCipherRoad(Road) ? " " + PeerRoad(Road).substr(0, 3) : "") +
                           Format(" %.1f", Peer / kMiB);
                Row.Ratio = Format("%.2f", Ours / Peer);
            }
            Result.push_back(std::move(Row));
        }
        return Result;
    }

private:
    // Class and road -> library -> the rate of every repetition, bytes per second.
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::vector<double>>>
        Samples;
};

// Left-aligned in Width characters (not bytes: the dash of a missing peer is three).
std::string Pad(const std::string& Text, std::size_t Width) {
    const auto Characters =
        static_cast<std::size_t>(std::count_if(Text.begin(), Text.end(), [](char C) {
            return (static_cast<unsigned char>(C) & 0xc0) != 0x80;
        }));
    return Text + std::string(Width > Characters ? Width - Characters : 0, ' ');
}

// The header line and one line per row, the same in every executable so that the runner
// can join their tables.
std::string SummaryTable(const std::vector<TRow>& Rows) {
    std::string Table;
    const auto Line = [&Table](const std::string& Class, const std::string& Road,
                               const std::string& Ours, const std::string& Peer,
                               const std::string& Ratio) {
        Table += Pad(Class, 20) + " | " + Pad(Road, 14) + " | " +
                 std::string(Ours.size() < 11 ? 11 - Ours.size() : 0, ' ') + Ours + " | " +
                 Pad(Peer, 28) + " | " + Ratio + "\n";
    };
    Line("class", "road", "Keplo MiB/s", "fastest peer", "ratio");
    for (const TRow& Row : Rows) Line(Row.Class, Row.Road, Row.Ours, Row.Peer, Row.Ratio);
    return Table;
}

} // namespace

int RunBenchmarks(int argc, char** argv) {
    std::string SummaryFile;
    constexpr std::string_view Option = "--summary_out=";
    int Kept = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string_view Argument = argv[i];
        if (i > 0 && Argument.substr(0, Option.size()) == Option)
            SummaryFile = Argument.substr(Option.size());
        else
            argv[Kept++] = argv[i];
    }
    argc = Kept;

    for (const TRegistrar Registrar : Registrars()) Registrar();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TSummaryReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();

    const std::string Table = SummaryTable(Reporter.Rows());
    std::printf("\nMedian throughput of each class and road beside the fastest peer on the same "
                "road (our cmCTS and cmCBC beside the peers' CBC); ratio = ours / peer's\n%s",
                Table.c_str());
    std::fflush(stdout);
    if (!SummaryFile.empty()) {
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> Out(
            std::fopen(SummaryFile.c_str(), "w"), &std::fclose);
        if (!Out || std::fputs(Table.c_str(), Out.get()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", SummaryFile.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace keplo::bench
