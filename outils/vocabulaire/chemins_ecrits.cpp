// MetsLesCheminsEcrits: one pass over the backslashes of the text; the
// search of each path resumes the pass where it stopped, so that every code
// unit is read once.
#include "vocabulaire/chemins_ecrits.h"

#include <algorithm>
#include <array>

#include "vocabulaire/recherche.h"

namespace outils {
namespace {

constexpr size_t NUL = SIZE_MAX;
// Read by the search of one path, groups and options included.
constexpr size_t LONGUEUR_MAX = 4096;

// The words of a path's syntax, outside its coordinates and options.
bool EstUnMotDeChemin(std::u16string_view mot) {
    static constexpr std::array<std::u16string_view, 25> MOTS = {
        u"to",   u"pic",   u"node",     u"at",   u"circle",  u"rectangle",  u"grid",     u"cycle", u"arc",
        u"edge", u"child", u"plot",     u"and",  u"ellipse", u"coordinate", u"controls", u"sin",   u"cos",
        u"bend", u"let",   u"parabola", u"in",   u"foreach", u"decorate",   u"svg"};
    return std::find(MOTS.begin(), MOTS.end(), mot) != MOTS.end();
}

class Chercheur {
public:
    explicit Chercheur(std::u16string_view s) : s_(s) {}

    // From k, past a path's command: the `;` that ends the path, or NUL
    // with arret where the search stopped.
    size_t TrouveFin(size_t k, size_t& arret) const {
        const size_t borne = std::min(s_.size(), k + LONGUEUR_MAX);
        bool code = false;
        while (k < borne) {
            const char16_t c = s_[k];
            if (c == u';') {
                if (code) return k;
                break;
            }
            if (c == u'(' || c == u'[' || c == u'{') {
                const size_t f = Fermant(k, borne);
                if (f == NUL) break;
                code = code || c != u'{';
                k = f + 1;
            } else if (c == u'\\') {
                if (!Commande(k, borne)) break;
            } else if (EstLettreAscii(c)) {
                const size_t d = k;
                while (k < borne && EstLettreAscii(s_[k])) ++k;
                if (!EstUnMotDeChemin(s_.substr(d, k - d))) {
                    k = d;
                    break;
                }
            } else if (c == u'\n') {
                size_t j = k + 1;
                while (j < borne && (s_[j] == u' ' || s_[j] == u'\t' || s_[j] == u'\r')) ++j;
                if (j < borne && s_[j] == u'\n') break;
                k = j;
            } else if (c == u'%') {
                while (k < borne && s_[k] != u'\n') ++k;
            } else if (std::u16string_view(u" \t\r-+|.,=:/!*0123456789").find(c) != std::u16string_view::npos) {
                ++k;
            } else {
                break;  // `}`, `&`, `$`, a letter beyond ASCII
            }
        }
        arret = k;
        return NUL;
    }

private:
    // Past the command at k (a backslash): true, k after it; false for one
    // that ends a path's text (\par, \begin, \end, \item).
    bool Commande(size_t& k, size_t borne) const {
        size_t e = k + 1;
        while (e < borne && EstLettreAscii(s_[e])) ++e;
        if (e == k + 1) {  // \\, \{, \;
            k = std::min(borne, k + 2);
            return true;
        }
        const std::u16string_view nom = s_.substr(k + 1, e - k - 1);
        if (nom == u"par" || nom == u"begin" || nom == u"end" || nom == u"item") return false;
        k = e;
        return true;
    }

    // The closing of the `(`, `[` or `{` at k before borne, nesting counted
    // and escaped characters skipped, or NUL.
    size_t Fermant(size_t k, size_t borne) const {
        const char16_t ouvrant = s_[k];
        const char16_t fermant = ouvrant == u'(' ? u')' : ouvrant == u'[' ? u']' : u'}';
        size_t niveau = 0;
        for (; k < borne; ++k) {
            const char16_t c = s_[k];
            if (c == u'\\') ++k;
            else if (c == ouvrant) ++niveau;
            else if (c == fermant && --niveau == 0) return k;
            else if (c == u'\n' && k + 1 < borne && s_[k + 1] == u'\n') return NUL;
        }
        return NUL;
    }

    std::u16string_view s_;
};

// Whether what follows k, past blanks, may be a path's text: a
// coordinate, an option, a command, an operator or a word of a path.
bool PeutSuivreUnChemin(std::u16string_view s, size_t k) {
    while (k < s.size() && (s[k] == u' ' || s[k] == u'\t' || s[k] == u'\r' || s[k] == u'\n')) ++k;
    if (k >= s.size()) return false;
    if (std::u16string_view(u"([\\-+").find(s[k]) != std::u16string_view::npos) return true;
    size_t f = k;
    while (f < s.size() && EstLettreAscii(s[f])) ++f;
    return EstUnMotDeChemin(s.substr(k, f - k));
}

// Whether a command's name ends at e, then a group that names a path's
// command (`{draw}`, `{\draw}`), or `\textbackslash draw`: past the name, in fin.
bool EstUnDebut(std::u16string_view s, size_t e, bool barre,
                const std::function<bool(std::u16string_view)>& estUnChemin, size_t& fin) {
    size_t d = e;
    if (barre && d < s.size() && s[d] == u' ') ++d;
    else if (barre && s.substr(d, 2) == u"{}") d += 2;
    const bool accolade = !barre || (d < s.size() && s[d] == u'{');
    if (accolade) {
        if (d >= s.size() || s[d] != u'{') return false;
        ++d;
        if (d < s.size() && s[d] == u'\\') ++d;
    }
    size_t f = d;
    while (f < s.size() && EstLettreAscii(s[f])) ++f;
    if (f == d || (accolade && (f >= s.size() || s[f] != u'}'))) return false;
    fin = accolade ? f + 1 : f;
    return PeutSuivreUnChemin(s, fin) && estUnChemin(s.substr(d, f - d));
}

}  // namespace

void MetsLesCheminsEcrits(std::u16string_view s, const std::function<bool(std::u16string_view)>& estUnChemin,
                          std::vector<CodeDuTexte::Etendue>& masquees) {
    const Chercheur chercheur(s);
    for (size_t i = TrouveUnite(s, 0, u'\\'); i != NUL; i = TrouveUnite(s, i, u'\\')) {
        size_t e = i + 1;
        while (e < s.size() && EstLettreAscii(s[e])) ++e;
        if (e == i + 1) {  // \\, \%, \{
            i += 2;
            continue;
        }
        const bool barre = s.substr(i + 1, e - i - 1) == u"textbackslash";
        size_t apres = 0;
        if (!EstUnDebut(s, e, barre, estUnChemin, apres) || EstDansUnCommentaire(s, i)) {
            i = e;
            continue;
        }
        size_t arret = apres;
        const size_t f = chercheur.TrouveFin(apres, arret);
        if (f != NUL) masquees.push_back({i, f + 1});
        i = f != NUL ? f + 1 : std::max(arret, apres);
    }
}

}  // namespace outils
