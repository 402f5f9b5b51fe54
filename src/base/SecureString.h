#pragma once
// The string type of secrets: passwords, keys, the texts of the database and every
// conversion of them.
//
// Its allocator wipes every block it frees, the whole capacity and not only the part in
// use, so growing a string never leaves a copy behind. A block is one of its own on the
// heap or one in a wiping arena (the texts of a loaded database, see WipingArena.h). A
// short string lives inside the object itself (no block of its own), so the type also
// wipes its inline room when it is destroyed: an array of records that grows, or a
// temporary that goes, leaves no text in the memory it gives back. Parts and joinings of
// secrets (substr, +) are SecureStrings too.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Barriers.h"
#include "base/Wipe.h"
#include "base/WipingArena.h"

// Where a short string lies inside the object is the standard library's own affair, and the
// wipes below are written for libstdc++'s. Under another library a string that grew out of its
// inline room would silently keep the tail of its short text there after it is gone.
#if !defined(__GLIBCXX__)
#error "SecureString wipes short strings in libstdc++'s layout only, and this is another library."
#error "Build with libstdc++ (g++, or clang++ -stdlib=libstdc++), or teach WipeRoomTail this one."
#endif

namespace keplo {

// The allocator is stateless: each block tells itself whether it is the heap's or an
// arena's (see WipingArena.h), so any two allocators are equal and strings move, swap and
// copy between the two kinds as plain strings do.
template <class T> struct TWipingAllocator {
    static_assert(sizeof(T) == 1, "secret strings are strings of bytes");
    using value_type = T;
    using is_always_equal = std::true_type;

    TWipingAllocator() noexcept = default;
    template <class U> TWipingAllocator(const TWipingAllocator<U>&) noexcept {}

    T* allocate(std::size_t Count) { return static_cast<T*>(AllocateSecret(Count)); }
    void deallocate(T* Block, std::size_t Count) noexcept { DeallocateSecret(Block, Count); }

    template <class U> bool operator==(const TWipingAllocator<U>&) const noexcept { return true; }
};

using TSecureStringBase = std::basic_string<char, std::char_traits<char>, TWipingAllocator<char>>;

class SecureString : public TSecureStringBase {
public:
    using TSecureStringBase::TSecureStringBase;
    using TSecureStringBase::operator=;

    SecureString() noexcept = default;
    SecureString(const SecureString&) = default;
    SecureString(SecureString&&) noexcept = default;
    SecureString& operator=(const SecureString&) = default;
    SecureString& operator=(SecureString&&) noexcept = default;
    ~SecureString() { WipeInline(); }

    // Any text comes in implicitly (it becomes a secret); nothing goes out to a plain
    // std::string but by an explicit copy.
    SecureString(std::string_view Text) : TSecureStringBase(Text.data(), Text.size()) {}
    SecureString(const char* Text) : TSecureStringBase(Text) {}
    SecureString(const std::string& Text) : TSecureStringBase(Text.data(), Text.size()) {}
    SecureString(const TSecureStringBase& Text) : TSecureStringBase(Text) {}
    SecureString(TSecureStringBase&& Text) noexcept : TSecureStringBase(std::move(Text)) {}
    SecureString& operator=(const std::string& Text) {
        assign(Text.data(), Text.size());
        return *this;
    }

    std::string_view View() const noexcept { return {data(), size()}; }

    // A part or a joining of secrets is a secret. The base's substr and + would give a plain
    // basic_string with the wiping allocator: its block is wiped when freed, its inline room
    // never. A temporary on either side of + lends its block, as with the base's.
    SecureString substr(size_type Pos = 0, size_type Count = npos) const {
        return SecureString(*this, Pos, Count);
    }
    friend SecureString operator+(const SecureString& A, const SecureString& B) {
        return Joined(A, B);
    }
    friend SecureString operator+(const SecureString& A, const char* B) { return Joined(A, B); }
    friend SecureString operator+(const SecureString& A, char B) { return Joined(A, {&B, 1}); }
    friend SecureString operator+(const char* A, const SecureString& B) { return Joined(A, B); }
    friend SecureString operator+(char A, const SecureString& B) { return Joined({&A, 1}, B); }
    friend SecureString operator+(SecureString&& A, const SecureString& B) {
        return Appended(std::move(A), B);
    }
    friend SecureString operator+(SecureString&& A, SecureString&& B) {
        return Appended(std::move(A), B);
    }
    friend SecureString operator+(SecureString&& A, const char* B) {
        return Appended(std::move(A), B);
    }
    friend SecureString operator+(SecureString&& A, char B) {
        return Appended(std::move(A), {&B, 1});
    }
    friend SecureString operator+(const SecureString& A, SecureString&& B) {
        return Prepended(A, std::move(B));
    }
    friend SecureString operator+(const char* A, SecureString&& B) {
        return Prepended(A, std::move(B));
    }
    friend SecureString operator+(char A, SecureString&& B) {
        return Prepended({&A, 1}, std::move(B));
    }

    friend bool operator==(const SecureString& A, const SecureString& B) noexcept {
        return A.View() == B.View();
    }
    friend bool operator==(const SecureString& A, std::string_view B) noexcept {
        return A.View() == B;
    }
    friend bool operator==(const SecureString& A, const char* B) noexcept {
        return A.View() == std::string_view(B);
    }
    friend bool operator==(const SecureString& A, const std::string& B) noexcept {
        return A.View() == std::string_view(B);
    }

private:
    static SecureString Joined(std::string_view A, std::string_view B) {
        SecureString Text;
        Text.reserve(A.size() + B.size());
        Text.append(A).append(B);
        return Text;
    }
    static SecureString Appended(SecureString&& A, std::string_view B) {
        A.append(B);
        return std::move(A);
    }
    static SecureString Prepended(std::string_view A, SecureString&& B) {
        B.insert(0, A);
        return std::move(B);
    }

    // A string held inside the object keeps its bytes there until the object goes; a
    // string in a block of its own is wiped by the allocator when the block is freed.
    void WipeInline() noexcept {
        char* Here = reinterpret_cast<char*>(this);
        if (data() >= Here && data() < Here + sizeof(TSecureStringBase)) {
            // Every string that goes passes through here, so the few bytes are wiped without
            // a call where the compiler can see their number: the usual room is one store.
            // Otherwise the number is hidden from it, since it would fill a range it knows to
            // be that small with a string instruction that starts up slower than memset
            // [bench: Database10k load].
            // The barrier keeps the stores, as in SecureWipe.
            constexpr std::size_t UsualRoom = 16;
            std::size_t Room = capacity() + 1;
            if (Room == UsualRoom) {
                std::memset(data(), 0, UsualRoom);
            } else {
                Room = Opaque(Room);
                std::memset(data(), 0, Room);
            }
            asm volatile("" : : "r"(Here) : "memory");
        } else {
            WipeRoomTail();
        }
    }

    // A string that grew out of its inline room into a block keeps the room: its first word
    // now holds the capacity, but the rest still holds the tail of the short text it had.
    void WipeRoomTail() noexcept {
#if _GLIBCXX_USE_CXX11_ABI
        // libstdc++: the pointer, the length, then the inline room.
        static_assert(sizeof(TSecureStringBase) == sizeof(char*) + sizeof(std::size_t) + 16);
        constexpr std::size_t Room = sizeof(char*) + sizeof(std::size_t);
        constexpr std::size_t Tail = Room + sizeof(std::size_t);
        char* Here = reinterpret_cast<char*>(this);
        std::memset(Here + Tail, 0, sizeof(TSecureStringBase) - Tail);
        asm volatile("" : : "r"(Here) : "memory");
#else
        // libstdc++'s older copy-on-write string is one pointer to a shared block: it has no
        // inline room.
        static_assert(sizeof(TSecureStringBase) == sizeof(char*));
#endif
    }
};

// Whether the text's bytes lie in a wiping arena (a text short enough to live inside the
// string object has no block at all).
inline bool InWipingArena(const SecureString& Text) noexcept {
    const char* Here = reinterpret_cast<const char*>(&Text);
    if (Text.data() >= Here && Text.data() < Here + sizeof(TSecureStringBase)) return false;
    return SecretBlockInArena(Text.data(), Text.capacity() + 1);
}

inline void SecureWipe(SecureString& Text) {
    SecureWipe(Text.data(), Text.capacity() + 1);
    Text.clear();
}

} // namespace keplo
