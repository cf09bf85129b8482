// Searches of a text for the code units that start a piece of code (`\`,
// `$`, a line end), at the speed of memchr, and whether a place is in a
// comment. For the passes that only look at those.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define FILTRE_RECHERCHE_SSE2 1
#endif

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

// The first position from i of a or b in s, or npos: eight units at a time
// where SSE2 is there, each compared whole.
inline size_t TrouveUneDeDeux(std::u16string_view s, size_t i, char16_t a, char16_t b) {
    const char16_t* d = s.data();
    const size_t n = s.size();
#ifdef FILTRE_RECHERCHE_SSE2
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    for (; i + 8 <= n; i += 8) {
        const __m128i bloc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const int masque = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(bloc, va), _mm_cmpeq_epi16(bloc, vb)));
        if (masque != 0) return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(masque))) / 2;
    }
#endif
    for (; i < n; ++i)
        if (d[i] == a || d[i] == b) return i;
    return std::u16string_view::npos;
}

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
