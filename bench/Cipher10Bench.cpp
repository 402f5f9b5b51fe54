// SAFER, TEA, "TEA extended", 3-Way and Twofish beside the peers that have them (Crypto++ all
// of them, Botan 2 XTEA and Twofish): raw block coding of one buffer in ECB, the same rounds
// on both sides (SAFER K-64 and SK-64 with 6, K-128 and SK-128 with 10, TEA with 16 cycles,
// the extended form with 16 and 32 beside XTEA with as many). Our TEA variants' round
// expressions differ from the published ones but cost the same: a few shifts, additions and
// exclusive-ors per half-cycle. Q128 and SCOP have no peer; they are measured alone.
#include <botan/block_cipher.h>
#include <cryptopp/3way.h>
#include <cryptopp/modes.h>
#include <cryptopp/safer.h>
#include <cryptopp/tea.h>
#include <cryptopp/twofish.h>

#include <memory>
#include <string>

#include "BenchCommon.h"
#include "crypto/ciphers/Q128.h"
#include "crypto/ciphers/Safer.h"
#include "crypto/ciphers/Scop.h"
#include "crypto/ciphers/TEA.h"
#include "crypto/ciphers/ThreeWay.h"
#include "crypto/ciphers/Twofish.h"

namespace {

using keplo::bench::BenchBuffer;
using keplo::bench::kBenchBytes;

// This key is shared by every benchmark in this file; each benchmark reads only the first KeyBytes
// of it.
constexpr uint8_t kKey[32] = {0x3c, 0x91, 0x0e, 0x57, 0xd2, 0x68, 0xa4, 0x1b, 0xf0, 0x85, 0x2d,
                              0x7e, 0x49, 0xb6, 0x13, 0xca, 0x66, 0x08, 0xe1, 0x9f, 0x34, 0x7a,
                              0xbd, 0x52, 0x0f, 0xc8, 0x27, 0x94, 0x5e, 0xa9, 0x73, 0x1d};

// The whole blocks of the buffer: all of it but for 3-Way's 12-byte blocks.
int32_t CodedBytes(int32_t BlockSize) {
    // Rounds down to whole blocks. For 3-Way, 16384 / 12 = 1365 blocks, giving 16380 bytes; for 8-
    // and 16-byte blocks it stays 16384.
    return kBenchBytes / BlockSize * BlockSize;
}

// The rate is counted from the coded bytes, not kBenchBytes, so the 3-Way roads report 16380 bytes
// per iteration on every side.
void SetThroughputOf(benchmark::State& State, int32_t Bytes) {
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * Bytes);
}

// Rounds: for the classes that have them, set before Init (0 keeps the class's default).
template <class T>
void Keplo(benchmark::State& State, int32_t KeyBytes, int32_t Rounds, bool Decoding) {
    T Cipher;
    // Classes without a Rounds member compile without this assignment, and their Rounds argument
    // is ignored.
    if constexpr (requires { Cipher.Rounds; })
        if (Rounds) Cipher.Rounds = Rounds;
    Cipher.Init(kKey, KeyBytes, nullptr);
    Cipher.Mode = keplo::cmECB;
    const int32_t Bytes = CodedBytes(Cipher.BlockSize());
    auto Buffer = BenchBuffer();
    // The buffer is coded in place on each pass, so no copy falls inside the timed loop.
    for (auto _ : State) {
        if (Decoding)
            Cipher.DecodeData(Buffer.data(), Buffer.data(), Bytes);
        else
            Cipher.EncodeData(Buffer.data(), Buffer.data(), Bytes);
        // This keeps the compiler from dropping coding whose output is never read.
        benchmark::DoNotOptimize(Buffer.data());
    }
    SetThroughputOf(State, Bytes);
}

template <class Cipher, bool Decoding>
void CryptoPP(benchmark::State& State, int32_t KeyBytes, int32_t Rounds) {
    using Mode = typename CryptoPP::ECB_Mode<Cipher>;
    // The template flag chooses the encryption or decryption type at compile time, so no branch
    // runs in the loop.
    typename std::conditional_t<Decoding, typename Mode::Decryption, typename Mode::Encryption>
        Peer;
    // A nonzero count is passed through SetKeyWithRounds so that Crypto++ runs the same rounds as
    // our class. Zero keeps Crypto++'s default, as for 3-Way and Twofish.
    if (Rounds)
        Peer.SetKeyWithRounds(kKey, static_cast<std::size_t>(KeyBytes), Rounds);
    else
        Peer.SetKey(kKey, static_cast<std::size_t>(KeyBytes));
    // The block size comes from Crypto++ itself, but CodedBytes gives the same count as our side,
    // for example 16380 for 3-Way.
    const int32_t Bytes = CodedBytes(static_cast<int32_t>(Peer.MandatoryBlockSize()));
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        Peer.ProcessData(Buffer.data(), Buffer.data(), static_cast<std::size_t>(Bytes));
        benchmark::DoNotOptimize(Buffer.data());
    }
    SetThroughputOf(State, Bytes);
}

// This function takes no number of rounds, so Botan stands only beside roads whose rounds match
// its own.
void Botan(benchmark::State& State, const std::string& Name, int32_t KeyBytes, bool Decoding) {
    const auto Peer = Botan::BlockCipher::create_or_throw(Name);
    Peer->set_key(kKey, static_cast<std::size_t>(KeyBytes));
    const auto Block = static_cast<int32_t>(Peer->block_size());
    const int32_t Bytes = CodedBytes(Block);
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        if (Decoding)
            Peer->decrypt_n(Buffer.data(), Buffer.data(), static_cast<std::size_t>(Bytes / Block));
        else
            Peer->encrypt_n(Buffer.data(), Buffer.data(), static_cast<std::size_t>(Bytes / Block));
        benchmark::DoNotOptimize(Buffer.data());
    }
    SetThroughputOf(State, Bytes);
}

using namespace keplo;
using benchmark::State;

// The 64-bit SAFER forms take an 8-byte key and 6 rounds, and the 128-bit forms a 16-byte key and
// 10 rounds. Crypto++ uses one class per form for both key sizes, so the rounds are always given.
KEPLO_BENCHMARK("SAFER_K64_ECB_Encode/keplo",
                ([](State& S) { Keplo<TCipher_SAFER_K64>(S, 8, 6, false); }));
KEPLO_BENCHMARK("SAFER_K64_ECB_Encode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::SAFER_K, false>(S, 8, 6); }));
KEPLO_BENCHMARK("SAFER_SK64_ECB_Encode/keplo",
                ([](State& S) { Keplo<TCipher_SAFER_SK64>(S, 8, 6, false); }));
KEPLO_BENCHMARK("SAFER_SK64_ECB_Encode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::SAFER_SK, false>(S, 8, 6); }));
KEPLO_BENCHMARK("SAFER_K128_ECB_Encode/keplo",
                ([](State& S) { Keplo<TCipher_SAFER_K128>(S, 16, 10, false); }));
KEPLO_BENCHMARK("SAFER_K128_ECB_Encode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::SAFER_K, false>(S, 16, 10); }));
KEPLO_BENCHMARK("SAFER_SK128_ECB_Encode/keplo",
                ([](State& S) { Keplo<TCipher_SAFER_SK128>(S, 16, 10, false); }));
KEPLO_BENCHMARK("SAFER_SK128_ECB_Encode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::SAFER_SK, false>(S, 16, 10); }));
KEPLO_BENCHMARK("SAFER_SK128_ECB_Decode/keplo",
                ([](State& S) { Keplo<TCipher_SAFER_SK128>(S, 16, 10, true); }));
KEPLO_BENCHMARK("SAFER_SK128_ECB_Decode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::SAFER_SK, true>(S, 16, 10); }));

// TEA takes a 16-byte key, and 16 is passed as the rounds to both sides.
KEPLO_BENCHMARK("TEA_16cycles_ECB_Encode/keplo",
                ([](State& S) { Keplo<TCipher_TEA>(S, 16, 16, false); }));
KEPLO_BENCHMARK("TEA_16cycles_ECB_Encode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::TEA, false>(S, 16, 16); }));
KEPLO_BENCHMARK("TEA_16cycles_ECB_Decode/keplo",
                ([](State& S) { Keplo<TCipher_TEA>(S, 16, 16, true); }));
KEPLO_BENCHMARK("TEA_16cycles_ECB_Decode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::TEA, true>(S, 16, 16); }));
// Our extended TEA stands beside Crypto++'s XTEA, at 16 and at 32 cycles.
KEPLO_BENCHMARK("TEAN_16cycles_ECB_Encode/keplo",
                ([](State& S) { Keplo<TCipher_TEAN>(S, 16, 16, false); }));
KEPLO_BENCHMARK("TEAN_16cycles_ECB_Encode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::XTEA, false>(S, 16, 16); }));
KEPLO_BENCHMARK("TEAN_32cycles_ECB_Encode/keplo",
                ([](State& S) { Keplo<TCipher_TEAN>(S, 16, 32, false); }));
KEPLO_BENCHMARK("TEAN_32cycles_ECB_Encode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::XTEA, false>(S, 16, 32); }));
// Botan appears only on the 32-cycle roads.
KEPLO_BENCHMARK("TEAN_32cycles_ECB_Encode/botan", ([](State& S) { Botan(S, "XTEA", 16, false); }));
KEPLO_BENCHMARK("TEAN_32cycles_ECB_Decode/keplo",
                ([](State& S) { Keplo<TCipher_TEAN>(S, 16, 32, true); }));
KEPLO_BENCHMARK("TEAN_32cycles_ECB_Decode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::XTEA, true>(S, 16, 32); }));
KEPLO_BENCHMARK("TEAN_32cycles_ECB_Decode/botan", ([](State& S) { Botan(S, "XTEA", 16, true); }));

// 3-Way has a 12-byte key and 12-byte blocks; 0 leaves both sides at their own number of rounds.
KEPLO_BENCHMARK("3Way_ECB_Encode/keplo", ([](State& S) { Keplo<TCipher_3Way>(S, 12, 0, false); }));
KEPLO_BENCHMARK("3Way_ECB_Encode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::ThreeWay, false>(S, 12, 0); }));
KEPLO_BENCHMARK("3Way_ECB_Decode/keplo", ([](State& S) { Keplo<TCipher_3Way>(S, 12, 0, true); }));
KEPLO_BENCHMARK("3Way_ECB_Decode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::ThreeWay, true>(S, 12, 0); }));

KEPLO_BENCHMARK("Twofish_ECB_Encode/keplo",
                ([](State& S) { Keplo<TCipher_Twofish>(S, 16, 0, false); }));
KEPLO_BENCHMARK("Twofish_ECB_Encode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::Twofish, false>(S, 16, 0); }));
KEPLO_BENCHMARK("Twofish_ECB_Encode/botan", ([](State& S) { Botan(S, "Twofish", 16, false); }));
KEPLO_BENCHMARK("Twofish_ECB_Decode/keplo",
                ([](State& S) { Keplo<TCipher_Twofish>(S, 16, 0, true); }));
KEPLO_BENCHMARK("Twofish_ECB_Decode/cryptopp",
                ([](State& S) { CryptoPP<CryptoPP::Twofish, true>(S, 16, 0); }));
KEPLO_BENCHMARK("Twofish_ECB_Decode/botan", ([](State& S) { Botan(S, "Twofish", 16, true); }));

// Q128 and SCOP are registered only for our class, with no peer beside them on their road.
KEPLO_BENCHMARK("Q128_ECB_Encode/keplo", ([](State& S) { Keplo<TCipher_Q128>(S, 16, 0, false); }));
KEPLO_BENCHMARK("SCOP_ECB_Encode/keplo", ([](State& S) { Keplo<TCipher_SCOP>(S, 48, 0, false); }));

} // namespace
