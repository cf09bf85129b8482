// Analyse: the comment pass, then the scan, with every exception dropped.
#include "analyseur_latex.h"

// A host operation that throws ends the filtering where it stands: the text
// keeps every edit made before it, and the caller sees a normal return.
void AnalyseurLatex::Analyse() {
    try {
        FiltreBalisePartout(BALISE_COMMENTAIRE);
        AnalyseBloc(debut);
    } catch (...) {
    }
}
