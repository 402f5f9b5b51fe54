#pragma once
// TLatinFilter: whether a name holds the filter text, the Latin letters a-z in any case and
// every other character exactly (what FindTextLatin finds). It folds the filter once, so that
// testing a hundred thousand names is one tight loop over their bytes.
#include "base/SecureString.h"

#include <string_view>

namespace keplo {

class TLatinFilter {
public:
    explicit TLatinFilter(std::string_view Mask);

    // An empty filter lets every name pass; an empty name holds no other filter.
    bool Passes(std::string_view Name) const;

private:
    SecureString FMask; // the filter with its Latin letters in upper case
};

} // namespace keplo
