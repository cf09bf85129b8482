// The C interface, linked to the shared library (the DLL on Windows): it gives
// what the C++ interface gives, and refuses bad arguments without touching
// the buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../aide/vue.h"
#include "analyser/filtre_latex_c.h"

namespace {

// The view of a C result, built the way the C++ results are shown.
aide::Vue VueDuResultat(const std::vector<uint16_t>& unites, const std::vector<uint8_t>& styles) {
    // uint16_t and char16_t are distinct types, so the units are converted one by one into a new
    // string.
    aide::Texte texte{ChaineN(std::u16string(unites.begin(), unites.end()))};
    // Each style covers a run of one unit, at the same index as its unit; styles must not be
    // longer than unites.
    for (size_t i = 0; i < styles.size(); ++i) texte.MetsAttribut(i, 1, styles[i]);
    return aide::DonneVue(texte);
}

// One input of the comparison; nom labels the case in the test's name and in failure messages.
struct Source {
    const char* nom;
    std::u16string texte;
};

// GoogleTest finds this overload through the argument's type; without it, a failure would print
// the raw bytes of the struct.
void PrintTo(const Source& source, std::ostream* flux) { *flux << source.nom; }

class CommeLeCpp : public testing::TestWithParam<Source> {};

TEST_P(CommeLeCpp, MemeTexteEtMemesStyles) {
    const std::u16string& source = GetParam().texte;
    std::vector<uint16_t> unites(source.begin(), source.end());
    // Bits left over from an earlier use of the array must not survive.
    std::vector<uint8_t> styles(source.size(), 0xFF);
    // The call overwrites unites, so the C++ side below starts again from the untouched parameter.
    ASSERT_EQ(filtre_latex_filtrer(unites.data(), unites.size(), styles.data()), FILTRE_LATEX_OK);
    EXPECT_EQ(VueDuResultat(unites, styles), aide::FiltreVue(source));
}

// Each nom becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores.
const Source SOURCES[] = {
    {"sans_balisage", u"Le chat dort."},
    {"accents", u"co\\^ute, \\'el\\`eve, na\\\"{\\i}ve"},
    {"styles", u"\\emph{a} \\textbf{b} x^{2} y_{i} $z$ {\\it \\bf c}"},
    {"titre_et_commentaire", u"\\section{Intro}\n\nTexte % note\nsuite"},
    {"hors_bmp", u"\U0001F600 \\emph{\U0001F600}"},
    {"environnement_cache", u"\\begin{equation}x=1\\end{equation} fin"},
};

INSTANTIATE_TEST_SUITE_P(InterfaceC, CommeLeCpp, testing::ValuesIn(SOURCES),
                         [](const testing::TestParamInfo<Source>& info) { return std::string(info.param.nom); });

TEST(InterfaceC, MasqueEtStylesVisiblesDepuisC) {
    const std::u16string source = u"\\emph{chat}";
    std::vector<uint16_t> unites(source.begin(), source.end());
    std::vector<uint8_t> styles(source.size());
    ASSERT_EQ(filtre_latex_filtrer(unites.data(), unites.size(), styles.data()), FILTRE_LATEX_OK);
    EXPECT_EQ(unites[0], FILTRE_LATEX_MASQUE);
    // The six units of \emph{ come first, so index 6 is the c of chat.
    EXPECT_EQ(unites[6], u'c');
    EXPECT_EQ(styles[6], FILTRE_LATEX_STYLE_ITALIQUE);
    EXPECT_EQ(styles[0], 0);
}

// One refused call: which pointers are null, the length passed and the code expected. The length
// is what the call is told, not the size of the buffers.
struct Refus {
    const char* nom;
    bool texteNul;
    bool stylesNul;
    size_t longueur;
    int code;
};

void PrintTo(const Refus& refus, std::ostream* flux) { *flux << refus.nom; }

class Refuse : public testing::TestWithParam<Refus> {};

TEST_P(Refuse, CodeDErreurEtTamponsIntacts) {
    const Refus& r = GetParam();
    const std::u16string source = u"\\emph{x}";
    std::vector<uint16_t> unites(source.begin(), source.end());
    // A filler other than zero, so that a call that cleared the styles before refusing would be
    // seen.
    std::vector<uint8_t> styles(source.size(), 0x5A);
    const auto avantUnites = unites;
    const auto avantStyles = styles;
    EXPECT_EQ(filtre_latex_filtrer(r.texteNul ? nullptr : unites.data(), r.longueur,
                                   r.stylesNul ? nullptr : styles.data()),
              r.code);
    EXPECT_EQ(unites, avantUnites);
    EXPECT_EQ(styles, avantStyles);
}

// \emph{x} has 8 units, so 8 is the true length. The last two rows fix the order of the checks: a
// null text is reported before null styles, and null styles before a zero length.
const Refus REFUS[] = {
    {"texte_nul", true, false, 8, FILTRE_LATEX_ERREUR_TEXTE_NUL},
    {"styles_nuls", false, true, 8, FILTRE_LATEX_ERREUR_STYLES_NUL},
    {"longueur_nulle", false, false, 0, FILTRE_LATEX_ERREUR_LONGUEUR_NULLE},
    {"tout_nul", true, true, 0, FILTRE_LATEX_ERREUR_TEXTE_NUL},
    {"styles_nuls_longueur_nulle", false, true, 0, FILTRE_LATEX_ERREUR_STYLES_NUL},
};

INSTANTIATE_TEST_SUITE_P(InterfaceC, Refuse, testing::ValuesIn(REFUS),
                         [](const testing::TestParamInfo<Refus>& info) { return std::string(info.param.nom); });

TEST(InterfaceC, UnMessageDistinctParCode) {
    // The 42 has no constant here: a code outside the named ones must still get a message, and one
    // unlike the others.
    const int codes[] = {FILTRE_LATEX_OK, FILTRE_LATEX_ERREUR_TEXTE_NUL, FILTRE_LATEX_ERREUR_STYLES_NUL,
                         FILTRE_LATEX_ERREUR_LONGUEUR_NULLE, FILTRE_LATEX_ERREUR_MEMOIRE,
                         FILTRE_LATEX_ERREUR_INTERNE, 42};
    std::set<std::string> messages;
    for (int code : codes) {
        const char* m = filtre_latex_message(code);
        ASSERT_NE(m, nullptr) << code;
        EXPECT_GT(std::strlen(m), 0u) << code;
        messages.insert(m);
    }
    // The set compares the text of the messages, so two codes that shared a wording would leave it
    // smaller than the list.
    EXPECT_EQ(messages.size(), std::size(codes));
}

TEST(InterfaceC, VersionDeLaConstruction) {
    EXPECT_STREQ(filtre_latex_version(), FILTRE_LATEX_VERSION_ATTENDUE);
}

}  // namespace
