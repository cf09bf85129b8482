// The vocabulary built into the command: one TOML file per package, from
// vocabulaire/ at the root of the tree, compiled in.
#pragma once

#include <cstddef>
#include <string_view>

#include "analyser/vocabulaire.h"

namespace outils {

struct FichierFourni {
    std::string_view nom;    // "biblatex.toml"
    std::string_view texte;  // its TOML, byte for byte
};

// The bundled files, in the order they are read: a later file's row
// replaces an earlier row of the same name.
extern const FichierFourni FICHIERS_FOURNIS[];
extern const size_t NB_FICHIERS_FOURNIS;

// The rows of every bundled file, read once (on first use, safely from any
// thread). A file that does not parse adds nothing; the tests read each one.
const Vocabulaire& VocabulaireFourni();

}  // namespace outils
