#include "database/DFPlus.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

#include "base/Barriers.h"
#include "base/Wipe.h"
#include "crypto/HCMngr.h"
#include "database/SafeFile.h"

namespace keplo {
namespace {

// The buffer's position is a 32-bit index, which must reach past the last byte.
constexpr std::size_t MaxStreamBytes = std::numeric_limits<std::int32_t>::max();

struct TDefaultPassword {
    std::mutex Lock;
    SecureString Value{FactoryDefaultPassword};
};
TDefaultPassword& DefaultPasswordSetting() {
    static TDefaultPassword Setting;
    return Setting;
}

} // namespace

SecureString DefaultPassword() {
    TDefaultPassword& Setting = DefaultPasswordSetting();
    const std::lock_guard<std::mutex> Guard(Setting.Lock);
    return Setting.Value;
}

void SetDefaultPassword(std::string_view Value) {
    if (Value.empty()) throw EDFError("Пароль по умолчанию не может быть пустым");
    TDefaultPassword& Setting = DefaultPasswordSetting();
    const std::lock_guard<std::mutex> Guard(Setting.Lock);
    SecureWipe(Setting.Value);
    Setting.Value = Value;
}

EDFReadError::EDFReadError() : EDFError("Данные закончились раньше, чем ожидалось") {}

EDFStringTooLong::EDFStringTooLong(std::size_t Length)
    : EDFError("Текст длиной " + std::to_string(Length) +
               " знаков не может быть сохранён: в базе данных каждый текст ограничен " +
               std::to_string(TDF::MaxStrLength) + " знаками") {}

TDF::TDF(TCipherManager* CipherManager, TFileCalls* Calls)
    : FBuffer(GrowStep, 0), FCipherManager(CipherManager), FCalls(Calls) {}

TDF::~TDF() {
    SecureWipe(FBuffer);
    SecureWipe(FPassword);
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

void TDF::WriteBytes(const std::uint8_t* Data, std::size_t Count) {
    // Position stays a 32-bit index: at most 2^31 bytes, the last one at INT32_MAX.
    const std::int64_t Room = std::int64_t{std::numeric_limits<std::int32_t>::max()} - FPosition;
    if (Count > static_cast<std::uint64_t>(Room)) throw EDFError("База данных слишком велика");
    const std::size_t End = static_cast<std::size_t>(FPosition + 1) + Count;
    while (End > FBuffer.size()) Grow();
    if (Count > 0) std::memcpy(FBuffer.data() + FPosition + 1, Data, Count);
    FPosition += static_cast<std::int32_t>(Count);
}

void TDF::WriteByte(std::uint8_t Value) {
    WriteBytes(&Value, 1);
}

void TDF::WriteInt(std::int32_t Value) {
    const auto U = static_cast<std::uint32_t>(Value);
    const std::uint8_t Bytes[4] = {static_cast<std::uint8_t>(U), static_cast<std::uint8_t>(U >> 8),
                                   static_cast<std::uint8_t>(U >> 16),
                                   static_cast<std::uint8_t>(U >> 24)};
    WriteBytes(Bytes, sizeof Bytes);
}

void TDF::WriteStr(std::string_view Value) {
    // A length byte that wrapped around would shift every later element of the stream
    // and leave the whole database unreadable, so longer text is refused outright.
    if (Value.size() > MaxStrLength) throw EDFStringTooLong(Value.size());
    // Length byte and characters in one piece, so that a string is written whole or not
    // at all.
    std::uint8_t Bytes[1 + MaxStrLength];
    Bytes[0] = static_cast<std::uint8_t>(Value.size());
    if (!Value.empty()) std::memcpy(Bytes + 1, Value.data(), Value.size());
    WriteBytes(Bytes, 1 + Value.size());
    SecureWipe(Bytes + 1, Value.size());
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

SecureString TDF::ReadStr() {
    SecureString Result;
    ReadStr(Result);
    return Result;
}

void TDF::ReadStr(SecureString& Value) {
    ReadStrs({&Value, 1});
}

void TDF::ReadStrs(std::span<SecureString> Values) {
    const std::uint8_t* const Bytes = FBuffer.data();
    const std::size_t Size = FBuffer.size();
    const std::size_t Start = FPosition < 0 ? Size : static_cast<std::size_t>(FPosition);
    std::size_t Position = Start;
    // The position moves only past strings that were read.
    const auto Keep = [&] {
        if (Position != Start) FPosition = static_cast<std::int32_t>(Position);
    };
    for (SecureString& Value : Values) {
        if (Position >= Size || Size - Position - 1 < Bytes[Position]) {
            Keep();
            throw EDFReadError();
        }
        std::size_t Length = Bytes[Position];
        const char* Text = reinterpret_cast<const char*>(Bytes + Position + 1);
        if (Length <= Value.capacity()) {
            Value.assign(Text, Length);
        } else {
            // A string that must grow is made anew with exactly its length: assigning into
            // the smaller room would make it twice that room (a string's growth rule),
            // wasted on a value that is read once and rarely changed. Built in place, not
            // moved in from a temporary.
            //
            // The compiler knows that the length is below 256 and copies such a range with
            // a string instruction whose start-up costs more than the copy of a typical
            // text; hiding the bound leaves the copy to the library's memcpy [bench:
            // Database10k load].
            Length = Opaque(Length);
            std::destroy_at(&Value);
            try {
                std::construct_at(&Value, Text, Length);
            } catch (...) {
                std::construct_at(&Value);
                Keep();
                throw;
            }
        }
        Position += 1 + Length;
    }
    Keep();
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
    if (Bytes.size() > MaxStreamBytes) throw EDFError("База данных слишком велика");
    SecureWipe(FBuffer);
    FBuffer.assign(Bytes.begin(), Bytes.end());
    FPosition = 0;
}

void TDF::SetPassword(std::string_view Value) {
    SecureWipe(FPassword);
    if (Value.empty())
        FPassword = DefaultPassword();
    else
        FPassword.assign(Value.data(), Value.size());
}

void TDF::CodeInPlace(std::int32_t Count, bool Decoding) {
    if (!FCipherManager) throw EDFError("Нет шифра для файла базы данных");
    if (Count < 0 || static_cast<std::size_t>(Count) > FBuffer.size())
        throw EDFError("Неверная длина данных для шифрования: " + std::to_string(Count));
    // The key is set anew every time, so a changed password counts from the next save
    // and the coding always starts from the key's own feedback.
    FCipherManager->InitKey(FPassword, nullptr);
    if (Count > 0)
        FCipherManager->CipherObject()->ProcessBuffer(FBuffer.data(), Count,
                                                      Decoding ? caDecode : caEncode);
}

void TDF::EncryptInPlace(std::int32_t Count) {
    CodeInPlace(Count, false);
}

void TDF::DecryptInPlace(std::int32_t Count) {
    CodeInPlace(Count, true);
}

void TDF::SaveToFile(const std::string& Name) {
    const std::int32_t Count = static_cast<std::int32_t>(WrittenBytes().size());
    EncryptInPlace(Count);
    ReplaceFile(Name, FBuffer.data(), static_cast<std::size_t>(Count),
                FCalls ? *FCalls : SystemFileCalls());
}

void TDF::LoadFromFile(const std::string& Name) {
    // Read as it lies on disk, encrypted; it turns into the plain stream only inside the
    // buffer, which is wiped when it goes.
    std::vector<std::uint8_t> Bytes =
        ReadWholeFile(Name, MaxStreamBytes, FCalls ? *FCalls : SystemFileCalls());
    SecureWipe(FBuffer);
    FBuffer.swap(Bytes);
    FPosition = 0;
    DecryptInPlace(static_cast<std::int32_t>(FBuffer.size()));
}

} // namespace keplo
