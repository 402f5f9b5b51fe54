#pragma once
// TSectionOrder: the reading order of one section's entries, kept between listings.
//
// Sorting a large section is the dear part of a listing, while most listings (a letter typed
// into the filter, a tab shown again) find the section as it was. So the order is kept with
// a copy of what it was made from: the section's members in the database's order and the
// field 1 of each. Every listing first compares the section with that copy in one pass; any
// difference (an entry added, edited, deleted or moved, the database read anew) sorts again.
// No change has to be reported to it, so none can be missed.
#include "base/SecureString.h"
#include "database/PwdDefs.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace keplo {

class TSectionOrder {
public:
    struct TMember {
        int Entry;         // the entry's index in the database's items
        SecureString Name; // its field 1 when the order was made
    };

    // Brings the order up to date with section SectionID of Pwd.
    void Update(const TPwd& Pwd, std::int32_t SectionID);
    // Forgets the section; the copies of the names are wiped.
    void Clear();

    // The section's members in the database's order, as of the last Update.
    const std::vector<TMember>& Members() const { return FMembers; }
    // Positions in Members(), in reading order.
    const std::vector<int>& Sorted() const { return FSorted; }
    // The name entry Entry had at the last Update; empty for an entry not in the section.
    std::string_view NameOf(int Entry) const;

private:
    bool Matches(const TPwd& Pwd, std::int32_t SectionID) const;

    bool FKept = false;
    std::int32_t FSectionID = 0;
    std::vector<TMember> FMembers;
    std::vector<int> FSorted;
};

} // namespace keplo
