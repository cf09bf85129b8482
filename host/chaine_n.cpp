// ChaineN: construction, edits and searches over UTF-16 code units.
#include "chaine_n.h"

#include <algorithm>
#include <bit>

#include "recherche_unites.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KVO_SSE2 1
#endif

namespace kvo {
namespace {

// The first position k of [i, limite) where d[k] is a and d[k + ecart] is b,
// or limite; d[limite - 1 + ecart] must be readable. Testing both ends of a
// pattern at once passes over most near misses: in LaTeX a search for
// `\end{equation}` meets a backslash every few code units, but rarely one
// with a brace thirteen units on.
size_t ChercheDeuxBouts(const char16_t* d, size_t i, size_t limite, char16_t a, char16_t b, size_t ecart) {
#ifdef KVO_SSE2
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    for (; i + 8 <= limite; i += 8) {
        const __m128i debut = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i bout = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + ecart));
        const int masque = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(debut, va), _mm_cmpeq_epi16(bout, vb)));
        if (masque != 0) return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(masque))) / 2;
    }
#endif
    for (; i < limite; ++i)
        if (d[i] == a && d[i + ecart] == b) return i;
    return limite;
}

}  // namespace

void ChaineN::Remplis(char16_t* d, size_t n, char16_t c) {
    size_t i = 0;
#ifdef KVO_SSE2
    const __m128i v = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
#endif
    for (; i < n; ++i) d[i] = c;
}

ChaineN::ChaineN(const wchar_t* texte, bool) {
    KVO_OPERATION();
    if (texte == nullptr) return;
    for (; *texte != 0; ++texte) {
        auto c = static_cast<unsigned long>(*texte);
        if constexpr (sizeof(wchar_t) == 2) {
            unites_.push_back(static_cast<char16_t>(c));
        } else if (c <= 0xFFFF) {
            unites_.push_back(static_cast<char16_t>(c));
        } else if (c <= 0x10FFFF) {
            c -= 0x10000;
            unites_.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            unites_.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            unites_.push_back(u'\uFFFD');
        }
    }
}

ChaineN ChaineN::SousChaine(size_t pos, size_t len) const {
    KVO_OPERATION();
    if (pos >= unites_.size()) return ChaineN();
    return ChaineN(std::u16string_view(unites_).substr(pos, len));
}

void ChaineN::Remplace(size_t pos, size_t len, const ChaineN& r) { Remplace(pos, len, std::u16string_view(r.unites_)); }

void ChaineN::Remplace(size_t pos, size_t len, std::u16string_view r) {
    KVO_OPERATION();
    if (pos > unites_.size()) return;
    if (len == r.size() && len <= unites_.size() - pos) {  // the filter's case: written in place
        std::copy(r.begin(), r.end(), unites_.begin() + static_cast<std::ptrdiff_t>(pos));
        KVO_ECRITURE(pos, r);
        return;
    }
    unites_.replace(pos, len, r);
    KVO_ECRITURE(pos, r);
}

bool ChaineN::Contient(const ChaineN& s, Plage* p, size_t from, Malgray mode) const {
    return ContientAvant(s, p, from, unites_.size(), mode);
}

bool ChaineN::ContientAvant(const ChaineN& s, Plage* p, size_t from, size_t limite, Malgray) const {
    KVO_OPERATION();
    limite = std::min(limite, unites_.size());
    if (from >= limite || s.unites_.empty() || s.unites_.size() > limite - from) return false;
    // The patterns are short: look for their first and last code units, then compare.
    const std::u16string_view texte(unites_);
    const std::u16string_view motif(s.unites_);
    const size_t dernier = limite - motif.size();
    const size_t ecart = motif.size() - 1;
    for (size_t i = from; (i = ChercheDeuxBouts(texte.data(), i, dernier + 1, motif[0], motif[ecart], ecart)) <= dernier;
         ++i) {
        if (std::char_traits<char16_t>::compare(texte.data() + i, motif.data(), motif.size()) == 0) {
            if (p != nullptr) {
                p->position = i;
                p->longueur = motif.size();
            }
            return true;
        }
    }
    return false;
}

bool ChaineN::ContientALaPos(const ChaineN& s, size_t pos, Malgray) const {
    KVO_OPERATION();
    if (pos >= unites_.size() || s.unites_.size() > unites_.size() - pos) return false;
    return std::char_traits<char16_t>::compare(unites_.data() + pos, s.unites_.data(), s.unites_.size()) == 0;
}

bool ChaineN::ContientUnCarDe(const ChaineN& ensemble, size_t* at, size_t from) const {
    return ContientUnCarDeAvant(ensemble, at, from, unites_.size());
}

bool ChaineN::ChercheUnCarDeAvant(const ChaineN& ensemble, size_t* at, size_t from, size_t limite) const {
    KVO_OPERATION();
    limite = std::min(limite, unites_.size());
    if (from >= limite) return false;
    const char16_t* donnees = unites_.data();
    const std::u16string_view jeu = ensemble.unites_;
    if (jeu.size() == 2) {  // the bracket pairs: the common case, kept tight
        const size_t i = CherchePremier(donnees, from, limite, jeu[0], jeu[1]);
        if (i == limite) return false;
        if (at != nullptr) *at = i;
        return true;
    }
    for (size_t i = from; i < limite; ++i) {
        if (jeu.find(donnees[i]) != std::u16string_view::npos) {
            if (at != nullptr) *at = i;
            return true;
        }
    }
    return false;
}

}  // namespace kvo
