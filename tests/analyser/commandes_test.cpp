// Commands: every row of the table is found by its name (the cases of the
// commands are in tests/exemples/commandes.txt and symboles.txt).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../aide/vue.h"

namespace {

// Every row of COMMANDES, as the scanner finds it by its name: three brace
// arguments, each visible (with the row's style) or masked as the row's flags
// say. A row that the lookup missed would mask all three. Names that are also
// symbols are converted instead, and a name on two rows keeps its first.
TEST(Commandes, ChaqueLigneTrouveeParSonNom) {
    std::set<std::u16string_view> vus;
    for (const Analyseur::Commande& ligne : Analyseur::COMMANDES) {
        const std::u16string_view nom = ligne.nom.Vue();
        if (!vus.insert(nom).second || Analyseur::SYMBOLES.count(ligne.nom) != 0) continue;
        // By append: GCC 12 at -O3 takes `u"\\" + temporary` for an overlapping copy.
        const std::u16string source = std::u16string(u"\\").append(nom) + u"{a}{b}{c}";
        const aide::Texte texte = aide::Filtre(source);
        const uint32_t d = ligne.drapeaux;
        for (size_t k = 1; k <= 3; ++k) {
            const bool visible = !(d & (Analyseur::CMD_MASQUE_UN | Analyseur::CMD_MASQUE_DEUX)) ||
                                 ((d & Analyseur::CMD_MASQUE_UN) && k > 1) ||
                                 ((d & Analyseur::CMD_MASQUE_DEUX) && k > 2);
            const size_t i = source.size() - 9 + 3 * (k - 1) + 1;  // the letter inside the k-th group
            const std::string quoi = std::string(nom.begin(), nom.end()) + " argument " + std::to_string(k);
            EXPECT_EQ(texte[i], visible ? source[i] : AnalyseurLatex::CAR_MASQUE) << quoi;
            EXPECT_EQ(texte.DonneAttribut(i), visible ? ligne.style : 0u) << quoi;
        }
    }
    EXPECT_GT(vus.size(), 100u);
}

}  // namespace
