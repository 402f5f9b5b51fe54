#pragma once
// Raw block speed of a cipher class beside its peers: ECB over the whole bench buffer, so
// that each side does one block operation per block and nothing else.
#include <botan/block_cipher.h>
#include <cryptopp/modes.h>

#include <memory>
#include <string>

#include "BenchCommon.h"
#include "crypto/Cipher.h"

namespace keplo::bench {

// Our class in cmECB (or another mode) through EncodeData/DecodeData, keyed outside the loop.
template <class TCipherClass>
void KeploCipher(benchmark::State& State, const uint8_t* Key, int32_t KeySize, TCipherMode Mode,
                 bool Decoding) {
    TCipherClass Cipher;
    Cipher.Init(Key, KeySize, nullptr);
    Cipher.Mode = Mode;
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        if (Decoding)
            Cipher.DecodeData(Buffer.data(), Buffer.data(), kBenchBytes);
        else
            Cipher.EncodeData(Buffer.data(), Buffer.data(), kBenchBytes);
        benchmark::DoNotOptimize(Buffer.data());
    }
    SetThroughput(State);
}

// A Crypto++ mode object (ECB_Mode<X>::Encryption and so on); IV-less modes ignore Vector.
template <class TMode>
void CryptoPPMode(benchmark::State& State, const uint8_t* Key, std::size_t KeySize,
                  const uint8_t* Vector = nullptr) {
    TMode Cipher;
    if (Vector)
        Cipher.SetKeyWithIV(Key, KeySize, Vector);
    else
        Cipher.SetKey(Key, KeySize);
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        Cipher.ProcessData(Buffer.data(), Buffer.data(), kBenchBytes);
        benchmark::DoNotOptimize(Buffer.data());
    }
    SetThroughput(State);
}

// A Botan block cipher over all blocks of the buffer in one call (Botan's own ECB loop,
// including its multi-block paths where it has them).
inline void BotanBlocks(benchmark::State& State, const std::string& Name, const uint8_t* Key,
                        std::size_t KeySize, bool Decoding) {
    auto Cipher = Botan::BlockCipher::create_or_throw(Name);
    Cipher->set_key(Key, KeySize);
    const std::size_t Blocks = kBenchBytes / Cipher->block_size();
    auto Buffer = BenchBuffer();
    for (auto _ : State) {
        if (Decoding)
            Cipher->decrypt_n(Buffer.data(), Buffer.data(), Blocks);
        else
            Cipher->encrypt_n(Buffer.data(), Buffer.data(), Blocks);
        benchmark::DoNotOptimize(Buffer.data());
    }
    SetThroughput(State);
}

} // namespace keplo::bench
