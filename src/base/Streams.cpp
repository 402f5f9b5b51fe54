/*
 * Implements the stream helpers over the virtual Read and Write, an in-memory stream over a byte
 * vector that wipes each buffer before giving it up, and a file stream over a POSIX descriptor.
 * ReadBuffer loops over Read until the count is met, while WriteBuffer expects one Write to take
 * everything: TMemoryStream::Write always does, and TFileStream::Write itself loops over short
 * writes. Interrupted system calls are retried in open, read and write.
 */
#include "base/Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Wipe.h"

namespace keplo {

void TStream::ReadBuffer(void* Buffer, int32_t Count) {
    if (Count <= 0) return;
    auto* P = static_cast<uint8_t*>(Buffer);
    int32_t Done = 0;
    // A pipe may deliver less than asked; only the end of the data is a failure.
    while (Done < Count) {
        const int32_t N = Read(P + Done, Count - Done);
        if (N <= 0) throw EReadError("Stream read error");
        Done += N;
    }
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count) {
    if (Count <= 0) return;
    // Fewer bytes than asked can only mean the override met an error or a zero write, so no second
    // attempt is made.
    if (Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

// ---- TMemoryStream ----

// The bytes are often plain secrets: every buffer that is given up is wiped first.
TMemoryStream::~TMemoryStream() {
    SecureWipe(FData.data(), FData.size());
}

void TMemoryStream::SetPosition(int64_t Position) {
    // A position past the end is kept: Read then gives 0 and Write grows the data up to it.
    FPosition = Position < 0 ? 0 : Position;
}

void TMemoryStream::SetSize(int64_t Size) {
    if (Size < 0) Size = 0;
    const auto NewSize = static_cast<std::size_t>(Size);
    // Growth goes through a new vector rather than resize, so the old buffer is wiped before it is
    // freed. Capacity grows by at least half: from capacity 100, SetSize(120) reserves 150.
    if (NewSize > FData.capacity()) {
        std::vector<uint8_t> Grown;
        Grown.reserve(std::max(NewSize, FData.capacity() + FData.capacity() / 2));
        Grown.assign(FData.begin(), FData.end());
        SecureWipe(FData.data(), FData.size());
        FData.swap(Grown);
    } else if (NewSize < FData.size()) {
        // The vector keeps dropped bytes in its capacity, so the cut tail is wiped before resize.
        SecureWipe(FData.data() + NewSize, FData.size() - NewSize);
    }
    // New bytes, including any gap before a write past the end, are zero.
    FData.resize(NewSize, 0);
    if (FPosition > Size) FPosition = Size;
}

int32_t TMemoryStream::Read(void* Buffer, int32_t Count) {
    if (Count <= 0 || FPosition >= Size()) return 0;
    // Example: size 10, position 7, Count 5 gives N = 3 and position 10.
    const int64_t N = std::min<int64_t>(Count, Size() - FPosition);
    std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(N));
    FPosition += N;
    return static_cast<int32_t>(N);
}

int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
    if (Count <= 0) return 0;
    // Writing 4 bytes at position 20 of a 10-byte stream sets the size to 24, with bytes 10 to 19
    // zero.
    const int64_t End = FPosition + Count;
    if (End > Size()) SetSize(End);
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
    FPosition = End;
    return Count;
}

// ---- TFileStream ----

namespace {

int OpenFlags(TFileMode Mode) {
    switch (Mode) {
    case TFileMode::fmOpenRead:
        return O_RDONLY;
    case TFileMode::fmOpenReadWrite:
        return O_RDWR;
    case TFileMode::fmCreate:
        return O_RDWR | O_CREAT | O_TRUNC;
    }
    // Reached only by a value outside the enum's three cases.
    return O_RDONLY;
}

} // namespace

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) : FFileName(FileName) {
    do {
        // O_CLOEXEC keeps the descriptor from passing to executed children; 0666 is used only with
        // O_CREAT and is trimmed by the umask.
        FHandle = ::open(FileName.c_str(), OpenFlags(Mode) | O_CLOEXEC, 0666);
    } while (FHandle < 0 && errno == EINTR);
    if (FHandle < 0) {
        if (Mode == TFileMode::fmCreate) throw EFCreateError("Cannot create file " + FileName);
        throw EFOpenError("Cannot open file " + FileName);
    }
    // A directory opens for reading on Linux but is no file to code.
    struct stat Info {};
    if (::fstat(FHandle, &Info) == 0 && S_ISDIR(Info.st_mode)) {
        ::close(FHandle);
        FHandle = -1;
        if (Mode == TFileMode::fmCreate) throw EFCreateError("Cannot create file " + FileName);
        throw EFOpenError("Cannot open file " + FileName);
    }
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

int64_t TFileStream::Position() const {
    // lseek gives -1 for a handle that cannot seek, such as a pipe.
    return ::lseek(FHandle, 0, SEEK_CUR);
}

void TFileStream::SetPosition(int64_t Position) {
    // As the class library's handle streams: a handle that cannot seek (a pipe) keeps its place.
    ::lseek(FHandle, Position, SEEK_SET);
}

int64_t TFileStream::Size() const {
    struct stat Info {};
    if (::fstat(FHandle, &Info) != 0) return 0;
    // A pipe or device reports size 0.
    return S_ISREG(Info.st_mode) ? static_cast<int64_t>(Info.st_size) : 0;
}

void TFileStream::SetSize(int64_t Size) {
    if (::ftruncate(FHandle, Size < 0 ? 0 : Size) != 0) throw EWriteError("Stream write error");
}

int32_t TFileStream::Read(void* Buffer, int32_t Count) {
    if (Count <= 0) return 0;
    ssize_t N;
    do {
        N = ::read(FHandle, Buffer, static_cast<std::size_t>(Count));
    } while (N < 0 && errno == EINTR);
    // A failing read must not pass for the end of the data: coding would stop short silently.
    if (N < 0) throw EReadError("Stream read error");
    // 0 means the end of the file.
    return static_cast<int32_t>(N);
}

int32_t TFileStream::Write(const void* Buffer, int32_t Count) {
    if (Count <= 0) return 0;
    const auto* P = static_cast<const uint8_t*>(Buffer);
    int32_t Done = 0;
    while (Done < Count) {
        const ssize_t N = ::write(FHandle, P + Done, static_cast<std::size_t>(Count - Done));
        if (N < 0) {
            if (errno == EINTR) continue;
            // Any other error, or a zero write, stops the loop; the count so far is returned and
            // WriteBuffer raises EWriteError.
            break;
        }
        if (N == 0) break;
        Done += static_cast<int32_t>(N);
    }
    return Done;
}

} // namespace keplo
