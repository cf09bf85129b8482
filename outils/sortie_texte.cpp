// Text output: what the checker reads, with the mask code units removed.
#include "analyser/analyseur_latex.h"
#include "host/utf.h"
#include "sorties.h"

namespace outils {

std::string FormateTexte(const Document& document) {
    std::u16string visible;
    visible.reserve(document.texte.Longueur());
    for (char16_t c : document.texte.Vue())
        if (c != AnalyseurLatex::CAR_MASQUE) visible.push_back(c);
    return kvo::EncodeUtf8(visible);
}

}  // namespace outils
