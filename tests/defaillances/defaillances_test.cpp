// A host whose k-th operation throws: Filtrer returns, the length holds, and
// the text is a mix of the original and of edits the full run makes.
#include <gtest/gtest.h>

#include "analyser/analyseur_latex.h"
#include "host/defaillances.h"

namespace {

using Texte = ChaineTemplateAvecAttributs<ChaineN>;

const char16_t FIXTURE[] =
    u"\\section{Intro} % titre\n\nLe \\emph{chat} co\\^ute 5~\\%, voir $x^2$ et \\cite[p.~3]{cle}.\n"
    u"\\begin{equation} a = b \\end{equation}\n{\\bf gras} \\og oui\\fg{} --- x_{i} \\c{c}a\n";

TEST(Defaillances, ChaqueOperationPeutEchouer) {
    const Texte original{ChaineN(FIXTURE)};
    Texte complet = original;
    kvo::defaillances::Desarme();
    AnalyseurLatex::Filtrer(complet);
    const size_t operations = kvo::defaillances::compteur;
    ASSERT_GT(operations, 100u);

    for (size_t k = 1; k <= operations + 1; ++k) {
        Texte texte = original;
        kvo::defaillances::Arme(k);
        EXPECT_NO_THROW(AnalyseurLatex::Filtrer(texte)) << k;
        kvo::defaillances::Desarme();
        ASSERT_EQ(texte.Longueur(), original.Longueur()) << k;
        for (size_t i = 0; i < texte.Longueur(); ++i) {
            const char16_t c = texte.Vue()[i];
            EXPECT_TRUE(c == original.Vue()[i] || c == u'\a' || c == complet.Vue()[i])
                << "operation " << k << ", position " << i;
        }
    }
    // Past the last operation nothing throws: the full result.
    Texte texte = original;
    kvo::defaillances::Arme(operations + 1);
    AnalyseurLatex::Filtrer(texte);
    kvo::defaillances::Desarme();
    EXPECT_EQ(texte.Vue(), complet.Vue());
}

TEST(Defaillances, EditionsAvantLaPanneGardees) {
    // The comment pass runs first: a fault in the scan keeps the masked comment.
    const Texte original{ChaineN(u"% note\nx \\emph{y}")};
    Texte complet = original;
    kvo::defaillances::Desarme();
    AnalyseurLatex::Filtrer(complet);
    const size_t operations = kvo::defaillances::compteur;
    Texte texte = original;
    kvo::defaillances::Arme(operations);  // the very last operation fails
    AnalyseurLatex::Filtrer(texte);
    kvo::defaillances::Desarme();
    EXPECT_EQ(texte.Vue().substr(0, 6), std::u16string(6, u'\a'));
    EXPECT_NE(texte.Vue(), original.Vue());
}

}  // namespace
