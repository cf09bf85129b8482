// How the tool filters one document: on the calling thread, or, for a long
// text when cores are free for it, with the library's parallel entry.
#pragma once

#include <cstddef>
#include <vector>

#include "analyser/analyseur_latex.h"

class Vocabulaire;

namespace outils {

// How many threads a document of n code units is filtered on when libres
// cores are free for it: 1 below the length where cutting it pays.
unsigned FilsPourUnDocument(size_t n, unsigned libres);

// Filters texte, with the rows of vocabulaire when it is given, on up to
// libres threads where that pays; with nonFermees, on this thread, which
// then receives the openings that run to the end of the text. False when the
// filtering could not be completed (memory): the text is then only partly
// filtered.
bool FiltreDocument(AnalyseurLatex::Texte& texte, const Vocabulaire* vocabulaire, unsigned libres,
                    std::vector<AnalyseurLatex::Ouverture>* nonFermees = nullptr);

}  // namespace outils
