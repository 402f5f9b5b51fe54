// Blowfish: our cmCTS (the database file's mode) beside CBC in the peers, the same work per
// byte: one block encryption and two XORs per 8 bytes.
#include <botan/cipher_mode.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/modes.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <stdexcept>

#include "BenchCommon.h"
#include "crypto/ciphers/Blowfish.h"

namespace {

using keplo::bench::BenchBuffer;
using keplo::bench::kBenchBytes;
using keplo::bench::SetThroughput;

// A 32-byte key, as the database derives it from a password.
constexpr uint8_t kKey[32] = {0xfe, 0x02, 0x89, 0x11, 0x0d, 0x07, 0xda, 0xee, 0xe9, 0xd9, 0x50,
                              0x0e, 0x14, 0xc5, 0x77, 0x87, 0xd9, 0x08, 0x3f, 0x6b, 0xa1, 0x0e,
                              0x6b, 0xcb, 0x25, 0x6f, 0x86, 0xbb, 0x4f, 0xe7, 0xb9, 0x81};
// Eight bytes, one Blowfish block: the initial vector that every peer's CBC starts from. Our class
// gets nullptr at Init and is not given this vector.
constexpr uint8_t kVector[8] = {0x46, 0x35, 0xaf, 0x82, 0x97, 0x23, 0xff, 0xc5};

// The cipher is keyed once, outside the timed loop. The mode is set after Init, and the buffer is
// coded in place, so each pass works on the previous pass's output and no copy is timed.
void Keplo(benchmark::State& State, bool Decoding) {
    keplo::TCipher_Blowfish Cipher;
    Cipher.Init(kKey, sizeof kKey, nullptr);
    Cipher.Mode = keplo::cmCTS;
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        if (Decoding)
            Cipher.DecodeData(Buffer.data(), Buffer.data(), kBenchBytes);
        else
            Cipher.EncodeData(Buffer.data(), Buffer.data(), kBenchBytes);
        benchmark::DoNotOptimize(Buffer.data());
    }
    // With the default of kBenchBytes, each iteration counts 16384 bytes toward the reported rate.
    SetThroughput(State);
}

// OpenSSL 3 keeps Blowfish in its legacy provider.
struct TOpenSSLBlowfish {
    // The static pointers load each provider once per process, on the first construction. The
    // default provider is loaded by name because loading any provider explicitly stops OpenSSL
    // from loading the default one on its own.
    TOpenSSLBlowfish(bool Decoding) {
        static OSSL_PROVIDER* Legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER* Default = OSSL_PROVIDER_load(nullptr, "default");
        if (!Legacy || !Default) throw std::runtime_error("OpenSSL legacy provider missing");
        Cipher = EVP_CIPHER_fetch(nullptr, "BF-CBC", nullptr);
        Context = EVP_CIPHER_CTX_new();
        // Set-up takes two steps. The first call fixes the cipher and the direction without a key,
        // so the key length can be raised to 32 bytes. The second call supplies the key and
        // vector, with -1 keeping the direction. Padding is off so that all 2048 blocks are coded
        // on each update and none is held back.
        if (!Cipher || !Context ||
            !EVP_CipherInit_ex2(Context, Cipher, nullptr, nullptr, Decoding ? 0 : 1, nullptr) ||
            !EVP_CIPHER_CTX_set_key_length(Context, sizeof kKey) ||
            !EVP_CipherInit_ex2(Context, nullptr, kKey, kVector, -1, nullptr) ||
            !EVP_CIPHER_CTX_set_padding(Context, 0))
            throw std::runtime_error("OpenSSL BF-CBC set-up failed");
    }
    ~TOpenSSLBlowfish() {
        EVP_CIPHER_CTX_free(Context);
        EVP_CIPHER_free(Cipher);
    }
    EVP_CIPHER* Cipher = nullptr;
    EVP_CIPHER_CTX* Context = nullptr;
};

void OpenSSL(benchmark::State& State, bool Decoding) {
    TOpenSSLBlowfish Peer(Decoding);
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        int Written = 0;
        // The context keeps its chaining state, so each iteration continues the CBC stream from
        // the last block of the one before.
        EVP_CipherUpdate(Peer.Context, Buffer.data(), &Written, Buffer.data(), kBenchBytes);
        benchmark::DoNotOptimize(Written);
    }
    SetThroughput(State);
}

// Mode is a Crypto++ CBC_Mode<Blowfish> encryption or decryption type; its constructor takes the
// whole 32-byte key and the 8-byte vector.
template <class Mode> void CryptoPP(benchmark::State& State) {
    Mode Cipher(kKey, sizeof kKey, kVector);
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        Cipher.ProcessData(Buffer.data(), Buffer.data(), kBenchBytes);
        benchmark::DoNotOptimize(Buffer.data());
    }
    SetThroughput(State);
}

// NoPadding lets process() code the buffer in place, since 16384 is a whole number of 8-byte
// blocks.
void Botan(benchmark::State& State, bool Decoding) {
    auto Cipher = Botan::Cipher_Mode::create_or_throw(
        "Blowfish/CBC/NoPadding", Decoding ? Botan::DECRYPTION : Botan::ENCRYPTION);
    Cipher->set_key(kKey, sizeof kKey);
    Cipher->start(kVector, sizeof kVector);
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        Cipher->process(Buffer.data(), kBenchBytes);
        benchmark::DoNotOptimize(Buffer.data());
    }
    SetThroughput(State);
}

// These benchmarks are registered at static start because they need none of the library's
// registries. Each road has our class first, then the three peers.
KEPLO_BENCHMARK("Blowfish_CTS_Encode/keplo", [](benchmark::State& S) { Keplo(S, false); });
KEPLO_BENCHMARK("Blowfish_CTS_Encode/openssl", [](benchmark::State& S) { OpenSSL(S, false); });
KEPLO_BENCHMARK("Blowfish_CTS_Encode/cryptopp",
                CryptoPP<CryptoPP::CBC_Mode<CryptoPP::Blowfish>::Encryption>);
KEPLO_BENCHMARK("Blowfish_CTS_Encode/botan", [](benchmark::State& S) { Botan(S, false); });
KEPLO_BENCHMARK("Blowfish_CTS_Decode/keplo", [](benchmark::State& S) { Keplo(S, true); });
KEPLO_BENCHMARK("Blowfish_CTS_Decode/openssl", [](benchmark::State& S) { OpenSSL(S, true); });
KEPLO_BENCHMARK("Blowfish_CTS_Decode/cryptopp",
                CryptoPP<CryptoPP::CBC_Mode<CryptoPP::Blowfish>::Decryption>);
KEPLO_BENCHMARK("Blowfish_CTS_Decode/botan", [](benchmark::State& S) { Botan(S, true); });

} // namespace
