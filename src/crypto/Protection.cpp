#include "crypto/Protection.h"

#include <algorithm>
#include <numeric>
#include <sys/stat.h>
#include <vector>

#include "base/Wipe.h"
#include "crypto/StringFormat.h"

namespace keplo {

TProgressEvent ProgressHandler;

void ReportProgress(TProtection* Sender, int64_t Current, int64_t Maximal) {
    if (!ProgressHandler) return;
    // A handler whose object has gone is skipped; its owner is kept alive during the call.
    std::shared_ptr<void> Owner;
    if (ProgressHandler.HasOwner) {
        Owner = ProgressHandler.Owner.lock();
        if (!Owner) return;
    }
    const auto Callback = ProgressHandler.Callback; // the handler may replace itself
    Callback(Sender, Current, Maximal);
}

TProtection::TProtection(std::shared_ptr<TProtection> Protection) {
    SetChainedProtection(std::move(Protection));
    EnabledActions = kAllActions;
}

TProtection::~TProtection() = default;

void TProtection::SetChainedProtection(std::shared_ptr<TProtection> Protection) {
    if (Protection == FChainedProtection) return;
    for (const TProtection* P = Protection.get(); P != nullptr; P = P->FChainedProtection.get()) {
        if (P == this)
            throw EProtection("Circular Protection detected, Protection Object is invalid.");
    }
    FChainedProtection = std::move(Protection);
}

void TProtection::BeginCoding(TCodeAction Action) {
    if (FChainedProtection) FChainedProtection->BeginCoding(Action);
}

void TProtection::EndCoding(TCodeAction Action) {
    if (FChainedProtection) FChainedProtection->EndCoding(Action);
}

void TProtection::CodeChunk(uint8_t* Buffer, int32_t Size, TCodeAction Action) {
    if (FChainedProtection) FChainedProtection->CodeChunk(Buffer, Size, Action);
}

namespace {

// Runs Body, then Close, also when Body fails; the caller then hears of Body's failure, not
// of one that Close raises after it.
template <class TBody, class TClose> void RunThenClose(const TBody& Body, const TClose& Close) {
    try {
        Body();
    } catch (...) {
        try {
            Close();
        } catch (...) {
            // the first failure is the one the caller hears of
        }
        throw;
    }
    Close();
}

} // namespace

int32_t TProtection::ProcessBuffer(void* Buffer, int32_t Size, TCodeAction Action) {
    BeginCoding(Action);
    RunThenClose([&] { CodeChunk(static_cast<uint8_t*>(Buffer), Size, Action); },
                 [&] { EndCoding(Action); });
    return Size;
}

namespace {

constexpr int32_t kChunkSize = 4096;

// The largest multiple of the chain's units (their least common multiple) not above 4,096:
// 4,096 itself for blocks of 8, 16 or 128 bytes, 4,092 for 3-Way's 12. A unit beyond 4,096
// (only a chain of unusual block sizes can have one) is a chunk of its own.
int32_t ChunkSizeOf(const TProtection& Protection) {
    constexpr int64_t kLargestUnit = 1 << 20;
    int64_t Unit = 1;
    std::shared_ptr<TProtection> Next;
    for (const TProtection* P = &Protection; P != nullptr; P = Next.get()) {
        Unit = std::min(std::lcm(Unit, int64_t(std::max(P->ChunkUnit(), 1))), kLargestUnit);
        Next = P->ChainedProtection();
    }
    return static_cast<int32_t>(Unit >= kChunkSize ? Unit : kChunkSize / Unit * Unit);
}

// Fills the chunk up to Count bytes or the end of the stream: a pipe that delivers less than
// asked must not move the chunk boundaries (a chained cipher's output depends on them).
int32_t ReadChunk(TStream& Source, uint8_t* Buffer, int32_t Count) {
    int32_t Done = 0;
    while (Done < Count) {
        const int32_t N = Source.Read(Buffer + Done, Count - Done);
        if (N <= 0) break;
        Done += N;
    }
    return Done;
}

// Repositions only when needed, so that streams that cannot seek still code front to back.
void MoveTo(TStream& Stream, int64_t Position) {
    if (Stream.Position() != Position) Stream.SetPosition(Position);
}

// The run of ProcessStream over Source, into the stream that OpenDest gives once BeginCoding
// has passed (never called for caCalculate, which only reads).
void CodeStream(TProtection& P, TStream* Source, const std::function<TStream*()>& OpenDest,
                int64_t DataSize, TCodeAction Action) {
    if (DataSize < 0) {
        DataSize = Source->Size();
        Source->SetPosition(0);
    }
    P.BeginCoding(Action);
    const int64_t Total = DataSize;
    std::vector<uint8_t> Buffer;
    RunThenClose(
        [&] {
            ReportProgress(&P, 0, Total);
            const int32_t ChunkSize = ChunkSizeOf(P);
            Buffer.assign(static_cast<std::size_t>(ChunkSize), 0);
            // caCalculate only reads: its chunks are coded (a hash chained to a cipher absorbs
            // the cipher's output) and never written back, so no destination is opened.
            TStream* const Dest = Action == caCalculate ? nullptr : OpenDest();
            int64_t SourcePos = Source->Position();
            int64_t DestPos = Dest ? Dest->Position() : 0;
            while (DataSize > 0) {
                const auto Want = static_cast<int32_t>(std::min<int64_t>(DataSize, ChunkSize));
                if (Dest) MoveTo(*Source, SourcePos);
                const int32_t Got = ReadChunk(*Source, Buffer.data(), Want);
                if (Dest) SourcePos = Source->Position();
                if (Got <= 0) break;
                P.CodeChunk(Buffer.data(), Got, Action);
                if (Dest) {
                    MoveTo(*Dest, DestPos);
                    Dest->WriteBuffer(Buffer.data(), Got);
                    DestPos = Dest->Position();
                }
                DataSize -= Got;
                ReportProgress(&P, Total - DataSize, Total);
            }
        },
        [&] {
            ReportProgress(&P, 0, 0);
            SecureWipe(Buffer.data(), Buffer.size());
            Buffer = {};
            P.EndCoding(Action);
        });
}

} // namespace

void TProtection::ProcessStream(TStream* Source, TStream* Dest, int64_t DataSize,
                                TCodeAction Action) {
    if (Source == nullptr) return;
    if (Dest == nullptr) Dest = Source;
    CodeStream(
        *this, Source, [Dest] { return Dest; }, DataSize, Action);
}

namespace {

// Blank means nothing but spaces and control characters.
bool IsBlank(const std::string& Name) {
    return std::all_of(Name.begin(), Name.end(),
                       [](char C) { return static_cast<unsigned char>(C) <= ' '; });
}

// Two names are one file when they lead to the same file on disk (device and inode): two
// names that differ only in case are two files here, and another form of a path is one.
bool SameFile(const std::string& A, const std::string& B) {
    struct stat SA {
    }, SB{};
    if (::stat(A.c_str(), &SA) != 0 || ::stat(B.c_str(), &SB) != 0) return false;
    return SA.st_dev == SB.st_dev && SA.st_ino == SB.st_ino;
}

} // namespace

void TProtection::ProcessFile(const std::string& Source, const std::string& Dest,
                              TCodeAction Action) {
    std::unique_ptr<TFileStream> SourceStream, DestStream;
    // Coded in place, every chunk is written back over itself, so the length stays.
    const bool InPlace = SameFile(Source, Dest) || (IsBlank(Dest) && Action != caCalculate);
    SourceStream = std::make_unique<TFileStream>(Source, InPlace ? TFileMode::fmOpenReadWrite
                                                                 : TFileMode::fmOpenRead);
    // A separate destination is created only once the coding has begun, so that a protection
    // that cannot code (a cipher without a key) fails before an existing file of that name is
    // emptied. caCalculate never opens one.
    const auto OpenDest = [&]() -> TStream* {
        if (InPlace) return SourceStream.get();
        DestStream = std::make_unique<TFileStream>(Dest, TFileMode::fmCreate);
        return DestStream.get();
    };
    RunThenClose(
        [&] { CodeStream(*this, SourceStream.get(), OpenDest, SourceStream->Size(), Action); },
        [&] {
            SourceStream.reset();
            if (DestStream) {
                DestStream->SetSize(DestStream->Position());
                DestStream.reset();
            }
        });
}

std::string TProtection::ProcessString(const std::string& Value, TCodeAction Action,
                                       int32_t FormatID) {
    if (Value.empty()) return {};
    TMemoryStream Stream;
    if (Action == caDecode) {
        std::string Bytes = FormatToBinary(Value, FormatID);
        Stream.WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
        SecureWipe(Bytes);
    } else {
        Stream.WriteBuffer(Value.data(), static_cast<int32_t>(Value.size()));
    }
    Stream.SetPosition(0);
    ProcessStream(&Stream, &Stream, Stream.Size(), Action);
    const auto* Data = reinterpret_cast<const char*>(Stream.Memory());
    const auto Size = static_cast<int32_t>(Stream.Size());
    if (Action == caDecode) return std::string(Data, static_cast<std::size_t>(Size));
    return BinaryToFormat(Data, Size, FormatID);
}

} // namespace keplo
