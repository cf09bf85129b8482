// Every symbol of the table, through Filtrer: its value ends its masked span.
#include <gtest/gtest.h>

#include "../aide/vue.h"
#include "analyser/porte_typographie.h"

namespace {

TEST(SymbolesParFiltrer, ChaqueEntreeSAfficheEnFinDeSpan) {
    size_t vues = 0;
    for (const auto& [cle, valeur] : Analyseur::SYMBOLES) {
        // "x" on both sides keeps the command from running into the text.
        const std::u16string source = u"x\\" + std::u16string(cle.Vue()) + u"{}x";
        const auto texte = aide::Filtre(source);
        ASSERT_EQ(texte.Longueur(), source.size()) << cle.Unites().size();
        const std::u16string_view v = texte.Vue();
        const size_t finSpan = 2 + cle.Longueur();
        const size_t n = valeur.Longueur();
        // The backslash and the head of the span are masked, the value ends it.
        for (size_t i = 1; i < finSpan - n; ++i) ASSERT_EQ(v[i], u'\a') << i;
        ASSERT_EQ(v.substr(finSpan - n, n), valeur.Vue());
        ASSERT_EQ(v.front(), u'x');
        ASSERT_EQ(v.back(), u'x');
        EXPECT_TRUE(texte.DonnePlagesAttributs().empty());
        ++vues;
    }
    EXPECT_EQ(vues, Analyseur::SYMBOLES.size());
}

TEST(SymbolesParFiltrer, StyleDeLExposantSurToutLeSpan) {
    for (const auto& [cle, valeur] : Analyseur::SYMBOLES) {
        const std::u16string source = u"x_\\" + std::u16string(cle.Vue());
        const auto texte = aide::Filtre(source);
        const auto plages = texte.DonnePlagesAttributs();
        ASSERT_EQ(plages.size(), 1u);
        EXPECT_EQ(plages[0], (kvo::PlageAttribut{3, source.size(), STYLE_INDICE}));
    }
}

TEST(Porte, MemesCaracteresQueLaTable) {
    const std::u16string_view cars = Analyseur::CARS_AUTRES_CONVERSIONS.Vue();
    for (unsigned c = 0; c < 0x10000; ++c)
        ASSERT_EQ(EstOuvreurDeConversion(static_cast<char16_t>(c)), cars.find(static_cast<char16_t>(c)) != cars.npos)
            << c;
}

}  // namespace
