// The benchmark executable's start: the library's units, then every registered benchmark,
// reported as usual and followed by the table of ratios to the fastest peer.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchCommon.h"
#include "crypto/Library.h"

namespace {

// Console output as usual; the best throughput of each benchmark is kept for the ratios,
// which are listed by work name.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs) {
            if (R.error_occurred) continue;
            if (R.run_type == Run::RT_Aggregate && R.aggregate_name != "max") continue;
            const auto Rate = R.counters.find("bytes_per_second");
            if (Rate == R.counters.end()) continue;
            const std::string Name = R.run_name.function_name;
            const std::size_t Slash = Name.rfind('/');
            if (Slash == std::string::npos) continue;
            const std::string Work = Name.substr(0, Slash);
            const std::string Library = Name.substr(Slash + 1);
            double& Value = Best[Work][Library];
            Value = std::max(Value, static_cast<double>(Rate->second.value));
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::FILE* Out = stdout;
        std::fflush(Out);
        std::fprintf(Out,
                     "\nThroughput of keplo as a ratio of the fastest peer (best repetition)\n");
        std::fprintf(Out, "%-28s %12s %12s  %-10s %7s\n", "work", "keplo MB/s", "peer MB/s", "peer",
                     "ratio");
        for (const auto& [Work, Libraries] : Best) {
            const auto Ours = Libraries.find("keplo");
            std::string PeerName = "-";
            double Peer = 0;
            for (const auto& [Library, Value] : Libraries)
                if (Library != "keplo" && Value > Peer) {
                    Peer = Value;
                    PeerName = Library;
                }
            if (Ours == Libraries.end()) {
                std::fprintf(Out, "%-28s %12s %12.1f  %-10s %7s\n", Work.c_str(), "-", Peer / 1e6,
                             PeerName.c_str(), "-");
            } else if (Peer <= 0) {
                std::fprintf(Out, "%-28s %12.1f %12s  %-10s %7s\n", Work.c_str(),
                             Ours->second / 1e6, "-", "-", "-");
            } else {
                std::fprintf(Out, "%-28s %12.1f %12.1f  %-10s %7.2f\n", Work.c_str(),
                             Ours->second / 1e6, Peer / 1e6, PeerName.c_str(), Ours->second / Peer);
            }
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> Best;
};

} // namespace

int main(int argc, char** argv) {
    const keplo::TLibraryScope Library;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    return 0;
}
