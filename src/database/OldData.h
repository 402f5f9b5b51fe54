#pragma once
// The data file of the program's earlier version, "Keplo.dat", which is imported once into
// a new database: a sequence of scrambled strings, numbers written as decimal text.
//
// A scrambled string is one length byte n xor OldDataLengthMask, then the n characters,
// character j (from 0) xor OldDataTable[(j + 1) mod 16].
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Exception.h"
#include "base/SecureString.h"
#include "database/SafeFile.h"

namespace keplo {

inline constexpr std::string_view OldDataFileName = "Keplo.dat";
// The first string of every old data file.
inline constexpr std::string_view OldDataHeader = "Keplo";

inline constexpr std::uint8_t OldDataLengthMask = 0xA7;
inline constexpr std::array<std::uint8_t, 16> OldDataTable = {
    0x9D, 0x68, 0x1C, 0xDF, 0xD0, 0x3E, 0x71, 0x5B, 0x9E, 0x01, 0x23, 0x81, 0xD5, 0x6C, 0x31, 0x4C,
};

// The old data file ends before its last string, or holds a count that it cannot hold.
class EOldDataDamaged : public Exception {
public:
    explicit EOldDataDamaged(const std::string& Detail);
};

// The old data file in memory while it is imported, read one string after the other.
// Every read stays inside the file. Its bytes are the user's passwords, so they are wiped
// when the object goes.
class TOldDataFile {
public:
    explicit TOldDataFile(std::vector<std::uint8_t> Bytes);
    // Reads the whole file (errors as ReadWholeFile gives them).
    static std::unique_ptr<TOldDataFile> Open(const std::string& Name,
                                              TFileCalls& Calls = SystemFileCalls());
    ~TOldDataFile();
    TOldDataFile(const TOldDataFile&) = delete;
    TOldDataFile& operator=(const TOldDataFile&) = delete;

    // The next string, unscrambled. Raises EOldDataDamaged, having read nothing, when the
    // file ends before the string does.
    SecureString ReadString();
    // Reads the first string when it is exactly the header. Absent: the file begins with
    // something else, nothing is read. Truncated: the file ends inside a string that is
    // the header as far as it goes (an empty file too), which is damage, not another file.
    enum class THeader { Present, Absent, Truncated };
    THeader ReadHeader();
    // The bytes not read yet.
    std::size_t Remaining() const { return FBytes.size() - FPosition; }

private:
    // Character j of the string whose length byte is at Offset, unscrambled.
    std::uint8_t CharAt(std::size_t Offset, std::size_t j) const;

    std::vector<std::uint8_t> FBytes;
    std::size_t FPosition = 0;
};

} // namespace keplo
