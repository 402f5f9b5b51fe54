#pragma once
// The full blocks of a cmECB call, several at a time: ECB blocks are independent, so a class
// can run a group of them interleaved (or in vector lanes) and leave only a tail to the base.
#include <cstdint>

namespace keplo {

// Codes the full blocks of Size bytes from Source to Dest (equal or disjoint): groups of
// Lanes blocks through Group, the rest one by one through Single. Returns the bytes coded.
template <int32_t BlockSize, int32_t Lanes, class GroupFn, class SingleFn>
inline int32_t CodeEcbBlocks(const uint8_t* Source, uint8_t* Dest, int32_t Size, GroupFn&& Group,
                             SingleFn&& Single) {
    const int32_t Blocks = Size / BlockSize;
    int32_t n = 0;
    for (; n + Lanes <= Blocks; n += Lanes) Group(Source + n * BlockSize, Dest + n * BlockSize);
    for (; n < Blocks; ++n) Single(Source + n * BlockSize, Dest + n * BlockSize);
    return Blocks * BlockSize;
}

} // namespace keplo
