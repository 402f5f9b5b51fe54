#include "base/SecureString.h"
#include "base/WipingArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

using namespace keplo;

namespace {

// Every block the wiping allocator gives back, as it was at that moment. The hook sits
// between the wipe and the system's free: operator delete is what std::allocator calls.
struct TFreedBlocks {
    bool Recording = false;
    std::vector<std::vector<unsigned char>> Blocks;
    std::vector<const unsigned char*> Where; // the address of each block
} Freed;

} // namespace

// New and delete are replaced together, so that every block is freed by the allocator that
// made it (also under AddressSanitizer).
void* operator new(std::size_t Size) {
    if (void* Block = std::malloc(Size ? Size : 1)) return Block;
    throw std::bad_alloc();
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    return std::malloc(Size ? Size : 1);
}
void operator delete(void* Block, std::size_t Size) noexcept {
    if (Freed.Recording && Block) {
        Freed.Recording = false; // the copy below allocates
        const auto* Bytes = static_cast<const unsigned char*>(Block);
        Freed.Blocks.emplace_back(Bytes, Bytes + Size);
        Freed.Where.push_back(Bytes);
        Freed.Recording = true;
    }
    std::free(Block);
}
void operator delete(void* Block) noexcept {
    std::free(Block);
}

namespace {

bool AllZero(const std::vector<unsigned char>& Bytes) {
    return std::all_of(Bytes.begin(), Bytes.end(), [](unsigned char B) { return B == 0; });
}

// Makes the string that Make gives in a room of its own, with its type as Make gives it, and
// destroys it there: a short text must leave no Marker behind in the room.
template <class TMake> void ExpectNoTextWhereItLived(TMake Make, char Marker) {
    using TText = decltype(Make());
    alignas(TText) unsigned char Room[sizeof(TText)] = {};
    auto* Text = new (Room) TText(Make());
    ASSERT_NE(std::memchr(Room, Marker, sizeof Room), nullptr); // held inside the object
    const char* Where = Text->data();
    std::destroy_at(Text);
    // The object still holds the address of its inline room, whose bytes may by chance
    // include the marker: that word is left out of the search.
    std::size_t Skip = sizeof Room;
    for (std::size_t i = 0; i + sizeof Where <= sizeof Room; ++i)
        if (std::memcmp(Room + i, &Where, sizeof Where) == 0) Skip = i;
    const void* Before = std::memchr(Room, Marker, std::min(Skip, sizeof Room));
    const std::size_t After = std::min(Skip + sizeof Where, sizeof Room);
    EXPECT_EQ(Before, nullptr);
    EXPECT_EQ(std::memchr(Room + After, Marker, sizeof Room - After), nullptr);
}

struct TRecordFrees {
    TRecordFrees() {
        Freed.Blocks.clear();
        Freed.Where.clear();
        Freed.Recording = true;
    }
    ~TRecordFrees() { Stop(); }
    // Before the blocks are looked at: the checks allocate and free themselves.
    void Stop() { Freed.Recording = false; }
};

} // namespace

// Sizes around the inline room, one block, and several growths.
TEST(SecureString, EveryFreedBlockIsZeroBeforeItIsReleased) {
    for (std::size_t Length : {1u, 15u, 16u, 17u, 31u, 100u, 255u, 4096u, 100000u}) {
        {
            TRecordFrees Record;
            {
                SecureString Text(Length, 'k');
                Text += "more secret text past the first block";
                for (int i = 0; i < 10; ++i) Text += Text.substr(0, 40); // grows repeatedly
            }
            Record.Stop();
            ASSERT_FALSE(Freed.Blocks.empty()) << Length;
            for (const auto& Block : Freed.Blocks) EXPECT_TRUE(AllZero(Block)) << Length;
        }
    }
}

TEST(SecureString, ShrinkingAndClearingLeaveNoBytesBehind) {
    TRecordFrees Record;
    {
        SecureString Text(1000, 's');
        Text = "short";
        Text.shrink_to_fit(); // back into the object: the block goes
    }
    Record.Stop();
    ASSERT_FALSE(Freed.Blocks.empty());
    for (const auto& Block : Freed.Blocks) EXPECT_TRUE(AllZero(Block));
}

// A string short enough to live inside the object leaves nothing where the object was.
TEST(SecureString, ShortStringsAreWipedWhereTheyLived) {
    for (std::size_t Length : {1u, 8u, 15u}) {
        SCOPED_TRACE(Length);
        ExpectNoTextWhereItLived([&] { return SecureString(Length, 'p'); }, 'p');
    }
}

// A part or a joining of secrets is a secret: a plain basic_string with the wiping allocator
// would leave a short text in its inline room.
template <class A, class B>
concept JoinsToSecret = requires {
    { std::declval<A>() + std::declval<B>() } -> std::same_as<SecureString>;
    { std::declval<B>() + std::declval<A>() } -> std::same_as<SecureString>;
};
// A secret, a temporary, a text or a character, and a plain text on the other side too.
template <class A>
concept JoinsEverythingToSecret =
    JoinsToSecret<A, SecureString> && JoinsToSecret<A, SecureString&> &&
    JoinsToSecret<A, const SecureString&> && JoinsToSecret<A, const char*> &&
    JoinsToSecret<A, const char (&)[2]> && JoinsToSecret<A, char> &&
    JoinsToSecret<A, std::string_view> && JoinsToSecret<A, const std::string&>;
static_assert(std::is_same_v<decltype(SecureString() + "x"), SecureString>);
static_assert(JoinsEverythingToSecret<SecureString>);
static_assert(JoinsEverythingToSecret<SecureString&>);
static_assert(JoinsEverythingToSecret<const SecureString&>);
static_assert(
    std::is_same_v<decltype(std::declval<const SecureString&>().substr(1)), SecureString>);
static_assert(std::is_same_v<decltype(SecureString().substr(1, 2)), SecureString>);

// Neither gives a plain string without an explicit copy.
template <class T>
concept PassesAsPlainString = requires(void (*Take)(std::string)) {
    Take(std::declval<T>());
};
static_assert(PassesAsPlainString<const char*>);
static_assert(!PassesAsPlainString<SecureString>);
static_assert(!PassesAsPlainString<decltype(SecureString() + "x")>);
static_assert(!PassesAsPlainString<decltype(SecureString().substr(1))>);

TEST(SecureString, PartsAndJoiningsAreWipedWhereTheyLived) {
    const SecureString Left = "ppp", Right = "pp", Long(40, 'p');
    const auto Check = [](const char* What, auto Make) {
        SCOPED_TRACE(What);
        ExpectNoTextWhereItLived(Make, 'p');
    };
    Check("secret + secret", [&] { return Left + Right; });
    Check("secret + text", [&] { return Left + "pp"; });
    Check("text + secret", [&] { return "pp" + Left; });
    Check("secret + char", [&] { return Left + 'p'; });
    Check("char + secret", [&] { return 'p' + Left; });
    Check("temporary + secret", [&] { return SecureString(Left) + Right; });
    Check("secret + temporary", [&] { return Left + SecureString(Right); });
    Check("temporary + temporary", [&] { return SecureString(Left) + SecureString(Right); });
    Check("temporary + text", [&] { return SecureString(Left) + "pp"; });
    Check("text + temporary", [&] { return "pp" + SecureString(Left); });
    Check("temporary + char", [&] { return SecureString(Left) + 'p'; });
    Check("char + temporary", [&] { return 'p' + SecureString(Left); });
    Check("part", [&] { return Long.substr(30); });
    Check("part of a temporary", [&] { return SecureString(Long).substr(2, 9); });
}

TEST(SecureString, PartsAndJoiningsHoldTheirText) {
    const SecureString Left = "left", Right = "right";
    EXPECT_EQ((Left + Right).View(), "leftright");
    EXPECT_EQ((Left + "!").View(), "left!");
    EXPECT_EQ(("!" + Left).View(), "!left");
    EXPECT_EQ((Left + '!').View(), "left!");
    EXPECT_EQ(('!' + Left).View(), "!left");
    EXPECT_EQ((SecureString(Left) + Right).View(), "leftright");
    EXPECT_EQ((Left + SecureString(Right)).View(), "leftright");
    EXPECT_EQ((SecureString(Left) + SecureString(Right)).View(), "leftright");
    EXPECT_EQ(("!" + SecureString(Left)).View(), "!left");
    EXPECT_EQ(('!' + SecureString(Left)).View(), "!left");
    EXPECT_EQ((SecureString(Left) + '!').View(), "left!");
    SecureString Same = "ab";
    EXPECT_EQ((std::move(Same) + Same).View(), "abab");
    EXPECT_EQ(Right.substr(1, 3).View(), "igh");
    EXPECT_EQ(Right.substr(2).View(), "ght");
    EXPECT_EQ(Right.substr(5).View(), "");
    EXPECT_THROW((void)Right.substr(6), std::out_of_range);
}

// A short string that grows into a block of its own keeps its inline room in the object; the
// tail of the short text there is gone once the string is.
TEST(SecureString, AStringThatGrewLeavesNoShortTextInItsObject) {
    for (std::size_t Grown : {16u, 100u, 5000u}) {
        alignas(SecureString) unsigned char Room[sizeof(SecureString)] = {};
        auto* Text = new (Room) SecureString(15, 'q');
        Text->append(Grown, 'r');
        Text->~SecureString();
        // Four in a row: no pointer, length or capacity of this test holds such bytes.
        const unsigned char Run[] = {'q', 'q', 'q', 'q'};
        EXPECT_EQ(std::search(Room, Room + sizeof Room, Run, Run + sizeof Run), Room + sizeof Room)
            << Grown;
    }
}

// A growing array of records moves its strings; the old array keeps no text, also of the
// short values held inside the strings themselves.
TEST(SecureString, AGrowingArrayOfRecordsLeavesNoTextInFreedMemory) {
    struct TRecord {
        std::array<SecureString, 6> Values;
        SecureString Comment;
    };
    TRecordFrees Record;
    {
        std::vector<TRecord> Records;
        for (int i = 0; i < 40; ++i) {
            TRecord& R = Records.emplace_back();
            R.Values[2] = "pw-secret" + std::to_string(i); // short: held inside the string
            R.Comment = SecureString(40, 'c');             // long: a block of its own
        }
    }
    Record.Stop();
    ASSERT_FALSE(Freed.Blocks.empty());
    for (const auto& Block : Freed.Blocks) {
        const std::string Bytes(Block.begin(), Block.end());
        // Markers longer than six bytes: the old array still holds pointers, and a heap
        // address can happen to contain a short marker's bytes.
        EXPECT_EQ(Bytes.find("w-secret"), std::string::npos);
        EXPECT_EQ(Bytes.find("cccccccc"), std::string::npos);
    }
}

TEST(SecureString, WipeClearsTheWholeCapacity) {
    SecureString Text(200, 'x');
    Text.resize(3);
    const char* Data = Text.data();
    const std::size_t Capacity = Text.capacity();
    SecureWipe(Text);
    EXPECT_TRUE(Text.empty());
    EXPECT_EQ(std::memchr(Data, 'x', Capacity), nullptr);
}

TEST(SecureString, ComparesAndConvertsLikeAString) {
    const SecureString Text = "abc";
    EXPECT_TRUE(Text == "abc");
    EXPECT_TRUE(Text == std::string("abc"));
    EXPECT_TRUE(std::string_view("abc") == Text);
    EXPECT_FALSE(Text == SecureString("abd"));
    const std::string_view View = Text;
    EXPECT_EQ(View, "abc");
    SecureString Copy = Text;
    Copy += Text;
    EXPECT_EQ(Copy.View(), "abcabc");
}

// The arena of secret strings goes with its last string, and its memory goes back to the
// system with every byte that held a text wiped (the room never handed out was never
// written); none of the blocks freed on the way holds the text.
TEST(SecureString, AnArenaIsWipedWhenItsLastStringGoes) {
    TRecordFrees Record;
    const char* Places[2];
    {
        SecureString First, Second;
        {
            TWipingArena Arena(100);
            const TWipingArena::TFill Fill(Arena);
            First = SecureString(40, 'a');
            Second = SecureString("arena-secret-marker-text");
        }
        Places[0] = First.data();
        Places[1] = Second.data();
        First = SecureString(); // given back early; the arena lives on in Second
    }
    Record.Stop();
    std::size_t Chunks = 0;
    for (std::size_t b = 0; b < Freed.Blocks.size(); ++b) {
        const auto& Block = Freed.Blocks[b];
        const std::string Bytes(Block.begin(), Block.end());
        EXPECT_EQ(Bytes.find("secret-marker"), std::string::npos);
        EXPECT_EQ(Bytes.find("aaaaaaaa"), std::string::npos);
        const auto* Start = reinterpret_cast<const char*>(Freed.Where[b]);
        if (Places[0] < Start || Places[1] >= Start + Block.size()) continue;
        ++Chunks; // the chunk both texts lay in: wiped from its start past the last text
        const auto End = static_cast<std::size_t>(Places[1] - Start) + 25;
        EXPECT_TRUE(std::all_of(Block.begin(), Block.begin() + static_cast<std::ptrdiff_t>(End),
                                [](unsigned char B) { return B == 0; }));
    }
    EXPECT_EQ(Chunks, 1u);
}
