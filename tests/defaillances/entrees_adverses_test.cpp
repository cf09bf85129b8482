// Hostile texts: deep nesting, huge lines, runs of one code unit, unclosed
// regions and texts cut after an opening. Each must keep the invariants of a
// filter result, and cost a bounded number of host operations per code unit
// (counted by the injection build, so the bound holds on any machine).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analyser/analyseur.h"
#include "host/defaillances.h"
#include "tests/aide/invariants.h"
#include "tests/aide/textes.h"

namespace {

using Texte = ChaineTemplateAvecAttributs<ChaineN>;

// Host operations allowed per code unit, and once per text (the table
// lookups that a single construct may try).
constexpr size_t OPERATIONS_PAR_UNITE = 50;
constexpr size_t OPERATIONS_FIXES = 200;
constexpr size_t MILLION = 1000000;

using aide::Repete;

// Repeats motif up to n code units, the last copy cut short.
std::u16string Remplit(std::u16string_view motif, size_t n) {
    std::u16string s = Repete(motif, n / motif.size() + 1);
    s.resize(n);
    return s;
}

// Filters source and checks the invariants and the bound; gives the result.
Texte FiltreAdverse(const std::u16string& source) {
    Texte texte{ChaineN(source)};
    kvo::defaillances::Desarme();
    AnalyseurLatex::Filtrer(texte);
    const size_t operations = kvo::defaillances::compteur;
    EXPECT_LE(operations, OPERATIONS_PAR_UNITE * source.size() + OPERATIONS_FIXES) << source.size() << " units";
    EXPECT_EQ(aide::VerifieInvariants(source, texte), "");
    return texte;
}

struct Adverse {
    const char* nom;
    std::function<std::u16string()> source;
    std::function<std::u16string(const std::u16string&)> attendu;  // empty: the invariants only
};

void PrintTo(const Adverse& cas, std::ostream* flux) { *flux << cas.nom; }

std::u16string ToutMasque(const std::u16string& source) { return std::u16string(source.size(), u'\a'); }

// A text that starts with a literal is built by append: `u"x" + temporary`
// inserts in front, and GCC 12 at -O3 takes that copy for an overlapping one
// (a false -Wrestrict).
const Adverse ADVERSES[] = {
    {"accolades_imbriquees", [] { return Repete(u"{", MILLION) + u"a" + Repete(u"}", MILLION); },
     [](const std::u16string& s) {
         std::u16string r = ToutMasque(s);
         r[MILLION] = u'a';
         return r;
     }},
    {"accolades_ouvertes", [] { return Repete(u"{", MILLION) + u"a"; }, ToutMasque},
    // Each unclosed group masks the last code unit of its range, a bracket:
    // counted as an edit, that spoilt every remembered match inside, and each
    // level searched its whole inside again (quadratic; the small case fails
    // on the bound rather than running for hours).
    {"accolades_ouvertes_20000", [] { return Repete(u"{", 20000) + u"a"; }, ToutMasque},
    {"accolades_ouvertes_puis_fermees", [] { return std::u16string(u"x").append(Repete(u"{", MILLION)) + u"a}b"; },
     nullptr},
    {"crochets_imbriques",
     [] { return std::u16string(u"\\emph").append(Repete(u"[", MILLION)) + u"a" + Repete(u"]", MILLION); },
     ToutMasque},
    // A `[` with no `]` opens no option: the scan goes on after each, and
    // each `[` met there searched to the end again.
    {"crochets_ouverts", [] { return std::u16string(u"\\emph").append(Repete(u"[", MILLION)); },
     [](const std::u16string& s) { return std::u16string(5, u'\a').append(s.substr(5)); }},
    // Nor does one that a `}` crosses: each searched to the last `]` again.
    {"options_traversees", [] { return Repete(u"\\a[}", MILLION / 4) + Repete(u"]", MILLION / 4); }, nullptr},
    {"accolades_et_crochets", [] { return Repete(u"\\emph{[", MILLION / 2) + Repete(u"]}", MILLION / 2); },
     nullptr},
    {"ligne_sans_fin",
     [] { return Remplit(u"Le \\emph{chat} co\\^ute 5~\\%, voir $x^2$ --- ``oui'' \\alpha{} ", MILLION); },
     nullptr},
    {"commentaire_sans_fin", [] { return std::u16string(u"%").append(Remplit(u"texte \\emph{x} ", MILLION)); },
     ToutMasque},
    {"barres_obliques_inverses", [] { return Repete(u"\\", MILLION); },
     [](const std::u16string& s) {
         std::u16string r = s;
         for (size_t i = 0; i < r.size(); i += 2) r[i] = u'\a';
         return r;
     }},
    {"barres_obliques_inverses_impaires", [] { return Repete(u"\\", MILLION + 1); }, nullptr},
    {"pourcents", [] { return Repete(u"%", MILLION); }, ToutMasque},
    {"dollars", [] { return Repete(u"$", MILLION + 1); }, nullptr},
    {"chapeaux", [] { return Repete(u"^", MILLION); }, nullptr},
    {"tirets", [] { return Repete(u"-", MILLION); }, nullptr},
    {"sauts_de_ligne", [] { return Repete(u"\r\n", MILLION); }, nullptr},
    // The scan goes on inside an unclosed inline region; each opening met
    // there searched to the end again (quadratic: minutes for a megabyte).
    {"maths_ouvertes", [] { return Repete(u"\\(", MILLION / 2); }, ToutMasque},
    {"environnements_math_ouverts", [] { return Repete(u"\\begin{math}", MILLION / 12); }, ToutMasque},
    {"debuts_d_environnement", [] { return Repete(u"\\begin{equation}", MILLION / 16); }, nullptr},
};

class EntreesAdverses : public testing::TestWithParam<Adverse> {};

TEST_P(EntreesAdverses, Filtre) {
    const Adverse& cas = GetParam();
    const std::u16string source = cas.source();
    const Texte texte = FiltreAdverse(source);
    ASSERT_EQ(texte.Longueur(), source.size());
    if (cas.attendu) {
        EXPECT_TRUE(texte.Vue() == cas.attendu(source)) << cas.nom;
    }
}

INSTANTIATE_TEST_SUITE_P(Cas, EntreesAdverses, testing::ValuesIn(ADVERSES),
                         [](const auto& info) { return std::string(info.param.nom); });

// Every region of the tables, opened and never closed, with text after it.
TEST(EntreesAdverses, RegionsNonFermees) {
    using A = Analyseur;
    std::vector<const A::Balise*> balises = {&A::BALISES_MATHS[0], &A::BALISES_MATHS[1], &A::BALISE_DOLLAR,
                                             &A::BALISE_COMMENTAIRE};
    for (const A::Balise& b : A::BALISES_ENVIRONNEMENTS) balises.push_back(&b);
    for (const A::Balise* b : balises) {
        const std::u16string source = u"avant " + std::u16string(b->ouvrant.Vue()) + u" x \\emph{y} {z";
        SCOPED_TRACE(std::string(source.begin(), source.end()));
        FiltreAdverse(source);
    }
}

// A text that stops right after the opening of a construct.
TEST(EntreesAdverses, TexteCoupeApresUneOuverture) {
    const char16_t* const FINS[] = {u"\\",      u"^",       u"_",  u"{",  u"$",   u"\\c", u"\\c{", u"\\c{c",
                                    u"\\begin", u"\\begin{", u"%", u"\\'", u"\\^", u"\\[", u"\\(", u"\\emph[",
                                    u"-",       u"<",       u"~",  u"\\section*"};
    for (const char16_t* fin : FINS) {
        for (const std::u16string debut : {u"", u"texte "}) {
            const std::u16string source = debut + fin;
            SCOPED_TRACE(std::string(source.begin(), source.end()));
            FiltreAdverse(source);
        }
    }
}

}  // namespace
