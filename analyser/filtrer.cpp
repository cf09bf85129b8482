// Filtrer and Analyse: the comment pass, then the scan, with every exception dropped.
#include "analyseur_latex.h"

void AnalyseurLatex::Filtrer(ChaineTemplateAvecAttributs<ChaineN>& texte) {
    // Every edit keeps the length, so this range stays exact for the whole call.
    AnalyseurLatex analyseur(texte, 0, texte.Longueur());
    analyseur.Analyse();
}

// A host operation that throws ends the filtering where it stands: the text
// keeps every edit made before it, and the caller sees a normal return.
void AnalyseurLatex::Analyse() {
    try {
        FiltreBalisePartout(BALISE_COMMENTAIRE);
        AnalyseBloc();
    } catch (...) {
    }
}
