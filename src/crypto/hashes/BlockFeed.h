#pragma once
// The block buffering of the hashes whose Update keeps one waiting block (Snefru, Square).
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace keplo {

// Absorbs Size bytes at Data: completes the block waiting in Buffer, compresses the whole
// blocks that follow straight from the input, and leaves the rest waiting in Buffer.
// Compress(Block) absorbs one block; BeforeBuffered() runs just before the completed waiting
// block is compressed.
template <std::size_t BlockSize, class TCompress, class TBeforeBuffered>
inline void FeedBlocks(uint8_t (&Buffer)[BlockSize], uint64_t& ByteCount, const void* Data,
                       int32_t Size, TCompress&& Compress, TBeforeBuffered&& BeforeBuffered) {
    if (Size <= 0) return;
    const auto* Input = static_cast<const uint8_t*>(Data);
    std::size_t Remaining = std::size_t(Size);
    const std::size_t Fill = std::size_t(ByteCount % BlockSize);
    ByteCount += Remaining;
    if (Fill != 0) {
        const std::size_t Take = BlockSize - Fill;
        if (Remaining < Take) {
            std::memcpy(Buffer + Fill, Input, Remaining);
            return;
        }
        std::memcpy(Buffer + Fill, Input, Take);
        BeforeBuffered();
        Compress(Buffer);
        Input += Take;
        Remaining -= Take;
    }
    for (; Remaining >= BlockSize; Input += BlockSize, Remaining -= BlockSize) Compress(Input);
    std::memcpy(Buffer, Input, Remaining);
}

} // namespace keplo
