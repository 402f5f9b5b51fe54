/*
 * Tests TProtection's coding runs (ProcessBuffer, ProcessStream, ProcessFile and ProcessString)
 * through TCounter, a subclass that xors each byte with a value from its position in the run, so
 * Expected predicts the output however the run is cut. Each run calls BeginCoding, then CodeChunk
 * per chunk, then EndCoding; the tests check that EndCoding still runs when a chunk or a read
 * throws, and that a throwing BeginCoding leaves no trace. ProcessStream reports progress through
 * the process-wide ProgressHandler, which ProgressRecorder captures and clears afterwards. Chain
 * tests check that linked protections refuse cycles, keep their target alive and receive the base
 * class's hooks.
 */
#include "crypto/Protection.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TempFolder.h"
#include "TestBytes.h"
#include "crypto/StringFormat.h"

using namespace keplo;
using test::RandomText;
namespace fs = std::filesystem;

namespace {

// Codes each byte with a running counter, so its output depends on a byte's place in the run
// but not on how the run is cut into chunks; it logs every hook.
class TCounter : public TProtection {
public:
    using TProtection::TProtection;
    std::string_view ClassName() const override { return "TCounter"; }
    // Resets the position counter and sum so every run starts its xor sequence at zero; throwing
    // before logging lets a test show that a failed begin leaves the log empty.
    void BeginCoding(TCodeAction Action) override {
        if (FailBegin) throw EProtection("begin failed");
        Log.push_back("begin " + std::to_string(Action));
        Next = 0;
        Sum = 0;
        TProtection::BeginCoding(Action);
    }
    // The base hook runs first and the entry is logged after it, so an "end" entry means the base
    // EndCoding returned.
    void EndCoding(TCodeAction Action) override {
        TProtection::EndCoding(Action);
        Log.push_back("end " + std::to_string(Action));
    }
    // Records the size before anything else, so a failing chunk is still counted; FailAtChunk is
    // compared with the 1-based count, so 2 throws on the second chunk. The base CodeChunk, which
    // reaches a chained protection, runs before this class's coding on encode and after it on
    // decode, so decoding undoes the layers in reverse order.
    void CodeChunk(uint8_t* Buffer, int32_t Size, TCodeAction Action) override {
        Chunks.push_back(Size);
        if (FailAtChunk == static_cast<int>(Chunks.size())) throw EProtection("chunk failed");
        if (Action != caDecode) TProtection::CodeChunk(Buffer, Size, Action);
        for (int32_t i = 0; i < Size; ++i) {
            Sum += Buffer[i];
            // Sum adds the input bytes before they are coded, so on caCalculate it is the sum of
            // the data read; the xor value keeps only eight bits, e.g. position 40 gives 281,
            // which acts as 25.
            if (Action != caCalculate) Buffer[i] = static_cast<uint8_t>(Buffer[i] ^ (Next * 7 + 1));
            ++Next;
        }
        if (Action == caDecode) TProtection::CodeChunk(Buffer, Size, Action);
    }
    std::vector<std::string> Log;
    std::vector<int32_t> Chunks;
    int FailAtChunk = 0;
    bool FailBegin = false;
    uint32_t Next = 0;
    uint64_t Sum = 0;
};

// TCounter's output for a whole run computed position by position; applying it twice gives the
// input back.
std::string Expected(const std::string& Plain) {
    std::string S = Plain;
    for (std::size_t i = 0; i < S.size(); ++i)
        S[i] = static_cast<char>(static_cast<uint8_t>(S[i]) ^ static_cast<uint8_t>(i * 7 + 1));
    return S;
}

// One progress call's arguments; the defaulted equality lets whole report sequences be compared at
// once.
struct TReport {
    int64_t Current, Maximal;
    bool operator==(const TReport&) const = default;
};

// Records what the process-wide handler receives for the duration of a test.
class ProgressRecorder {
public:
    // The callback captures this, so the recorder must outlive the runs it records; the destructor
    // clears the handler so the capture is never called afterwards. HasOwner false means no owner
    // object is consulted before calling.
    ProgressRecorder() {
        ProgressHandler.Callback = [this](TProtection*, int64_t C, int64_t M) {
            Reports.push_back({C, M});
        };
        ProgressHandler.HasOwner = false;
    }
    ~ProgressRecorder() { ProgressHandler = {}; }
    std::vector<TReport> Reports;
};

// Rewinds after writing because ProcessStream starts at the stream's current position.
TMemoryStream StreamOf(const std::string& Bytes) {
    TMemoryStream S;
    S.WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
    S.SetPosition(0);
    return S;
}

// The whole content, whatever the current position.
std::string BytesOf(TMemoryStream& S) {
    return std::string(reinterpret_cast<char*>(S.Memory()), static_cast<std::size_t>(S.Size()));
}

// A stream that delivers at most MaxRead bytes per read, as a pipe does, and can fail.
class TTrickleStream : public TMemoryStream {
public:
    // Each read asks for at most MaxRead bytes, so one 4096-byte chunk takes several reads;
    // FailAfter is checked against the position before the read, so a read starting at or past it
    // throws while earlier ones succeed, and -1 turns this off.
    int32_t Read(void* Buffer, int32_t Count) override {
        if (FailAfter >= 0 && Position() >= FailAfter) throw EReadError("Stream read error");
        return TMemoryStream::Read(Buffer, std::min(Count, MaxRead));
    }
    int32_t MaxRead = 1000;
    int64_t FailAfter = -1;
};

} // namespace

// ---- ownership and chains ----

TEST(Protection, ChainsRefuseCircles) {
    auto A = std::make_shared<TCounter>();
    auto B = std::make_shared<TCounter>();
    auto C = std::make_shared<TCounter>(B);
    // C was built with B as its chain, so this gives A -> C -> B, and linking B back to A would
    // close a cycle.
    A->SetChainedProtection(C); // A -> C -> B
    try {
        B->SetChainedProtection(A);
        FAIL() << "circular chain accepted";
    } catch (const EProtection& E) {
        EXPECT_STREQ(E.what(), "Circular Protection detected, Protection Object is invalid.");
    }
    EXPECT_EQ(B->ChainedProtection(), nullptr); // unchanged
    // A protection chained to itself is the shortest cycle and is refused the same way, leaving
    // A's link to C in place.
    EXPECT_THROW(A->SetChainedProtection(A), EProtection);
    EXPECT_EQ(A->ChainedProtection(), C);
    A->SetChainedProtection(C); // the same again: nothing changes
    EXPECT_EQ(A->ChainedProtection(), C);
    A->SetChainedProtection(nullptr);
    EXPECT_EQ(A->ChainedProtection(), nullptr);
}

TEST(Protection, AChainLinkKeepsItsTargetAlive) {
    auto Outer = std::make_shared<TCounter>();
    std::weak_ptr<TProtection> Watch;
    {
        auto Inner = std::make_shared<TCounter>();
        Watch = Inner;
        Outer->SetChainedProtection(Inner);
    }
    // Inner's scope has ended, yet Outer's link still owns it, so the weak pointer stays live; the
    // templated form also requires the object to be a TCounter.
    EXPECT_TRUE(IsLiveObject(Watch));
    EXPECT_TRUE(IsLiveObject<TCounter>(Watch));
    Outer->SetChainedProtection(nullptr); // the last reference goes
    EXPECT_FALSE(IsLiveObject(Watch));
    EXPECT_FALSE(IsLiveObject(std::weak_ptr<TProtection>()));
    // Nothing else owns this temporary shared_ptr, so the weak pointer expires at the end of the
    // statement.
    std::weak_ptr<TProtection> Plain = std::make_shared<TProtection>();
    EXPECT_FALSE(IsLiveObject(Plain)); // gone at once
    auto Base = std::make_shared<TProtection>();
    EXPECT_TRUE(IsLiveObject(std::weak_ptr<TProtection>(Base)));
    EXPECT_FALSE(IsLiveObject<TCounter>(std::weak_ptr<TProtection>(Base))); // another class
}

TEST(Protection, TheBasePassesHooksToItsChain) {
    auto Inner = std::make_shared<TCounter>();
    // The base class codes nothing itself; Outer's ProcessBuffer runs Inner's hooks and chunk
    // coding, so the data comes out as TCounter codes it and Inner logs caEncode as 0.
    TProtection Outer(Inner);
    std::string Data = "abc";
    EXPECT_EQ(Outer.ProcessBuffer(Data.data(), 3, caEncode), 3);
    EXPECT_EQ(Data, Expected("abc"));
    EXPECT_EQ(Inner->Log, (std::vector<std::string>{"begin 0", "end 0"}));
    TProtection Alone;
    EXPECT_EQ(Alone.ProcessBuffer(Data.data(), 3, caWipe), 3); // nothing to do
    EXPECT_EQ(Data, Expected("abc"));
}

// ---- ProcessBuffer ----

TEST(Protection, ProcessBufferEndsTheRunAlsoWhenCodingFails) {
    TCounter P;
    std::string Data = "hello";
    EXPECT_EQ(P.ProcessBuffer(Data.data(), 5, caEncode), 5);
    // BeginCoding restarts the positions at zero, so decoding with the same instance undoes the
    // encoding.
    EXPECT_EQ(P.ProcessBuffer(Data.data(), 5, caDecode), 5);
    EXPECT_EQ(Data, "hello");
    EXPECT_EQ(P.ProcessBuffer(Data.data(), 0, caCalculate), 0);
    P.Log.clear();
    P.Chunks.clear();
    // The first chunk throws, yet the log shows EndCoding ran with the same action, caScramble
    // logged as 2.
    P.FailAtChunk = 1;
    EXPECT_THROW(P.ProcessBuffer(Data.data(), 5, caScramble), EProtection);
    EXPECT_EQ(P.Log, (std::vector<std::string>{"begin 2", "end 2"}));
}

// ---- ProcessStream ----

TEST(Protection, ProcessStreamReportsInOrder) {
    ProgressRecorder Progress;
    TCounter P;
    // One byte past the 4096-byte chunk forces a second chunk of one byte.
    const int64_t N = 4096 + 1;
    const std::string Plain = RandomText(N, 1);
    auto S = StreamOf(Plain);
    // Size -1 codes to the end of the source, and a null Dest writes the coded bytes back into the
    // source. Progress comes as {0,N} before the first chunk, the running total after each chunk,
    // and a closing {0,0}.
    P.ProcessStream(&S, nullptr, -1, caEncode);
    EXPECT_EQ(BytesOf(S), Expected(Plain));
    EXPECT_EQ(P.Chunks, (std::vector<int32_t>{4096, 1}));
    EXPECT_EQ(Progress.Reports, (std::vector<TReport>{{0, N}, {4096, N}, {N, N}, {0, 0}}));
    EXPECT_EQ(P.Log, (std::vector<std::string>{"begin 0", "end 0"}));
}

TEST(Protection, ProcessStreamEdgeCases) {
    ProgressRecorder Progress;
    TCounter P;
    P.ProcessStream(nullptr, nullptr, 10, caEncode); // nothing at all
    EXPECT_TRUE(P.Log.empty());
    EXPECT_TRUE(Progress.Reports.empty());

    auto S = StreamOf("abc");
    // Size 0 still runs both hooks and reports start and end as {0,0}, leaving the data as it was.
    P.ProcessStream(&S, &S, 0, caEncode);
    EXPECT_EQ(Progress.Reports, (std::vector<TReport>{{0, 0}, {0, 0}}));
    EXPECT_EQ(P.Log, (std::vector<std::string>{"begin 0", "end 0"}));
    EXPECT_EQ(BytesOf(S), "abc");

    // Fewer bytes than asked for: coding stops at the end of the source.
    Progress.Reports.clear();
    S.SetPosition(1);
    P.ProcessStream(&S, &S, 10, caEncode);
    EXPECT_EQ(BytesOf(S), "a" + Expected("bc"));
    // The maximum stays at the requested 10 while the running total reaches only the 2 bytes
    // actually coded from position 1.
    EXPECT_EQ(Progress.Reports, (std::vector<TReport>{{0, 10}, {2, 10}, {0, 0}}));
}

TEST(Protection, ProcessStreamIntoAnotherStreamAndCalculate) {
    TCounter P;
    const std::string Plain = RandomText(10000, 7);
    auto Source = StreamOf(Plain);
    TMemoryStream Dest;
    Dest.WriteBuffer("xx", 2); // coding starts at the current positions
    P.ProcessStream(&Source, &Dest, -1, caEncode);
    EXPECT_EQ(BytesOf(Dest), "xx" + Expected(Plain));
    EXPECT_EQ(BytesOf(Source), Plain);

    // caCalculate only reads; Dest is never written.
    TMemoryStream Untouched;
    Source.SetPosition(0);
    P.ProcessStream(&Source, &Untouched, 10000, caCalculate);
    EXPECT_EQ(Untouched.Size(), 0);
    uint64_t Sum = 0;
    for (char C : Plain) Sum += static_cast<uint8_t>(C);
    // BeginCoding reset Sum, so it holds exactly this run's 10000 input bytes.
    EXPECT_EQ(P.Sum, Sum);
    EXPECT_EQ(BytesOf(Source), Plain);
}

TEST(Protection, ShortReadsKeepTheChunkBoundaries) {
    TCounter P;
    TTrickleStream S;
    const std::string Plain = RandomText(10000, 3);
    S.WriteBuffer(Plain.data(), 10000);
    P.ProcessStream(&S, &S, -1, caEncode);
    // Though each read returns at most 1000 bytes, reads are gathered into 4096-byte chunks: 10000
    // bytes give 4096, 4096 and 10000 - 8192 = 1808, the same for coding and calculating.
    EXPECT_EQ(P.Chunks, (std::vector<int32_t>{4096, 4096, 1808}));
    EXPECT_EQ(BytesOf(S), Expected(Plain));
    P.Chunks.clear();
    S.SetPosition(0);
    P.ProcessStream(&S, &S, -1, caCalculate);
    EXPECT_EQ(P.Chunks, (std::vector<int32_t>{4096, 4096, 1808}));
}

TEST(Protection, ProcessStreamFromAPipe) {
    int Fds[2];
    ASSERT_EQ(::pipe(Fds), 0);
    const std::string Plain = RandomText(20000, 9);
    // A second thread writes while the main thread reads, so reads meet a partly filled pipe.
    std::thread Writer([&] {
        // Small writes with pauses, so that reads come back short.
        for (std::size_t i = 0; i < Plain.size(); i += 777) {
            const std::size_t N = std::min<std::size_t>(777, Plain.size() - i);
            if (::write(Fds[1], Plain.data() + i, N) != static_cast<ssize_t>(N)) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::close(Fds[1]);
    });
    {
        // The read end is opened through its /proc/self/fd path so TFileStream can take it by
        // name.
        TFileStream Pipe("/proc/self/fd/" + std::to_string(Fds[0]), TFileMode::fmOpenRead);
        TMemoryStream Out;
        TCounter P;
        P.ProcessStream(&Pipe, &Out, static_cast<int64_t>(Plain.size()), caEncode);
        EXPECT_EQ(BytesOf(Out), Expected(Plain));
        // 20000 bytes give four full chunks and 20000 - 16384 = 3616; short pipe reads still fill
        // whole chunks.
        EXPECT_EQ(P.Chunks, (std::vector<int32_t>{4096, 4096, 4096, 4096, 3616}));
    }
    Writer.join();
    ::close(Fds[0]);
}

TEST(Protection, AFailureInTheMiddleStillEndsTheRun) {
    ProgressRecorder Progress;
    TCounter P;
    const std::string Plain = RandomText(3 * 4096, 5);
    auto S = StreamOf(Plain);
    // The second chunk throws; the first 4096 bytes were coded and written, the rest stay plain,
    // and progress stops after the first chunk's report, followed by the closing {0,0}.
    P.FailAtChunk = 2;
    EXPECT_THROW(P.ProcessStream(&S, &S, -1, caEncode), EProtection);
    EXPECT_EQ(P.Log, (std::vector<std::string>{"begin 0", "end 0"}));
    const int64_t N = 3 * 4096;
    EXPECT_EQ(Progress.Reports, (std::vector<TReport>{{0, N}, {4096, N}, {0, 0}}));
    // What was written before the failure stays written.
    EXPECT_EQ(BytesOf(S).substr(0, 4096), Expected(Plain).substr(0, 4096));
    EXPECT_EQ(BytesOf(S).substr(4096), Plain.substr(4096));

    // A read failure ends the same way.
    Progress.Reports.clear();
    P.Log.clear();
    P.Chunks.clear();
    P.FailAtChunk = 0;
    TTrickleStream T;
    T.WriteBuffer(Plain.data(), static_cast<int32_t>(Plain.size()));
    // Reads come 1000 bytes at a time, so the first read at or past 5000 throws while the second
    // chunk is being gathered, and the reports match the coding failure above.
    T.FailAfter = 5000;
    EXPECT_THROW(P.ProcessStream(&T, &T, -1, caEncode), EReadError);
    EXPECT_EQ(P.Log, (std::vector<std::string>{"begin 0", "end 0"}));
    EXPECT_EQ(Progress.Reports, (std::vector<TReport>{{0, N}, {4096, N}, {0, 0}}));
}

TEST(Protection, AFailingBeginCodingReportsNothing) {
    ProgressRecorder Progress;
    TCounter P;
    // BeginCoding throws before it logs; no start report appears, and no "end" entry either, so
    // progress begins only after BeginCoding succeeds.
    P.FailBegin = true;
    auto S = StreamOf("abc");
    EXPECT_THROW(P.ProcessStream(&S, &S, -1, caEncode), EProtection);
    EXPECT_TRUE(Progress.Reports.empty());
    EXPECT_TRUE(P.Log.empty());
}

TEST(Protection, AHandlerWhoseObjectHasGoneIsSkipped) {
    int Calls = 0;
    auto Owner = std::make_shared<int>(1);
    // With HasOwner set, the handler is called only while Owner lives, and it does not keep Owner
    // alive; the three-byte run gives three reports: start, one chunk, end.
    ProgressHandler.Callback = [&](TProtection*, int64_t, int64_t) { ++Calls; };
    ProgressHandler.Owner = Owner;
    ProgressHandler.HasOwner = true;
    TCounter P;
    auto S = StreamOf("abc");
    P.ProcessStream(&S, &S, -1, caEncode);
    EXPECT_EQ(Calls, 3);
    Owner.reset();
    // With the owner gone the callback is skipped, but the run still happens: decoding restores
    // the bytes.
    P.ProcessStream(&S, &S, -1, caDecode);
    EXPECT_EQ(Calls, 3);
    EXPECT_EQ(BytesOf(S), "abc");
    // Clears the process-wide handler so later tests start without it.
    ProgressHandler = {};
}

// ---- ProcessFile ----

namespace {

class ProtectionFile : public test::TFolderTest {};

} // namespace

// One instance is reused across three runs; they agree because BeginCoding restarts the positions
// each time.
TEST_F(ProtectionFile, BufferStreamAndFileGiveTheSameBytes) {
    const std::string Plain = RandomText(3 * 4096 + 123, 11);
    TCounter P;
    std::string Buffer = Plain;
    P.ProcessBuffer(Buffer.data(), static_cast<int32_t>(Buffer.size()), caEncode);
    auto S = StreamOf(Plain);
    P.ProcessStream(&S, &S, -1, caEncode);
    Put(Path("plain"), Plain);
    // With two names, the coded bytes go to the new file and the source is left as it was.
    P.ProcessFile(Path("plain"), Path("coded"), caEncode);
    EXPECT_EQ(Buffer, Expected(Plain));
    EXPECT_EQ(BytesOf(S), Buffer);
    EXPECT_EQ(Contents(Path("coded")), Buffer);
    EXPECT_EQ(Contents(Path("plain")), Plain);
    P.ProcessFile(Path("coded"), Path("back"), caDecode);
    EXPECT_EQ(Contents(Path("back")), Plain);
}

TEST_F(ProtectionFile, BlankDestCodesInPlace) {
    const std::string Plain = RandomText(5000, 2);
    TCounter P;
    // An empty Dest, or one of whitespace only, codes the source in place.
    for (const std::string& Blank : {std::string(), std::string(" \t\r\n ")}) {
        Put(Path("f"), Plain);
        P.ProcessFile(Path("f"), Blank, caEncode);
        EXPECT_EQ(Contents(Path("f")), Expected(Plain));
    }
    // caCalculate with a blank Dest only reads.
    Put(Path("f"), Plain);
    P.ProcessFile(Path("f"), "", caCalculate);
    EXPECT_EQ(Contents(Path("f")), Plain);
}

// Names are compared as given, so two names differing only in case are separate files and the
// source is not coded in place.
TEST_F(ProtectionFile, NamesThatDifferInCaseAreTwoFiles) {
    const std::string Plain = RandomText(100, 4);
    Put(Path("Data.bin"), Plain);
    Put(Path("data.BIN"), "other");
    TCounter P;
    P.ProcessFile(Path("Data.bin"), Path("data.BIN"), caEncode);
    EXPECT_EQ(Contents(Path("Data.bin")), Plain);
    EXPECT_EQ(Contents(Path("data.BIN")), Expected(Plain));
}

TEST_F(ProtectionFile, AnotherNameOfTheSameFileCodesItInPlace) {
    const std::string Plain = RandomText(9000, 6);
    fs::create_directory(Dir / "sub");
    Put(Path("f"), Plain);
    fs::create_hard_link(Dir / "f", Dir / "hard");
    fs::create_symlink(Dir / "f", Dir / "soft");
    TCounter P;
    // sub/../f, a hard link and a symbolic link all reach the same file; each is coded in place
    // rather than truncated as a new destination, which would lose the source.
    P.ProcessFile(Path("f"), Path("sub/../f"), caEncode);
    EXPECT_EQ(Contents(Path("f")), Expected(Plain)); // never truncated
    P.ProcessFile(Path("hard"), Path("f"), caDecode);
    EXPECT_EQ(Contents(Path("f")), Plain);
    P.ProcessFile(Path("f"), Path("soft"), caEncode);
    EXPECT_EQ(Contents(Path("f")), Expected(Plain));
    // caCalculate through another name reads the file and leaves it.
    P.ProcessFile(Path("f"), Path("hard"), caCalculate);
    EXPECT_EQ(Contents(Path("f")), Expected(Plain));
}

TEST_F(ProtectionFile, CalculateNeverCreatesDest) {
    Put(Path("f"), "some data");
    TCounter P;
    P.ProcessFile(Path("f"), Path("never"), caCalculate);
    EXPECT_FALSE(fs::exists(Path("never")));
    EXPECT_EQ(Contents(Path("f")), "some data");
}

TEST_F(ProtectionFile, ALongerDestEndsWithTheSource) {
    const std::string Plain = RandomText(5000, 8);
    Put(Path("src"), Plain);
    Put(Path("dst"), std::string(20000, 'z'));
    TCounter P;
    // The destination is cut to the coded length, so its 15000 trailing z bytes are gone.
    P.ProcessFile(Path("src"), Path("dst"), caEncode);
    EXPECT_EQ(Contents(Path("dst")), Expected(Plain));
}

TEST_F(ProtectionFile, OpenAndCreateFailures) {
    TCounter P;
    try {
        // A missing source fails before any hook runs and before the destination is created.
        P.ProcessFile(Path("missing"), Path("out"), caEncode);
        FAIL();
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Cannot open file " + Path("missing"));
    }
    EXPECT_FALSE(fs::exists(Path("out")));
    EXPECT_TRUE(P.Log.empty());
    Put(Path("src"), "data");
    try {
        // A destination in a folder that does not exist cannot be created; the source stays
        // untouched.
        P.ProcessFile(Path("src"), Path("no/dir/out"), caEncode);
        FAIL();
    } catch (const EFCreateError& E) {
        EXPECT_EQ(E.Message(), "Cannot create file " + Path("no/dir/out"));
    }
    EXPECT_EQ(Contents(Path("src")), "data");
}

TEST_F(ProtectionFile, AFailureLeavesTheDestinationCutToWhatWasWritten) {
    const std::string Plain = RandomText(3 * 4096, 10);
    Put(Path("src"), Plain);
    Put(Path("dst"), std::string(50000, 'z'));
    TCounter P;
    // The third chunk throws after two were written, and the 50000-byte destination is cut to
    // those 8192 bytes.
    P.FailAtChunk = 3;
    EXPECT_THROW(P.ProcessFile(Path("src"), Path("dst"), caEncode), EProtection);
    EXPECT_EQ(Contents(Path("dst")), Expected(Plain).substr(0, 2 * 4096));
    EXPECT_EQ(P.Log, (std::vector<std::string>{"begin 0", "end 0"}));
}

// ---- ProcessString ----

TEST(Protection, ProcessStringCodesThroughTheTextEncoding) {
    TCounter P;
    EXPECT_EQ(P.ProcessString("", caEncode, 1), "");
    EXPECT_TRUE(P.Log.empty()); // no hook for empty input
    const std::string Plain = "secret text";
    const std::string Coded = P.ProcessString(Plain, caEncode, 1);
    EXPECT_EQ(Coded, Expected(Plain));
    EXPECT_EQ(P.ProcessString(Coded, caDecode, 1), Plain);
    // caCalculate gives the input itself in the encoding.
    EXPECT_EQ(P.ProcessString(Plain, caCalculate, 1), Plain);
    // An encoding that does not exist.
    try {
        // An unknown format ID throws EStringFormat, whose message quotes the ID.
        P.ProcessString(Plain, caEncode, 12345);
        FAIL();
    } catch (const EStringFormat& E) {
        EXPECT_STREQ(E.what(), "String Format \"12345\" not exists.");
    }
}

TEST(Protection, ProcessStringWithEveryEncoding) {
    TCounter P;
    const std::string Plain = RandomText(100, 12);
    // For each ID the coded bytes are formatted as text and decoding parses the text back first;
    // -1 is the ID that LibraryTest maps to the MIME64 format. caCalculate codes nothing, so it
    // returns the plain bytes formatted.
    for (int32_t ID : {1, 16, 1016, 4196, 21845, 22616, -1}) {
        const std::string Text = P.ProcessString(Plain, caEncode, ID);
        EXPECT_EQ(Text, BinaryToFormat(Expected(Plain), ID)) << ID;
        EXPECT_EQ(P.ProcessString(Text, caDecode, ID), Plain) << ID;
        EXPECT_EQ(P.ProcessString(Plain, caCalculate, ID), BinaryToFormat(Plain, ID)) << ID;
    }
    // Text that is not valid in the encoding fails before any hook runs.
    P.Log.clear();
    // Format 16 rejects this text, so conversion throws before BeginCoding and the log stays
    // empty.
    EXPECT_THROW(P.ProcessString("0x1G", caDecode, 16), EStringFormat);
    EXPECT_TRUE(P.Log.empty());
}
