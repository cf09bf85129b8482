// MetsLesLignesDeDonnees (donnees.h).
#include "vocabulaire/donnees.h"

#include "vocabulaire/recherche.h"

namespace outils {
namespace {

bool EstBlanc(char16_t c) { return c == u' ' || c == u'\t'; }

// The code of the line [d, f): up to its first `%` that no backslash escapes.
size_t FinDuCode(std::u16string_view s, size_t d, size_t f) {
    for (size_t i = d; i < f; ++i) {
        if (s[i] == u'\\') ++i;
        else if (s[i] == u'%') return i;
    }
    return f;
}

// Whether the code [d, c) of a line that a `%` ends at c is two columns:
// one item, two blanks or more, the rest, with no blank before the `%`.
bool EstUneLigneDeDonnees(std::u16string_view s, size_t d, size_t c) {
    while (d < c && EstBlanc(s[d])) ++d;
    size_t k = d;
    while (k < c && !EstBlanc(s[k])) ++k;
    size_t blancs = 0;
    while (k < c && EstBlanc(s[k])) ++k, ++blancs;
    return k > d && blancs >= 2 && k < c && !EstBlanc(s[c - 1]);
}

bool EstUneLettre(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The closing brace of the group that opens at d, within [d, f), or f.
size_t FinDuGroupe(std::u16string_view s, size_t d, size_t f) {
    size_t niveau = 0;
    for (size_t i = d; i < f; ++i) {
        if (s[i] == u'\\') ++i;
        else if (s[i] == u'{') ++niveau;
        else if (s[i] == u'}' && --niveau == 0) return i;
    }
    return f;
}

// Whether the inside [d, f) of a group is inline maths alone: `$…$`.
bool EstDesMaths(std::u16string_view s, size_t d, size_t f) {
    while (d < f && EstBlanc(s[d])) ++d;
    while (f > d && EstBlanc(s[f - 1])) --f;
    return f - d >= 3 && s[d] == u'$' && s[f - 1] == u'$' && s.substr(d + 1, f - d - 2).find(u'$') == s.npos;
}

// Whether the inside [d, f) of a group is an expression of a calculator:
// no markup, a digit or an operator, and no word longer than a function's
// short name unless it calls one (`round(root(2,x*x+1),6)`, `x ln 10 ln div`).
bool EstUneExpression(std::u16string_view s, size_t d, size_t f) {
    constexpr std::u16string_view OPERATEURS = u"+-*/^()=<>";
    bool signe = false;
    for (size_t i = d; i < f;) {
        const char16_t c = s[i];
        if (EstUneLettre(c)) {
            const size_t debut = i;
            while (i < f && EstUneLettre(s[i])) ++i;
            if (i - debut > 5 && (i == f || s[i] != u'(')) return false;
            continue;
        }
        if (c == u'\\' || c == u'$' || c == u'~' || c == u'&' || c >= 0x80) return false;
        signe = signe || (c >= u'0' && c <= u'9') || OPERATEURS.find(c) != OPERATEURS.npos;
        ++i;
    }
    return signe;
}

// Whether the code [d, c) of a line is brace groups alone, in pairs of a
// formula in maths and its expression (`{$x^2$}{x*x}`); [premier, dernier]
// is then from the first brace to the last.
bool EstUneLigneDeFormules(std::u16string_view s, size_t d, size_t c, size_t& premier, size_t& dernier) {
    size_t groupes = 0;
    for (size_t i = d; i < c; ++i) {
        if (EstBlanc(s[i]) || s[i] == u'\r') continue;
        if (s[i] != u'{') return false;
        const size_t f = FinDuGroupe(s, i, c);
        if (f == c) return false;
        const bool pair = groupes % 2 == 0;
        if (pair ? !EstDesMaths(s, i + 1, f) : !EstUneExpression(s, i + 1, f)) return false;
        if (groupes++ == 0) premier = i;
        dernier = f;
        i = f;
    }
    return groupes >= 2 && groupes % 2 == 0;
}

// The lines of formulas of source (EstUneLigneDeFormules) added to
// masquees: each line that holds a `$` read once.
void MetsLesLignesDeFormules(std::u16string_view s, std::vector<CodeDuTexte::Etendue>& masquees) {
    constexpr size_t NUL = std::u16string_view::npos;
    for (size_t dollar = TrouveUnite(s, 0, u'$'); dollar != NUL;) {
        const size_t avant = s.substr(0, dollar).rfind(u'\n');
        size_t premier = avant == NUL ? 0 : avant + 1;
        size_t f = TrouveUnite(s, dollar, u'\n');
        if (f == NUL) f = s.size();
        while (premier < f && EstBlanc(s[premier])) ++premier;
        size_t dernier = 0;
        if (premier < f && s[premier] == u'{' &&
            EstUneLigneDeFormules(s, premier, FinDuCode(s, premier, f), premier, dernier))
            masquees.push_back({premier, dernier + 1});
        dollar = f < s.size() ? TrouveUnite(s, f + 1, u'$') : NUL;
    }
}

}  // namespace

void MetsLesLignesDeDonnees(std::u16string_view s, std::vector<CodeDuTexte::Etendue>& masquees) {
    MetsLesLignesDeFormules(s, masquees);
    std::vector<CodeDuTexte::Etendue> donnees;
    size_t lignesDeCode = 0;
    for (size_t d = 0; d < s.size();) {
        size_t f = s.find(u'\n', d);
        if (f == std::u16string_view::npos) f = s.size();
        const size_t c = FinDuCode(s, d, f);
        size_t premier = d;
        while (premier < c && (EstBlanc(s[premier]) || s[premier] == u'\r')) ++premier;
        if (premier < c) {
            ++lignesDeCode;
            if (c < f && EstUneLigneDeDonnees(s, d, c)) donnees.push_back({premier, c});
            // Three in four all along, a few lines aside: a text of prose
            // is left after its first lines.
            if (3 * (lignesDeCode - donnees.size()) > donnees.size() + 9) return;
        }
        d = f + 1;
    }
    if (donnees.size() < 10 || 4 * donnees.size() < 3 * lignesDeCode) return;
    masquees.insert(masquees.end(), donnees.begin(), donnees.end());
}

}  // namespace outils
