// Secret strings whose bytes come from a wiping arena, beside strings from the heap: where
// each kind's bytes live, every copy, move, assignment and swap between the two kinds, and
// the arena's life, which ends with its last string wherever that string has gone. Leaks
// and uses after free show under the sanitizer build.
#include "base/WipingArena.h"
#include "base/SecureString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace keplo;

namespace {

// Longer than the room inside a string object, so each one has a block of its own.
const std::string ArenaText = "arena-text-longer-than-inline-1";
const std::string HeapText = "heap-text-longer-than-inline-22";
const std::string ShortText = "short";

SecureString FromArena(TWipingArena& Arena, const std::string& Text) {
    const TWipingArena::TFill Fill(Arena);
    return SecureString(Text);
}

bool NoTextAt(const char* Bytes, std::size_t Size, const std::string& Marker) {
    return std::string(Bytes, Size).find(Marker.substr(0, 12)) == std::string::npos;
}

} // namespace

TEST(WipingArena, StringsMadeWhileFillingTakeTheirBytesFromTheArena) {
    TWipingArena Arena(1000);
    SecureString Long, Short;
    {
        const TWipingArena::TFill Fill(Arena);
        Long = SecureString(ArenaText);
        Short = SecureString(ShortText);
    }
    const SecureString Later(HeapText);
    EXPECT_TRUE(InWipingArena(Long));
    EXPECT_FALSE(InWipingArena(Short)) << "a short text lives inside its string";
    EXPECT_FALSE(InWipingArena(Later)) << "after the fill, blocks come from the heap";
    EXPECT_EQ(Long, ArenaText);
    EXPECT_EQ(Short, ShortText);
    EXPECT_EQ(Arena.LiveBlocks(), 1u);
}

TEST(WipingArena, FillsNestAndEndWithTheirScope) {
    TWipingArena Outer(100);
    TWipingArena Inner(100);
    SecureString A, B, C;
    {
        const TWipingArena::TFill FillOuter(Outer);
        {
            const TWipingArena::TFill FillInner(Inner);
            A = SecureString(ArenaText);
        }
        B = SecureString(ArenaText);
    }
    C = SecureString(ArenaText);
    EXPECT_EQ(Inner.LiveBlocks(), 1u);
    EXPECT_EQ(Outer.LiveBlocks(), 1u);
    EXPECT_FALSE(InWipingArena(C));
}

// Every way a string's content passes to another, between all pairs of kinds: the result
// holds the right text, the source is still a valid string, and both outlive the arena's
// handle (the arena goes with the last of its blocks).
TEST(WipingArena, CopyMoveAssignAndSwapBetweenArenaAndHeapStrings) {
    enum TKind { Arena, Heap, Short };
    const auto Text = [](TKind Kind) {
        return Kind == Arena ? ArenaText : Kind == Heap ? HeapText : ShortText;
    };
    struct TCase {
        const char* Name;
        // Does the operation to Target and Source; answers the text Target must hold, and
        // whether Source must keep its text.
        std::function<void(SecureString& Target, SecureString& Source)> Do;
        bool SourceKeepsText;
    };
    const std::vector<TCase> Cases = {
        {"copy construction",
         [](SecureString& T, SecureString& S) {
             SecureString Copy(S);
             T.swap(Copy);
         },
         true},
        {"copy assignment", [](SecureString& T, SecureString& S) { T = S; }, true},
        {"move construction",
         [](SecureString& T, SecureString& S) {
             SecureString Moved(std::move(S));
             T.swap(Moved);
         },
         false},
        {"move assignment", [](SecureString& T, SecureString& S) { T = std::move(S); }, false},
        {"assign of the text", [](SecureString& T, SecureString& S) { T.assign(S.View()); }, true},
        {"append", [](SecureString& T, SecureString& S) { T += S; }, true},
        {"std::swap", [](SecureString& T, SecureString& S) { std::swap(T, S); }, true},
    };
    for (const TCase& Case : Cases) {
        for (TKind TargetKind : {Arena, Heap, Short}) {
            for (TKind SourceKind : {Arena, Heap, Short}) {
                SCOPED_TRACE(std::string(Case.Name) + " " + std::to_string(TargetKind) + "<-" +
                             std::to_string(SourceKind));
                SecureString Target, Source;
                {
                    TWipingArena Handle(256);
                    const auto Make = [&](TKind Kind) {
                        return Kind == Arena ? FromArena(Handle, ArenaText)
                                             : SecureString(Text(Kind));
                    };
                    Target = Make(TargetKind);
                    Source = Make(SourceKind);
                    Case.Do(Target, Source);
                } // the handle goes: only the strings keep the arena now
                const std::string Before = Text(TargetKind);
                const std::string From = Text(SourceKind);
                if (std::string(Case.Name) == "append")
                    EXPECT_EQ(Target, Before + From);
                else
                    EXPECT_EQ(Target, From);
                if (std::string(Case.Name) == "std::swap") {
                    EXPECT_EQ(Source, Before);
                } else if (Case.SourceKeepsText) {
                    EXPECT_EQ(Source, From);
                }
                // The strings stay usable: they grow, shrink and are cleared.
                Target += Source;
                Source = ShortText;
                Source.shrink_to_fit();
                Target.clear();
                Target.shrink_to_fit();
                EXPECT_EQ(Source, ShortText);
            }
        }
    }
}

TEST(WipingArena, CopiesOfArenaStringsAreHeapStrings) {
    TWipingArena Arena(256);
    const SecureString Original = FromArena(Arena, ArenaText);
    const SecureString Copy = Original;
    SecureString Assigned;
    Assigned = Original;
    EXPECT_TRUE(InWipingArena(Original));
    EXPECT_FALSE(InWipingArena(Copy));
    EXPECT_FALSE(InWipingArena(Assigned));
    SecureString Moved = FromArena(Arena, ArenaText);
    SecureString Target = std::move(Moved);
    EXPECT_TRUE(InWipingArena(Target)) << "a move hands the block over";
}

// The text of a string given up while the arena lives on (a deleted entry) is wiped where
// it lay at once; so is the old room of a string that grows out of the arena.
TEST(WipingArena, AStringGivenUpEarlyLeavesNoTextInTheArena) {
    TWipingArena Arena(256);
    const SecureString Keeper = FromArena(Arena, ArenaText); // keeps the arena alive
    auto Gone = std::make_unique<SecureString>(FromArena(Arena, "deleted-entry-secret-text"));
    SecureString Growing = FromArena(Arena, "growing-entry-secret-text");
    const char* GoneBytes = Gone->data();
    const std::size_t GoneSize = Gone->capacity() + 1;
    const char* OldBytes = Growing.data();
    const std::size_t OldSize = Growing.capacity() + 1;

    Gone.reset();
    Growing += " and more text than the room had";
    EXPECT_FALSE(InWipingArena(Growing)) << "a string that grows after the fill leaves";
    EXPECT_TRUE(NoTextAt(GoneBytes, GoneSize, "deleted-entry-secret-text"));
    EXPECT_TRUE(NoTextAt(OldBytes, OldSize, "growing-entry-secret-text"));
    EXPECT_EQ(Keeper, ArenaText);
    EXPECT_EQ(Arena.LiveBlocks(), 1u);
}

// More than the first chunk holds: the arena takes more chunks, and every text is whole.
TEST(WipingArena, ManyStringsSpanSeveralChunks) {
    std::vector<SecureString> Texts;
    {
        TWipingArena Arena(10);
        const TWipingArena::TFill Fill(Arena);
        for (int i = 0; i < 20000; ++i)
            Texts.emplace_back(std::string(16 + i % 240, static_cast<char>('a' + i % 26)) +
                               std::to_string(i));
        EXPECT_EQ(Arena.LiveBlocks(), Texts.size());
    }
    for (int i = 0; i < 20000; ++i) {
        ASSERT_TRUE(InWipingArena(Texts[static_cast<std::size_t>(i)])) << i;
        ASSERT_EQ(Texts[static_cast<std::size_t>(i)],
                  std::string(16 + i % 240, static_cast<char>('a' + i % 26)) + std::to_string(i))
            << i;
    }
    // Given back in another order than taken, the last one takes the arena with it.
    for (std::size_t i = 0; i < Texts.size(); i += 2) Texts[i] = SecureString();
    Texts.clear();
}

TEST(WipingArena, StringsMayGoOnAnotherThread) {
    std::vector<SecureString> Texts;
    {
        TWipingArena Arena(1000);
        const TWipingArena::TFill Fill(Arena);
        for (int i = 0; i < 1000; ++i) Texts.emplace_back(ArenaText + std::to_string(i));
    }
    std::vector<SecureString> Half(std::make_move_iterator(Texts.begin() + 500),
                                   std::make_move_iterator(Texts.end()));
    Texts.resize(500);
    std::thread Other([&Half] { Half.clear(); });
    Texts.clear();
    Other.join();
    SUCCEED() << "the arena went once, with its last block (the sanitizers watch)";
}

TEST(WipingArena, AnArenaThatGaveNoBlockGoesWithItsHandle) {
    TWipingArena Arena(1 << 20);
    const TWipingArena::TFill Fill(Arena);
    const SecureString Short(ShortText);
    EXPECT_EQ(Arena.LiveBlocks(), 0u);
}
