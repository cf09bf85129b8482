// FiltreDocument: the plain scan, or the parallel entry where it pays.
#include "filtrage.h"

#include <algorithm>

#include "analyser/vocabulaire.h"

namespace outils {

namespace {

// Measured end to end, one process per document (bench/README.md): on the
// corpus's documents (up to 2 MB) and on texts made of them up to 10 MB,
// the plain scan was faster than the parts on a busy 15-core machine: the
// threads, the copy of the text the parts keep and the parts scanned again
// where a document leaves a group open cost more than the scan they share.
// Only texts longer than any of those are cut, each part of at least 2^17
// code units keeping one thread busy.
constexpr size_t LONGUEUR_MINIMALE = size_t{1} << 24;
constexpr size_t PAR_FIL = size_t{1} << 17;

}  // namespace

unsigned FilsPourUnDocument(size_t n, unsigned libres) {
    if (n < LONGUEUR_MINIMALE || libres < 2) return 1;
    return static_cast<unsigned>(std::min<size_t>(libres, n / PAR_FIL));
}

bool FiltreDocument(AnalyseurLatex::Texte& texte, const Vocabulaire* vocabulaire, unsigned libres,
                    std::vector<AnalyseurLatex::Ouverture>* nonFermees) {
    const unsigned fils = FilsPourUnDocument(texte.Longueur(), libres);
    static const Vocabulaire aucun;  // no row: exactly the built-in tables
    const Vocabulaire& v = vocabulaire != nullptr ? *vocabulaire : aucun;
    if (nonFermees != nullptr) return AnalyseurLatex::Filtrer(texte, v, *nonFermees);
    if (fils > 1) return AnalyseurLatex::FiltrerEnParallele(texte, v, fils);
    return AnalyseurLatex::Filtrer(texte, v);
}

}  // namespace outils
