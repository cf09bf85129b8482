// Text output: what the checker reads, with the mask code units removed.
#include <algorithm>
#include <memory>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__GNUC__) || defined(__clang__)
#include <tmmintrin.h>  // SSSE3, used where the processor has it
#endif
#endif

#include "analyser/analyseur_latex.h"
#include "host/utf.h"
#include "lot.h"
#include "sorties.h"

namespace outils {
namespace {

constexpr char16_t MASQUE = AnalyseurLatex::CAR_MASQUE;

// What a block of eight code units holds, by which its bytes are written.
struct Bloc {
    bool tousMasques;  // nothing to write
    bool ascii;        // all below U+0080, masks included
    bool sansMasque;
    bool sansSurrogat;
};

Bloc ClasseHuit(const char16_t* p) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto tous = [](__m128i egaux) { return _mm_movemask_epi8(egaux) == 0xFFFF; };
    const auto aucun = [](__m128i egaux) { return _mm_movemask_epi8(egaux) == 0; };
    const __m128i masques = _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(MASQUE)));
    const __m128i surrogats = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xF800))),
                                              _mm_set1_epi16(static_cast<short>(0xD800)));
    const __m128i ascii =
        _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))), _mm_setzero_si128());
    return {tous(masques), tous(ascii), aucun(masques), aucun(surrogats)};
#else
    Bloc b{true, true, true, true};
    for (size_t k = 0; k < 8; ++k) {
        b.tousMasques &= p[k] == MASQUE;
        b.ascii &= p[k] < 0x80;
        b.sansMasque &= p[k] != MASQUE;
        b.sansSurrogat &= !kvo::EstSurrogat(p[k]);
    }
    return b;
#endif
}

// Eight units below U+0080: every one is stored and the end moves past
// those that are not masks, so that the next one overwrites a mask.
char* CompacteAscii(const char16_t* p, char* d) {
    for (size_t k = 0; k < 8; ++k) {
        *d = static_cast<char>(p[k]);
        d += p[k] != MASQUE;
    }
    return d;
}

// Eight units without a surrogate among them: each is a whole character.
char* EcritSansSurrogat(const char16_t* p, char* d) {
    for (size_t k = 0; k < 8; ++k) {
        const char32_t u = p[k];
        if (u < 0x80) {
            *d = static_cast<char>(u);
            d += u != MASQUE;
        } else {
            d = kvo::EcritUtf8(u, d);
        }
    }
    return d;
}

// One unit, or a surrogate pair: masks are not part of the text, so a
// high surrogate pairs with the next low surrogate past any masks. A
// lone surrogate becomes U+FFFD.
char* EcritUnite(const char16_t*& p, const char16_t* fin, char* d) {
    const char32_t u = *p++;
    if (u == MASQUE) return d;
    if (u < 0x80) {
        *d++ = static_cast<char>(u);
        return d;
    }
    char32_t c = u;
    if (kvo::EstSurrogat(u)) {
        c = 0xFFFD;
        const char16_t* q = p;
        while (q < fin && *q == MASQUE) ++q;
        if (kvo::EstSurrogatHaut(u) && q < fin && kvo::EstSurrogatBas(*q)) {
            c = kvo::Combine(u, *q);
            p = q + 1;
        }
    }
    return kvo::EcritUtf8(c, d);
}

// Eight units of which some are not ASCII or are masks, classed as b.
char* EcritHuitMelanges(const char16_t*& p, const char16_t* fin, char* d, Bloc b) {
    if (b.sansSurrogat) {
        d = b.ascii ? CompacteAscii(p, d) : EcritSansSurrogat(p, d);
        p += 8;
        return d;
    }
    for (const char16_t* bout = p + 8; p < bout;) d = EcritUnite(p, fin, d);
    return d;
}

// Writes the eight units at p (or, with a surrogate among them, at least
// those eight and the masks and low surrogate a pair spans past them).
char* EcritHuit(const char16_t*& p, const char16_t* fin, char* d) {
    const Bloc b = ClasseHuit(p);
    if (b.tousMasques) {
        p += 8;
        return d;
    }
    if (b.ascii && b.sansMasque) {
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(v, v));
#else
        for (size_t k = 0; k < 8; ++k) d[k] = static_cast<char>(p[k]);
#endif
        p += 8;
        return d + 8;
    }
    return EcritHuitMelanges(p, fin, d, b);
}

// The most one step of the loops below writes: eight units of three bytes,
// or eight that start surrogate pairs, four bytes each.
constexpr size_t PAS_MAX = 32;

// Writes blocks of eight units from p while eight remain and d is below
// limite.
// (p is copied in and out: the bytes written through d could otherwise be
// it, and it would go through memory at every step.)
char* EcritBlocs(const char16_t*& debut, const char16_t* fin, char* d, const char* limite) {
    const char16_t* p = debut;
    while (fin - p >= 8 && d < limite) d = EcritHuit(p, fin, d);
    debut = p;
    return d;
}

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define FILTRE_TEXTE_SSSE3 1

// For each set of masks among eight bytes (bit k: byte k is a mask), the
// shuffle that gathers the other bytes at the front; byte 15 holds how many
// there are.
struct Compactions {
    alignas(16) unsigned char ordre[256][16];
};
constexpr Compactions COMPACTIONS = [] {
    Compactions c{};
    for (unsigned masques = 0; masques < 256; ++masques) {
        unsigned char n = 0;
        for (unsigned char k = 0; k < 8; ++k)
            if (!(masques & (1u << k))) c.ordre[masques][n++] = k;
        c.ordre[masques][15] = n;
    }
    return c;
}();

// Writes at d the first eight bytes of octets but those whose bit is set in
// enleves (bit k for byte k; the bits above are ignored); gives their end.
__attribute__((target("ssse3"))) char* Compacte(__m128i octets, unsigned enleves, char* d) {
    const unsigned char* ordre = COMPACTIONS.ordre[enleves & 0xFF];
    const __m128i garde = _mm_shuffle_epi8(octets, _mm_load_si128(reinterpret_cast<const __m128i*>(ordre)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), garde);
    return d + ordre[15];
}

// Eight units below U+0800 (ascii: those below U+0080): each as a lead
// byte and a continuation byte, side by side, of which are kept the lead
// bytes of those that are not masks and the continuation bytes of those
// that take two bytes.
__attribute__((target("ssse3"))) char* EcritDeuxOctetsSsse3(__m128i v, __m128i ascii, char* d) {
    const __m128i tete2 = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
    const __m128i tete = _mm_or_si128(_mm_and_si128(ascii, v), _mm_andnot_si128(ascii, tete2));
    const __m128i suite = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
    const __m128i paires = _mm_or_si128(tete, _mm_slli_epi16(suite, 8));
    const __m128i masques = _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(MASQUE)));
    // Per unit: the low byte set drops the lead byte, the high byte the
    // continuation byte.
    const __m128i enleves = _mm_or_si128(_mm_and_si128(masques, _mm_set1_epi16(0x00FF)),
                                         _mm_and_si128(ascii, _mm_set1_epi16(static_cast<short>(0xFF00))));
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(enleves));
    d = Compacte(paires, bits, d);
    return Compacte(_mm_srli_si128(paires, 8), bits >> 8, d);
}

// EcritBlocs where SSSE3 is at hand: eight units below U+0080, with or
// without masks, take one shuffle and no branch; eight below U+0800, two.
__attribute__((target("ssse3"))) char* EcritBlocsSsse3(const char16_t*& debut, const char16_t* fin, char* d,
                                                       const char* limite) {
    const char16_t* p = debut;
    const __m128i horsAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i sur2Octets = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i masque = _mm_set1_epi8(static_cast<char>(MASQUE));
    while (fin - p >= 8 && d < limite) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, horsAscii), _mm_setzero_si128());
        if (_mm_movemask_epi8(ascii) == 0xFFFF) {
            const __m128i octets = _mm_packus_epi16(v, v);
            d = Compacte(octets, static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(octets, masque))), d);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, sur2Octets), _mm_setzero_si128())) == 0xFFFF) {
            d = EcritDeuxOctetsSsse3(v, ascii, d);
        } else {
            d = EcritHuitMelanges(p, fin, d, ClasseHuit(p));
            continue;
        }
        p += 8;
    }
    debut = p;
    return d;
}
#endif

// Encodes the code units of [p, fin) that are not masks into a buffer of
// under TAILLE_MORCEAU bytes, handed to ecris whenever it fills up.
class EncodeurTexte {
public:
    static constexpr size_t TAILLE_MORCEAU = size_t{1} << 20;

    // A text of n units takes at most 3n bytes: a small text gets a buffer
    // of its size.
    // The buffer is left uninitialised: only the pages written are touched,
    // and most of a filtered text is masks, which write nothing.
    EncodeurTexte(size_t n, const std::function<bool(std::string_view)>& ecris)
        : ecris_(ecris), taille_(std::min(TAILLE_MORCEAU - PAS_MAX, 3 * n)), tampon_(new char[taille_ + PAS_MAX]) {}

    bool Encode(const char16_t* p, const char16_t* fin, bool ssse3) {
        char* const debut = tampon_.get();
        char* const limite = debut + taille_;
        char* d = debut;
#if defined(FILTRE_TEXTE_SSSE3)
        const auto blocs = ssse3 && __builtin_cpu_supports("ssse3") ? EcritBlocsSsse3 : EcritBlocs;
#else
        (void)ssse3;
        const auto blocs = EcritBlocs;
#endif
        while (p < fin) {
            if (d >= limite) {
                if (!ecris_(std::string_view(debut, static_cast<size_t>(d - debut)))) return false;
                d = debut;
            }
            d = blocs(p, fin, d, limite);
            // Fewer than eight units left, or the buffer full.
            while (p < fin && d < limite) d = EcritUnite(p, fin, d);
        }
        return d == debut || ecris_(std::string_view(debut, static_cast<size_t>(d - debut)));
    }

private:
    const std::function<bool(std::string_view)>& ecris_;
    size_t taille_;
    std::unique_ptr<char[]> tampon_;
};

}  // namespace

bool EcrisTexte(std::u16string_view unites, const std::function<bool(std::string_view)>& ecris, bool ssse3) {
    return EncodeurTexte(unites.size(), ecris).Encode(unites.data(), unites.data() + unites.size(), ssse3);
}

namespace {

// A text of at least PARALLELE units is encoded by pieces of about PIECE
// units on up to FILS_MAX threads, and the pieces written in order.
constexpr size_t PIECE = size_t{1} << 18;
constexpr size_t PARALLELE = 16 * PIECE;
constexpr unsigned FILS_MAX = 4;

// The first position from pos on where a piece may end: after a unit that
// is neither a mask nor a high surrogate, so that no surrogate pair (whose
// halves may have masks between them) spans the cut.
size_t FinDePiece(std::u16string_view unites, size_t pos) {
    while (pos < unites.size() && (unites[pos - 1] == MASQUE || kvo::EstSurrogatHaut(unites[pos - 1]))) ++pos;
    return std::min(pos, unites.size());
}

}  // namespace

bool EcrisTexte(const Document& document, const std::function<bool(std::string_view)>& ecris, unsigned taches) {
    const std::u16string_view vue = document.texte.Vue();
    const unsigned fils = std::min(taches, FILS_MAX);
    if (fils < 2 || vue.size() < PARALLELE) return EcrisTexte(vue, ecris, true);
    std::vector<size_t> bornes{0};
    while (bornes.back() < vue.size()) bornes.push_back(FinDePiece(vue, bornes.back() + PIECE));
    const auto encode = [&](size_t i) {
        Resultat r;
        EcrisTexte(vue.substr(bornes[i], bornes[i + 1] - bornes[i]), [&](std::string_view m) {
            r.sortie += m;
            return true;
        }, true);
        return r;
    };
    return TraiteEnOrdre(bornes.size() - 1, fils, encode, [&](size_t, Resultat& r) {
        if (r.exception) std::rethrow_exception(r.exception);
        return ecris(r.sortie);
    });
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
