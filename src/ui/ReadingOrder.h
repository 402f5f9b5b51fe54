#pragma once
// The order in which the list shows names: as people read a list, case aside, in the common
// order of the scripts (Latin before Cyrillic), by the fixed collation of US English so that
// it does not change with the locale; names that collate alike go by their characters' codes,
// and equal names keep the order they came in.
#include <string_view>
#include <vector>

namespace keplo {

// The positions of Names (code page 1251), in reading order.
std::vector<int> ReadingOrder(const std::vector<std::string_view>& Names);

} // namespace keplo
