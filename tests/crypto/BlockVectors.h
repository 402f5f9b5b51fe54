#pragma once
// The published block vectors of one cipher class (tests/data/vectors/published.txt, kind
// "block"): a fresh object, Init with exactly the key bytes and no vector, EncodeBlock gives
// the expected block and DecodeBlock gives the input back.
#include <gtest/gtest.h>

#include <string>

#include "Vectors.h"
#include "crypto/Cipher.h"

namespace keplo::test {

// The hex bytes after "Name=" in a field such as "key=0001 block=0203".
inline std::string BlockField(const std::string& Input, const std::string& Name) {
    const auto At = Input.find(Name + "=");
    if (At == std::string::npos) return {};
    const auto Start = At + Name.size() + 1;
    return FromHex(Input.substr(Start, Input.find(' ', Start) - Start));
}

template <class T> void ExpectPublishedBlockVectors() {
    const auto Vectors = PublishedVectors(std::string(T::ClassInfo.ClassName));
    ASSERT_FALSE(Vectors.empty()) << T::ClassInfo.ClassName;
    for (const TVector& V : Vectors) {
        SCOPED_TRACE(V.Input);
        ASSERT_EQ(V.Kind, "block");
        const std::string Key = BlockField(V.Input, "key");
        const std::string Block = BlockField(V.Input, "block");
        ASSERT_EQ(Block.size(), size_t(T::ClassInfo.BlockSize));
        ASSERT_EQ(V.Expected.size(), Block.size());
        T Cipher;
        Cipher.Init(Key.data(), int32_t(Key.size()), nullptr);
        std::string X = Block;
        Cipher.EncodeBlock(reinterpret_cast<uint8_t*>(X.data()));
        EXPECT_EQ(ToHex(X), ToHex(V.Expected));
        Cipher.DecodeBlock(reinterpret_cast<uint8_t*>(X.data()));
        EXPECT_EQ(ToHex(X), ToHex(Block));
    }
}

} // namespace keplo::test
