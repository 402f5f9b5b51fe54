// The further hashes and the CRC-32 beside every peer library that has the same algorithm:
// MD4, MD5, RIPEMD-128/160/320, SHA-1, Tiger and CRC-32. Our Tiger is the library's variant
// (arithmetic shifts in its key schedule); it does the same work per byte as the published one.
// No peer has HAVAL, SHA-0, the XOR sums or the two CRC-16 forms.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <botan/hash.h>
#include <cryptopp/crc.h>
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/tiger.h>
#include <openssl/md4.h>
#include <openssl/md5.h>
#include <openssl/ripemd.h>
#include <openssl/sha.h>

#include "BenchCommon.h"
#include "crypto/hashes/Checksums.h"
#include "crypto/hashes/MD4.h"
#include "crypto/hashes/MD5.h"
#include "crypto/hashes/RipeMD.h"
#include "crypto/hashes/SHA.h"
#include "crypto/hashes/Tiger.h"

namespace {

using keplo::bench::BenchBuffer;
using keplo::bench::kBenchBytes;
using keplo::bench::SetThroughput;

template <class THashClass> void Keplo(benchmark::State& State) {
    THashClass Hash;
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        Hash.Reset();
        Hash.Update(Buffer.data(), kBenchBytes);
        Hash.Finish();
        benchmark::DoNotOptimize(Hash.DigestBytes());
    }
    SetThroughput(State);
}

template <class TPeer> void CryptoPP(benchmark::State& State) {
    TPeer Hash;
    auto Buffer = BenchBuffer();
    uint8_t Digest[TPeer::DIGESTSIZE];
    for (auto _ : State) {
        Hash.CalculateDigest(Digest, Buffer.data(), kBenchBytes);
        benchmark::DoNotOptimize(Digest);
    }
    SetThroughput(State);
}

void Botan(benchmark::State& State, const char* Name) {
    auto Hash = Botan::HashFunction::create_or_throw(Name);
    auto Buffer = BenchBuffer();
    std::vector<uint8_t> Digest(Hash->output_length());
    for (auto _ : State) {
        Hash->update(Buffer.data(), kBenchBytes);
        Hash->final(Digest.data());
        benchmark::DoNotOptimize(Digest.data());
    }
    SetThroughput(State);
}

// OpenSSL's digests through their own Init, Update and Final: straight to its assembly, with
// no algorithm lookup per call (its one-call forms fetch the algorithm every time).
template <class TContext, int (*Init)(TContext*), int (*Update)(TContext*, const void*, size_t),
          int (*Final)(unsigned char*, TContext*)>
void OpenSSL(benchmark::State& State) {
    auto Buffer = BenchBuffer();
    unsigned char Digest[64];
    TContext Context;
    for (auto _ : State) {
        Init(&Context);
        Update(&Context, Buffer.data(), kBenchBytes);
        Final(Digest, &Context);
        benchmark::DoNotOptimize(Digest);
    }
    SetThroughput(State);
}

KEPLO_BENCHMARK("MD4/keplo", Keplo<keplo::THash_MD4>);
KEPLO_BENCHMARK("MD4/openssl", (OpenSSL<MD4_CTX, MD4_Init, MD4_Update, MD4_Final>));
KEPLO_BENCHMARK("MD4/cryptopp", CryptoPP<CryptoPP::Weak::MD4>);
KEPLO_BENCHMARK("MD4/botan", [](benchmark::State& S) { Botan(S, "MD4"); });

KEPLO_BENCHMARK("MD5/keplo", Keplo<keplo::THash_MD5>);
KEPLO_BENCHMARK("MD5/openssl", (OpenSSL<MD5_CTX, MD5_Init, MD5_Update, MD5_Final>));
KEPLO_BENCHMARK("MD5/cryptopp", CryptoPP<CryptoPP::Weak::MD5>);
KEPLO_BENCHMARK("MD5/botan", [](benchmark::State& S) { Botan(S, "MD5"); });

KEPLO_BENCHMARK("RipeMD128/keplo", Keplo<keplo::THash_RipeMD128>);
KEPLO_BENCHMARK("RipeMD128/cryptopp", CryptoPP<CryptoPP::RIPEMD128>);

KEPLO_BENCHMARK("RipeMD160/keplo", Keplo<keplo::THash_RipeMD160>);
KEPLO_BENCHMARK("RipeMD160/openssl",
                (OpenSSL<RIPEMD160_CTX, RIPEMD160_Init, RIPEMD160_Update, RIPEMD160_Final>));
KEPLO_BENCHMARK("RipeMD160/cryptopp", CryptoPP<CryptoPP::RIPEMD160>);
KEPLO_BENCHMARK("RipeMD160/botan", [](benchmark::State& S) { Botan(S, "RIPEMD-160"); });

KEPLO_BENCHMARK("RipeMD320/keplo", Keplo<keplo::THash_RipeMD320>);
KEPLO_BENCHMARK("RipeMD320/cryptopp", CryptoPP<CryptoPP::RIPEMD320>);

KEPLO_BENCHMARK("SHA1/keplo", Keplo<keplo::THash_SHA1>);
KEPLO_BENCHMARK("SHA1/openssl", (OpenSSL<SHA_CTX, SHA1_Init, SHA1_Update, SHA1_Final>));
KEPLO_BENCHMARK("SHA1/cryptopp", CryptoPP<CryptoPP::SHA1>);
KEPLO_BENCHMARK("SHA1/botan", [](benchmark::State& S) { Botan(S, "SHA-160"); });

KEPLO_BENCHMARK("Tiger/keplo", Keplo<keplo::THash_Tiger>);
KEPLO_BENCHMARK("Tiger/cryptopp", CryptoPP<CryptoPP::Tiger>);
KEPLO_BENCHMARK("Tiger/botan", [](benchmark::State& S) { Botan(S, "Tiger(24,3)"); });

KEPLO_BENCHMARK("CRC32/keplo", Keplo<keplo::THash_CRC32>);
KEPLO_BENCHMARK("CRC32/cryptopp", CryptoPP<CryptoPP::CRC32>);
KEPLO_BENCHMARK("CRC32/botan", [](benchmark::State& S) { Botan(S, "CRC32"); });

} // namespace
