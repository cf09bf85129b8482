// PileEnSuites against a plain vector: pushes in progression and out of it,
// pops, replacements of the top; every element read back is the one pushed,
// on 64-bit words and on 32-bit ones (words that fit, falling as well as
// rising).
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "analyser/pile_en_suites.h"

namespace {

struct Couple {
    size_t a;
    size_t b;
    static constexpr size_t MOTS = 2;
    std::array<size_t, MOTS> EnMots() const { return {a, b}; }
    static Couple DeMots(const std::array<size_t, MOTS>& m) { return {m[0], m[1]}; }
    bool operator==(const Couple&) const = default;
};

TEST(PileEnSuites, CommeUnVecteur) {
    std::mt19937 alea(5);
    for (int essai = 0; essai < 1000; ++essai) {
        const bool sur32Bits = essai % 2 == 1;
        const size_t base = sur32Bits ? 10000 : 0;  // a falling word stays above 0
        PileEnSuites<Couple> pile(sur32Bits);
        std::vector<Couple> modele;
        Couple pas{1 + alea() % 7, static_cast<size_t>(-static_cast<long>(alea() % 3))};
        for (int op = 0; op < 400; ++op) {
            const unsigned choix = alea() % 10;
            if (choix < 6 || modele.empty()) {
                Couple c = modele.empty() || alea() % 5 == 0 ? Couple{base + alea() % 100, base + alea() % 100}
                                                             : Couple{modele.back().a + pas.a, modele.back().b + pas.b};
                if (alea() % 8 == 0) pas = {alea() % 4, alea() % 4};
                pile.Empile(c);
                modele.push_back(c);
            } else if (choix < 9) {
                pile.Depile();
                modele.pop_back();
            } else {
                const Couple c{modele.back().a + alea() % 2, modele.back().b};
                pile.RemplaceDernier(c);
                modele.back() = c;
            }
            ASSERT_EQ(pile.Taille(), modele.size()) << essai;
            ASSERT_EQ(pile.Vide(), modele.empty());
            if (!modele.empty()) {
                ASSERT_EQ(pile.Dernier(), modele.back()) << essai << " op " << op;
            }
        }
        while (!modele.empty()) {
            ASSERT_EQ(pile.Dernier(), modele.back()) << essai;
            pile.Depile();
            modele.pop_back();
        }
        EXPECT_TRUE(pile.Vide());
    }
}

}  // namespace
