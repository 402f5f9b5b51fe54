#pragma once
// The class registries of the library (hashes, ciphers, text encodings) share one shape: an
// ordered list of entries, each a text and a class reference, at most one entry per class.
// The text of the hash and cipher registries is "Display name=Kind"; lookups by name first try
// the short class name and then the display name, both ignoring case.
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"

namespace keplo {

// A class's name with everything up to and including its first underscore removed
// ("TCipher_Blowfish" gives "Blowfish"); a name without an underscore comes back whole.
inline std::string ShortClassName(std::string_view ClassName) {
    const auto Pos = ClassName.find('_');
    return std::string(Pos == std::string_view::npos ? ClassName : ClassName.substr(Pos + 1));
}

// The class name behind a class reference: a descriptor field or a class-level operation.
template <class C> std::string_view ClassNameOf(const C* Class) {
    if constexpr (requires { Class->ClassName(); })
        return Class->ClassName();
    else
        return Class->ClassName;
}

// Entry is a structure with the members Text (std::string) and Class (a class reference).
template <class Entry> class TClassRegistry {
public:
    using ClassRef = decltype(Entry::Class);

    std::vector<Entry>& Items() { return FItems; }
    const std::vector<Entry>& Items() const { return FItems; }

    Entry* Find(ClassRef Class) {
        for (auto& E : FItems)
            if (E.Class == Class) return &E;
        return nullptr;
    }
    const Entry* Find(ClassRef Class) const {
        return const_cast<TClassRegistry*>(this)->Find(Class);
    }

    // Gives a registered class its new text at its old place, or appends it.
    void Register(ClassRef Class, std::string Text) {
        if (Entry* E = Find(Class)) {
            E->Text = std::move(Text);
            return;
        }
        Entry E{};
        E.Text = std::move(Text);
        E.Class = Class;
        FItems.push_back(std::move(E));
    }

    // Registers a class under "Name=Extra": Name is DisplayName without blanks and control
    // characters at its ends or, when that is empty, the class name without its leading "T"
    // and its prefix up to the first underscore. False only for no class.
    bool RegisterNamed(ClassRef Class, std::string_view DisplayName, const std::string& Extra) {
        if (Class == nullptr) return false;
        auto IsBlank = [](char C) { return static_cast<unsigned char>(C) <= ' '; };
        while (!DisplayName.empty() && IsBlank(DisplayName.front())) DisplayName.remove_prefix(1);
        while (!DisplayName.empty() && IsBlank(DisplayName.back())) DisplayName.remove_suffix(1);
        std::string Name(DisplayName);
        if (Name.empty()) {
            std::string_view ClassName = ClassNameOf(Class);
            if (!ClassName.empty() && ClassName.front() == 'T') ClassName.remove_prefix(1);
            Name = ShortClassName(ClassName);
        }
        Register(Class, Name + "=" + Extra);
        return true;
    }

    // The text of an entry before its first equals sign.
    static std::string_view DisplayNameOf(const Entry& E) {
        const std::string_view Text = E.Text;
        return Text.substr(0, Text.find('='));
    }

    // The name is cut after its first underscore and compared with every class's short class
    // name, in registration order; failing that, with every display name. Case is ignored.
    ClassRef ByName(std::string_view Name) const {
        const std::string N = ShortClassName(Name);
        for (const auto& E : FItems)
            if (SameTextAnsi(ShortClassName(ClassNameOf(E.Class)), N)) return E.Class;
        for (const auto& E : FItems)
            if (SameTextAnsi(DisplayNameOf(E), N)) return E.Class;
        return nullptr;
    }

    // The display name of a class's entry; a class without one shows its short class name.
    std::string DisplayName(ClassRef Class) const {
        if (Class == nullptr) return {};
        if (const Entry* E = Find(Class)) return std::string(DisplayNameOf(*E));
        return ShortClassName(ClassNameOf(Class));
    }

private:
    std::vector<Entry> FItems;
};

} // namespace keplo
