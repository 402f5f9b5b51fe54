#pragma once
// Helpers for the cipher family tests: hex text, a fresh keyed cipher, and the known-answer
// recipe run over a plain block function written in a test (an independent model of a class).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "crypto/Cipher.h"

namespace keplo::test {

using Bytes = std::vector<uint8_t>;

inline Bytes FromHex(std::string_view Hex) {
    Bytes Out;
    for (std::size_t i = 0; i + 1 < Hex.size(); i += 2)
        Out.push_back(static_cast<uint8_t>(std::stoi(std::string(Hex.substr(i, 2)), nullptr, 16)));
    return Out;
}

inline std::string ToHex(const uint8_t* Data, std::size_t Size) {
    static const char Digits[] = "0123456789abcdef";
    std::string Out;
    for (std::size_t i = 0; i < Size; ++i) {
        Out += Digits[Data[i] >> 4];
        Out += Digits[Data[i] & 15];
    }
    return Out;
}
inline std::string ToHex(const Bytes& Data) {
    return ToHex(Data.data(), Data.size());
}

// The library's test input, written out here rather than taken from the library.
inline const Bytes& PlainTestBlock() {
    static const std::string Text = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    static const Bytes Block(Text.begin(), Text.end());
    return Block;
}

// A pseudo-random byte string that depends only on Seed and Size.
inline Bytes SampleBytes(std::size_t Size, uint32_t Seed) {
    Bytes Out(Size);
    uint32_t X = Seed * 2654435761u + 12345;
    for (auto& Byte : Out) {
        X ^= X << 13, X ^= X >> 17, X ^= X << 5;
        Byte = static_cast<uint8_t>(X >> 11);
    }
    return Out;
}

// A new instance of T keyed with Key and no vector.
template <class T> std::shared_ptr<T> Keyed(const Bytes& Key) {
    auto Cipher = std::make_shared<T>();
    Cipher->Init(Key.data(), static_cast<int32_t>(Key.size()), nullptr);
    return Cipher;
}

// One block through the class's EncodeBlock (or DecodeBlock).
template <class T> Bytes EncodeOne(T& Cipher, Bytes Block) {
    Cipher.EncodeBlock(Block.data());
    return Block;
}
template <class T> Bytes DecodeOne(T& Cipher, Bytes Block) {
    Cipher.DecodeBlock(Block.data());
    return Block;
}

// The known-answer recipe over a model's block encryption E of BlockSize bytes, already keyed:
// no vector, so the vector is E(BlockSize bytes of 0xFF); then TestBlock in cmCTS (per full
// block C = E(P xor F), F = C xor F; a tail is xored with E(F)).
inline Bytes ModelKnownAnswer(std::size_t BlockSize, const std::function<void(uint8_t*)>& E) {
    Bytes F(BlockSize, 0xFF), T(BlockSize), Out = PlainTestBlock();
    E(F.data());
    std::size_t n = 0;
    for (; n + BlockSize <= Out.size(); n += BlockSize) {
        for (std::size_t i = 0; i < BlockSize; ++i) T[i] = Out[n + i] ^ F[i];
        E(T.data());
        for (std::size_t i = 0; i < BlockSize; ++i) Out[n + i] = T[i], F[i] ^= T[i];
    }
    if (n < Out.size()) {
        T = F;
        E(T.data());
        for (std::size_t i = 0; n + i < Out.size(); ++i) Out[n + i] ^= T[i];
    }
    return Out;
}

// The known-answer key of a class: its name's characters cut to its largest key.
inline Bytes ClassNameKey(TCipherClass Class) {
    const std::size_t Size =
        std::min<std::size_t>(Class->ClassName.size(), static_cast<std::size_t>(Class->KeySize));
    return Bytes(Class->ClassName.begin(), Class->ClassName.begin() + Size);
}

inline Bytes StoredKnownAnswer(TCipherClass Class) {
    return Bytes(Class->KnownAnswerBlock, Class->KnownAnswerBlock + 32);
}

// cmECB over many blocks, where a class may code groups of blocks at once, gives each full block
// as EncodeBlock alone does, for every group boundary; DecodeData gives the data back.
inline void ExpectEcbMatchesSingleBlocks(TCipher& Cipher) {
    const std::size_t B = static_cast<std::size_t>(Cipher.BlockSize());
    const TCipherMode Saved = Cipher.Mode;
    Cipher.Mode = cmECB;
    for (std::size_t Blocks : {1u, 3u, 8u, 9u, 17u, 40u})
        for (std::size_t Tail : {std::size_t(0), B / 2}) {
            const Bytes Plain = SampleBytes(Blocks * B + Tail, static_cast<uint32_t>(Blocks));
            Bytes Coded(Plain.size());
            Cipher.EncodeData(Plain.data(), Coded.data(), static_cast<int32_t>(Plain.size()));
            for (std::size_t n = 0; n < Blocks; ++n) {
                Bytes Block(Plain.begin() + n * B, Plain.begin() + (n + 1) * B);
                Cipher.EncodeBlock(Block.data());
                ASSERT_EQ(Block, Bytes(Coded.begin() + n * B, Coded.begin() + (n + 1) * B))
                    << Blocks << " blocks, block " << n;
            }
            Cipher.ResetFeedback();
            Bytes Back = Coded;
            Cipher.DecodeData(Back.data(), Back.data(), static_cast<int32_t>(Back.size()));
            ASSERT_EQ(Back, Plain) << Blocks << " blocks";
            Cipher.ResetFeedback();
        }
    Cipher.Mode = Saved;
}

} // namespace keplo::test
