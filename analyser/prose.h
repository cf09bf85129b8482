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

#if defined(__GNUC__) || defined(__clang__)
#define FILTRE_PROSE_SSSE3 1
#include <tmmintrin.h>

// The same with two table lookups (SSSE3, where the processor has it): a
// byte is taken when the bits its low half selects and those its high half
// selects meet. One bit per high half that holds taken bytes: 0x0_ (the
// whitespace U+0009..U+000D), 0x2_ (space $ ' -), 0x3_ (< >), 0x5_ (\ ^ _),
// 0x6_ (`), 0x7_ ({ ~); bytes from 0x80 on, 0xFF among them, select none, and
// 0x00 is in no row of its low half.
// The bytes of v that some branch takes, as non-zero bytes.
__attribute__((target("ssse3"))) inline __m128i PrisSsse3(__m128i v) {
    const __m128i bas = _mm_setr_epi8(0x12, 0, 0, 0, 0x02, 0, 0, 0x02, 0, 0x01, 0x01, 0x21, 0x0D, 0x03, 0x2C, 0x08);
    const __m128i haut = _mm_setr_epi8(0x01, 0, 0x02, 0x04, 0, 0x08, 0x10, 0x20, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i quatre = _mm_set1_epi8(0x0F);
    return _mm_and_si128(_mm_shuffle_epi8(bas, _mm_and_si128(v, quatre)),
                         _mm_shuffle_epi8(haut, _mm_and_si128(_mm_srli_epi16(v, 4), quatre)));
}

__attribute__((target("ssse3"))) inline unsigned ArretsDeProse16Ssse3(const char16_t* d) {
    const __m128i* p = reinterpret_cast<const __m128i*>(d);
    const __m128i* q = reinterpret_cast<const __m128i*>(d + 1);
    const __m128i v = _mm_packus_epi16(_mm_loadu_si128(p), _mm_loadu_si128(p + 1));
    const __m128i suivant = _mm_packus_epi16(_mm_loadu_si128(q), _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 9)));
    const __m128i espace = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
    // Whitespace is the 0x0_ row's bit, or the space itself.
    const __m128i un = _mm_set1_epi8(0x01);
    const __m128i suivantBlanc = _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(PrisSsse3(suivant), un), un),
                                              _mm_cmpeq_epi8(suivant, _mm_set1_epi8(' ')));
    const __m128i nonPris = _mm_cmpeq_epi8(PrisSsse3(v), _mm_setzero_si128());
    const __m128i autres = _mm_andnot_si128(_mm_or_si128(espace, nonPris), _mm_set1_epi8(-1));
    const __m128i arrets = _mm_or_si128(autres, _mm_and_si128(espace, suivantBlanc));
    return static_cast<unsigned>(_mm_movemask_epi8(arrets));
}

// Whether this processor runs the SSSE3 form.
inline bool ProseSsse3() {
    static const bool oui = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return oui;
}
#endif
#endif
