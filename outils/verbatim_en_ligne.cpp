/*
 * Hides the inside of each inline verbatim extent before filtering and restores it afterwards.
 * Cache saves the units and Rends reads them back by position, so the extents must keep their
 * order and the filtered text its offsets.
 */
#include "verbatim_en_ligne.h"

namespace outils {
namespace {

// A letter no conversion of the filter starts or ends with.
constexpr char16_t NEUTRE = u'x';

}  // namespace

void VerbatimsEnLigne::Cache(AnalyseurLatex::Texte& texte) {
    for (const Definitions::EnLigne& e : etendues_) {
        // With its delimiters, which stay in the text.
        gardees_.append(texte.Unites(), e.debut - 1, e.fin - e.debut + 2);
        texte.MetsCarSurIntervalle(NEUTRE, e.debut, e.fin - e.debut);
    }
}

void VerbatimsEnLigne::Rends(AnalyseurLatex::Texte& filtre) const {
    const std::u16string& unites = filtre.Unites();
    size_t k = 0;
    for (const Definitions::EnLigne& e : etendues_) {
        const char16_t delimiteur = gardees_[k++];
        for (size_t i = e.debut; i < e.fin; ++i, ++k)
            if (unites[i] == NEUTRE) filtre.MetsCarAIndex(gardees_[k], i);
        // Steps past the closing delimiter before the test that may skip this extent, so that k
        // stands at the next one's opening delimiter either way.
        ++k;
        if (unites[e.debut - 1] != delimiteur || unites[e.fin] != gardees_[k - 1]) continue;
        filtre.MetsCarAIndex(AnalyseurLatex::CAR_MASQUE, e.debut - 1);
        filtre.MetsCarAIndex(AnalyseurLatex::CAR_MASQUE, e.fin);
        if (e.masque)
            filtre.MetsCarSurIntervalle(AnalyseurLatex::CAR_MASQUE, e.debut, e.fin - e.debut);
        else
            filtre.MetsAttribut(e.debut, e.fin - e.debut, STYLE_HORS_PROSE);
    }
}

}  // namespace outils
