#include "TestCiphers.h"

#include <algorithm>

namespace keplo::test {

namespace {
constexpr int kRounds = 4;

uint8_t Rotl3(uint8_t X) {
    return static_cast<uint8_t>((X << 3) | (X >> 5));
}
} // namespace

const TCipherClassInfo TCipher_TestWide::ClassInfo = {
    "TCipher_TestWide", 16, 16, 64, nullptr, &CreateCipherOf<TCipher_TestWide>,
};
const TCipherClassInfo TCipher_TestOdd::ClassInfo = {
    "TCipher_TestOdd", 5, 7, 20, nullptr, &CreateCipherOf<TCipher_TestOdd>,
};

void TTestCipher::Init(const void* Key, int32_t Size, const void* Vector) {
    ++InitCalls;
    CheckKeySize(Size);
    if (Size == 0) return;
    const auto* K = static_cast<const uint8_t*>(Key);
    for (int32_t j = 0; j < ScheduleSize(); ++j)
        KeySchedule()[j] = static_cast<uint8_t>(K[j % Size] ^ (j * 37));
    SetInitVector(Vector);
}

void TTestCipher::EncodeBlock(uint8_t* X) {
    const int32_t B = BlockSize();
    const uint8_t* K = KeySchedule();
    for (int r = 0; r < kRounds; ++r) {
        for (int32_t i = 0; i < B; ++i)
            X[i] = static_cast<uint8_t>(X[i] + K[(r * B + i) % ScheduleSize()]);
        for (int32_t i = 1; i < B; ++i) X[i] ^= Rotl3(X[i - 1]);
        std::rotate(X, X + 1, X + B);
    }
}

void TTestCipher::DecodeBlock(uint8_t* X) {
    const int32_t B = BlockSize();
    const uint8_t* K = KeySchedule();
    for (int r = kRounds - 1; r >= 0; --r) {
        std::rotate(X, X + B - 1, X + B);
        for (int32_t i = B - 1; i >= 1; --i) X[i] ^= Rotl3(X[i - 1]);
        for (int32_t i = 0; i < B; ++i)
            X[i] = static_cast<uint8_t>(X[i] - K[(r * B + i) % ScheduleSize()]);
    }
}

} // namespace keplo::test
