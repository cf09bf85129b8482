// Reading vocabulary rows out of a TOML document that holds other keys too
// (the project file): for the readers built on toml++.
#pragma once

#include <string>

#include <toml++/toml.h>

#include "analyser/vocabulaire.h"

namespace outils {

// Reads the tables `command` and `environment` of racine, if any, into
// vocabulaire, as LisVocabulaire does; racine's other keys are left to the
// caller. On an error adds no row and gives false with a located message.
bool LisLignesVocabulaire(const toml::table& racine, const std::string& nomFichier, Vocabulaire& vocabulaire,
                          std::string& erreur);

// "FILE:LINE:COLUMN: " for the start of source ("FILE: " when it has none).
std::string Situe(const std::string& nomFichier, const toml::source_region& source);

}  // namespace outils
