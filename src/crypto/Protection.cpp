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

int32_t TProtection::ProcessBuffer(void* Buffer, int32_t Size, TCodeAction Action) {
    BeginCoding(Action);
    try {
        CodeChunk(static_cast<uint8_t*>(Buffer), Size, Action);
    } catch (...) {
        try {
            EndCoding(Action);
        } catch (...) {
            // the first failure is the one the caller hears of
        }
        throw;
    }
    EndCoding(Action);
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

} // namespace

void TProtection::ProcessStream(TStream* Source, TStream* Dest, int64_t DataSize,
                                TCodeAction Action) {
    if (Source == nullptr) return;
    if (Dest == nullptr) Dest = Source;
    if (DataSize < 0) {
        DataSize = Source->Size();
        Source->SetPosition(0);
    }
    BeginCoding(Action);
    const int64_t Total = DataSize;
    std::vector<uint8_t> Buffer;
    auto Close = [&] {
        ReportProgress(this, 0, 0);
        SecureWipe(Buffer.data(), Buffer.size());
        Buffer = {};
        EndCoding(Action);
    };
    try {
        ReportProgress(this, 0, Total);
        const int32_t ChunkSize = ChunkSizeOf(*this);
        Buffer.assign(static_cast<std::size_t>(ChunkSize), 0);
        int64_t SourcePos = Source->Position();
        int64_t DestPos = Dest->Position();
        while (DataSize > 0) {
            const auto Want = static_cast<int32_t>(std::min<int64_t>(DataSize, ChunkSize));
            int32_t Got;
            if (Action == caCalculate) {
                Got = ReadChunk(*Source, Buffer.data(), Want);
                if (Got <= 0) break;
                CodeChunk(Buffer.data(), Got, Action);
            } else {
                MoveTo(*Source, SourcePos);
                Got = ReadChunk(*Source, Buffer.data(), Want);
                SourcePos = Source->Position();
                if (Got <= 0) break;
                CodeChunk(Buffer.data(), Got, Action);
                MoveTo(*Dest, DestPos);
                Dest->WriteBuffer(Buffer.data(), Got);
                DestPos = Dest->Position();
            }
            DataSize -= Got;
            ReportProgress(this, Total - DataSize, Total);
        }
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
    TStream* Destination = nullptr;
    const bool Blank = IsBlank(Dest);
    if (!SameFile(Source, Dest) && (!Blank || Action == caCalculate)) {
        SourceStream = std::make_unique<TFileStream>(Source, TFileMode::fmOpenRead);
        if (Action == caCalculate) {
            Destination = SourceStream.get();
        } else {
            DestStream = std::make_unique<TFileStream>(Dest, TFileMode::fmCreate);
            Destination = DestStream.get();
        }
    } else {
        // Coded in place: every chunk is written back over itself, so the length stays.
        SourceStream = std::make_unique<TFileStream>(Source, TFileMode::fmOpenReadWrite);
        Destination = SourceStream.get();
    }
    auto Close = [&] {
        SourceStream.reset();
        if (DestStream) {
            DestStream->SetSize(DestStream->Position());
            DestStream.reset();
        }
    };
    try {
        ProcessStream(SourceStream.get(), Destination, SourceStream->Size(), Action);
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
