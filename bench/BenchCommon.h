#pragma once
// Benchmarks of the library beside the same work in peer libraries (OpenSSL, Crypto++,
// Botan 2, libgcrypt), measured in one run so that the ratios compare like with like.
//
// Convention for every benchmark executable in bench/ (each links keplo_bench_common and
// ends its main in RunBenchmarks):
// - Name every benchmark "<Class>/<Road>/<Library>". <Class> is our class without its
//   prefix ("Blowfish", "SHA1", "Database10k"); <Road> is the work ("ECB_Encode",
//   "CTS_Decode", "Hash", "Load"); <Library> is "keplo" for ours, otherwise the peer
//   ("openssl", "cryptopp", "botan", "gcrypt") or the bare yardstick the road is held
//   against ("read+decrypt").
// - A peer road stands beside ours under the same class and road, except that our chained
//   modes cmCTS and cmCBC both stand against the peers' CBC ("CBC_Encode"): one block
//   operation and one XOR of a block per block, the same work per byte.
// - Set the bytes of one iteration with SetThroughput, so that each run reports a rate.
// - A yardstick that must be measured in the same iterations as ours (file work, whose
//   times vary too much to be compared across moments) is the counter "vs:<Library>" of
//   our benchmark, in bytes per second; the summary takes it as a peer.
// - Register at static start with KEPLO_BENCHMARK, or, for benchmarks that need the
//   library's registries (which start in main), from a function given to
//   KEPLO_BENCH_REGISTRAR.
// After the usual table, the run prints for every class and road of ours the median rate
// over the repetitions, the fastest peer's median on the matching road and their ratio:
// 1.00 means as fast as the fastest peer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace keplo::bench {

// 16 KiB: larger than the database of a typical user, small enough to stay in the cache, so
// the figures measure the code and not the memory.
constexpr int32_t kBenchBytes = 16 * 1024;

// A buffer of Size bytes with a fixed pattern.
inline std::vector<uint8_t> BenchBuffer(int32_t Size = kBenchBytes) {
    std::vector<uint8_t> Buffer(static_cast<std::size_t>(Size));
    for (std::size_t i = 0; i < Buffer.size(); ++i) Buffer[i] = static_cast<uint8_t>(i * 131 + 7);
    return Buffer;
}

inline void SetThroughput(benchmark::State& State, int64_t BytesPerIteration = kBenchBytes) {
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * BytesPerIteration);
}

// Functions that register benchmarks once the library has started.
using TRegistrar = void (*)();
std::vector<TRegistrar>& Registrars();
struct TAddRegistrar {
    explicit TAddRegistrar(TRegistrar Function) { Registrars().push_back(Function); }
};

// Runs the registrars, then every benchmark the command line selects, and prints the
// summary table. "--summary_out=FILE" (taken off the command line) also writes the table to
// FILE. Returns main's result.
int RunBenchmarks(int argc, char** argv);

} // namespace keplo::bench

#define KEPLO_BENCH_CONCAT2(A, B) A##B
#define KEPLO_BENCH_CONCAT(A, B) KEPLO_BENCH_CONCAT2(A, B)
#define KEPLO_BENCHMARK(Name, Function)                                                            \
    static ::benchmark::internal::Benchmark* KEPLO_BENCH_CONCAT(KeploBench_, __LINE__) =           \
        ::benchmark::RegisterBenchmark(Name, Function)
#define KEPLO_BENCH_REGISTRAR(Function)                                                            \
    static const ::keplo::bench::TAddRegistrar KEPLO_BENCH_CONCAT(KeploRegistrar_, __LINE__) {     \
        Function                                                                                   \
    }
