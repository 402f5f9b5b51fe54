#pragma once
// One message fed to a hash in several ways that take different roads to its compression:
// all whole blocks of one Update at once, one block per Update, every block through the block
// buffer (byte by byte), pieces of uneven lengths, and the data at an odd address; and a
// message fed in pieces that the test chooses.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TestBytes.h"
#include "crypto/Hash.h"

namespace keplo::test {

// (name of the feeding, digest) for each way.
inline std::vector<std::pair<std::string, std::string>> DigestsOfFeedings(THash& Hash,
                                                                          const std::string& M) {
    std::vector<std::pair<std::string, std::string>> Out;
    auto Feed = [&](const std::string& Name, const char* Data,
                    const std::vector<std::size_t>& Cuts) {
        Hash.Reset();
        std::size_t Pos = 0;
        for (std::size_t Cut : Cuts) {
            Hash.Update(Data + Pos, static_cast<int32_t>(Cut - Pos));
            Pos = Cut;
        }
        Hash.Update(Data + Pos, static_cast<int32_t>(M.size() - Pos));
        Hash.Finish();
        Out.emplace_back(Name, std::string(reinterpret_cast<const char*>(Hash.DigestBytes()),
                                           static_cast<std::size_t>(Hash.DigestSize())));
    };
    auto Every = [&](std::size_t Step, std::size_t First) {
        std::vector<std::size_t> Cuts;
        for (std::size_t Pos = First; Pos < M.size(); Pos += Step) Cuts.push_back(Pos);
        return Cuts;
    };
    Feed("at once", M.data(), {});
    Feed("one block per update", M.data(), Every(64, 64));
    Feed("byte by byte", M.data(), Every(1, 1));
    Feed("blocks after 5 bytes", M.data(), Every(64 * 3, 5));
    std::mt19937 Random(static_cast<unsigned>(M.size()));
    std::vector<std::size_t> Uneven;
    for (std::size_t Pos = 0;;) {
        Pos += 1 + Random() % 700;
        if (Pos >= M.size()) break;
        Uneven.push_back(Pos);
    }
    Feed("uneven pieces", M.data(), Uneven);
    for (std::size_t Offset = 1; Offset < 4; ++Offset) {
        const std::string Shifted = std::string(Offset, '\0') + M;
        Feed("at an odd address", Shifted.data() + Offset, {});
    }
    return Out;
}

// The message lengths the feeding tests take: every length from 0 to AllUpTo (each count of
// whole blocks with each tail), then the longer ones listed.
inline std::vector<std::size_t> FeedingSizes(std::size_t AllUpTo,
                                             std::initializer_list<std::size_t> Longer) {
    std::vector<std::size_t> Sizes;
    for (std::size_t Size = 0; Size <= AllUpTo; ++Size) Sizes.push_back(Size);
    Sizes.insert(Sizes.end(), Longer);
    return Sizes;
}

// Whether every feeding of M gives the digest ExpectedHex; the failure names the feeding.
inline ::testing::AssertionResult EveryFeedingGives(THash& Hash, const std::string& M,
                                                    const std::string& ExpectedHex) {
    for (const auto& [Name, Digest] : DigestsOfFeedings(Hash, M))
        if (ToHex(Digest) != ExpectedHex)
            return ::testing::AssertionFailure()
                   << Name << " gives " << ToHex(Digest) << ", not " << ExpectedHex;
    return ::testing::AssertionSuccess();
}

// Feeds Data to Hash in Pieces (byte counts), the rest in one last Update.
inline void FeedPieces(THash& Hash, const TBytes& Data, const std::vector<std::size_t>& Pieces) {
    std::size_t At = 0;
    for (std::size_t Piece : Pieces) {
        Hash.Update(Data.data() + At, static_cast<int32_t>(Piece));
        At += Piece;
    }
    Hash.Update(Data.data() + At, static_cast<int32_t>(Data.size() - At));
}

// The digest that Hash holds.
inline TBytes DigestBytesOf(THash& Hash) {
    return TBytes(Hash.DigestBytes(), Hash.DigestBytes() + Hash.DigestSize());
}

// The digest of Data fed in Pieces after a Reset.
inline TBytes DigestOfPieces(THash& Hash, const TBytes& Data,
                             const std::vector<std::size_t>& Pieces = {}) {
    Hash.Reset();
    FeedPieces(Hash, Data, Pieces);
    Hash.Finish();
    return DigestBytesOf(Hash);
}

// The digest of Data fed after a Reset behind an Update of no bytes and one of Negative
// bytes: both must absorb nothing.
inline TBytes DigestBehindEmptyUpdates(THash& Hash, const TBytes& Data, int32_t Negative) {
    Hash.Reset();
    Hash.Update(Data.data(), 0);
    Hash.Update(Data.data(), Negative);
    Hash.Update(Data.data(), static_cast<int32_t>(Data.size()));
    Hash.Finish();
    return DigestBytesOf(Hash);
}

} // namespace keplo::test
