/*
 * Reads the old data file, held whole in memory, one scrambled string at a time by moving a
 * position forward: ReadHeader comes first at position 0, then ReadString for each string after
 * it, both unscrambling through CharAt.
 */
#include "database/OldData.h"

#include <algorithm>
#include <limits>

#include "base/Wipe.h"

namespace keplo {

EOldDataDamaged::EOldDataDamaged(const std::string& Detail)
    : Exception("Файл данных прежней версии «" + std::string(OldDataFileName) +
                "» повреждён и не может быть перенесён: " + Detail + ".") {}

TOldDataFile::TOldDataFile(std::vector<std::uint8_t> Bytes) : FBytes(std::move(Bytes)) {}

std::unique_ptr<TOldDataFile> TOldDataFile::Open(const std::string& Name, TFileCalls& Calls) {
    return std::make_unique<TOldDataFile>(
        ReadWholeFile(Name, std::numeric_limits<std::int32_t>::max(), Calls));
}

TOldDataFile::~TOldDataFile() {
    SecureWipe(FBytes);
}

// Offset + 1 steps over the length byte; the table index runs from 1, so character 15 uses entry
// 0.
std::uint8_t TOldDataFile::CharAt(std::size_t Offset, std::size_t j) const {
    return static_cast<std::uint8_t>(FBytes[Offset + 1 + j] ^
                                     OldDataTable[(j + 1) % OldDataTable.size()]);
}

SecureString TOldDataFile::ReadString() {
    // Remaining() == 0 is tested first so that Remaining() - 1 cannot wrap around; for example, a
    // decoded length of 5 with 4 bytes left leaves 3 < 5 and throws.
    if (Remaining() == 0 || Remaining() - 1 < (FBytes[FPosition] ^ OldDataLengthMask))
        throw EOldDataDamaged("файл обрывается раньше конца данных");
    const std::size_t Length = FBytes[FPosition] ^ OldDataLengthMask;
    SecureString Result(Length, '\0');
    for (std::size_t j = 0; j < Length; ++j) Result[j] = static_cast<char>(CharAt(FPosition, j));
    FPosition += 1 + Length;
    return Result;
}

TOldDataFile::THeader TOldDataFile::ReadHeader() {
    if (Remaining() == 0) return THeader::Truncated;
    if ((FBytes[FPosition] ^ OldDataLengthMask) != OldDataHeader.size()) return THeader::Absent;
    // Only the bytes that are present are compared: with 3 bytes left, Available is 2.
    const std::size_t Available = std::min(OldDataHeader.size(), Remaining() - 1);
    for (std::size_t j = 0; j < Available; ++j)
        if (CharAt(FPosition, j) != static_cast<std::uint8_t>(OldDataHeader[j]))
            return THeader::Absent;
    if (Available < OldDataHeader.size()) return THeader::Truncated;
    FPosition += 1 + OldDataHeader.size();
    return THeader::Present;
}

} // namespace keplo
