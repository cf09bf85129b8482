// Filtrer, the library's entry: the plain scan of the whole text, on the
// calling thread.
#include "analyseur.h"

void AnalyseurLatex::Filtrer(Texte& texte) { Analyseur::FiltreTout(texte); }

// Every edit keeps the length, so the range stays exact for the whole call.
bool Analyseur::FiltreTout(ChaineTemplateAvecAttributs<ChaineN>& texte) {
    Analyseur analyseur(texte, 0, texte.Longueur());
    analyseur.Prevois(texte.Longueur());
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
