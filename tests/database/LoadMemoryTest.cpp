// Peak memory of a load, measured by counting every block that operator new hands out in
// this test program (also under AddressSanitizer: the blocks come from its malloc).
#include "database/DFPlus.h"
#include "database/PwdDefs.h"

#include "DbTestSupport.h"
#include "crypto/HCMngr.h"

#include <malloc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

using namespace keplo;
using namespace keplo::test;

namespace {

std::atomic<std::size_t> LiveBytes{0};
std::atomic<std::size_t> PeakBytes{0};

void* Counted(std::size_t Size) {
    void* Block = std::malloc(Size ? Size : 1);
    if (!Block) return nullptr;
    const std::size_t Live = LiveBytes += ::malloc_usable_size(Block);
    std::size_t Peak = PeakBytes.load();
    while (Live > Peak && !PeakBytes.compare_exchange_weak(Peak, Live)) {
    }
    return Block;
}

void Uncounted(void* Block) {
    if (!Block) return;
    LiveBytes -= ::malloc_usable_size(Block);
    std::free(Block);
}

} // namespace

void* operator new(std::size_t Size) {
    if (void* Block = Counted(Size)) return Block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t Size) {
    if (void* Block = Counted(Size)) return Block;
    throw std::bad_alloc();
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    return Counted(Size);
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
    return Counted(Size);
}
void operator delete(void* Block) noexcept {
    Uncounted(Block);
}
void operator delete[](void* Block) noexcept {
    Uncounted(Block);
}
void operator delete(void* Block, std::size_t) noexcept {
    Uncounted(Block);
}
void operator delete[](void* Block, std::size_t) noexcept {
    Uncounted(Block);
}

// A legal stream of many empty entries is the worst case of memory per byte of file: an
// entry of seven empty strings takes 11 bytes in the file and a whole record in memory.
// The entries are held once, never in an array that grows by doubling.
TEST(PwdLoadMemory, PeakIsBoundedByAFixedMultipleOfTheFile) {
    constexpr std::int32_t Entries = 500000;
    constexpr std::size_t EntryBytes = 4 + MaxFieldCount + 1;
    TTempFolder Dir;
    const std::string Name = Dir / "Keplo.kvd";
    TCipherManager CM;
    {
        TDF Data(&CM);
        Data.SetPassword("");
        Data.WriteStr(PwdStreamTag);
        Data.WriteInt(0); // no sections
        Data.WriteInt(Entries);
        for (std::int32_t i = 0; i < Entries; ++i) {
            Data.WriteInt(7);
            for (std::size_t s = 0; s < MaxFieldCount + 1; ++s) Data.WriteByte(0);
        }
        Data.SaveToFile(Name);
    }
    const std::size_t FileSize = 1 + PwdStreamTag.size() + 4 + 4 + Entries * EntryBytes;
    ASSERT_EQ(ReadFile(Name).size(), FileSize);

    TPwd Pwd;
    Pwd.CipherManager = &CM;
    Pwd.FileName = Name;
    const std::size_t Before = LiveBytes.load();
    PeakBytes = Before;
    ASSERT_EQ(Pwd.Load(), 0);
    const std::size_t Peak = PeakBytes.load() - Before;
    ASSERT_EQ(Pwd.ItemCount, Entries);
    EXPECT_EQ(Pwd.Items.size(), static_cast<std::size_t>(Entries));
    EXPECT_EQ(Pwd.Items.back().SectionID, 7);

    constexpr std::size_t Fixed = 1 << 20;
    EXPECT_LE(Peak, 25 * FileSize + Fixed)
        << "peak " << Peak << " bytes for a file of " << FileSize << " bytes";
    RecordProperty("PeakPerFileByte", static_cast<int>(Peak / FileSize));
}

// The texts of a loaded database live in an arena that goes with them: loading again
// replaces the database before and gives its memory back, and dropping the database gives
// back everything the loads took.
TEST(PwdLoadMemory, AReloadGivesBackTheMemoryOfTheDatabaseBefore) {
    TTempFolder Dir;
    TCipherManager CM;
    const std::string Name = Dir / "Keplo.kvd";
    {
        TPwd Source;
        Source.CipherManager = &CM;
        Source.FileName = Name;
        Source.Sections = DefaultSections();
        Source.SectionCount = static_cast<std::int32_t>(Source.Sections.size());
        Source.Items.resize(5000);
        for (std::size_t i = 0; i < Source.Items.size(); ++i) {
            Source.Items[i].SectionID = 1;
            for (SecureString& Value : Source.Items[i].Values)
                Value = "a text longer than the room inside " + std::to_string(i);
        }
        Source.ItemCount = static_cast<std::int32_t>(Source.Items.size());
        Source.Save();
    }
    const std::size_t Before = LiveBytes.load();
    {
        TPwd Pwd;
        Pwd.CipherManager = &CM;
        Pwd.FileName = Name;
        ASSERT_EQ(Pwd.Load(), 0);
        const std::size_t Loaded = LiveBytes.load() - Before;
        for (int Reload = 0; Reload < 3; ++Reload) {
            ASSERT_EQ(Pwd.Load(), 0);
            ASSERT_EQ(Pwd.ItemCount, 5000);
            EXPECT_LE(LiveBytes.load() - Before, Loaded + Loaded / 20) << "reload " << Reload;
        }
    }
    EXPECT_EQ(LiveBytes.load(), Before) << "the database and its arenas are gone";
}
