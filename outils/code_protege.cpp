/*
 * Neutral letters stand in for code units the filter would misread, each at its own index, and
 * giving them back relies on the filter keeping those indices. Cache must run before the filter
 * and Rends after it, on the same object: the first stores the original code in gardees_, the
 * second reads it back in the same order of code_.enLigne. Only positions still holding the letter
 * are restored, so what the filter masked stays masked.
 */
#include "code_protege.h"

namespace outils {
namespace {

// A letter no conversion of the filter starts or ends with.
constexpr char16_t NEUTRE = u'x';

}  // namespace

void CodeProtege::Cache(AnalyseurLatex::Texte& texte) {
    for (const CodeDuTexte::EnLigne& e : code_.enLigne) {
        // With its delimiters, which stay in the text.
        gardees_.append(texte.Unites(), e.debut - 1, e.fin - e.debut + 2);
        texte.MetsCarSurIntervalle(NEUTRE, e.debut, e.fin - e.debut);
    }
    for (const auto* positions : {&code_.arobases, &code_.barresAvantAccolade})
        for (size_t p : *positions) texte.MetsCarAIndex(NEUTRE, p);
}

void CodeProtege::Rends(AnalyseurLatex::Texte& filtre) const {
    const std::u16string& unites = filtre.Unites();
    for (size_t a : code_.arobases)
        if (unites[a] == NEUTRE) filtre.MetsCarAIndex(u'@', a);
    for (size_t b : code_.barresAvantAccolade)
        if (unites[b] == NEUTRE) filtre.MetsCarAIndex(u'\\', b);
    // k must pass over both delimiters and the whole inside even when nothing is restored, or the
    // next entries would read the wrong code: debut 5 and fin 8 use up five units of gardees_.
    size_t k = 0;
    for (const CodeDuTexte::EnLigne& e : code_.enLigne) {
        const char16_t ouvrant = gardees_[k++];
        for (size_t i = e.debut; i < e.fin; ++i, ++k)
            if (unites[i] == NEUTRE) filtre.MetsCarAIndex(gardees_[k], i);
        const char16_t fermant = gardees_[k++];
        if (unites[e.debut - 1] != ouvrant || unites[e.fin] != fermant) continue;
        filtre.MetsCarAIndex(AnalyseurLatex::CAR_MASQUE, e.debut - 1);
        filtre.MetsCarAIndex(AnalyseurLatex::CAR_MASQUE, e.fin);
        if (e.masque)
            filtre.MetsCarSurIntervalle(AnalyseurLatex::CAR_MASQUE, e.debut, e.fin - e.debut);
        else
            filtre.MetsAttribut(e.debut, e.fin - e.debut, STYLE_HORS_PROSE);
    }
    for (const auto* etendues : {&code_.dollarsDoubles, &code_.suitesDeSauts, &code_.listesDeCles})
        for (const CodeDuTexte::Etendue& e : *etendues)
            filtre.MetsCarSurIntervalle(AnalyseurLatex::CAR_MASQUE, e.debut, e.fin - e.debut);
    for (size_t e : code_.esperluettes)
        if (unites[e] == u'&') filtre.MetsCarAIndex(u' ', e);
}

}  // namespace outils
