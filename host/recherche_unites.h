// A search of UTF-16 code units for one of two, eight at a time where SSE2
// is there: shared by the host's strings and the tools' passes over text.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KVO_RECHERCHE_SSE2 1
#endif

namespace kvo {

// The first position of [i, limite) that holds a or b, or limite. Eight code
// units are compared at a time where SSE2 is there.
inline size_t CherchePremier(const char16_t* d, size_t i, size_t limite, char16_t a, char16_t b) {
    // Dense hits (nested brackets) are found before any vector is loaded.
    for (const size_t fin = std::min(limite, i + 4); i < fin; ++i)
        if (d[i] == a || d[i] == b) return i;
#ifdef KVO_RECHERCHE_SSE2
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    for (; i + 8 <= limite; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const int masque = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)));
        if (masque != 0) return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(masque))) / 2;
    }
#endif
    for (; i < limite; ++i)
        if (d[i] == a || d[i] == b) return i;
    return limite;
}

}  // namespace kvo
