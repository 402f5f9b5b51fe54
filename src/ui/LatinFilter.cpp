/*
 * Checks whether a name contains the mask, with Latin letters a-z matched in any case and every
 * other byte matched exactly. The constructor folds the mask once, and Passes folds each name byte
 * as it compares it.
 */
#include "ui/LatinFilter.h"

namespace keplo {

namespace {

constexpr unsigned char Fold(unsigned char C) {
    return C >= 'a' && C <= 'z' ? static_cast<unsigned char>(C - 'a' + 'A') : C;
}

} // namespace

TLatinFilter::TLatinFilter(std::string_view Mask) : FMask(Mask) {
    for (char& C : FMask) C = static_cast<char>(Fold(static_cast<unsigned char>(C)));
}

bool TLatinFilter::Passes(std::string_view Name) const {
    const std::size_t M = FMask.size();
    if (M == 0) return true;
    if (Name.size() < M) return false;
    const auto* Text = reinterpret_cast<const unsigned char*>(Name.data());
    const auto* Mask = reinterpret_cast<const unsigned char*>(FMask.data());
    const std::size_t Last = Name.size() - M;
    for (std::size_t I = 0; I <= Last; ++I) {
        if (Fold(Text[I]) != Mask[0]) continue;
        std::size_t K = 1;
        while (K < M && Fold(Text[I + K]) == Mask[K]) ++K;
        if (K == M) return true;
    }
    return false;
}

} // namespace keplo
