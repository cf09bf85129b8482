// The search for one code unit (cherche.h).
#include "vocabulaire/cherche.h"

#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
// Finds the first code unit equal to one or two wanted characters: blocks of eight are compared at
// once where SSE2 is there, then a plain loop reads what is left.
#define FILTRE_SSE2 1
#endif

namespace outils {

size_t ChercheUnite(std::u16string_view s, char16_t c, size_t debut) {
    const char16_t* d = s.data();
    const size_t n = s.size();
    size_t i = debut;
#ifdef FILTRE_SSE2
    const __m128i v = _mm_set1_epi16(static_cast<short>(c));
    // The bound keeps each 16-byte load inside s; at most seven units remain for the loop below. A
    // debut past the end enters neither loop and gives npos.
    for (; i + 8 <= n; i += 8) {
        const __m128i bloc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const int masque = _mm_movemask_epi8(_mm_cmpeq_epi16(bloc, v));
        // The byte mask holds two bits per unit, hence the halving: a match on unit 3 sets bits 6
        // and 7, and 6 / 2 = 3.
        if (masque != 0) return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(masque))) / 2;
    }
#endif
    for (; i < n; ++i)
        if (d[i] == c) return i;
    return std::u16string_view::npos;
}

size_t ChercheUneDeDeux(std::u16string_view s, char16_t a, char16_t b, size_t debut) {
    const char16_t* d = s.data();
    const size_t n = s.size();
    size_t i = debut;
#ifdef FILTRE_SSE2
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

}  // namespace outils
