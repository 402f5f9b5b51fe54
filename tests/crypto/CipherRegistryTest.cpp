// One suite over the whole cipher registry: every registered class is held to the cipher
// base's rules here, just by being registered: its sizes, its known answer, the error before
// a key, and every mode against a plain model of the modes over the class's own block
// routines, in one call and in chunks, in place and out of place. The test-only classes run
// the same checks with block sizes (and a group size) that no library class has.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "CipherModel.h"
#include "TestCiphers.h"
#include "Vectors.h"
#include "crypto/ByteHelpers.h"
#include "crypto/Cipher.h"
#include "crypto/Library.h"
#include "crypto/ciphers/Blowfish.h"
#include "crypto/hashes/RipeMD.h"

using namespace keplo;
using namespace keplo::test;

namespace {

// The library's cipher classes in registration order, with their names and sizes.
struct TExpectedCipher {
    const char* ClassName;
    const char* DisplayName;
    const char* Comment;
    int32_t BlockSize, KeySize, ScheduleSize;
};
const TExpectedCipher kExpected[] = {
    {"TCipher_3Way", "3Way", "", 12, 12, 120},
    {"TCipher_Blowfish", "Blowfish", "", 8, 56, 4168},
    {"TCipher_Gost", "Gost", "", 8, 32, 32},
    {"TCipher_IDEA", "IDEA", "free for non-commercial", 8, 16, 208},
    {"TCipher_Q128", "Q128", "", 16, 16, 256},
    {"TCipher_SAFER_K40", "SAFER-K40", "", 8, 5, 768},
    {"TCipher_SAFER_SK40", "SAFER-SK40", "Keyscheduling", 8, 5, 768},
    {"TCipher_SAFER_K64", "SAFER-K64", "", 8, 8, 768},
    {"TCipher_SAFER_SK64", "SAFER-SK64", "Keyscheduling", 8, 8, 768},
    {"TCipher_SAFER_K128", "SAFER-K128", "", 8, 16, 768},
    {"TCipher_SAFER_SK128", "SAFER-SK128", "Keyscheduling", 8, 16, 768},
    {"TCipher_SCOP", "SCOP", "", 128, 48, 3104},
    {"TCipher_Shark", "Shark", "", 8, 16, 112},
    {"TCipher_Square", "Square", "", 16, 16, 288},
    {"TCipher_TEA", "TEA", "", 8, 16, 32},
    {"TCipher_TEAN", "TEA extended", "", 8, 16, 32},
    {"TCipher_Twofish", "Twofish", "", 16, 32, 4256},
};

const TExpectedCipher* Expected(std::string_view ClassName) {
    for (const auto& E : kExpected)
        if (ClassName == E.ClassName) return &E;
    return nullptr;
}

// The registered classes, read when the tests are listed (the library starts for that).
std::vector<TCipherClass> RegisteredCiphers() {
    InitLibrary();
    std::vector<TCipherClass> Classes;
    for (const auto& Entry : CipherClassList()) Classes.push_back(Entry.Class);
    return Classes;
}

std::string NotInitializedMessage(std::string_view ClassName) {
    return std::string(ClassName) + " is not initialized call Init() or InitKey() before.";
}

// Raises ECipherException 3 with the message naming the class.
template <class F> void ExpectNotInitialized(const TCipher& Cipher, F&& Call) {
    try {
        Call();
        ADD_FAILURE() << "no ECipherException";
    } catch (const ECipherException& E) {
        EXPECT_EQ(E.ErrorNumber, 3);
        EXPECT_EQ(E.Message(), NotInitializedMessage(Cipher.ClassName()));
    }
}

const std::vector<std::size_t>& Lengths() {
    static const std::vector<std::size_t> L = [] {
        std::vector<std::size_t> V;
        for (std::size_t n = 0; n <= 33; ++n) V.push_back(n);
        for (std::size_t n : {4095, 4096, 4097, 8200}) V.push_back(n);
        return V;
    }();
    return L;
}

// Where a run of Size bytes is cut into calls: pieces around the block size and a large one.
std::vector<std::size_t> Pieces(std::size_t Size, std::size_t B) {
    const std::size_t Pattern[] = {1, B > 1 ? B - 1 : 2, B, B + 1, 2 * B + 3, 3, 4096};
    std::vector<std::size_t> Result;
    for (std::size_t Done = 0, k = 0; Done < Size; ++k) {
        const std::size_t Piece = std::min(Pattern[k % std::size(Pattern)], Size - Done);
        Result.push_back(Piece);
        Done += Piece;
    }
    return Result;
}

class EveryCipher : public ::testing::TestWithParam<TCipherClass> {
protected:
    std::shared_ptr<TCipher> New() const {
        auto Cipher = GetParam()->Create();
        EXPECT_EQ(Cipher->ClassType(), GetParam());
        return Cipher;
    }
    // A cipher keyed with a key as long as the class takes, so that every key byte counts.
    std::shared_ptr<TCipher> Keyed(TCipherMode Mode) const {
        auto Cipher = New();
        const TBytes Key = RandomBytes(static_cast<std::size_t>(GetParam()->KeySize), 7);
        Cipher->Init(Key.data(), static_cast<int32_t>(Key.size()), nullptr);
        Cipher->Mode = Mode;
        return Cipher;
    }
    std::size_t B() const { return static_cast<std::size_t>(GetParam()->BlockSize); }
    TBytes FeedbackOf(TCipher& Cipher) const {
        return TBytes(Cipher.Feedback(), Cipher.Feedback() + B());
    }
};

TEST_P(EveryCipher, ObjectsTakeTheirSizesFromTheClass) {
    auto Cipher = New();
    EXPECT_EQ(Cipher->ClassName(), GetParam()->ClassName);
    EXPECT_EQ(Cipher->BlockSize(), GetParam()->BlockSize);
    EXPECT_EQ(Cipher->KeySize(), GetParam()->KeySize);
    EXPECT_EQ(Cipher->ScheduleSize(), GetParam()->ScheduleSize);
    EXPECT_EQ(TCipher::MaxKeyBytes(GetParam()), GetParam()->KeySize);
    EXPECT_GT(GetParam()->BlockSize, 0);
    EXPECT_GT(GetParam()->KeySize, 0);
    EXPECT_EQ(Cipher->Mode, cmCTS);
    EXPECT_FALSE(Cipher->Initialized());
    // A new cipher is cleared: vector and feedback all 0xFF, work block and schedule zeros.
    EXPECT_EQ(FeedbackOf(*Cipher), TBytes(B(), 0xFF));
    EXPECT_EQ(TBytes(Cipher->InitVector(), Cipher->InitVector() + B()), TBytes(B(), 0xFF));
    EXPECT_EQ(TBytes(Cipher->WorkBlock(), Cipher->WorkBlock() + B()), TBytes(B(), 0));
    const uint8_t* K = Cipher->KeySchedule();
    EXPECT_TRUE(std::all_of(K, K + Cipher->ScheduleSize(), [](uint8_t X) { return X == 0; }));
}

TEST_P(EveryCipher, BlockRoutinesAreInverses) {
    for (int32_t KeyBytes : {1, GetParam()->KeySize}) {
        auto Cipher = New();
        const TBytes Key = RandomBytes(static_cast<std::size_t>(KeyBytes), 11);
        Cipher->Init(Key.data(), KeyBytes, nullptr);
        ASSERT_TRUE(Cipher->Initialized());
        for (unsigned Seed = 0; Seed < 8; ++Seed) {
            const TBytes Plain = RandomBytes(B(), Seed);
            TBytes X = Plain;
            // Each block call from the state of the key: a class whose block routines move
            // their state (SCOP) is brought back to it by ResetFeedback, the others keep it.
            Cipher->ResetFeedback();
            Cipher->EncodeBlock(X.data());
            EXPECT_NE(X, Plain);
            Cipher->ResetFeedback();
            Cipher->DecodeBlock(X.data());
            EXPECT_EQ(X, Plain);
        }
    }
}

TEST_P(EveryCipher, KnownAnswerIsItsCodingOfTestBlock) {
    if (!GetParam()->KnownAnswerBlock) {
        // Only the test-only classes keep none.
        EXPECT_EQ(Expected(GetParam()->ClassName), nullptr);
        return;
    }
    const std::string_view Name = GetParam()->ClassName;
    auto Cipher = New();
    Cipher->Init(Name.data(), static_cast<int32_t>(Name.size()), nullptr);
    const TBytes Block(TestBlock, TestBlock + 32);
    TModeModel Model(*Cipher);
    const TBytes Expected = Model.Code(cmCTS, false, Block, TBytes(32));
    EXPECT_EQ(ToHex(GetParam()->KnownAnswerBlock, 32), ToHex(Expected.data(), 32));
    TBytes Coded = Block;
    Cipher->EncodeData(Coded.data(), Coded.data(), 32);
    EXPECT_EQ(Coded, Expected);
}

TEST_P(EveryCipher, CodingBeforeAKeyRaisesError3) {
    auto Cipher = New();
    TBytes Buffer = RandomBytes(40, 1);
    const TBytes Before = Buffer;
    ExpectNotInitialized(*Cipher, [&] { Cipher->EncodeData(Buffer.data(), Buffer.data(), 40); });
    ExpectNotInitialized(*Cipher, [&] { Cipher->DecodeData(Buffer.data(), Buffer.data(), 40); });
    ExpectNotInitialized(*Cipher, [&] { Cipher->EncodeData(Buffer.data(), Buffer.data(), 0); });
    for (TCodeAction Action : {caEncode, caDecode, caScramble, caCalculate, caWipe})
        ExpectNotInitialized(*Cipher, [&] { Cipher->ProcessBuffer(Buffer.data(), 40, Action); });
    EXPECT_EQ(Buffer, Before);
    EXPECT_EQ(FeedbackOf(*Cipher), TBytes(B(), 0xFF));
}

// Blowfish spreads its key cyclically over its tables, which needs at least one key byte:
// with none it stays uninitialised. Every other class keys an all-empty key like any other.
TEST_P(EveryCipher, AKeyOfNoBytes) {
    const bool Refuses = GetParam()->ClassName == "TCipher_Blowfish";
    const TBytes Key = RandomBytes(16, 3);
    TBytes First;
    for (int32_t Size : {0, -5}) {
        auto Cipher = Keyed(cmCTS); // a key first: Init with no bytes must replace it
        ASSERT_TRUE(Cipher->Initialized());
        Cipher->Init(Key.data(), Size, nullptr);
        TBytes Buffer = RandomBytes(9, 2);
        if (Refuses) {
            EXPECT_FALSE(Cipher->Initialized());
            ExpectNotInitialized(*Cipher,
                                 [&] { Cipher->EncodeData(Buffer.data(), Buffer.data(), 9); });
            continue;
        }
        ASSERT_TRUE(Cipher->Initialized());
        Cipher->EncodeData(Buffer.data(), Buffer.data(), 9);
        auto Fresh = New();
        Fresh->Init(nullptr, 0, nullptr);
        TBytes Again = RandomBytes(9, 2);
        Fresh->EncodeData(Again.data(), Again.data(), 9);
        EXPECT_EQ(Buffer, Again); // nothing of the earlier key remains
        if (First.empty())
            First = Buffer;
        else
            EXPECT_EQ(Buffer, First); // a negative size counts as 0
    }
}

TEST_P(EveryCipher, EveryModeMatchesThePlainModelAndComesBack) {
    for (TCipherMode Mode : kAllModes) {
        SCOPED_TRACE(ModeName(Mode));
        auto Cipher = Keyed(Mode);
        const TBytes Start = FeedbackOf(*Cipher);
        for (std::size_t Size : Lengths()) {
            SCOPED_TRACE("length " + std::to_string(Size));
            const TBytes Plain = RandomBytes(Size, static_cast<unsigned>(Size + 100 * Mode));
            const TBytes Sentinel(Size, 0x5A);
            const auto N = static_cast<int32_t>(Size);

            // One call, out of place.
            Cipher->ResetFeedback();
            TModeModel Model(*Cipher);
            const TBytes Expected = Model.Code(Mode, false, Plain, Sentinel);
            TBytes Coded = Sentinel;
            Cipher->EncodeData(Plain.data(), Coded.data(), N);
            ASSERT_EQ(Coded, Expected);
            ASSERT_EQ(FeedbackOf(*Cipher), Model.Feedback());
            const TBytes Mac = Model.Feedback();

            // One call, in place.
            Cipher->ResetFeedback();
            TBytes InPlace = Plain;
            Cipher->EncodeData(InPlace.data(), InPlace.data(), N);
            ASSERT_EQ(InPlace, IsMacMode(Mode) ? Plain : Expected);
            ASSERT_EQ(FeedbackOf(*Cipher), Mac);

            // Back again, out of place and in place; the MAC modes give the same MAC.
            Cipher->ResetFeedback();
            TModeModel Back(*Cipher);
            const TBytes Source = IsMacMode(Mode) ? Plain : Expected;
            const TBytes ExpectedBack = Back.Code(Mode, true, Source, Sentinel);
            TBytes Decoded = Sentinel;
            Cipher->DecodeData(Source.data(), Decoded.data(), N);
            ASSERT_EQ(Decoded, ExpectedBack);
            ASSERT_EQ(Decoded, IsMacMode(Mode) ? Sentinel : Plain);
            ASSERT_EQ(FeedbackOf(*Cipher), Back.Feedback());
            if (IsMacMode(Mode)) {
                ASSERT_EQ(FeedbackOf(*Cipher), Mac);
            }
            Cipher->ResetFeedback();
            Cipher->DecodeData(InPlace.data(), InPlace.data(), N);
            ASSERT_EQ(InPlace, Plain);

            // In chunks, cut the same way both ways.
            Cipher->ResetFeedback();
            TModeModel Chunked(*Cipher);
            TBytes Buffer = Plain, ExpectedChunks;
            std::size_t Pos = 0;
            for (std::size_t Piece : Pieces(Size, B())) {
                const TBytes In(Plain.begin() + Pos, Plain.begin() + Pos + Piece);
                const TBytes Out = Chunked.Code(Mode, false, In, In);
                ExpectedChunks.insert(ExpectedChunks.end(), Out.begin(), Out.end());
                Cipher->EncodeData(Buffer.data() + Pos, Buffer.data() + Pos,
                                   static_cast<int32_t>(Piece));
                Pos += Piece;
            }
            ASSERT_EQ(Buffer, ExpectedChunks);
            ASSERT_EQ(FeedbackOf(*Cipher), Chunked.Feedback());
            Cipher->ResetFeedback();
            Pos = 0;
            for (std::size_t Piece : Pieces(Size, B())) {
                Cipher->DecodeData(Buffer.data() + Pos, Buffer.data() + Pos,
                                   static_cast<int32_t>(Piece));
                Pos += Piece;
            }
            ASSERT_EQ(Buffer, Plain);
            if (IsMacMode(Mode)) {
                ASSERT_EQ(FeedbackOf(*Cipher), Chunked.Feedback());
            }
        }
        // ResetFeedback brings back the vector the runs started from.
        Cipher->ResetFeedback();
        EXPECT_EQ(FeedbackOf(*Cipher), Start);
    }
}

TEST_P(EveryCipher, DriverRunsComeBackAndKeepTheirLength) {
    for (TCipherMode Mode : kAllModes) {
        SCOPED_TRACE(ModeName(Mode));
        auto Cipher = Keyed(Mode);
        for (std::size_t Size : {0, 1, 17, 4097}) {
            const TBytes Plain = RandomBytes(Size, static_cast<unsigned>(Size));
            TBytes Buffer = Plain;
            const auto N = static_cast<int32_t>(Size);
            EXPECT_EQ(Cipher->ProcessBuffer(Buffer.data(), N, caEncode), N);
            const TBytes Mac(Cipher->WorkBlock(), Cipher->WorkBlock() + B());
            EXPECT_EQ(Cipher->ProcessBuffer(Buffer.data(), N, caDecode), N);
            EXPECT_EQ(Buffer, Plain);
            if (IsMacMode(Mode) && Size > 0) {
                EXPECT_EQ(TBytes(Cipher->WorkBlock(), Cipher->WorkBlock() + B()), Mac);
            }
            // Every run starts from the vector: the same data codes the same way again.
            TBytes Again = Plain, Twice = Plain;
            Cipher->ProcessBuffer(Again.data(), N, caEncode);
            Cipher->ProcessBuffer(Twice.data(), N, caEncode);
            EXPECT_EQ(Again, Twice);
        }
    }
}

// caCalculate encodes a buffer in place as EncodeData does (the MAC modes write nothing) and
// goes on from where the chain stands, while a stream is coded in the driver's chunks and
// never written back.
TEST_P(EveryCipher, CalculateEncodesABufferInPlaceAndOnlyReadsAStream) {
    const std::size_t Chunk = 4096 / B() * B();
    for (TCipherMode Mode : kAllModes) {
        SCOPED_TRACE(ModeName(Mode));
        auto Cipher = Keyed(Mode);
        for (std::size_t Size : {0, 1, 17, 4097, 9000}) {
            SCOPED_TRACE("length " + std::to_string(Size));
            const TBytes Plain = RandomBytes(Size, static_cast<unsigned>(Size + 5));
            const auto N = static_cast<int32_t>(Size);
            TModeModel Model(*Cipher);
            const TBytes Expected = Model.Code(Mode, false, Plain, Plain);
            TBytes Buffer = Plain;
            EXPECT_EQ(Cipher->ProcessBuffer(Buffer.data(), N, caCalculate), N);
            ASSERT_EQ(Buffer, Expected);
            ASSERT_EQ(FeedbackOf(*Cipher), Model.Feedback());

            // The stream's chunks modelled over a twin of the cipher.
            auto Twin = Keyed(Mode);
            TModeModel Streamed(*Twin, false);
            for (std::size_t Pos = 0; Pos < Size; Pos += Chunk) {
                const TBytes In(Plain.begin() + Pos, Plain.begin() + std::min(Size, Pos + Chunk));
                Streamed.Code(Mode, false, In, In);
            }
            auto Streaming = Keyed(Mode);
            TMemoryStream Source, Dest;
            Source.WriteBuffer(Plain.data(), N);
            Dest.WriteBuffer("dest", 4);
            Streaming->ProcessStream(&Source, &Dest, -1, caCalculate);
            ASSERT_EQ(TBytes(Source.Memory(), Source.Memory() + Size), Plain);
            ASSERT_EQ(Dest.Size(), 4);
            ASSERT_EQ(FeedbackOf(*Streaming), Streamed.Feedback());
        }
    }
}

TEST_P(EveryCipher, InitKeyKeysWithTheDigestAndOverwritesIt) {
    const std::string Password = "correct horse";
    THash_RipeMD256 Reference;
    Reference.Reset();
    Reference.Update(Password.data(), static_cast<int32_t>(Password.size()));
    Reference.Finish();
    const TBytes Digest(Reference.DigestBytes(), Reference.DigestBytes() + 32);
    for (TCipherMode Mode : kAllModes) {
        SCOPED_TRACE(ModeName(Mode));
        auto Cipher = New();
        Cipher->Mode = Mode;
        Cipher->InitKey(Password, nullptr);
        ASSERT_TRUE(Cipher->Initialized());
        EXPECT_TRUE(Cipher->GetStateBit(0));
        // The key is the first min(32, KeySize) digest bytes.
        auto Direct = New();
        Direct->Mode = Mode;
        Direct->Init(Digest.data(), std::min(32, Cipher->KeySize()), nullptr);
        EXPECT_EQ(TBytes(Cipher->InitVector(), Cipher->InitVector() + B()),
                  TBytes(Direct->InitVector(), Direct->InitVector() + B()));
        EXPECT_EQ(FeedbackOf(*Cipher), FeedbackOf(*Direct));
        // The raw digest does not stay in the key hash: it is coded over (or wiped, where the
        // MAC modes write nothing).
        TModeModel Model(*Direct);
        const TBytes Overwritten =
            IsMacMode(Mode) ? TBytes(32, 0) : Model.Code(Mode, false, Digest, Digest);
        const uint8_t* Left = Cipher->KeyHashObject()->DigestBytes();
        EXPECT_EQ(TBytes(Left, Left + 32), Overwritten);
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryCipher, ::testing::ValuesIn(RegisteredCiphers()),
                         [](const ::testing::TestParamInfo<TCipherClass>& Info) {
                             return std::string(Info.param->ClassName);
                         });
INSTANTIATE_TEST_SUITE_P(TestOnly, EveryCipher,
                         ::testing::Values(&TCipher_TestWide::ClassInfo,
                                           &TCipher_TestOdd::ClassInfo,
                                           &TCipher_TestBytes::ClassInfo),
                         [](const ::testing::TestParamInfo<TCipherClass>& Info) {
                             return std::string(Info.param->ClassName);
                         });

TEST(CipherRegistryAsAWhole, HoldsTheLibrarysClassesInItsOrder) {
    const auto& List = CipherClassList();
    ASSERT_GE(List.size(), 1u);
    std::size_t Next = 0; // the registered classes stand in the table's order
    for (const TCipherEntry& Entry : List) {
        const TExpectedCipher* E = Expected(Entry.Class->ClassName);
        ASSERT_NE(E, nullptr) << Entry.Class->ClassName << " is missing from kExpected";
        const auto Index = static_cast<std::size_t>(E - kExpected);
        EXPECT_GE(Index, Next) << Entry.Class->ClassName << " out of order";
        Next = Index + 1;
        EXPECT_EQ(Entry.Text, std::string(E->DisplayName) + "=" + E->Comment);
        EXPECT_EQ(Entry.Class->BlockSize, E->BlockSize) << E->ClassName;
        EXPECT_EQ(Entry.Class->KeySize, E->KeySize) << E->ClassName;
        EXPECT_EQ(Entry.Class->ScheduleSize, E->ScheduleSize) << E->ClassName;
        EXPECT_EQ(CipherDisplayName(Entry.Class), E->DisplayName);
        EXPECT_EQ(CipherClassByName(E->ClassName), Entry.Class);
        EXPECT_EQ(CipherClassByName(E->DisplayName), Entry.Class);
    }
    for (std::size_t i = 0; i < List.size(); ++i)
        for (std::size_t j = i + 1; j < List.size(); ++j) EXPECT_NE(List[i].Class, List[j].Class);
    EXPECT_EQ(DefaultCipherClass(), &TCipher_Blowfish::ClassInfo);
}

} // namespace

namespace {

// The registry's rules, shown with the test-only classes; the library's own registry comes
// back afterwards.
class CipherRegistryRules : public ::testing::Test {
protected:
    void TearDown() override {
        FinalizeCipherUnit();
        InitCipherUnit();
    }
};

TEST_F(CipherRegistryRules, FindsByShortClassNameOrDisplayNameIgnoringCase) {
    for (const char* Name :
         {"Blowfish", "BLOWFISH", "blowFish", "TCipher_Blowfish", "tcipher_blowfish", "x_blowfish"})
        EXPECT_EQ(CipherClassByName(Name), &TCipher_Blowfish::ClassInfo) << Name;
    EXPECT_EQ(CipherClassByName("Twofish-ish"), nullptr);
    EXPECT_EQ(CipherClassByName(""), nullptr);
    ASSERT_TRUE(RegisterCipherClass(&TCipher_TestWide::ClassInfo, "Test-Wide", "for tests"));
    EXPECT_EQ(CipherClassList().back().Text, "Test-Wide=for tests");
    EXPECT_EQ(CipherClassByName("test-wide"), &TCipher_TestWide::ClassInfo);
    EXPECT_EQ(CipherClassByName("TestWide"), &TCipher_TestWide::ClassInfo);
    EXPECT_EQ(CipherClassByName("TCipher_TestWide"), &TCipher_TestWide::ClassInfo);
    // Everything up to the first underscore is cut, so this looks for "Wide".
    EXPECT_EQ(CipherClassByName("Test_Wide"), nullptr);
    EXPECT_EQ(CipherDisplayName(&TCipher_TestWide::ClassInfo), "Test-Wide");
}

TEST_F(CipherRegistryRules, RegisteringAgainReplacesTheEntryInPlace) {
    ASSERT_TRUE(RegisterCipherClass(&TCipher_TestWide::ClassInfo, "Wide", ""));
    ASSERT_TRUE(RegisterCipherClass(&TCipher_TestOdd::ClassInfo, "Odd", ""));
    const std::size_t Count = CipherClassList().size();
    ASSERT_TRUE(RegisterCipherClass(&TCipher_TestWide::ClassInfo, " \t Broad \n", " kept "));
    ASSERT_EQ(CipherClassList().size(), Count);
    EXPECT_EQ(CipherClassList()[Count - 2].Class, &TCipher_TestWide::ClassInfo);
    EXPECT_EQ(CipherClassList()[Count - 2].Text, "Broad= kept ");
    // A display name of blanks only: the class name without "T" and up to its underscore.
    ASSERT_TRUE(RegisterCipherClass(&TCipher_TestOdd::ClassInfo, "   ", ""));
    EXPECT_EQ(CipherClassList()[Count - 1].Text, "TestOdd=");
    EXPECT_FALSE(RegisterCipherClass(nullptr, "Nothing", ""));
    EXPECT_EQ(CipherClassList().size(), Count);
}

TEST_F(CipherRegistryRules, AnUnregisteredClassShowsItsShortClassName) {
    EXPECT_EQ(CipherDisplayName(&TCipher_TestOdd::ClassInfo), "TestOdd");
    EXPECT_EQ(CipherDisplayName(nullptr), "");
}

TEST_F(CipherRegistryRules, FinalizingFreesTheListAndALaterUseStartsEmpty) {
    FinalizeCipherUnit();
    EXPECT_TRUE(CipherClassList().empty());
    EXPECT_EQ(CipherClassByName("Blowfish"), nullptr);
    EXPECT_EQ(DefaultCipherClass(), &TCipher_Blowfish::ClassInfo);
    InitCipherUnit();
    EXPECT_EQ(CipherClassByName("Blowfish"), &TCipher_Blowfish::ClassInfo);
}

} // namespace
