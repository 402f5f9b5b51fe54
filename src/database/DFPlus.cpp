#include "database/DFPlus.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/Wipe.h"

namespace keplo {

EDFReadError::EDFReadError() : EDFError("Данные закончились раньше, чем ожидалось") {}

EDFStringTooLong::EDFStringTooLong(std::size_t Length)
    : EDFError("Текст длиной " + std::to_string(Length) +
               " знаков не может быть сохранён: в базе данных каждый текст ограничен " +
               std::to_string(TDF::MaxStrLength) + " знаками") {}

TDF::TDF() : FBuffer(GrowStep, 0) {}

TDF::~TDF() {
    SecureWipe(FBuffer);
}

void TDF::Grow() {
    const std::size_t NewSize = FBuffer.size() + GrowStep;
    if (NewSize > FBuffer.capacity()) {
        // Move to a larger block ourselves so that the old one is wiped before it is
        // freed; doubling the capacity keeps the copying linear in the stream length.
        std::vector<std::uint8_t> Bigger;
        Bigger.reserve(std::max(NewSize, 2 * FBuffer.capacity()));
        Bigger.assign(FBuffer.begin(), FBuffer.end());
        SecureWipe(FBuffer);
        FBuffer.swap(Bigger);
    }
    FBuffer.resize(NewSize); // within the capacity: no reallocation, the new bytes are zero
}

void TDF::WriteByte(std::uint8_t Value) {
    if (FPosition == std::numeric_limits<std::int32_t>::max())
        throw EDFError("База данных слишком велика");
    ++FPosition;
    while (static_cast<std::size_t>(FPosition) >= FBuffer.size()) Grow();
    FBuffer[FPosition] = Value;
}

void TDF::WriteInt(std::int32_t Value) {
    const auto U = static_cast<std::uint32_t>(Value);
    WriteByte(static_cast<std::uint8_t>(U));
    WriteByte(static_cast<std::uint8_t>(U >> 8));
    WriteByte(static_cast<std::uint8_t>(U >> 16));
    WriteByte(static_cast<std::uint8_t>(U >> 24));
}

void TDF::WriteStr(std::string_view Value) {
    // A length byte that wrapped around would shift every later element of the stream
    // and leave the whole database unreadable, so longer text is refused outright.
    if (Value.size() > MaxStrLength) throw EDFStringTooLong(Value.size());
    WriteByte(static_cast<std::uint8_t>(Value.size()));
    for (char C : Value) WriteByte(static_cast<std::uint8_t>(C));
}

std::size_t TDF::Remaining() const {
    if (FPosition < 0 || static_cast<std::size_t>(FPosition) >= FBuffer.size()) return 0;
    return FBuffer.size() - static_cast<std::size_t>(FPosition);
}

void TDF::NeedBytes(std::size_t Count) const {
    if (Remaining() < Count) throw EDFReadError();
}

std::uint8_t TDF::ReadByte() {
    NeedBytes(1);
    return FBuffer[FPosition++];
}

std::int32_t TDF::ReadInt() {
    NeedBytes(4);
    std::uint32_t U = 0;
    for (int Shift = 0; Shift < 32; Shift += 8)
        U |= static_cast<std::uint32_t>(FBuffer[FPosition++]) << Shift;
    return static_cast<std::int32_t>(U); // two's complement: bit 31 set gives a negative value
}

std::string TDF::ReadStr() {
    NeedBytes(1);
    const std::size_t Length = FBuffer[FPosition];
    NeedBytes(1 + Length);
    ++FPosition;
    std::string Result(reinterpret_cast<const char*>(FBuffer.data() + FPosition), Length);
    FPosition += static_cast<std::int32_t>(Length);
    return Result;
}

bool TDF::ReadIfMatches(std::string_view Expected) {
    if (Remaining() < Expected.size()) return false;
    if (!Expected.empty() &&
        std::memcmp(FBuffer.data() + FPosition, Expected.data(), Expected.size()) != 0)
        return false;
    FPosition += static_cast<std::int32_t>(Expected.size());
    return true;
}

std::string_view TDF::WrittenBytes() const {
    const auto Written = static_cast<std::size_t>(static_cast<std::int64_t>(FPosition) + 1);
    const auto Length = std::min(Written, FBuffer.size());
    return {reinterpret_cast<const char*>(FBuffer.data()), Length};
}

void TDF::LoadFromBytes(std::string_view Bytes) {
    // The position is a 32-bit index, so it must be able to reach past the last byte.
    if (Bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EDFError("База данных слишком велика");
    SecureWipe(FBuffer);
    FBuffer.assign(Bytes.begin(), Bytes.end());
    FPosition = 0;
}

} // namespace keplo
