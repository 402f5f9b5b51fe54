#pragma once
// The class library's streams: a position, a size, a read that reports how many bytes it
// delivered (0 at the end), and a write. Errors are keplo::Exception with the library's messages.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Exception.h"

namespace keplo {

class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EFOpenError : public EStreamError { // "Cannot open file %s"
public:
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError { // "Cannot create file %s"
public:
    using EStreamError::EStreamError;
};
class EReadError : public EStreamError { // "Stream read error"
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError { // "Stream write error"
public:
    using EStreamError::EStreamError;
};

class TStream {
public:
    virtual ~TStream() = default;
    virtual int64_t Position() const = 0;
    virtual void SetPosition(int64_t Position) = 0;
    virtual int64_t Size() const = 0;
    virtual void SetSize(int64_t Size) = 0;
    // Delivers up to Count bytes; fewer (down to 0) at the end of the data.
    virtual int32_t Read(void* Buffer, int32_t Count) = 0;
    // Writes up to Count bytes and returns how many were written.
    virtual int32_t Write(const void* Buffer, int32_t Count) = 0;

    // Exactly Count bytes or EReadError / EWriteError.
    void ReadBuffer(void* Buffer, int32_t Count);
    void WriteBuffer(const void* Buffer, int32_t Count);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;
    int64_t Position() const override { return FPosition; }
    void SetPosition(int64_t Position) override;
    int64_t Size() const override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t Size) override;
    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    uint8_t* Memory() { return FData.data(); }
    const uint8_t* Memory() const { return FData.data(); }

private:
    std::vector<uint8_t> FData;
    int64_t FPosition = 0;
};

// File modes of the class library that the library uses.
enum class TFileMode {
    fmOpenRead,      // read, others may read and write
    fmOpenReadWrite, // read and write, not shared
    fmCreate,        // created anew (emptied if it exists), not shared
};

class TFileStream : public TStream {
public:
    TFileStream(const std::string& FileName, TFileMode Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    int64_t Position() const override;
    void SetPosition(int64_t Position) override;
    int64_t Size() const override;
    void SetSize(int64_t Size) override;
    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    int Handle() const { return FHandle; }
    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
    int FHandle = -1;
};

} // namespace keplo
