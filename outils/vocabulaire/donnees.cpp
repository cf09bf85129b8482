// MetsLesLignesDeDonnees (donnees.h).
#include "vocabulaire/donnees.h"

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

}  // namespace

void MetsLesLignesDeDonnees(std::u16string_view s, std::vector<CodeDuTexte::Etendue>& masquees) {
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
