// Reading an input file (or standard input) and decoding it to UTF-16.
#pragma once

#include <string>

#include "host/chaine_attributs.h"

namespace outils {

struct Document {
    std::string nom;  // the path as given, or "-"
    kvo::ChaineTemplateAvecAttributs<kvo::ChaineN> texte;
};

// Reads and decodes nom ("-" for standard input). On failure gives false
// with a message that names the file and says why.
bool LisDocument(const std::string& nom, Document& document, std::string& erreur);

}  // namespace outils
