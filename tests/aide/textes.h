// Test helpers: building long texts.
#pragma once

#include <string>
#include <string_view>

namespace aide {

// motif, n times over.
inline std::u16string Repete(std::u16string_view motif, size_t n) {
    std::u16string s;
    s.reserve(motif.size() * n);
    for (size_t i = 0; i < n; ++i) s += motif;
    return s;
}

}  // namespace aide
