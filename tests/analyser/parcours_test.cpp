// Whole texts: the worked example, deep nesting, and a host that fails midway.
#include <gtest/gtest.h>

#include "../aide/textes.h"
#include "../aide/vue.h"
#include "cas.h"

namespace {

TEST(Parcours, ExempleComplet) {
    const std::u16string source =
        u"\\section{Intro}\n\nLe \\emph{chat} co\\^ute 5~\\%, voir $x^2$ % note\n";
    const aide::Vue vue = aide::FiltreVue(source);
    EXPECT_EQ(vue.texte, Masques(6) + "\n\n▪Intro▪\n\nLe " + Masques(6) + "chat▪ co▪▪ûte 5\u00A0▪%, voir ▪x▪2▪ " +
                             Masques(6) + " ");
    std::string styles(source.size(), ' ');
    for (size_t i = 26; i < 30; ++i) styles[i] = '1';
    styles[52] = styles[53] = 'g';
    styles[54] = 'k';
    EXPECT_EQ(vue.styles, styles);
}

// The nesting depth must not reach the call stack, and the output must be
// exactly that of the unbounded recursion.
constexpr size_t PROFONDEUR = 50000;

using aide::Repete;

TEST(Parcours, AccoladesImbriquees) {
    const auto texte = aide::Filtre(Repete(u"{", PROFONDEUR) + u"a" + Repete(u"}", PROFONDEUR));
    ASSERT_EQ(texte.Longueur(), 2 * PROFONDEUR + 1);
    for (size_t i = 0; i < texte.Longueur(); ++i)
        ASSERT_EQ(texte.Vue()[i], i == PROFONDEUR ? u'a' : u'\a') << i;
    EXPECT_TRUE(texte.DonnePlagesAttributs().empty());
}

TEST(Parcours, ArgumentsImbriques) {
    const std::u16string source = Repete(u"\\emph{", PROFONDEUR) + u"a" + Repete(u"}", PROFONDEUR);
    const auto texte = aide::Filtre(source);
    ASSERT_EQ(texte.Longueur(), source.size());
    const size_t a = 6 * PROFONDEUR;
    for (size_t i = 0; i < texte.Longueur(); ++i) ASSERT_EQ(texte.Vue()[i], i == a ? u'a' : u'\a') << i;
    // Every group's inside is italic: from the first inside to the last.
    const auto plages = texte.DonnePlagesAttributs();
    ASSERT_EQ(plages.size(), 1u);
    EXPECT_EQ(plages[0], (kvo::PlageAttribut{6, source.size() - 1, STYLE_ITALIQUE}));
}

TEST(Parcours, ArgumentsApresGroupesImbriques) {
    // The argument loop goes on after each deep group: the second argument of
    // \textcolor is visible, the first hidden, at every level.
    const std::u16string source = Repete(u"\\textcolor{x}{", PROFONDEUR) + u"a" + Repete(u"}", PROFONDEUR);
    const auto texte = aide::Filtre(source);
    ASSERT_EQ(texte.Longueur(), source.size());
    for (size_t i = 0; i < texte.Longueur(); ++i)
        ASSERT_EQ(texte.Vue()[i], i == 14 * PROFONDEUR ? u'a' : u'\a') << i;
}

TEST(Parcours, ExposantsImbriques) {
    const std::u16string source = Repete(u"x^{", PROFONDEUR) + u"a" + Repete(u"}", PROFONDEUR);
    const auto texte = aide::Filtre(source);
    ASSERT_EQ(texte.Longueur(), source.size());
    for (size_t i = 0; i < texte.Longueur(); ++i) {
        const bool x = i < 3 * PROFONDEUR && i % 3 == 0;
        const char16_t attendu = x ? u'x' : (i == 3 * PROFONDEUR ? u'a' : u'\a');
        ASSERT_EQ(texte.Vue()[i], attendu) << i;
    }
    const auto plages = texte.DonnePlagesAttributs();
    ASSERT_EQ(plages.size(), 1u);
    EXPECT_EQ(plages[0], (kvo::PlageAttribut{3, source.size() - 1, STYLE_EXPOSANT}));
}

TEST(Parcours, DeclarationsSuivies) {
    // A declaration after a deep group still styles to the end of its range.
    // By append: GCC 12 at -O3 takes `u"{" + temporary` for an overlapping copy.
    const std::u16string source =
        std::u16string(u"{").append(Repete(u"{", PROFONDEUR)) + Repete(u"}", PROFONDEUR) + u"\\bf x}";
    const auto texte = aide::Filtre(source);
    const auto plages = texte.DonnePlagesAttributs();
    ASSERT_EQ(plages.size(), 1u);
    EXPECT_EQ(plages[0], (kvo::PlageAttribut{source.size() - 2, source.size() - 1, STYLE_GRAS}));
}

}  // namespace
