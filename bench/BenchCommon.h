#pragma once
// Benchmarks of the library beside the same work in peer libraries (OpenSSL, Crypto++,
// Botan 2), measured in one run so that the ratios compare like with like.
//
// Convention for adding an algorithm (one file per family: bench/<Family>Bench.cpp):
// - Name every benchmark "<Algorithm>[_<Mode>][_<Direction>]/<library>", where the part
//   before the slash names the work and <library> is one of keplo, openssl, cryptopp,
//   botan: "Blowfish_CTS_Encode/keplo", "Blowfish_CTS_Encode/openssl", "RipeMD256/keplo",
//   "RipeMD256/cryptopp". Benchmarks with the same work name are compared; a peer of
//   another mode that does the same amount of work per byte (CBC for our cmCTS) stands
//   under our work name.
// - Process kBenchBytes bytes per iteration (in place) and call SetThroughput(State).
// - Register with KEPLO_BENCHMARK(Name, Function), which also adds the "max" statistic
//   the ratio table uses.
// - Build the keys and objects outside the timed loop; code the buffer in place.
// After the usual table, the run prints for each work name our throughput divided by the
// fastest peer's (best repetition of each): 1.00 means as fast as the best peer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace keplo::bench {

// 16 KiB: larger than the database of a typical user, small enough to stay in the cache, so
// the figures measure the code and not the memory.
constexpr int32_t kBenchBytes = 16 * 1024;

// A buffer of kBenchBytes bytes with a fixed pattern.
inline std::vector<uint8_t> BenchBuffer() {
    std::vector<uint8_t> Buffer(kBenchBytes);
    for (std::size_t i = 0; i < Buffer.size(); ++i) Buffer[i] = static_cast<uint8_t>(i * 131 + 7);
    return Buffer;
}

inline void SetThroughput(benchmark::State& State) {
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * kBenchBytes);
}

inline double MaxOf(const std::vector<double>& Values) {
    return Values.empty() ? 0.0 : *std::max_element(Values.begin(), Values.end());
}

} // namespace keplo::bench

#define KEPLO_BENCH_CONCAT2(A, B) A##B
#define KEPLO_BENCH_CONCAT(A, B) KEPLO_BENCH_CONCAT2(A, B)
#define KEPLO_BENCHMARK(Name, Function)                                                            \
    static ::benchmark::internal::Benchmark* KEPLO_BENCH_CONCAT(KeploBench_, __LINE__) =           \
        ::benchmark::RegisterBenchmark(Name, Function)                                             \
            ->ComputeStatistics("max", ::keplo::bench::MaxOf)
