// The search for one code unit that the vocabulary's passes make over the
// whole text, eight units at a time where SSE2 is there.
#pragma once

#include <cstddef>
#include <string_view>

namespace outils {

// The first position of s at or after debut that holds c, or npos.
size_t ChercheUnite(std::u16string_view s, char16_t c, size_t debut = 0);
// The first position at or after debut that holds a or b, or npos.
size_t ChercheUneDeDeux(std::u16string_view s, char16_t a, char16_t b, size_t debut = 0);

}  // namespace outils
