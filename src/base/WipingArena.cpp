#include "base/WipingArena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "base/Wipe.h"

namespace keplo {
namespace {

// The byte after a block's Size bytes tells where the block came from; an arena block
// then has its arena's address in the next bytes.
constexpr unsigned char HeapTag = 0;
constexpr unsigned char ArenaTag = 1;
constexpr std::size_t ArenaTrailer = 1 + sizeof(TWipingArenaCore*);
// Arena blocks start on a word, as heap blocks do, for code that reads text by words.
constexpr std::size_t ArenaAlignment = 8;
constexpr std::size_t MinChunkBytes = 64 * 1024;

using TByteAllocator = std::allocator<unsigned char>;

} // namespace

// One arena. Its count stands at Open plus the blocks given back (negative) while the
// loader's handle lives, so that no block given back early can bring it to zero; when the
// handle goes, the blocks taken are added and Open taken away, and from then on the count
// is the number of live blocks: the one that brings it to zero deletes the arena.
class TWipingArenaCore {
public:
    explicit TWipingArenaCore(std::size_t FirstChunk)
        : FNextChunk(std::max(FirstChunk, MinChunkBytes)) {}
    ~TWipingArenaCore() {
        for (const TChunk& Chunk : FChunks) SecureWipe(Chunk.Bytes.get(), UsedOf(Chunk));
    }
    TWipingArenaCore(const TWipingArenaCore&) = delete;
    TWipingArenaCore& operator=(const TWipingArenaCore&) = delete;

    void* Allocate(std::size_t Size) {
        if (Size > std::numeric_limits<std::size_t>::max() / 2) throw std::bad_alloc();
        const std::size_t Need =
            (Size + ArenaTrailer + ArenaAlignment - 1) / ArenaAlignment * ArenaAlignment;
        if (static_cast<std::size_t>(FEnd - FCursor) < Need) AddChunk(Need);
        unsigned char* Block = FCursor;
        FCursor += Need;
        ++FTaken;
        Block[Size] = ArenaTag;
        TWipingArenaCore* Self = this;
        std::memcpy(Block + Size + 1, &Self, sizeof Self);
        return Block;
    }

    // Deletes the arena when this was its last block and the loader is done with it.
    static void Release(TWipingArenaCore* Core) noexcept {
        if (Core->FCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete Core;
    }
    static void Close(TWipingArenaCore* Core) noexcept {
        const std::int64_t Change = Core->FTaken - Open;
        if (Core->FCount.fetch_add(Change, std::memory_order_acq_rel) + Change == 0) delete Core;
    }
    std::size_t LiveBlocks() const noexcept {
        const std::int64_t Given = Open - FCount.load(std::memory_order_acquire);
        return static_cast<std::size_t>(FTaken - Given);
    }

private:
    static constexpr std::int64_t Open = std::int64_t{1} << 62;

    struct TFreeChunk {
        std::size_t Size;
        void operator()(unsigned char* Bytes) const noexcept {
            TByteAllocator().deallocate(Bytes, Size);
        }
    };
    struct TChunk {
        std::unique_ptr<unsigned char[], TFreeChunk> Bytes;
        std::size_t Size;
    };

    void AddChunk(std::size_t Need) {
        // The chunk that no longer fits this block keeps its tail unused: a chunk's blocks
        // are never moved.
        const std::size_t Size = std::max(Need, FNextChunk);
        FChunks.reserve(FChunks.size() + 1);
        FChunks.push_back(TChunk{{TByteAllocator().allocate(Size), TFreeChunk{Size}}, Size});
        FCursor = FChunks.back().Bytes.get();
        FEnd = FCursor + Size;
        FNextChunk = std::max(MinChunkBytes, Size / 4);
    }
    // The bytes of a chunk that have been handed out.
    std::size_t UsedOf(const TChunk& Chunk) const noexcept {
        return &Chunk == &FChunks.back() ? static_cast<std::size_t>(FCursor - Chunk.Bytes.get())
                                         : Chunk.Size;
    }

    std::atomic<std::int64_t> FCount{Open};
    std::int64_t FTaken = 0; // by the loader's thread only, until the handle goes
    std::vector<TChunk> FChunks;
    unsigned char* FCursor = nullptr; // the free room of the last chunk
    unsigned char* FEnd = nullptr;
    std::size_t FNextChunk;
};

namespace {

// The arena that this thread's secret strings take their bytes from, if any.
thread_local TWipingArenaCore* Filling = nullptr;

} // namespace

void* AllocateSecret(std::size_t Size) {
    if (Filling) return Filling->Allocate(Size);
    if (Size == std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
    unsigned char* Block = TByteAllocator().allocate(Size + 1);
    Block[Size] = HeapTag;
    return Block;
}

void DeallocateSecret(void* Block, std::size_t Size) noexcept {
    auto* Bytes = static_cast<unsigned char*>(Block);
    SecureWipe(Bytes, Size);
    if (Bytes[Size] == HeapTag) {
        TByteAllocator().deallocate(Bytes, Size + 1);
        return;
    }
    TWipingArenaCore* Core = nullptr;
    std::memcpy(&Core, Bytes + Size + 1, sizeof Core);
    TWipingArenaCore::Release(Core);
}

bool SecretBlockInArena(const void* Block, std::size_t Size) noexcept {
    return static_cast<const unsigned char*>(Block)[Size] == ArenaTag;
}

// The core deletes itself with its last block (or here, when none was taken), so the
// handle holds it by a plain pointer.
TWipingArena::TWipingArena(std::size_t FirstChunk) : FCore(new TWipingArenaCore(FirstChunk)) {}

TWipingArena::~TWipingArena() {
    TWipingArenaCore::Close(FCore);
}

std::size_t TWipingArena::LiveBlocks() const noexcept {
    return FCore->LiveBlocks();
}

TWipingArena::TFill::TFill(TWipingArena& Arena) noexcept : FPrevious(Filling) {
    Filling = Arena.FCore;
}

TWipingArena::TFill::~TFill() {
    Filling = FPrevious;
}

} // namespace keplo
