/*
 * Byte helpers for the cipher code: XOR and comparison of byte ranges, byte-swapping of 32-bit
 * arrays, bit reversal, CRC-16 and CRC-32 updates, a seeded byte scrambler and a time-based seed.
 * The array swap runs through a function pointer that starts on the portable shifts form and that
 * InitCoreUnit points at the fastest form the processor runs. InitCoreUnit also records the
 * processor level and registers the string formats, which FinalizeCoreUnit frees.
 */
#include "crypto/ByteHelpers.h"

#include <array>
#include <chrono>
#include <ctime>

#include "crypto/Crc32.h"
#include "crypto/StringFormat.h"

namespace keplo {

namespace {

// The reflected table-driven CRC-16: each entry is the bit-by-bit remainder of its index.
template <class Word> constexpr std::array<Word, 256> ReflectedCrcTable(Word Polynomial) {
    std::array<Word, 256> Table{};
    for (unsigned i = 0; i < 256; ++i) {
        // Each index is shifted right eight times, XORing in the polynomial whenever the bit
        // shifted out was 1.
        Word R = static_cast<Word>(i);
        for (int Bit = 0; Bit < 8; ++Bit) R = (R & 1) ? Word((R >> 1) ^ Polynomial) : Word(R >> 1);
        Table[i] = R;
    }
    return Table;
}

constexpr auto kCrc16Table = ReflectedCrcTable<uint16_t>(0xA001);
// Two entries are checked at compile time, so a change to the table loop fails the build rather
// than the checksums.
static_assert(kCrc16Table[1] == 0xC0C1 && kCrc16Table[255] == 0x4040);

// The two forms of the array swap.
void ByteSwap32ArrayBswap(const uint32_t* Source, uint32_t* Dest, int32_t Count) {
    // Each element is read and written at the same index, so Dest may be Source.
    for (int32_t i = Count - 1; i >= 0; --i) Dest[i] = __builtin_bswap32(Source[i]);
}

void ByteSwap32ArrayShifts(const uint32_t* Source, uint32_t* Dest, int32_t Count) {
    for (int32_t i = Count - 1; i >= 0; --i) {
        const uint32_t V = Source[i];
        Dest[i] = (V >> 24) | ((V >> 8) & 0xFF00u) | ((V << 8) & 0xFF0000u) | (V << 24);
    }
}

// The portable form until one is chosen, as ChosenForm tells.
void (*ByteSwap32ArrayImpl)(const uint32_t*, uint32_t*, int32_t) = ByteSwap32ArrayShifts;

} // namespace

const uint8_t TestBlock[32] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
                               'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',
                               'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V'};

int32_t ProcessorLevel = 0;

void XorBytes(const void* Source1, const void* Source2, int32_t Size, void* Dest) {
    if (Size <= 0) return;
    const auto* A = static_cast<const uint8_t*>(Source1);
    const auto* B = static_cast<const uint8_t*>(Source2);
    auto* D = static_cast<uint8_t*>(Dest);
    // From the end: first the odd bytes, then whole words; each word is read before it is
    // written, so Dest may be either source.
    int32_t i = Size;
    // For Size 7, bytes 6, 5 and 4 go singly, leaving i at 4, then one word covers bytes 0 to 3; a
    // Size that is a multiple of 4 goes straight to words.
    for (int32_t Odd = Size & 3; Odd > 0; --Odd) {
        --i;
        D[i] = static_cast<uint8_t>(A[i] ^ B[i]);
    }
    while (i > 0) {
        i -= 4;
        StoreLE32(D + i, LoadLE32(A + i) ^ LoadLE32(B + i));
    }
}

int32_t CompareBytes(const void* A, const void* B, int32_t Size) {
    const auto* P = static_cast<const uint8_t*>(A);
    const auto* Q = static_cast<const uint8_t*>(B);
    for (int32_t i = 0; i < Size; ++i) {
        // The result is the difference of the first unequal bytes, so 0x41 against 0x43 gives -2;
        // Size 0 or below gives 0.
        if (P[i] != Q[i]) return int32_t(P[i]) - int32_t(Q[i]);
    }
    return 0;
}

void ByteSwap32Array(const uint32_t* Source, uint32_t* Dest, int32_t Count) {
    // A Count of 0 or below touches nothing.
    if (Count > 0) ByteSwap32ArrayImpl(Source, Dest, Count);
}

void TFormFamily<TByteSwapForm>::Use(TByteSwapForm Form) {
    // Any form other than Bswap selects the shifts.
    ByteSwap32ArrayImpl =
        Form == TByteSwapForm::Bswap ? ByteSwap32ArrayBswap : ByteSwap32ArrayShifts;
}

uint32_t ReverseBits32(uint32_t Value) {
    // Adjacent bits, then pairs, then nibbles are swapped, and the byte swap completes the full
    // reversal: 1 becomes 0x80000000.
    Value = ((Value >> 1) & 0x55555555u) | ((Value & 0x55555555u) << 1);
    Value = ((Value >> 2) & 0x33333333u) | ((Value & 0x33333333u) << 2);
    Value = ((Value >> 4) & 0x0F0F0F0Fu) | ((Value & 0x0F0F0F0Fu) << 4);
    return __builtin_bswap32(Value);
}

uint32_t Crc16Update(uint32_t CRC, const void* Buffer, int32_t Size) {
    if (Buffer == nullptr || Size <= 0) return CRC;
    const auto* P = static_cast<const uint8_t*>(Buffer);
    // Only the low 16 bits take part; the upper half of CRC is returned as it came.
    uint32_t Low = CRC & 0xFFFFu;
    for (int32_t i = 0; i < Size; ++i) Low = (Low >> 8) ^ kCrc16Table[(Low ^ P[i]) & 0xFF];
    return (CRC & 0xFFFF0000u) | Low;
}

// The table step per byte; the form chosen at start may take many bytes at once.
uint32_t Crc32Update(uint32_t CRC, const void* Buffer, int32_t Size) {
    if (Buffer == nullptr || Size <= 0) return CRC;
    return Crc32Register(CRC, static_cast<const uint8_t*>(Buffer), static_cast<std::size_t>(Size));
}

uint32_t RandomizeBytes(uint32_t Seed, void* Buffer, int32_t Size) {
    if (Buffer == nullptr || Size <= 0) return Seed;
    auto* P = static_cast<uint8_t*>(Buffer);
    uint32_t State = Seed;
    for (int32_t i = 0; i < Size; ++i) {
        // The byte is XORed into the state's low byte before the linear congruential step modulo
        // 2^32, whose top byte overwrites the buffer byte in place.
        State = (State & 0xFFFFFF00u) | ((State ^ P[i]) & 0xFFu);
        State = State * 134775813u + 1u;
        P[i] = static_cast<uint8_t>(State >> 24);
    }
    // The returned state continues the sequence in a next call.
    return State;
}

uint32_t TimeSeed() {
    using namespace std::chrono;
    const auto Now = system_clock::now().time_since_epoch();
    const auto MillisOfDay =
        static_cast<uint32_t>(duration_cast<milliseconds>(Now).count() % (24LL * 60 * 60 * 1000));
    const auto Counter = static_cast<uint64_t>(
        duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
    return MillisOfDay ^ static_cast<uint32_t>(Counter) ^ static_cast<uint32_t>(Counter >> 32);
}

void InitCoreUnit() {
    // Recorded before the forms are chosen.
    ProcessorLevel = ProcessorFeatures().Level;
    // The fastest forms this processor runs (all forms compute the same).
    ChooseForm(FastestForm<TByteSwapForm>());
    ChooseForm(FastestForm<TCrc32Form>());
    RegisterStringFormats({&TStringFormat::ClassInfo, &TStringFormat_HEX::ClassInfo,
                           &TStringFormat_HEXL::ClassInfo, &TStringFormat_MIME64::ClassInfo,
                           &TStringFormat_UU::ClassInfo, &TStringFormat_XX::ClassInfo});
}

void FinalizeCoreUnit() {
    FreeStringFormats();
}

} // namespace keplo
