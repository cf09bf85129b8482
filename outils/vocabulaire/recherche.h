// Searches of a text for the code units that start a piece of code (`\`,
// `$`, a line end), at the speed of memchr, and whether a place is in a
// comment. For the passes that only look at those.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "host/recherche_unites.h"

namespace outils {

// The first position from i of the code unit c (below 0x80) in s, or npos.
inline size_t TrouveUnite(std::u16string_view s, size_t i, char16_t c) {
    // The byte of c is the low one of its unit; a match on the other byte of
    // a unit, or on the low byte of a unit beyond ASCII, is none.
    constexpr size_t BAS = std::endian::native == std::endian::little ? 0 : 1;
    const unsigned char* const octets = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = 2 * s.size();
    for (size_t b = 2 * i + BAS; b < n;) {
        const void* t = std::memchr(octets + b, static_cast<unsigned char>(c), n - b);
        if (t == nullptr) break;
        const size_t k = static_cast<size_t>(static_cast<const unsigned char*>(t) - octets);
        if (k % 2 == BAS && s[k / 2] == c) return k / 2;
        b = k + 1;
    }
    return std::u16string_view::npos;
}

// The first position from i of a or b in s, or npos.
inline size_t TrouveUneDeDeux(std::u16string_view s, size_t i, char16_t a, char16_t b) {
    if (i >= s.size()) return std::u16string_view::npos;
    const size_t k = kvo::CherchePremier(s.data(), i, s.size(), a, b);
    return k < s.size() ? k : std::u16string_view::npos;
}

// Whether c is an ASCII letter, as in a command's name.
inline bool EstLettreAscii(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Whether the position i of s is in a comment: after a `%` of its line that
// no backslash escapes.
inline bool EstDansUnCommentaire(std::u16string_view s, size_t i) {
    size_t d = s.substr(0, i).rfind(u'\n');
    d = d == std::u16string_view::npos ? 0 : d + 1;
    for (; d < i; ++d) {
        if (s[d] == u'\\') ++d;
        else if (s[d] == u'%') return true;
    }
    return false;
}

}  // namespace outils
