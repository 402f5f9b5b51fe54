#pragma once
// Helpers for the tests of cipher families that check a class against a plain model of its
// algorithm written in the test: sample data, a keyed instance, single blocks, and the
// known-answer recipe run over the model's block function.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CipherModel.h"
#include "Vectors.h"
#include "crypto/Cipher.h"

namespace keplo::test {

// The library's test input, written out here rather than taken from the library.
inline TBytes PlainTestBlock() {
    return ToBytes("0123456789ABCDEFGHIJKLMNOPQRSTUV");
}

// A new instance of T after Init with Key and no vector.
template <class T> std::shared_ptr<T> KeyedCipher(const TBytes& Key) {
    auto Cipher = std::make_shared<T>();
    Cipher->Init(Key.data(), static_cast<int32_t>(Key.size()), nullptr);
    return Cipher;
}

// One block through the class's EncodeBlock or DecodeBlock.
inline TBytes EncodeOne(TCipher& Cipher, TBytes Block) {
    Cipher.EncodeBlock(Block.data());
    return Block;
}
inline TBytes DecodeOne(TCipher& Cipher, TBytes Block) {
    Cipher.DecodeBlock(Block.data());
    return Block;
}

// The known-answer recipe over a model's block encryption E of BlockSize bytes, already keyed:
// no vector, so the vector is E(BlockSize bytes of 0xFF); then TestBlock in cmCTS (per full
// block C = E(P xor F), F = C xor F; a tail is xored with E(F)).
inline TBytes ModelKnownAnswer(std::size_t BlockSize, const std::function<void(uint8_t*)>& E) {
    TBytes F(BlockSize, 0xFF), T(BlockSize), Out = PlainTestBlock();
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

// cmCBC and cmCTS encoding of a class (keyed with no vector) against a model's block
// encryption E chained here: per full block C = E(P xor F), then F = C (cmCBC) or F xor C
// (cmCTS); a tail at the end is xored with E(F). Fed in every way that takes a different road
// to the block routine: one call, one call per block, pieces of uneven numbers of blocks, each
// in place and at odd addresses out of place.
inline void ExpectChainedEncodingsMatchModel(const std::function<std::shared_ptr<TCipher>()>& Make,
                                             std::size_t BlockSize,
                                             const std::function<void(uint8_t*)>& E) {
    const std::size_t Blocks = 37, Length = Blocks * BlockSize + 3;
    const TBytes Data = RandomBytes(Length, 77);
    std::vector<std::pair<const char*, std::vector<std::size_t>>> Feedings;
    Feedings.push_back({"one call", {Length}});
    std::vector<std::size_t> Pieces(Blocks, BlockSize);
    Pieces.push_back(3);
    Feedings.push_back({"per block", Pieces});
    Pieces.clear();
    for (std::size_t Left = Length, k = 0; Left > 0; ++k) {
        const std::size_t Piece = std::min(Left, BlockSize * (1 + (k * 5) % 7));
        Pieces.push_back(Left - Piece < BlockSize ? Left : Piece);
        Left -= Pieces.back();
    }
    Feedings.push_back({"uneven pieces", Pieces});

    for (const TCipherMode Mode : {cmCBC, cmCTS}) {
        TBytes F(BlockSize, 0xFF), T(BlockSize), Expected = Data;
        E(F.data());
        std::size_t n = 0;
        for (; n + BlockSize <= Length; n += BlockSize) {
            for (std::size_t i = 0; i < BlockSize; ++i) T[i] = Expected[n + i] ^ F[i];
            E(T.data());
            for (std::size_t i = 0; i < BlockSize; ++i)
                Expected[n + i] = T[i], F[i] = Mode == cmCBC ? T[i] : F[i] ^ T[i];
        }
        E(F.data());
        for (std::size_t i = 0; n + i < Length; ++i) Expected[n + i] ^= F[i];

        for (const auto& [Name, Sizes] : Feedings)
            for (bool InPlace : {true, false}) {
                const auto Cipher = Make();
                Cipher->Mode = Mode;
                TBytes From(Length + 4), To(Length + 4);
                std::copy(Data.begin(), Data.end(), From.begin() + 1);
                uint8_t* Dest = InPlace ? From.data() + 1 : To.data() + 3;
                std::size_t Offset = 0;
                for (std::size_t Size : Sizes) {
                    Cipher->EncodeData(From.data() + 1 + Offset, Dest + Offset,
                                       static_cast<int32_t>(Size));
                    Offset += Size;
                }
                EXPECT_EQ(TBytes(Dest, Dest + Length), Expected)
                    << (Mode == cmCBC ? "cmCBC " : "cmCTS ") << Name
                    << (InPlace ? " in place" : " out of place");
            }
    }
}

// The known-answer key of a class: its name's characters cut to its largest key.
inline TBytes ClassNameKey(TCipherClass Class) {
    const std::size_t Size =
        std::min<std::size_t>(Class->ClassName.size(), static_cast<std::size_t>(Class->KeySize));
    return TBytes(Class->ClassName.begin(), Class->ClassName.begin() + Size);
}

inline TBytes StoredKnownAnswer(TCipherClass Class) {
    return TBytes(Class->KnownAnswerBlock, Class->KnownAnswerBlock + 32);
}

// cmECB over many blocks, where a class codes several blocks side by side, gives each full
// block as EncodeBlock alone does, for every group boundary; DecodeData gives the data back.
inline void ExpectEcbMatchesSingleBlocks(TCipher& Cipher) {
    const std::size_t B = static_cast<std::size_t>(Cipher.BlockSize());
    const TCipherMode Saved = Cipher.Mode;
    Cipher.Mode = cmECB;
    for (std::size_t Blocks : {1u, 3u, 4u, 5u, 8u, 9u, 17u, 40u})
        for (std::size_t Tail : {std::size_t(0), B / 2}) {
            const TBytes Plain = RandomBytes(Blocks * B + Tail, static_cast<uint32_t>(Blocks));
            TBytes Coded(Plain.size());
            Cipher.EncodeData(Plain.data(), Coded.data(), static_cast<int32_t>(Plain.size()));
            for (std::size_t n = 0; n < Blocks; ++n) {
                TBytes Block(Plain.begin() + n * B, Plain.begin() + (n + 1) * B);
                Cipher.EncodeBlock(Block.data());
                ASSERT_EQ(Block, TBytes(Coded.begin() + n * B, Coded.begin() + (n + 1) * B))
                    << Blocks << " blocks, block " << n;
            }
            Cipher.ResetFeedback();
            TBytes Back = Coded;
            Cipher.DecodeData(Back.data(), Back.data(), static_cast<int32_t>(Back.size()));
            ASSERT_EQ(Back, Plain) << Blocks << " blocks";
            Cipher.ResetFeedback();
        }
    Cipher.Mode = Saved;
}

// The hex bytes after "Name=" in a vector's input such as "key=0001 block=0203".
inline TBytes VectorField(const std::string& Input, const std::string& Name) {
    const auto At = Input.find(Name + "=");
    if (At == std::string::npos) return {};
    const auto Start = At + Name.size() + 1;
    return HexBytes(Input.substr(Start, Input.find(' ', Start) - Start));
}

// The published block vectors of class T from the vector table: Init with exactly the key
// bytes and no vector, EncodeBlock gives the expected block, DecodeBlock the input back.
template <class T> void ExpectPublishedVectorsOf() {
    const auto Vectors = PublishedVectors(std::string(T::ClassInfo.ClassName));
    ASSERT_FALSE(Vectors.empty()) << T::ClassInfo.ClassName;
    for (const TVector& V : Vectors) {
        SCOPED_TRACE(V.Input);
        ASSERT_EQ(V.Kind, "block");
        const TBytes Key = VectorField(V.Input, "key"), Block = VectorField(V.Input, "block");
        const auto Cipher = KeyedCipher<T>(Key);
        const TBytes Coded = EncodeOne(*Cipher, Block);
        EXPECT_EQ(ToHex(Coded), ToHex(V.Expected));
        EXPECT_EQ(DecodeOne(*Cipher, Coded), Block);
    }
}

} // namespace keplo::test
