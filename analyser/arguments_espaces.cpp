// Arguments after blanks: a vocabulary's row that takes its listed arguments
// as TeX reads them, past spaces, comments and one line end.
#include "analyseur.h"

#include <algorithm>

#include "vocabulaire_interne.h"

// Where the next listed argument of suite's row stands past the blanks from
// pos, or pos: when the row takes none there, when no `{` or `[` follows the
// blanks, or when a blank line (a paragraph for TeX) comes first. Ahead of
// the scan, only comments are masked yet, their line ends left: a line end
// just after a mask is a comment's, which TeX drops with it.
size_t Analyseur::DebutApresBlancs(const SuiteCommande& suite, size_t pos) const {
    const Vocabulaire::Commande* r = suite.ligne != nullptr ? suite.ligne->regle : nullptr;
    if (r == nullptr || !r->blancsAvantArguments || r->verbatim ||
        static_cast<size_t>(suite.nbArguments) >= r->arguments.size()) [[likely]]
        return pos;
    bool debutDeLigne = false;  // only blanks since the last line end
    bool apresMasque = false;
    for (size_t k = pos; k < fin; ++k) {
        const wchar_t c = Lis(k);
        if (c == L'\r' && k + 1 < fin && Lis(k + 1) == L'\n') continue;  // CR LF: one line end, at its LF
        if (c == L'\n' || c == L'\r') {
            if (debutDeLigne && !apresMasque) return pos;
            debutDeLigne = true;
        } else if (c != L' ' && c != L'\t' && c != CAR_MASQUE) {
            return (c == L'{' || c == L'[') && k > pos ? k : pos;
        }
        apresMasque = c == CAR_MASQUE;
    }
    return pos;
}

// Masks the blanks before the next listed argument of suite's row and
// moves pos to it, when one stands there (an option only if it closes).
void Analyseur::SauteBlancsDArgument(const SuiteCommande& suite, size_t& pos) {
    const size_t p = DebutApresBlancs(suite, pos);
    if (p == pos || (Lis(p) == L'[' && TrouveFinDOption(p) == SIZE_MAX)) return;
    // The spaces just after the name are done already, maybe as a paragraph break.
    MasqueIntervalle(std::max(pos, suite.apresBlancs), p);
    pos = p;
}
