// The invariant checker of the fuzz target: it accepts what the filter may
// write and names the first code unit it may not.
#include <gtest/gtest.h>

#include "../aide/invariants.h"
#include "../aide/textes.h"
#include "../aide/vue.h"

namespace {

using Texte = ChaineTemplateAvecAttributs<ChaineN>;

struct CasInvariant {
    const char* nom;
    std::u16string source;
    std::u16string resultat;  // \a for the mask
    unsigned bits;            // set on the first code unit, 0 for none
    bool valide;
};

void PrintTo(const CasInvariant& cas, std::ostream* flux) { *flux << cas.nom; }

const CasInvariant CAS_INVARIANTS[] = {
    {"inchange", u"abc", u"abc", 0, true},
    {"masque", u"abc", u"a\ac", 0, true},
    {"accent", u"\\'e", u"\a\a\u00E9", 0, true},
    {"accent_sans_masques", u"\\'e", u"\\\a\u00E9", 0, false},
    {"accent_en_tete", u"\\'e", u"\u00E9\a\a", 0, false},
    {"symbole", u"\\alpha x", u"\a\a\a\a\a\u03B1 x", 0, true},
    {"symbole_ailleurs", u"\\alpha x", u"\a\a\a\u03B1\a\a x", 0, false},
    {"symbole_sans_sa_forme", u"\\beta x", u"\a\a\a\a\u03B1 x", 0, false},
    {"remplacement_de_meme_longueur", u"a\\=/b", u"a = b", 0, true},
    {"tilde", u"a~b", u"a\u00A0b", 0, true},
    {"blanc", u"a\t\tb", u"a\a b", 0, true},
    {"blanc_sur_une_lettre", u"ab", u"a ", 0, false},
    {"saut_de_paragraphe", u"\\section{x}", u"\a\a\a\a\a\a\n\n\ax\a", 0, true},
    {"saut_sans_masque", u"ab", u"\n\n", 0, false},
    {"lettres_echangees", u"ab", u"ba", 0, false},
    {"longueur", u"abc", u"ab", 0, false},
    {"style", u"ab", u"ab", STYLE_ITALIQUE | STYLE_HORS_PROSE, true},
    {"bit_inconnu", u"ab", u"ab", 32, false},
};

class Invariants : public testing::TestWithParam<CasInvariant> {};

TEST_P(Invariants, Verifie) {
    const CasInvariant& cas = GetParam();
    Texte resultat{ChaineN(cas.resultat)};
    if (cas.bits != 0) resultat.MetsAttribut(0, 1, cas.bits);
    const std::string defaut = aide::VerifieInvariants(cas.source, resultat);
    EXPECT_EQ(defaut.empty(), cas.valide) << defaut;
}

INSTANTIATE_TEST_SUITE_P(Cas, Invariants, testing::ValuesIn(CAS_INVARIANTS),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(Invariants, NommeLaPremierePositionInexpliquee) {
    const Texte resultat{ChaineN(u"\a\a\u00E9 ab \u00E9")};
    EXPECT_EQ(aide::VerifieInvariants(u"\\'e ab e", resultat).rfind("position 7:", 0), 0u);
}

// Every prefix of the sample document: a text cut anywhere, as a writer
// leaves it, keeps the invariants.
TEST(Invariants, ChaqueTroncatureDeLExemple) {
    const std::u16string exemple = aide::LisUtf8(FILTRE_SOURCE_DIR "/examples/exemple.tex");
    ASSERT_GT(exemple.size(), 500u);
    for (size_t n = 0; n <= exemple.size(); ++n) {
        const std::u16string_view source = std::u16string_view(exemple).substr(0, n);
        ASSERT_EQ(aide::VerifieInvariants(source, aide::Filtre(source)), "") << "first " << n << " code units";
    }
}

}  // namespace
