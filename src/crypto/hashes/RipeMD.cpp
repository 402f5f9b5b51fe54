#include "crypto/hashes/RipeMD.h"

#include <cstddef>
#include <typeinfo>
#include <utility>

#include "crypto/ByteHelpers.h"

namespace keplo {

namespace {

// The published RIPEMD-256 initial value in words 1 to 8; words 9 and 10 are never read.
constexpr uint32_t kStartWords256[10] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                         0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567,
                                         0x01234567, 0x3C2D1E0F};

// RIPEMD-256 of TestBlock.
constexpr uint8_t kKnownAnswerRipeMD256[32] = {
    0x25, 0x99, 0x3B, 0xC9, 0xDB, 0x79, 0xC6, 0x15, 0x0B, 0x02, 0x61, 0x20, 0xEC, 0x88, 0x54, 0xA0,
    0xBD, 0x71, 0x3D, 0x9B, 0xE4, 0x69, 0x2E, 0x6C, 0x09, 0xCC, 0x30, 0xA5, 0x93, 0x44, 0xFE, 0x8B};

// RIPEMD-128, RIPEMD-160 and RIPEMD-320 of TestBlock.
constexpr uint8_t kKnownAnswerRipeMD128[16] = {0x68, 0x05, 0xEA, 0x76, 0xAC, 0xEC, 0x19, 0x20,
                                               0xC0, 0x5E, 0x1D, 0x4D, 0xEC, 0x7D, 0xF2, 0x5C};
constexpr uint8_t kKnownAnswerRipeMD160[20] = {0xAF, 0xE5, 0xD0, 0xE9, 0xF3, 0x75, 0x5B,
                                               0x6C, 0x3D, 0xEC, 0xC4, 0x96, 0xFE, 0x00,
                                               0xD3, 0x18, 0xAC, 0x84, 0x1A, 0xB6};
constexpr uint8_t kKnownAnswerRipeMD320[40] = {
    0x7F, 0xF0, 0xF5, 0x28, 0x78, 0xE1, 0xC5, 0x8E, 0xE9, 0x47, 0xFB, 0x2E, 0xA2, 0xEB,
    0x6C, 0x32, 0xD3, 0x46, 0xC8, 0xB2, 0xAA, 0x30, 0x41, 0x78, 0xD9, 0xF2, 0x99, 0xB8,
    0xD4, 0x4F, 0xF1, 0x0A, 0x1E, 0x27, 0x61, 0xD1, 0x08, 0xE4, 0x19, 0xF0};

} // namespace

const THashClassInfo THash_RipeMD128::ClassInfo = {"THash_RipeMD128", 16, kKnownAnswerRipeMD128,
                                                   &CreateHashOf<THash_RipeMD128>};
const THashClassInfo THash_RipeMD160::ClassInfo = {"THash_RipeMD160", 20, kKnownAnswerRipeMD160,
                                                   &CreateHashOf<THash_RipeMD160>};
const THashClassInfo THash_RipeMD320::ClassInfo = {"THash_RipeMD320", 40, kKnownAnswerRipeMD320,
                                                   &CreateHashOf<THash_RipeMD320>};
const THashClassInfo THash_RipeMD256::ClassInfo = {"THash_RipeMD256", 32, kKnownAnswerRipeMD256,
                                                   &CreateHashOf<THash_RipeMD256>};

void THash_RipeMD256::Reset() {
    ResetWith(kStartWords256, 10);
}

namespace {

// The step tables of the two RIPEMD lines, one hex digit a step and one string a round: the
// message word and the rotation of each step, left line (L) and right line (R). RIPEMD-128/256
// run the first 64 steps, RIPEMD-160/320 all 80.
// clang-format off
constexpr char kWordL[]  = "0123456789ABCDEF" "74D1A6F3C0952EB8" "3AE49F812706DB5C" "19BA08C4D37FE562" "40597C2AE138B6FD";
constexpr char kWordR[]  = "5E7092B4D6F81A3C" "6B370D5AEF8C4912" "F5137E69B8C2A04D" "86413BF05C2D97AE" "CFA4158762DE039B";
constexpr char kShiftL[] = "BEFC5879BDEF6798" "768DB97F7CF9B7DC" "BD67E9DFE8D65C75" "BCEFEF989E56865C" "9F5B68DC5CDEB856";
constexpr char kShiftR[] = "899BDFF5778BEEC6" "9DF7C89B77C76FDB" "97FB866ECD5EDD75" "F58BEE6E69C9C5F8" "85C9C5E68D65FDBB";
// clang-format on

constexpr int Digit(char C) {
    return C <= '9' ? C - '0' : C - 'A' + 10;
}

// The round constants of the left line, and of the right line for four and five rounds.
constexpr uint32_t kConstL[5] = {0, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xA953FD4E};
constexpr uint32_t kConstR4[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0};
constexpr uint32_t kConstR5[5] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x7A6D76E9, 0};

// The Boolean functions f1 to f5 of the RIPEMD lines, added to Sum. X is the word the step
// before has just computed, so each is written with as few operations after X as it gets:
// f1 and f5 one, f2 and f3 two. f4's two terms never share a bit, so the one without X goes
// into the sum first and the one with X (one operation) last.
template <int F>
[[gnu::always_inline]] inline uint32_t AddBoolean(uint32_t Sum, uint32_t X, uint32_t Y,
                                                  uint32_t Z) {
    if constexpr (F == 1)
        return Sum + (X ^ (Y ^ Z));
    else if constexpr (F == 2)
        return Sum + (((Y ^ Z) & X) ^ Z);
    else if constexpr (F == 3)
        return Sum + ((X | ~Y) ^ Z);
    else if constexpr (F == 4)
        return (Sum + (Y & ~Z)) + (X & Z);
    else
        return Sum + (X ^ (Y | ~Z));
}

// One step of a line of N words (4: RIPEMD-128/256, 5: RIPEMD-160/320) on the words V. The
// step's first word sits at index At; the line turns one word per step. The five-word step
// also adds the fifth word and turns the third by 10 bits.
template <std::size_t N, int F, uint32_t K, int Word, int Shift, std::size_t At>
[[gnu::always_inline]] inline void LineStep(uint32_t (&V)[N], const uint32_t* X) {
    uint32_t& A = V[At];
    const uint32_t B = V[(At + 1) % N], C = V[(At + 2) % N], D = V[(At + 3) % N];
    A = RotateLeft32(AddBoolean<F>(A + X[Word] + K, B, C, D), Shift);
    if constexpr (N == 5) {
        A += V[(At + 4) % N];
        V[(At + 2) % N] = RotateLeft32(C, 10);
    }
}

// Step J of both lines: N rounds of 16 steps, the left line with f1 upwards, the right line
// with the functions in reverse order. With Exchange (RIPEMD-256/320) the lines swap word r
// after round r.
template <std::size_t N, bool Exchange, std::size_t J>
[[gnu::always_inline]] inline void BothLinesStep(uint32_t (&L)[N], uint32_t (&R)[N],
                                                 const uint32_t* X) {
    constexpr std::size_t Round = J / 16;
    constexpr std::size_t At = (N - J % N) % N;
    constexpr uint32_t KR = N == 4 ? kConstR4[Round] : kConstR5[Round];
    LineStep<N, int(Round + 1), kConstL[Round], Digit(kWordL[J]), Digit(kShiftL[J]), At>(L, X);
    LineStep<N, int(N - Round), KR, Digit(kWordR[J]), Digit(kShiftR[J]), At>(R, X);
    if constexpr (Exchange && J % 16 == 15) std::swap(L[Round], R[Round]);
}

template <std::size_t N, bool Exchange, std::size_t... J>
[[gnu::always_inline]] inline void RunLines(uint32_t (&L)[N], uint32_t (&R)[N], const uint32_t* X,
                                            std::index_sequence<J...>) {
    (BothLinesStep<N, Exchange, J>(L, R, X), ...);
}

// Runs the two lines over one block, from the words L and R, all steps written out at
// compile time.
template <std::size_t N, bool Exchange>
[[gnu::always_inline]] inline void CompressLines(uint32_t (&L)[N], uint32_t (&R)[N],
                                                 const uint8_t* Block) {
    uint32_t X[16];
    for (int i = 0; i < 16; ++i) X[i] = LoadLE32(Block + 4 * i);
    RunLines<N, Exchange>(L, R, X, std::make_index_sequence<16 * N>{});
}

// RIPEMD-256 and RIPEMD-320: each line adds into its own half of the state.
template <std::size_t N, std::size_t... I>
[[gnu::always_inline]] inline void FeedForward(uint32_t* State, const uint32_t (&L)[N],
                                               const uint32_t (&R)[N], std::index_sequence<I...>) {
    ((State[I] += L[I], State[N + I] += R[I]), ...);
}

// RIPEMD-160 of Count blocks onto the five words at State, held in registers from block to
// block: two lines of 80 steps from the same start, combined crosswise at the end.
void CompressBlocks160(uint32_t* State, const uint8_t* Blocks, std::size_t Count) {
    uint32_t H[5] = {State[0], State[1], State[2], State[3], State[4]};
    for (; Count > 0; --Count, Blocks += 64) {
        uint32_t L[5] = {H[0], H[1], H[2], H[3], H[4]};
        uint32_t R[5] = {H[0], H[1], H[2], H[3], H[4]};
        CompressLines<5, false>(L, R, Blocks);
        const uint32_t T = H[1] + L[2] + R[3];
        H[1] = H[2] + L[3] + R[4];
        H[2] = H[3] + L[4] + R[0];
        H[3] = H[4] + L[0] + R[1];
        H[4] = H[0] + L[1] + R[2];
        H[0] = T;
    }
    State[0] = H[0];
    State[1] = H[1];
    State[2] = H[2];
    State[3] = H[3];
    State[4] = H[4];
}

} // namespace

// Two lines of 64 steps from the same start, combined crosswise at the end.
void THash_RipeMD128::CompressBlock(const uint8_t* Block) {
    uint32_t L[4] = {StateWords[0], StateWords[1], StateWords[2], StateWords[3]};
    uint32_t R[4] = {L[0], L[1], L[2], L[3]};
    CompressLines<4, false>(L, R, Block);
    const uint32_t T = StateWords[1] + L[2] + R[3];
    StateWords[1] = StateWords[2] + L[3] + R[0];
    StateWords[2] = StateWords[3] + L[0] + R[1];
    StateWords[3] = StateWords[0] + L[1] + R[2];
    StateWords[0] = T;
}

void THash_RipeMD160::CompressBlock(const uint8_t* Block) {
    CompressBlocks160(StateWords, Block, 1);
}

void THash_RipeMD160::CompressBlocks(const uint8_t* Blocks, std::size_t Count) {
    // As with MD4: a descendant (SHA) that replaces CompressBlock without bringing its own
    // CompressBlocks gets its blocks one by one.
    if (typeid(*this) == typeid(THash_RipeMD160)) {
        CompressBlocks160(StateWords, Blocks, Count);
        return;
    }
    for (; Count > 0; --Count, Blocks += 64) CompressBlock(Blocks);
}

// The lines of RIPEMD-128 on eight words, exchanging one word after each round; each line
// feeds forward into its own four words.
void THash_RipeMD256::CompressBlock(const uint8_t* Block) {
    uint32_t L[4] = {StateWords[0], StateWords[1], StateWords[2], StateWords[3]};
    uint32_t R[4] = {StateWords[4], StateWords[5], StateWords[6], StateWords[7]};
    CompressLines<4, true>(L, R, Block);
    FeedForward(StateWords, L, R, std::make_index_sequence<4>{});
}

// The lines of RIPEMD-160 on ten words, exchanging one word after each round; each line
// feeds forward into its own five words.
void THash_RipeMD320::CompressBlock(const uint8_t* Block) {
    uint32_t L[5] = {StateWords[0], StateWords[1], StateWords[2], StateWords[3], StateWords[4]};
    uint32_t R[5] = {StateWords[5], StateWords[6], StateWords[7], StateWords[8], StateWords[9]};
    CompressLines<5, true>(L, R, Block);
    FeedForward(StateWords, L, R, std::make_index_sequence<5>{});
}

} // namespace keplo
