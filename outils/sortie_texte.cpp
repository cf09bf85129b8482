// Text output: what the checker reads, with the mask code units removed.
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "analyser/analyseur_latex.h"
#include "sorties.h"

namespace outils {
namespace {

constexpr char16_t MASQUE = AnalyseurLatex::CAR_MASQUE;

// Encodes the code units of [p, fin) that are not masks into a buffer of
// up to TAILLE_MORCEAU bytes, handed to ecris whenever it fills up.
class EncodeurTexte {
public:
    static constexpr size_t TAILLE_MORCEAU = size_t{1} << 20;
    // The most one step of Encode writes: eight ASCII units.
    static constexpr size_t PAS_MAX = 8;

    // A text of n units takes at most 3n bytes: a small text gets a buffer
    // of its size.
    EncodeurTexte(size_t n, const std::function<bool(std::string_view)>& ecris)
        : ecris_(ecris), taille_(std::min(TAILLE_MORCEAU, 3 * n)), tampon_(taille_ + PAS_MAX, '\0') {}

    bool Encode(const char16_t* p, const char16_t* fin) {
        char* const debut = tampon_.data();
        char* const limite = debut + taille_;
        char* d = debut;
        while (p < fin) {
            if (d >= limite) {
                if (!ecris_(std::string_view(debut, static_cast<size_t>(d - debut)))) return false;
                d = debut;
            }
            if (fin - p >= 8 && CopieHuitAscii(p, d)) continue;
            d = EcritUnite(p, fin, d);
        }
        return d == debut || ecris_(std::string_view(debut, static_cast<size_t>(d - debut)));
    }

private:
    // Eight ASCII units without a mask among them are copied at once, eight
    // masks skipped at once; otherwise false and nothing moves.
    static bool CopieHuitAscii(const char16_t*& p, char*& d) {
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i masques = _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(MASQUE)));
        if (_mm_movemask_epi8(masques) == 0xFFFF) {
            p += 8;
            return true;
        }
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))),
                                              _mm_setzero_si128());
        if (_mm_movemask_epi8(_mm_andnot_si128(masques, ascii)) != 0xFFFF) return false;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(v, v));
#else
        for (size_t k = 0; k < 8; ++k)
            if (p[k] >= 0x80 || p[k] == MASQUE) return false;
        for (size_t k = 0; k < 8; ++k) d[k] = static_cast<char>(p[k]);
#endif
        p += 8;
        d += 8;
        return true;
    }

    // One unit, or a surrogate pair: masks are not part of the text, so a
    // high surrogate pairs with the next low surrogate past any masks. A
    // lone surrogate becomes U+FFFD.
    static char* EcritUnite(const char16_t*& p, const char16_t* fin, char* d) {
        const char32_t u = *p++;
        if (u == MASQUE) return d;
        if (u < 0x80) {
            *d++ = static_cast<char>(u);
            return d;
        }
        char32_t c = u;
        if (u >= 0xD800 && u <= 0xDFFF) {
            c = 0xFFFD;
            const char16_t* q = p;
            while (q < fin && *q == MASQUE) ++q;
            if (u <= 0xDBFF && q < fin && *q >= 0xDC00 && *q <= 0xDFFF) {
                c = 0x10000 + ((u - 0xD800) << 10) + (*q - 0xDC00);
                p = q + 1;
            }
        }
        return EcritUtf8(c, d);
    }

    static char* EcritUtf8(char32_t c, char* d) {
        if (c < 0x800) {
            *d++ = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *d++ = static_cast<char>(0xE0 | (c >> 12));
            *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *d++ = static_cast<char>(0xF0 | (c >> 18));
            *d++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *d++ = static_cast<char>(0x80 | (c & 0x3F));
        return d;
    }

    const std::function<bool(std::string_view)>& ecris_;
    size_t taille_;
    std::string tampon_;
};

}  // namespace

bool EcrisTexte(const Document& document, const std::function<bool(std::string_view)>& ecris) {
    const std::u16string_view vue = document.texte.Vue();
    return EncodeurTexte(vue.size(), ecris).Encode(vue.data(), vue.data() + vue.size());
}

std::string FormateTexte(const Document& document) {
    std::string sortie;
    EcrisTexte(document, [&](std::string_view morceau) {
        sortie.append(morceau);
        return true;
    });
    return sortie;
}

}  // namespace outils
