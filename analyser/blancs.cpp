// TraiteBlancs: a run of whitespace becomes one space; paragraph breaks stay.
#include "analyseur.h"
#include "host/info_uni_caractere.h"
#include "prose.h"

namespace {
bool EstBlanc(wchar_t c) { return EstBlancProse(static_cast<char16_t>(c)); }
bool EstSautDeLigne(wchar_t c) {
    return kvo::gInfoUniCaractere[static_cast<char16_t>(c)].drapeaux & kvo::INFO_SAUT_DE_LIGNE;
}
}  // namespace

// Collapses the run of whitespace that starts at pos into one space at its
// end, stopping before a paragraph break (LF LF, or CR LF CR LF wholly in the
// range), then steps over the line breaks that follow unchanged. pos always
// moves on.
void Analyseur::TraiteBlancs(size_t& pos) {
    const size_t s = pos;
    size_t p = s;
    for (;;) {
        if (p + 1 < fin && Lis(p) == L'\n' && Lis(p + 1) == L'\n') break;
        if (p + 3 < fin && Lis(p) == L'\r' && Lis(p + 1) == L'\n' && Lis(p + 2) == L'\r' &&
            Lis(p + 3) == L'\n')
            break;
        if (++p >= fin || !EstBlanc(Lis(p))) break;
    }
    // A lone space would be masked and written again as itself: the most
    // common run of prose is left as it is.
    if (p > s && !(p == s + 1 && Lis(s) == L' ')) RemplaceIntervalle(s, p, ESPACE);
    while (p < fin && EstSautDeLigne(Lis(p))) ++p;
    pos = p > s ? p : s + 1;
}
