#pragma once
// TDF: the byte buffer in which the database stream is built and read back.
//
// Writes append bytes, 32-bit integers (least significant byte first) and strings (one
// length byte, then the characters); reads take them back in the same order. One TDF is
// used for one load or one save, either for writing or for reading.
//
// Every read stays inside the buffer: a read that would go past the end raises
// EDFReadError and leaves the position where it was. The buffer holds the plain database
// stream, so it is wiped when it grows and when the object goes away.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Exception.h"

namespace keplo {

// Errors of the byte-stream container.
class EDFError : public Exception {
public:
    using Exception::Exception;
};

// A read would go past the last byte of the buffer.
class EDFReadError : public EDFError {
public:
    EDFReadError();
};

// A string longer than one length byte can count; nothing of it has been written.
class EDFStringTooLong : public EDFError {
public:
    explicit EDFStringTooLong(std::size_t Length);
};

class TDF {
public:
    static constexpr std::size_t GrowStep = 8192;
    static constexpr std::size_t MaxStrLength = 255;

    TDF();
    ~TDF();
    TDF(const TDF&) = delete;
    TDF& operator=(const TDF&) = delete;

    void WriteByte(std::uint8_t Value);
    void WriteInt(std::int32_t Value);
    // Raises EDFStringTooLong, before writing anything, for more than 255 bytes.
    void WriteStr(std::string_view Value);

    std::uint8_t ReadByte();
    std::int32_t ReadInt();
    std::string ReadStr();

    // When the next bytes are exactly Expected, reads past them and answers true;
    // otherwise reads nothing and answers false.
    bool ReadIfMatches(std::string_view Expected);
    // The number of bytes a read can still take.
    std::size_t Remaining() const;

    // The stream written so far: the bytes from index 0 to Position().
    std::string_view WrittenBytes() const;
    // Replaces the buffer by Bytes and sets the position to the first of them, ready for
    // reading (what a load from the database file leaves behind).
    void LoadFromBytes(std::string_view Bytes);

    const std::vector<std::uint8_t>& Buffer() const { return FBuffer; }
    // While writing, the index of the last byte written (-1 before the first); while
    // reading, the index of the next byte to read.
    std::int32_t Position() const { return FPosition; }

private:
    void Grow();
    // Raises EDFReadError unless Count more bytes can be read.
    void NeedBytes(std::size_t Count) const;

    // The file layer adds the key password and the temporary file stream here.
    std::vector<std::uint8_t> FBuffer;
    std::int32_t FPosition = -1;
};

} // namespace keplo
