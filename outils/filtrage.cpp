// FiltreDocument: the plain scan, or the parallel entry where it pays.
#include "filtrage.h"

#include <algorithm>

#include "analyser/vocabulaire.h"

namespace outils {

namespace {

// Measured on the corpus's documents (bench/parties.py): the parts cost
// their threads back from about 2^19 code units on, each part of at least
// 2^17 keeping one thread busy.
constexpr size_t LONGUEUR_MINIMALE = size_t{1} << 19;
constexpr size_t PAR_FIL = size_t{1} << 17;

}  // namespace

unsigned FilsPourUnDocument(size_t n, unsigned libres) {
    if (n < LONGUEUR_MINIMALE || libres < 2) return 1;
    return static_cast<unsigned>(std::min<size_t>(libres, n / PAR_FIL));
}

bool FiltreDocument(AnalyseurLatex::Texte& texte, const Vocabulaire* vocabulaire, unsigned libres) {
    const unsigned fils = FilsPourUnDocument(texte.Longueur(), libres);
    static const Vocabulaire aucun;  // no row: exactly the built-in tables
    const Vocabulaire& v = vocabulaire != nullptr ? *vocabulaire : aucun;
    if (fils > 1) return AnalyseurLatex::FiltrerEnParallele(texte, v, fils);
    return AnalyseurLatex::Filtrer(texte, v);
}

}  // namespace outils
