// Paragraphs and prose of a filtered text, and the map back to the source.
#include "paragraphes.h"

#include <algorithm>

#include "analyser/analyseur_latex.h"
#include "commandes.h"
#include "host/info_uni_caractere.h"
#include "host/utf.h"

namespace verification {
namespace {

constexpr char16_t MASQUE = static_cast<char16_t>(AnalyseurLatex::CAR_MASQUE);

bool EstBlanc(char16_t c) {
    return (kvo::gInfoUniCaractere[c].drapeaux & (kvo::INFO_BLANC | kvo::INFO_SAUT_DE_LIGNE)) != 0;
}

// Length of the paragraph break at pos, 0 when there is none.
size_t LongueurSaut(std::u16string_view t, size_t pos) {
    if (t.substr(pos, 2) == u"\n\n") return 2;
    if (t.substr(pos, 4) == u"\r\n\r\n") return 4;
    return 0;
}

bool EstRemplace(std::u16string_view source, std::u16string_view filtre, size_t pos) {
    return filtre[pos] != MASQUE && filtre[pos] != source[pos];
}

// A unit of a replacement longer than one (« and its no-break space for
// \og) stands over a letter of the command name.
bool SuitLeRemplacement(std::u16string_view source, std::u16string_view filtre, size_t pos) {
    const char16_t c = source[pos] | 0x20;
    return EstRemplace(source, filtre, pos) && c >= u'a' && c <= u'z';
}

// The source span of the visible unit at pos, within [debutP, finP). A
// unit the filter wrote over the end of a masked span stands for that
// span: from the last backslash of the masks just before the replacement
// (\'e, {\'e}, \oe{}), or, with no backslash among them, from the start of
// those masks up to a brace (---, <<), to the end of the replacement.
Etendue Origine(std::u16string_view source, std::u16string_view filtre, size_t pos, size_t debutP, size_t finP) {
    if (!EstRemplace(source, filtre, pos)) return {pos, pos + 1};
    size_t debut = pos, fin = pos + 1;
    while (debut > debutP && SuitLeRemplacement(source, filtre, debut) && SuitLeRemplacement(source, filtre, debut - 1))
        --debut;
    while (fin < finP && SuitLeRemplacement(source, filtre, fin)) ++fin;
    size_t masques = debut;
    while (masques > debutP && filtre[masques - 1] == MASQUE) --masques;
    for (size_t k = debut; k > masques; --k)
        if (source[k - 1] == u'\\') return {k - 1, fin};
    while (debut > masques && source[debut - 1] != u'{' && source[debut - 1] != u'}') --debut;
    return {debut, fin};
}

// A letter or digit, as far as the parting of words by masks goes.
bool EstDeMot(char16_t c) {
    if (c < 0x80) return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
    return c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F);
}

// Whether the masked run [debut, fin) between two letters or digits parts
// the words around it: it holds the end of an argument group and the start
// of the next (}{ or ]{, blanks between; an empty group is none), or a line
// break that no comment ends. A run inside a word (r\'eseau, \-,
// {\'e}t\'e, \oe{}uvre) joins them.
bool MasqueSepare(std::u16string_view source, size_t debut, size_t fin) {
    bool commentaire = false;
    char16_t fermant = 0;  // the last } or ] seen, blanks after it skipped
    for (size_t i = debut; i < fin; ++i) {
        const char16_t c = source[i];
        if (c == u'\n') {
            if (!commentaire) return true;
            commentaire = false;
        } else if (c == u'%' && (i == 0 || source[i - 1] != u'\\')) {
            commentaire = true;
        } else if (c == u'{' && fermant && (i + 1 >= fin || source[i + 1] != u'}')) {
            return true;  // an empty group ({}) ends a command name, it is no argument
        }
        if (c == u'}' || c == u']')
            fermant = c;
        else if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            fermant = 0;
    }
    return false;
}

// A raised letter or digit as the checkers write it: 2\ieme is 2ᵉ, M\up{me}
// is Mᵐᵉ. Other characters, and those with no raised form, as they are.
char16_t Eleve(char16_t c) {
    static constexpr char16_t LETTRES[] = u"ᵃᵇᶜᵈᵉᶠᵍʰⁱʲᵏˡᵐⁿᵒᵖ\0ʳˢᵗᵘᵛʷˣʸᶻ";
    static constexpr char16_t CHIFFRES[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    if (c >= u'a' && c <= u'z') return LETTRES[c - u'a'] ? LETTRES[c - u'a'] : c;
    if (c >= u'0' && c <= u'9') return CHIFFRES[c - u'0'];
    return c;
}

// The bits of a filtered text at each position, read from its runs
// (DonnePlagesAttributs, in order and apart), which it must outlive: a
// position at or after the last one read is found by stepping forward,
// another by a search. Reading them so costs the cut of a few paragraphs
// no pass over the whole text.
class StylesParPlages {
public:
    explicit StylesParPlages(const std::vector<kvo::PlageAttribut>& plages) : plages_(plages) {}
    unsigned En(size_t pos) {
        const auto finit = [](const kvo::PlageAttribut& p, size_t x) { return p.fin <= x; };
        if (suivante_ > 0 && plages_[suivante_ - 1].fin > pos)  // behind: searched
            suivante_ = static_cast<size_t>(
                std::lower_bound(plages_.begin(), plages_.end(), pos, finit) - plages_.begin());
        while (suivante_ < plages_.size() && plages_[suivante_].fin <= pos) ++suivante_;
        return suivante_ < plages_.size() && plages_[suivante_].debut <= pos ? plages_[suivante_].bits : 0;
    }

private:
    const std::vector<kvo::PlageAttribut>& plages_;
    size_t suivante_ = 0;  // the first run that ends after the last position read
};

// Past the raised run that starts at i (masks within it skipped), and
// whether it is short enough to be an ordinal's or an abbreviation's end
// (2ᵉ, Mᵐᵉ, 4ᵗʰ, 10³): longer raised text (plain TeX's index macro ^{…})
// keeps its letters.
size_t FinDeLExposant(std::u16string_view f, StylesParPlages& styles, size_t i, size_t fin, bool& court) {
    size_t visibles = 0;
    court = true;
    for (; i < fin && (styles.En(i) & STYLE_EXPOSANT); ++i) {
        if (f[i] == MASQUE) continue;
        if (EstBlanc(f[i]) || ++visibles > 3) court = false;
    }
    return i;
}

// The end of the name of the \item command that the paragraph break
// ending at debut is written over (over the name's end, and the blank
// after it); 0 when the break is not an item's.
size_t FinDItem(std::u16string_view source, std::u16string_view filtre, size_t debut) {
    size_t i = debut;
    if (i >= 4 && filtre.substr(i - 4, 4) == u"\r\n\r\n")
        i -= 4;
    else if (i >= 2 && filtre.substr(i - 2, 2) == u"\n\n")
        i -= 2;
    if (i == debut || !EstLettreAscii(source[i])) return 0;
    size_t nom = i, fin = i;
    while (nom > 0 && EstLettreAscii(source[nom - 1])) --nom;
    while (fin < source.size() && EstLettreAscii(source[fin])) ++fin;
    return nom > 0 && source[nom - 1] == u'\\' && source.substr(nom, fin - nom) == u"item" ? fin : 0;
}

// The source span of the label in brackets of the item whose name ends at
// fin (after an overlay: \item<2->[a)]); empty when it has none.
Etendue Etiquette(std::u16string_view source, size_t fin) {
    while (fin < source.size() && EstBlanc(source[fin])) ++fin;
    if (fin < source.size() && source[fin] == u'<') {
        const size_t f = source.find(u'>', fin);
        if (f != std::u16string_view::npos) fin = f + 1;
    }
    LecteurCommandes l(source);
    l.Reprends(fin);
    std::u16string_view etiquette;
    if (!l.Argument(u'[', etiquette)) return {};
    const size_t d = static_cast<size_t>(etiquette.data() - source.data());
    return {d, d + etiquette.size()};
}

// Leaves out of an item's paragraph its label when it holds no letter nor
// digit (\item[--], \item[$\star$]): a mark, not the start of a sentence.
void OteLaMarque(Paragraphe& p, Etendue etiquette) {
    size_t k = 0;
    for (; k < p.prose.size(); ++k) {
        const size_t fin = p.origines[k].fin;  // a replacement's span may start before the label ([--])
        if (fin <= etiquette.debut || fin > etiquette.fin) {
            if (p.prose[k] != u' ') break;
        } else if (EstDeMot(p.prose[k])) {
            return;
        }
    }
    const auto n = static_cast<ptrdiff_t>(k);
    p.prose.erase(0, k);
    p.origines.erase(p.origines.begin(), p.origines.begin() + n);
    p.horsProse.erase(p.horsProse.begin(), p.horsProse.begin() + n);
}

Paragraphe ConstruisProse(std::u16string_view source, std::u16string_view f, StylesParPlages& styles, size_t debut,
                          size_t fin) {
    Paragraphe p;
    bool blancEnAttente = false;
    size_t premierBlanc = 0;
    size_t finExposant = debut;
    bool exposantCourt = false;
    for (size_t i = debut; i < fin; ++i) {
        const char16_t c = f[i];
        if (c == MASQUE) {
            size_t j = i;
            while (j < fin && f[j] == MASQUE) ++j;
            if (!blancEnAttente && !p.prose.empty() && EstDeMot(p.prose.back()) && j < fin && EstDeMot(f[j]) &&
                MasqueSepare(source, i, j)) {
                premierBlanc = i;
                blancEnAttente = true;
            }
            i = j - 1;
            continue;
        }
        if (EstBlanc(c)) {
            if (!blancEnAttente) premierBlanc = i;
            blancEnAttente = true;
            continue;
        }
        if (blancEnAttente && !p.prose.empty()) {
            p.prose.push_back(u' ');
            p.origines.push_back({premierBlanc, premierBlanc + 1});
            p.horsProse.push_back((styles.En(premierBlanc) & STYLE_HORS_PROSE) != 0);
        }
        blancEnAttente = false;
        const unsigned style = styles.En(i);
        if ((style & STYLE_EXPOSANT) && i >= finExposant) finExposant = FinDeLExposant(f, styles, i, fin, exposantCourt);
        p.prose.push_back((style & STYLE_EXPOSANT) && exposantCourt ? Eleve(c) : c);
        p.origines.push_back(Origine(source, f, i, debut, fin));
        p.horsProse.push_back((style & STYLE_HORS_PROSE) != 0);
    }
    return p;
}

}  // namespace

std::vector<Paragraphe> DecoupeEnParagraphes(std::u16string_view source,
                                             const kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>& filtre,
                                             const std::vector<Etendue>& sansCoupure) {
    std::vector<Paragraphe> paragraphes;
    std::vector<Etendue> blocs;
    DecoupeDepuis(source, filtre.Vue(), filtre.DonnePlagesAttributs(), sansCoupure, 0, [](size_t) { return true; },
                  paragraphes, blocs);
    return paragraphes;
}

size_t DecoupeDepuis(std::u16string_view source, std::u16string_view f,
                     const std::vector<kvo::PlageAttribut>& plages, const std::vector<Etendue>& sansCoupure,
                     size_t debut, const std::function<bool(size_t)>& continuer, std::vector<Paragraphe>& paragraphes,
                     std::vector<Etendue>& blocs) {
    StylesParPlages styles(plages);
    auto garde = sansCoupure.begin();  // the first span that does not end before i
    for (size_t i = debut; i <= f.size();) {
        const size_t saut = i < f.size() ? LongueurSaut(f, i) : 1;
        while (garde != sansCoupure.end() && garde->fin <= i) ++garde;
        if (saut == 0 || (i < f.size() && garde != sansCoupure.end() && garde->debut <= i)) {
            i += std::max<size_t>(saut, 1);
            continue;
        }
        Paragraphe p = ConstruisProse(source, f, styles, debut, i);
        if (const size_t item = FinDItem(source, f, debut)) {
            p.item = true;
            OteLaMarque(p, Etiquette(source, item));
        }
        if (!p.prose.empty()) {
            paragraphes.push_back(std::move(p));
            blocs.push_back({debut, std::min(i + saut, f.size())});
        }
        i += saut;
        debut = i;
        if (i <= f.size() && !continuer(i)) return i;
    }
    return f.size() + 1;
}

bool RameneALaSource(const Paragraphe& paragraphe, size_t debut, size_t fin, Etendue& etendue) {
    const size_t n = paragraphe.prose.size();
    if (n == 0 || debut > n) return false;
    fin = std::min(fin, n);
    if (fin <= debut) {  // an empty range: the point before the unit at debut
        const size_t pos = debut < n ? paragraphe.origines[debut].debut : paragraphe.origines[n - 1].fin;
        etendue = {pos, pos};
        return debut >= n || !paragraphe.horsProse[debut];
    }
    bool prose = false, proseBlanc = false, blancsSeuls = true;
    etendue = {paragraphe.origines[debut].debut, paragraphe.origines[debut].fin};
    for (size_t i = debut; i < fin; ++i) {
        const bool blanc = paragraphe.prose[i] == u' ';
        (blanc ? proseBlanc : prose) |= !paragraphe.horsProse[i];
        blancsSeuls = blancsSeuls && blanc;
        etendue.debut = std::min(etendue.debut, paragraphe.origines[i].debut);
        etendue.fin = std::max(etendue.fin, paragraphe.origines[i].fin);
    }
    return blancsSeuls ? proseBlanc : prose;
}

size_t PointVersUnite(std::u16string_view s, size_t point) {
    size_t u = 0;
    for (; point > 0 && u < s.size(); --point) u += kvo::EstPaire(s, u) ? 2 : 1;
    return u;
}

PointsEnUnites::PointsEnUnites(std::u16string_view s) : s_(s) {
    unites_.reserve(s.size() / PAS + 1);
    for (size_t u = 0, point = 0; u < s.size(); ++point) {
        if (point % PAS == 0) unites_.push_back(u);
        u += kvo::EstPaire(s, u) ? 2 : 1;
    }
    if (unites_.empty()) unites_.push_back(0);
}

size_t PointsEnUnites::Donne(size_t point) const {
    const size_t k = std::min(point / PAS, unites_.size() - 1);
    return unites_[k] + PointVersUnite(s_.substr(unites_[k]), point - k * PAS);
}

}  // namespace verification
