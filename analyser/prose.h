// Which code units stop the scanner's skip over prose, one at a time or
// sixteen at a time.
#pragma once

#include <cstdint>

#include "host/info_uni_caractere.h"
#include "porte_typographie.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define FILTRE_PROSE_SSE2 1
#endif

inline bool EstBlancProse(char16_t c) { return kvo::gInfoUniCaractere[c].drapeaux & kvo::INFO_BLANC; }

// Whether some branch of the scanner's dispatch takes c; the others (letters,
// digits, most punctuation, every non-ASCII character) are only stepped over.
inline bool EstPris(char16_t c) {
    return c == u'\\' || c == u'{' || c == u'$' || c == u'^' || c == u'_' || EstBlancProse(c) ||
           EstOuvreurDeConversion(c);
}

// Whether the skip over prose stops at c when suivant follows it. A space
// that no whitespace follows is left as it is by the whitespace handler, so
// it does not stop the skip.
inline bool ArreteLaProse(char16_t c, char16_t suivant) {
    return EstPris(c) && !(c == u' ' && !EstBlancProse(suivant));
}

#ifdef FILTRE_PROSE_SSE2
// Bit i set when d[i] stops the skip (ArreteLaProse(d[i], d[i + 1])), for i
// in [0, 16); reads d[0] to d[16]. Every code unit the dispatch takes is
// ASCII, and whitespace is U+0009 to U+000D and the space: the units are
// packed to bytes with saturation (0x0100 and up become 0xFF or 0x00, which
// nothing takes) and compared as bytes.
inline unsigned ArretsDeProse16(const char16_t* d) {
    const auto charge = [](const char16_t* p) {
        return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
    };
    const auto egal = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    const auto blanc = [&](__m128i v) {
        const __m128i x = _mm_sub_epi8(v, _mm_set1_epi8(9));  // U+0009..U+000D become 0..4
        return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(4)), x), egal(v, ' '));
    };
    const __m128i v = charge(d);
    const __m128i espace = egal(v, ' ');
    __m128i autres = _mm_andnot_si128(espace, blanc(v));
    // Written out: a loop over the list is not unrolled by every compiler.
    autres = _mm_or_si128(autres, _mm_or_si128(egal(v, '\\'), egal(v, '{')));
    autres = _mm_or_si128(autres, _mm_or_si128(egal(v, '$'), egal(v, '^')));
    autres = _mm_or_si128(autres, _mm_or_si128(egal(v, '_'), egal(v, '-')));
    autres = _mm_or_si128(autres, _mm_or_si128(egal(v, '`'), egal(v, '\'')));
    autres = _mm_or_si128(autres, _mm_or_si128(egal(v, '<'), egal(v, '>')));
    autres = _mm_or_si128(autres, egal(v, '~'));
    const __m128i arrets = _mm_or_si128(autres, _mm_and_si128(espace, blanc(charge(d + 1))));
    return static_cast<unsigned>(_mm_movemask_epi8(arrets));
}
#endif
