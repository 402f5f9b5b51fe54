// 3-Way: the published reference vector, and the class against a plain model written here
// with theta as the published byte matrix and mu bit by bit.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "PlainCipherModel.h"
#include "TempFolder.h"
#include "base/Streams.h"
#include "crypto/ciphers/Scop.h"
#include "crypto/ciphers/TEA.h"
#include "crypto/ciphers/ThreeWay.h"

namespace keplo {
namespace {

using namespace test;

using State = std::array<uint32_t, 3>;

// Output byte i of theta is the xor of the input bytes j whose bit j is set in row i (the
// 96-bit state as 12 bytes, a0's least significant byte first).
constexpr uint16_t kTheta[12] = {0xec5, 0xd8b, 0xb17, 0x62f, 0xc5e, 0x8bd,
                                 0x17b, 0x2f6, 0x5ec, 0xbd8, 0x7b1, 0xf62};

State Theta(const State& a) {
    uint8_t In[12], Out[12] = {};
    for (int i = 0; i < 12; ++i) In[i] = uint8_t(a[i / 4] >> (8 * (i % 4)));
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            if (kTheta[i] >> j & 1) Out[i] ^= In[j];
    State b{};
    for (int i = 0; i < 12; ++i) b[i / 4] |= uint32_t(Out[i]) << (8 * (i % 4));
    return b;
}

State Mu(const State& a) {
    State b{};
    for (int Bit = 0; Bit < 96; ++Bit)
        if (a[Bit / 32] >> (Bit % 32) & 1) b[(95 - Bit) / 32] |= 1u << ((95 - Bit) % 32);
    return b;
}

State Gamma(const State& a) {
    State b;
    for (int i = 0; i < 3; ++i) b[i] = a[i] ^ (a[(i + 1) % 3] | ~a[(i + 2) % 3]);
    return b;
}

uint32_t Rotl(uint32_t x, int s) {
    return x << s | x >> (32 - s);
}

State Rho(State a) {
    a = Theta(a);
    a[0] = Rotl(a[0], 22), a[2] = Rotl(a[2], 1); // pi_1
    a = Gamma(a);
    a[0] = Rotl(a[0], 1), a[2] = Rotl(a[2], 22); // pi_2
    return a;
}

std::array<uint32_t, 12> Constants(uint32_t c) {
    std::array<uint32_t, 12> Out{};
    for (auto& Value : Out) {
        Value = c;
        c <<= 1;
        if (c & 0x10000) c ^= 0x11011;
    }
    return Out;
}

State Run(State a, const State& k, const std::array<uint32_t, 12>& c) {
    for (int i = 0; i < 12; ++i) {
        a[0] ^= k[0] ^ (c[i] << 16);
        a[1] ^= k[1];
        a[2] ^= k[2] ^ c[i];
        a = i < 11 ? Rho(a) : Theta(a);
    }
    return a;
}

State Encrypt(const State& a, const State& k) {
    return Run(a, k, Constants(0x0B0B));
}
State Decrypt(const State& a, const State& k) {
    return Mu(Run(Mu(a), Mu(Theta(k)), Constants(0xB1B1)));
}

State ToState(const TBytes& B) {
    TBytes P = B;
    P.resize(12, 0);
    State S{};
    for (int i = 0; i < 12; ++i) S[i / 4] |= uint32_t(P[i]) << (8 * (i % 4));
    return S;
}
TBytes FromState(const State& S) {
    TBytes B(12);
    for (int i = 0; i < 12; ++i) B[i] = uint8_t(S[i / 4] >> (8 * (i % 4)));
    return B;
}

TEST(ThreeWayTest, PublishedReferenceVectorsHoldForClassAndModel) {
    // The reference's words k0 k1 k2 and a0 a1 a2 are the bytes read least significant first.
    ExpectPublishedVectorsOf<TCipher_3Way>();
    for (const TVector& V : PublishedVectors("TCipher_3Way")) {
        const State Out =
            Encrypt(ToState(VectorField(V.Input, "block")), ToState(VectorField(V.Input, "key")));
        EXPECT_EQ(ToHex(FromState(Out)), ToHex(V.Expected));
    }
    // Another of the reference's values: zero key, block (1, 1, 1) as words a0 a1 a2.
    const TBytes One = FromState({1, 1, 1});
    const TBytes Expected = FromState({0x4059c76e, 0x83ae9dc4, 0xad21ecf7});
    EXPECT_EQ(FromState(Encrypt({1, 1, 1}, {0, 0, 0})), Expected);
    EXPECT_EQ(EncodeOne(*KeyedCipher<TCipher_3Way>(TBytes(12, 0)), One), Expected);
}

TEST(ThreeWayTest, BlocksMatchThePlainModel) {
    const TBytes Keys[] = {TBytes(12, 0), RandomBytes(12, 1), RandomBytes(5, 2), TBytes{},
                           RandomBytes(16, 3)};
    for (const TBytes& Key : Keys) {
        const auto Cipher = KeyedCipher<TCipher_3Way>(Key);
        const State k =
            ToState(TBytes(Key.begin(), Key.begin() + std::min<std::size_t>(Key.size(), 12)));
        for (uint32_t Seed = 0; Seed < 4; ++Seed) {
            const TBytes Block = RandomBytes(12, Seed + 10);
            const TBytes Expected = FromState(Encrypt(ToState(Block), k));
            EXPECT_EQ(EncodeOne(*Cipher, Block), Expected) << ToHex(Key);
            EXPECT_EQ(DecodeOne(*Cipher, Expected), Block);
            EXPECT_EQ(FromState(Decrypt(ToState(Expected), k)), Block);
        }
    }
}

TEST(ThreeWayTest, EcbGroupsMatchSingleBlocks) {
    ExpectEcbMatchesSingleBlocks(*KeyedCipher<TCipher_3Way>(RandomBytes(12, 4)));
}

TEST(ThreeWayTest, KnownAnswerMatchesThePlainModel) {
    const TBytes Key = ClassNameKey(&TCipher_3Way::ClassInfo);
    ASSERT_EQ(Key.size(), 12u);
    const State k = ToState(Key);
    const TBytes Expected = ModelKnownAnswer(12, [&k](uint8_t* Block) {
        const TBytes Out = FromState(Encrypt(ToState(TBytes(Block, Block + 12)), k));
        std::memcpy(Block, Out.data(), 12);
    });
    EXPECT_EQ(ToHex(StoredKnownAnswer(&TCipher_3Way::ClassInfo)), ToHex(Expected));
    TBytes Data = PlainTestBlock();
    KeyedCipher<TCipher_3Way>(Key)->EncodeData(Data.data(), Data.data(), 32);
    EXPECT_EQ(Data, Expected);
}

} // namespace
} // namespace keplo

namespace keplo {
namespace {

using namespace test;

// A folder of its own for the file runs, removed afterwards.
class ThreeWayDrivers : public TFolderTest {
protected:
    static void Put(const std::string& Name, const TBytes& Data) {
        std::ofstream(Name, std::ios::binary)
            .write(reinterpret_cast<const char*>(Data.data()), std::streamsize(Data.size()));
    }
    static TBytes Contents(const std::string& Name) {
        std::ifstream In(Name, std::ios::binary);
        return TBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
};

// 4,096 is no multiple of 12: the drivers cut 3-Way's streams at 4,092 bytes instead, so that
// buffers, streams and files of the same bytes give the same output (one EncodeData over all),
// alone and chained with a cipher of other blocks.
TEST_F(ThreeWayDrivers, BuffersStreamsAndFilesGiveTheSameBytes) {
    const TBytes Plain = RandomBytes(10000, 3);
    for (bool Chained : {false, true}) {
        SCOPED_TRACE(Chained ? "chained with SCOP" : "alone");
        auto Cipher = KeyedCipher<TCipher_3Way>(RandomBytes(12, 9));
        if (Chained) Cipher->SetChainedProtection(KeyedCipher<TCipher_SCOP>(RandomBytes(20, 1)));

        TBytes Buffer = Plain;
        Cipher->ProcessBuffer(Buffer.data(), int32_t(Buffer.size()), caEncode);
        if (!Chained) {
            TBytes Whole = Plain;
            Cipher->EncodeData(Whole.data(), Whole.data(), int32_t(Whole.size()));
            Cipher->ResetFeedback();
            EXPECT_EQ(Buffer, Whole);
        }

        TMemoryStream Stream;
        Stream.WriteBuffer(Plain.data(), int32_t(Plain.size()));
        Cipher->ProcessStream(&Stream, &Stream, -1, caEncode);
        EXPECT_EQ(TBytes(Stream.Memory(), Stream.Memory() + Stream.Size()), Buffer);

        Put(Path("plain"), Plain);
        Cipher->ProcessFile(Path("plain"), Path("coded"), caEncode);
        EXPECT_EQ(Contents(Path("coded")), Buffer);

        // And back through each of them, whichever coded it.
        Cipher->ProcessFile(Path("coded"), Path("back"), caDecode);
        EXPECT_EQ(Contents(Path("back")), Plain);
        Cipher->ProcessBuffer(Buffer.data(), int32_t(Buffer.size()), caDecode);
        EXPECT_EQ(Buffer, Plain);
    }
}

TEST_F(ThreeWayDrivers, StreamChunksAreWholeBlocks) {
    // The progress reports show the cuts: 4,092 bytes for 3-Way, 4,096 for 8-byte blocks.
    std::vector<int64_t> Reports;
    ProgressHandler.Callback = [&](TProtection*, int64_t Current, int64_t) {
        Reports.push_back(Current);
    };
    const TBytes Plain = RandomBytes(9000, 4);
    TMemoryStream Stream;
    Stream.WriteBuffer(Plain.data(), int32_t(Plain.size()));
    KeyedCipher<TCipher_3Way>(RandomBytes(12, 1))->ProcessStream(&Stream, nullptr, -1, caEncode);
    EXPECT_EQ(Reports, (std::vector<int64_t>{0, 4092, 8184, 9000, 0}));
    Reports.clear();
    KeyedCipher<TCipher_TEA>(RandomBytes(16, 1))->ProcessStream(&Stream, nullptr, -1, caEncode);
    EXPECT_EQ(Reports, (std::vector<int64_t>{0, 4096, 8192, 9000, 0}));
    ProgressHandler = {};
}

} // namespace
} // namespace keplo
