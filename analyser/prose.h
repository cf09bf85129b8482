// Which code units stop the scanner's skip over prose, one at a time or
// sixteen at a time. Every form is built from the lists of
// porte_typographie.h, and the tests hold the sixteen-at-a-time forms to the
// one-at-a-time rule for every code unit.
#pragma once

#include <array>
#include <cstddef>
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
inline bool EstPris(char16_t c) { return c < 128 && PORTE[c] != 0; }

// Whether the skip over prose stops at c when suivant follows it. A space
// that no whitespace follows is left as it is by the whitespace handler, so
// it does not stop the skip.
inline bool ArreteLaProse(char16_t c, char16_t suivant) {
    return EstPris(c) && !(c == u' ' && !EstBlancProse(suivant));
}

// Whether the whitespace is U+0009 to U+000D and the space, as the
// sixteen-at-a-time forms test it.
constexpr bool BlancsDeNeufATreizeEtEspace() {
    for (unsigned c = 0; c < 128; ++c)
        if (((PORTE[c] & PORTE_BLANC) != 0) != ((c >= 9 && c <= 13) || c == ' ')) return false;
    return true;
}
static_assert(BlancsDeNeufATreizeEtEspace());

#ifdef FILTRE_PROSE_SSE2
// The code units taken other than whitespace, as the bytes they pack to.
inline constexpr auto PRIS_HORS_BLANCS = [] {
    std::array<char, PRIS_PAR_LE_BRANCHEMENT.size() + OUVREURS_DE_CONVERSION.size()> t{};
    size_t n = 0;
    for (char16_t c : PRIS_PAR_LE_BRANCHEMENT) t[n++] = static_cast<char>(c);
    for (char16_t c : OUVREURS_DE_CONVERSION) t[n++] = static_cast<char>(c);
    return t;
}();

// 0xFF in the bytes of v equal to one of PRIS_HORS_BLANCS[d, d + n): one
// comparison per code unit, joined two by two. A template rather than a loop,
// so that every compiler writes it out.
template <size_t d = 0, size_t n = PRIS_HORS_BLANCS.size()>
inline __m128i EgalAUnDesPris(__m128i v) {
    if constexpr (n == 1)
        return _mm_cmpeq_epi8(v, _mm_set1_epi8(PRIS_HORS_BLANCS[d]));
    else
        return _mm_or_si128(EgalAUnDesPris<d, n / 2>(v), EgalAUnDesPris<d + n / 2, n - n / 2>(v));
}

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
    const auto blanc = [](__m128i v) {
        const __m128i x = _mm_sub_epi8(v, _mm_set1_epi8(9));  // U+0009..U+000D become 0..4
        return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(4)), x),
                            _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    };
    const __m128i v = charge(d);
    const __m128i espace = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
    __m128i autres = _mm_andnot_si128(espace, blanc(v));
    autres = _mm_or_si128(autres, EgalAUnDesPris(v));
    const __m128i arrets = _mm_or_si128(autres, _mm_and_si128(espace, blanc(charge(d + 1))));
    return static_cast<unsigned>(_mm_movemask_epi8(arrets));
}

#if defined(__GNUC__) || defined(__clang__)
#define FILTRE_PROSE_SSSE3 1
#include <tmmintrin.h>

// The same with two table lookups (SSSE3, where the processor has it): a
// byte is taken when the bits its low half selects and those its high half
// selects meet. One bit per high half that holds taken bytes, from the lowest
// (0x0_, the whitespace U+0009..U+000D, gets 0x01), set in the low halves of
// that row's taken bytes; bytes from 0x80 on, 0xFF among them, select none,
// and 0x00 is in no row of its low half. ASCII has eight rows: a bit each.
struct TablesQuartets {
    std::array<uint8_t, 16> bas;
    std::array<uint8_t, 16> haut;
};
inline constexpr TablesQuartets QUARTETS = [] {
    TablesQuartets t{};
    unsigned bit = 1;
    for (unsigned h = 0; h < 8; ++h) {
        bool rangee = false;
        for (unsigned l = 0; l < 16; ++l)
            if (PORTE[h * 16 + l] != 0) {
                t.bas[l] = static_cast<uint8_t>(t.bas[l] | bit);
                rangee = true;
            }
        if (rangee) {
            t.haut[h] = static_cast<uint8_t>(bit);
            bit <<= 1;
        }
    }
    return t;
}();

// The bits the lookups leave for byte b (as PrisSsse3 computes them, lane by
// lane): non-zero exactly when b is taken.
constexpr unsigned QuartetsDe(unsigned b) { return QUARTETS.bas[b & 15] & QUARTETS.haut[b >> 4]; }
// Whether, for every byte, the lookups take exactly the listed ones and the
// 0x01 bit marks exactly the whitespace but the space.
constexpr bool QuartetsExacts() {
    if (QUARTETS.haut[0] != 1) return false;  // the whitespace test below reads that bit
    for (unsigned b = 0; b < 256; ++b) {
        const bool pris = b < 128 && PORTE[b] != 0;
        const bool blanc = b < 128 && (PORTE[b] & PORTE_BLANC) != 0;
        if ((QuartetsDe(b) != 0) != pris) return false;
        if (((QuartetsDe(b) & QUARTETS.haut[0]) != 0 || b == ' ') != blanc) return false;
    }
    return true;
}
static_assert(QuartetsExacts(), "the lookups select other bytes than the lists, or row 0x0_ holds more than whitespace");

// The bytes of v that some branch takes, as non-zero bytes.
__attribute__((target("ssse3"))) inline __m128i PrisSsse3(__m128i v) {
    const __m128i bas = _mm_loadu_si128(reinterpret_cast<const __m128i*>(QUARTETS.bas.data()));
    const __m128i haut = _mm_loadu_si128(reinterpret_cast<const __m128i*>(QUARTETS.haut.data()));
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
    // Whitespace is the 0x0_ row's bit, 0x01, or the space itself.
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
