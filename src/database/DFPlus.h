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
//
// The buffer travels to and from the database file encrypted: the cipher manager handed
// to the TDF (the main window's) is keyed from the password and codes the buffer in place,
// so the plain stream never reaches the disk.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Exception.h"
#include "base/SecureString.h"

namespace keplo {

class TCipherManager;
class TFileCalls;

// The password that keys every database file whose user has set none. It is a setting of
// the database layer: the program (or a test) may set another one, and a file written
// without a user password opens only under the same setting.
inline constexpr std::string_view FactoryDefaultPassword = "MOX.Keplo/default.key";
SecureString DefaultPassword();
// Raises EDFError for an empty value, which would leave the cipher without a key.
void SetDefaultPassword(std::string_view Value);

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

    // CipherManager codes the buffer for the file operations below; Calls are the file
    // calls beneath them (none: the system's).
    explicit TDF(TCipherManager* CipherManager = nullptr, TFileCalls* Calls = nullptr);
    ~TDF();
    TDF(const TDF&) = delete;
    TDF& operator=(const TDF&) = delete;

    void WriteByte(std::uint8_t Value);
    void WriteInt(std::int32_t Value);
    // Raises EDFStringTooLong, before writing anything, for more than 255 bytes.
    void WriteStr(std::string_view Value);

    std::uint8_t ReadByte();
    std::int32_t ReadInt();
    SecureString ReadStr();
    // The same into Value, which keeps its room when it has enough (no string of its own
    // is made); on a failed read Value is as it was.
    void ReadStr(SecureString& Value);
    // ReadStr into each of Values in turn, as so many calls do (a failed read leaves the
    // values before it read and the position after them), with the position kept at hand
    // between the strings rather than written back and read again for each [bench:
    // Database10k load].
    void ReadStrs(std::span<SecureString> Values);

    // When the next bytes are exactly Expected, reads past them and answers true;
    // otherwise reads nothing and answers false.
    bool ReadIfMatches(std::string_view Expected);
    // The number of bytes a read can still take.
    std::size_t Remaining() const {
        if (FPosition < 0 || static_cast<std::size_t>(FPosition) >= FBuffer.size()) return 0;
        return FBuffer.size() - static_cast<std::size_t>(FPosition);
    }

    // The stream written so far: the bytes from index 0 to Position().
    std::string_view WrittenBytes() const;
    // Replaces the buffer by Bytes and sets the position to the first of them, ready for
    // reading (what a load from the database file leaves behind).
    void LoadFromBytes(std::string_view Bytes);

    // The key password of the file: Value, or the default password when Value is empty.
    void SetPassword(std::string_view Value);
    const SecureString& Password() const { return FPassword; }

    // Keys the cipher manager from the password and codes the first Count bytes of the
    // buffer in place. Raises EDFError without a cipher manager or for a Count outside
    // the buffer; the cipher's errors pass on.
    void EncryptInPlace(std::int32_t Count);
    void DecryptInPlace(std::int32_t Count);

    // Encrypts the stream written so far and makes it the content of the file Name, which
    // at every instant is either the old file or the new one, complete (ReplaceFile).
    void SaveToFile(const std::string& Name);
    // Replaces the buffer by the decrypted content of the file Name and sets the position
    // to its first byte. Raises EFileNotFound when the file does not exist and the other
    // errors of ReadWholeFile otherwise; the buffer is then as it was.
    void LoadFromFile(const std::string& Name);

    const std::vector<std::uint8_t>& Buffer() const { return FBuffer; }
    // While writing, the index of the last byte written (-1 before the first); while
    // reading, the index of the next byte to read.
    std::int32_t Position() const { return FPosition; }

private:
    void Grow();
    // Appends Count bytes, growing the buffer in its steps as needed.
    void WriteBytes(const std::uint8_t* Data, std::size_t Count);
    // Raises EDFReadError unless Count more bytes can be read.
    void NeedBytes(std::size_t Count) const;
    void CodeInPlace(std::int32_t Count, bool Decoding);

    std::vector<std::uint8_t> FBuffer;
    std::int32_t FPosition = -1;
    SecureString FPassword;
    TCipherManager* FCipherManager;
    TFileCalls* FCalls;
};

} // namespace keplo
