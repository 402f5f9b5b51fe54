/*
 * Update first calls Matches, which walks the database's items once, in order, and pairs each item
 * of the section with the next kept member by entry index and field 1. Only on a difference does
 * it clear, copy the section's members afresh and sort their names with ReadingOrder. NameOf
 * relies on that copy standing in rising entry order.
 */
#include "ui/SectionOrder.h"

#include "ui/ReadingOrder.h"

#include <algorithm>

namespace keplo {

bool TSectionOrder::Matches(const TPwd& Pwd, std::int32_t SectionID) const {
    if (!FKept || SectionID != FSectionID) return false;
    const int Count = Pwd.ItemsInUse();
    std::size_t Next = 0;
    for (int I = 0; I < Count; ++I) {
        const TPwdItem& Item = Pwd.Items[I];
        if (Item.SectionID != SectionID) continue;
        // The section now has more entries than were kept.
        if (Next == FMembers.size()) return false;
        const TMember& Member = FMembers[Next++];
        if (Member.Entry != I || Member.Name.View() != Item.Values[0].View()) return false;
    }
    // Fewer were found than were kept: an entry left the section or was deleted.
    return Next == FMembers.size();
}

void TSectionOrder::Update(const TPwd& Pwd, std::int32_t SectionID) {
    if (Matches(Pwd, SectionID)) return;
    Clear();
    const int Count = Pwd.ItemsInUse();
    for (int I = 0; I < Count; ++I)
        if (Pwd.Items[I].SectionID == SectionID) FMembers.push_back({I, Pwd.Items[I].Values[0]});
    std::vector<std::string_view> Names;
    Names.reserve(FMembers.size());
    for (const TMember& Member : FMembers) Names.push_back(Member.Name.View());
    FSorted = ReadingOrder(Names);
    FSectionID = SectionID;
    FKept = true;
}

void TSectionOrder::Clear() {
    FKept = false;
    FSectionID = 0;
    // The names' strings wipe themselves as they go.
    FMembers.clear();
    FSorted.clear();
}

std::string_view TSectionOrder::NameOf(int Entry) const {
    // The members stand in the database's order, so by rising entry index.
    const auto Member = std::lower_bound(FMembers.begin(), FMembers.end(), Entry,
                                         [](const TMember& M, int E) { return M.Entry < E; });
    // An entry between two members, such as 5 when the members are 3 and 7, lands on 7 and gives
    // an empty name.
    if (Member == FMembers.end() || Member->Entry != Entry) return {};
    return Member->Name.View();
}

} // namespace keplo
