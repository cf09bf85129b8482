// Test helpers: filtering a text with a vocabulary.
#include "vue_vocabulaire.h"

#include <gtest/gtest.h>

namespace aide {

Texte Filtre(std::u16string_view source, const Vocabulaire& vocabulaire) {
    Texte texte{ChaineN(source)};
    EXPECT_TRUE(AnalyseurLatex::Filtrer(texte, vocabulaire));
    return texte;
}

}  // namespace aide
