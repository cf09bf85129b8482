// A search of UTF-16 code units for one of a few, eight at a time where SSE2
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

// The first position of [i, limite) that holds one of unites (char16_t),
// or limite. Eight code units are compared at a time where SSE2 is there.
template <class... Unites>
inline size_t CherchePremierDe(const char16_t* d, size_t i, size_t limite, Unites... unites) {
    const auto une = [&](char16_t x) { return ((x == unites) || ...); };
    // Dense hits (nested brackets) are found before any vector is loaded.
    for (const size_t fin = std::min(limite, i + 4); i < fin; ++i)
        if (une(d[i])) return i;
#ifdef KVO_RECHERCHE_SSE2
    for (; i + 8 <= limite; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i egaux = _mm_setzero_si128();
        ((egaux = _mm_or_si128(egaux, _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(unites))))), ...);
        const int masque = _mm_movemask_epi8(egaux);
        if (masque != 0) return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(masque))) / 2;
    }
#endif
    for (; i < limite; ++i)
        if (une(d[i])) return i;
    return limite;
}

// The first position of [i, limite) that holds a or b, or limite.
inline size_t CherchePremier(const char16_t* d, size_t i, size_t limite, char16_t a, char16_t b) {
    return CherchePremierDe(d, i, limite, a, b);
}

}  // namespace kvo
