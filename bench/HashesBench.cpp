// Every registered hash and checksum class over one buffer (reset, update, finish), beside
// every peer library that has the same algorithm. Our Tiger is the library's variant
// (arithmetic shifts in its key schedule); it does the same work per byte as the published
// one, and libgcrypt's TIGER1 differs from its TIGER only in the padding. Our CRC-32 is the
// common reflected CRC-32 that all three peers offer. No peer has HAVAL, SHA-0, Sapphire,
// Snefru, the Square hash, the XOR sums or the CRC-16 forms; they are measured alone.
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

#include <memory>
#include <string>
#include <vector>

#include "BenchCommon.h"
#include "PeerLibraries.h"
#include "crypto/Hash.h"

namespace {

using keplo::bench::BenchBuffer;
using keplo::bench::kBenchBytes;
using keplo::bench::SetThroughput;

void Keplo(benchmark::State& State, keplo::THashClass Class) {
    const std::shared_ptr<keplo::THash> Hash = Class->Create(nullptr);
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        Hash->Reset();
        Hash->Update(Buffer.data(), kBenchBytes);
        Hash->Finish();
        benchmark::DoNotOptimize(Hash->DigestBytes());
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

// One handle, reset for every buffer; reading the digest finishes it.
void Gcrypt(benchmark::State& State, int Algorithm) {
    gcry_md_hd_t Opened = nullptr;
    if (!keplo::bench::GcryptStarted() || gcry_md_open(&Opened, Algorithm, 0)) {
        State.SkipWithError("libgcrypt lacks the algorithm");
        return;
    }
    const std::unique_ptr<gcry_md_handle, decltype(&gcry_md_close)> Hash(Opened, &gcry_md_close);
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        gcry_md_reset(Opened);
        gcry_md_write(Opened, Buffer.data(), kBenchBytes);
        benchmark::DoNotOptimize(gcry_md_read(Opened, Algorithm));
    }
    SetThroughput(State);
}

KEPLO_BENCHMARK("MD4/Hash/openssl", (OpenSSL<MD4_CTX, MD4_Init, MD4_Update, MD4_Final>));
KEPLO_BENCHMARK("MD4/Hash/cryptopp", CryptoPP<CryptoPP::Weak::MD4>);
KEPLO_BENCHMARK("MD4/Hash/botan", [](benchmark::State& S) { Botan(S, "MD4"); });
KEPLO_BENCHMARK("MD4/Hash/gcrypt", [](benchmark::State& S) { Gcrypt(S, GCRY_MD_MD4); });

KEPLO_BENCHMARK("MD5/Hash/openssl", (OpenSSL<MD5_CTX, MD5_Init, MD5_Update, MD5_Final>));
KEPLO_BENCHMARK("MD5/Hash/cryptopp", CryptoPP<CryptoPP::Weak::MD5>);
KEPLO_BENCHMARK("MD5/Hash/botan", [](benchmark::State& S) { Botan(S, "MD5"); });
KEPLO_BENCHMARK("MD5/Hash/gcrypt", [](benchmark::State& S) { Gcrypt(S, GCRY_MD_MD5); });

KEPLO_BENCHMARK("RipeMD128/Hash/cryptopp", CryptoPP<CryptoPP::RIPEMD128>);

KEPLO_BENCHMARK("RipeMD160/Hash/openssl",
                (OpenSSL<RIPEMD160_CTX, RIPEMD160_Init, RIPEMD160_Update, RIPEMD160_Final>));
KEPLO_BENCHMARK("RipeMD160/Hash/cryptopp", CryptoPP<CryptoPP::RIPEMD160>);
KEPLO_BENCHMARK("RipeMD160/Hash/botan", [](benchmark::State& S) { Botan(S, "RIPEMD-160"); });
KEPLO_BENCHMARK("RipeMD160/Hash/gcrypt", [](benchmark::State& S) { Gcrypt(S, GCRY_MD_RMD160); });

KEPLO_BENCHMARK("RipeMD256/Hash/cryptopp", CryptoPP<CryptoPP::RIPEMD256>);
KEPLO_BENCHMARK("RipeMD320/Hash/cryptopp", CryptoPP<CryptoPP::RIPEMD320>);

KEPLO_BENCHMARK("SHA1/Hash/openssl", (OpenSSL<SHA_CTX, SHA1_Init, SHA1_Update, SHA1_Final>));
KEPLO_BENCHMARK("SHA1/Hash/cryptopp", CryptoPP<CryptoPP::SHA1>);
KEPLO_BENCHMARK("SHA1/Hash/botan", [](benchmark::State& S) { Botan(S, "SHA-160"); });
KEPLO_BENCHMARK("SHA1/Hash/gcrypt", [](benchmark::State& S) { Gcrypt(S, GCRY_MD_SHA1); });

KEPLO_BENCHMARK("Tiger/Hash/cryptopp", CryptoPP<CryptoPP::Tiger>);
KEPLO_BENCHMARK("Tiger/Hash/botan", [](benchmark::State& S) { Botan(S, "Tiger(24,3)"); });
KEPLO_BENCHMARK("Tiger/Hash/gcrypt", [](benchmark::State& S) { Gcrypt(S, GCRY_MD_TIGER1); });

KEPLO_BENCHMARK("CRC32/Hash/cryptopp", CryptoPP<CryptoPP::CRC32>);
KEPLO_BENCHMARK("CRC32/Hash/botan", [](benchmark::State& S) { Botan(S, "CRC32"); });
KEPLO_BENCHMARK("CRC32/Hash/gcrypt", [](benchmark::State& S) { Gcrypt(S, GCRY_MD_CRC32); });

// Ours: every registered class, under its class name without the prefix.
void RegisterHashes() {
    for (const keplo::THashEntry& Entry : keplo::HashClassList()) {
        const keplo::THashClass Class = Entry.Class;
        std::string Name(Class->ClassName);
        // One CRC-16 class is spelt "Thash_".
        if (Name.rfind("THash_", 0) == 0 || Name.rfind("Thash_", 0) == 0) Name.erase(0, 6);
        benchmark::RegisterBenchmark((Name + "/Hash/keplo").c_str(),
                                     [Class](benchmark::State& S) { Keplo(S, Class); });
    }
}
KEPLO_BENCH_REGISTRAR(RegisterHashes);

} // namespace
