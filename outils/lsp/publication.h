// Diagnostics written straight to JSON text, byte for byte as nlohmann's
// dump writes the same objects (keys in order, no spaces, invalid UTF-8
// replaced), without building a tree: a publication after each edit holds
// every finding of the document.
#pragma once

#include <string>
#include <string_view>

#include "outils/verification/constatations.h"
#include "texte.h"

namespace lsp {

// s as a JSON string, quotes included, appended to sortie.
void EcrisChaine(std::string& sortie, std::string_view s);

// One diagnostic of c over [debut, fin), appended to sortie, in two parts:
// up to its range, what does not depend on where c lies (written once for a
// finding that moves); then from its range.
void EcrisDebutDiagnostic(std::string& sortie, const verification::Constatation& c);
void EcrisFinDiagnostic(std::string& sortie, Position debut, Position fin, int severite);

}  // namespace lsp
