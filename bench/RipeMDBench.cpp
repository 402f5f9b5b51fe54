// RIPEMD-256, the key hash of the database, beside Crypto++ (the one peer that has it).
#include <cryptopp/ripemd.h>

#include "BenchCommon.h"
#include "crypto/hashes/RipeMD.h"

namespace {

using keplo::bench::BenchBuffer;
using keplo::bench::kBenchBytes;
using keplo::bench::SetThroughput;

// Reuses one hash object and runs Reset, Update over the whole buffer and Finish in each
// iteration, so the time covers the same start-to-digest work as the peer's single call.
void Keplo(benchmark::State& State) {
    keplo::THash_RipeMD256 Hash;
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        Hash.Reset();
        Hash.Update(Buffer.data(), kBenchBytes);
        Hash.Finish();
        benchmark::DoNotOptimize(Hash.DigestBytes());
    }
    SetThroughput(State);
}

// CalculateDigest updates and finishes in one call; 32 bytes is RIPEMD-256's digest size.
void CryptoPP(benchmark::State& State) {
    CryptoPP::RIPEMD256 Hash;
    auto Buffer = BenchBuffer();
    uint8_t Digest[32];
    for (auto _ : State) {
        Hash.CalculateDigest(Digest, Buffer.data(), kBenchBytes);
        benchmark::DoNotOptimize(Digest);
    }
    SetThroughput(State);
}

KEPLO_BENCHMARK("RipeMD256/keplo", Keplo);
KEPLO_BENCHMARK("RipeMD256/cryptopp", CryptoPP);

} // namespace
