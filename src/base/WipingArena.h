#pragma once
// The blocks of secret strings, and the arena from which many of them take their bytes at
// once.
//
// Every block of a secret string is wiped when it is freed, its whole size. A block comes
// either from the heap, one allocation of its own, or from a wiping arena: a few large
// chunks that a loading database fills with the strings it reads, one after the other, so
// that tens of thousands of strings cost a few allocations instead of one each.
//
// Which kind a block is, is written into the block itself, in the bytes after the string's
// room (a tag, and for an arena block the arena's address), so the allocator needs no state:
// copies, moves and swaps between strings of either kind are those of any string. An arena
// lives as long as the last of its blocks: it is wiped whole and freed when its last string
// goes, wherever that string has travelled meanwhile, and a string given up early (a
// deleted entry) is wiped where it lay at once.
#include <cstddef>

namespace keplo {

class TWipingArenaCore;

// The allocation of the secret string type (see SecureString): Size bytes from the arena
// that this thread fills (TWipingArena::TFill), otherwise from the heap.
void* AllocateSecret(std::size_t Size);
// Wipes the Size bytes of a block from AllocateSecret and gives it back: to the heap, or to
// its arena (which goes with its last block).
void DeallocateSecret(void* Block, std::size_t Size) noexcept;
// Whether the block of Size bytes from AllocateSecret lies in an arena.
bool SecretBlockInArena(const void* Block, std::size_t Size) noexcept;

// The loader's handle of one arena. While a TFill of it lives, every secret block that the
// thread allocates comes from the arena; the handle is used by one thread at a time. When
// the handle goes, no new blocks come from the arena, and the arena lives on for as long as
// blocks of it do (not at all when none was taken).
class TWipingArena {
public:
    // FirstChunk: the bytes expected (the first chunk is that large, the chunks after it
    // grow as needed); nothing is allocated until the first block is taken.
    explicit TWipingArena(std::size_t FirstChunk);
    ~TWipingArena();
    TWipingArena(const TWipingArena&) = delete;
    TWipingArena& operator=(const TWipingArena&) = delete;

    class TFill {
    public:
        explicit TFill(TWipingArena& Arena) noexcept;
        ~TFill();
        TFill(const TFill&) = delete;
        TFill& operator=(const TFill&) = delete;

    private:
        TWipingArenaCore* FPrevious;
    };

    // The blocks taken and not yet given back.
    std::size_t LiveBlocks() const noexcept;

private:
    friend class TFill;
    TWipingArenaCore* FCore; // lives on after the handle while its blocks do
};

} // namespace keplo
