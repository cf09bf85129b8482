// Filtrer, the library's entry: the plain scan of the whole text, on the
// calling thread.
#include "analyseur.h"

void AnalyseurLatex::Filtrer(Texte& texte) { Analyseur::FiltreTout(texte); }

bool AnalyseurLatex::Filtrer(Texte& texte, const Vocabulaire& vocabulaire) {
    return Analyseur::FiltreTout(texte, &vocabulaire.DonneIndex());
}

bool AnalyseurLatex::Filtrer(Texte& texte, const Vocabulaire& vocabulaire, std::vector<Ouverture>& nonFermees) {
    nonFermees.clear();
    return Analyseur::FiltreTout(texte, &vocabulaire.DonneIndex(), &nonFermees);
}

// Every edit keeps the length, so the range stays exact for the whole call.
bool Analyseur::FiltreTout(ChaineTemplateAvecAttributs<ChaineN>& texte, const Vocabulaire::Index* vocabulaire,
                           std::vector<AnalyseurLatex::Ouverture>* nonFermees) {
    Analyseur analyseur(texte, 0, texte.Longueur(), nullptr, vocabulaire);
    analyseur.Prevois(texte.Longueur());
    analyseur.nonFermees_ = nonFermees;
    analyseur.bout_ = texte.Longueur();
    return analyseur.Analyse();
}

// A host operation that throws ends the filtering where it stands: the text
// keeps every edit made before it, and the caller is told.
bool Analyseur::Analyse() {
    try {
        FiltreBalisePartout(BALISE_COMMENTAIRE);
        AnalyseBloc(debut);
        return true;
    } catch (...) {
        return false;
    }
}
