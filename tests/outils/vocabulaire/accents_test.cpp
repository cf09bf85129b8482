// The bundled accents and letters: every accent command on a letter, bare
// and braced, every letter of T1, the forms LaTeX also accepts, what gives
// way to the built-in tables, and the same result when filtered in parts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../../aide/vue_vocabulaire.h"
#include "host/utf.h"
#include "vocabulaire/fourni.h"

namespace {

std::string M(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "▪";
    return s;
}

size_t Unites(const std::string& utf8) {
    std::u16string u;
    size_t erreur = 0;
    EXPECT_TRUE(kvo::DecodeUtf8(utf8, u, &erreur));
    return u.size();
}

// The whole form masked, the letter written over its end, no style.
void VerifieLettre(const std::u16string& source, const std::string& lettre) {
    const aide::Vue vue = aide::FiltreVue(source, outils::VocabulaireFourni());
    EXPECT_EQ(vue.texte, M(source.size() - Unites(lettre)) + lettre) << kvo::EncodeUtf8(source);
    EXPECT_EQ(vue.styles, std::string(source.size(), ' ')) << kvo::EncodeUtf8(source);
}

struct CasAccent {
    std::u16string nu;      // the letter bare
    std::u16string entre;   // the letter in braces
    std::string lettre;
};

const CasAccent CAS_ACCENTS[] = {
    {u"\\`a", u"\\`{a}", "à"},       {u"\\'a", u"\\'{a}", "á"},       {u"\\^g", u"\\^{g}", "ĝ"},
    {u"\\\"a", u"\\\"{a}", "ä"},     {u"\\~n", u"\\~{n}", "ñ"},       {u"\\=o", u"\\={o}", "ō"},
    {u"\\.z", u"\\.{z}", "ż"},       {u"\\u g", u"\\u{g}", "ğ"},      {u"\\v r", u"\\v{r}", "ř"},
    {u"\\H o", u"\\H{o}", "ő"},      {u"\\c s", u"\\c{s}", "ş"},      {u"\\k a", u"\\k{a}", "ą"},
    {u"\\r u", u"\\r{u}", "ů"},      {u"\\b t", u"\\b{t}", "ṯ"},      {u"\\d h", u"\\d{h}", "ḥ"},
    {u"\\'E", u"\\'{E}", "É"},       {u"\\v Z", u"\\v{Z}", "Ž"},      {u"\\r A", u"\\r{A}", "Å"},
    // A base of the vocabulary's letters; the dotless ones take their dot back.
    {u"\\\"\\i", u"\\\"{\\i}", "ï"}, {u"\\v\\j", u"\\v{\\j}", "ǰ"},   {u"\\'\\o", u"\\'{\\o}", "ǿ"},
    {u"\\=\\ae", u"\\={\\ae}", "ǣ"}, {u"\\'\\AA", u"\\'{\\AA}", "Ǻ"},
    // No precomposed letter: the base and the combining mark.
    {u"\\H a", u"\\H{a}", "a\u030B"}, {u"\\'x", u"\\'{x}", "x\u0301"},
};

TEST(Accents, ChaqueAccentNuEtEntreAccolades) {
    for (const CasAccent& cas : CAS_ACCENTS) {
        VerifieLettre(cas.nu, cas.lettre);
        VerifieLettre(cas.entre, cas.lettre);
    }
}

TEST(Accents, ChaqueLettre) {
    const std::pair<std::u16string, std::string> lettres[] = {
        {u"\\aa", "å"}, {u"\\AA", "Å"}, {u"\\ae", "æ"}, {u"\\AE", "Æ"}, {u"\\oe", "œ"}, {u"\\OE", "Œ"},
        {u"\\o", "ø"},  {u"\\O", "Ø"},  {u"\\l", "ł"},  {u"\\L", "Ł"},  {u"\\ss", "ß"}, {u"\\SS", "SS"},
        {u"\\dh", "ð"}, {u"\\DH", "Ð"}, {u"\\th", "þ"}, {u"\\TH", "Þ"}, {u"\\ng", "ŋ"}, {u"\\NG", "Ŋ"},
        {u"\\dj", "đ"}, {u"\\DJ", "Đ"}, {u"\\ij", "ij"}, {u"\\IJ", "IJ"}, {u"\\i", "ı"}, {u"\\j", "ȷ"},
    };
    for (const auto& [source, lettre] : lettres) VerifieLettre(source, lettre);
}

struct CasForme {
    const char* nom;
    std::u16string source;
    std::string texte;
    std::string styles;  // empty: no style anywhere
};

const CasForme CAS_FORMES[] = {
    {"apres des espaces", u"\\'  e", M(4) + "é", ""},
    {"groupe autour", u"{\\'e}", M(3) + "é▪", ""},
    {"nom apres des espaces", u"\\v {c}", M(5) + "č", ""},
    {"une seule lettre nue", u"\\'etait", M(2) + "était", ""},
    {"dans un mot", u"Dvo\\v{r}\\'ak", "Dvo" + M(4) + "ř" + M(2) + "ák", ""},
    {"lettre: les espaces apres le nom masques", u"\\AA  ngstr", M(2) + "Å" + M(2) + "ngstr", ""},
    {"lettre: groupe vide apres", u"Stra\\ss{}e", "Stra" + M(2) + "ß▪▪e", ""},
    // In inline maths, \O is the built-in empty set; accents and other letters as in text.
    {"O vide en maths", u"$\\O$ \\O", "▪▪∅▪ ▪Ø", aide::Styles(7, {{1, 3, 'g'}})},
    {"accent en maths, comme en texte", u"$\\'a$", "▪▪▪á▪", aide::Styles(5, {{1, 4, 'g'}})},
    {"O apres \\\\ en maths: une lettre", u"$\\\\O \\o$", "▪▪ O ▪ø▪", aide::Styles(8, {{1, 7, 'g'}})},
    {"maths sans fermeture: du texte", u"$\\O", "▪▪Ø", aide::Styles(3, {{1, 3, 'g'}})},
    {"apres les maths", u"\\(x\\) \\o", M(2) + "x" + M(2) + " ▪ø", aide::Styles(8, {{2, 3, 'g'}})},
};

TEST(Accents, Formes) {
    for (const CasForme& cas : CAS_FORMES) {
        const aide::Vue vue = aide::FiltreVue(cas.source, outils::VocabulaireFourni());
        EXPECT_EQ(vue.texte, cas.texte) << cas.nom;
        EXPECT_EQ(vue.styles, cas.styles.empty() ? std::string(cas.source.size(), ' ') : cas.styles)
            << cas.nom << "\n  texte: " << vue.texte;
    }
}

// Where a row does not apply, what the built-in tables alone give: an accent
// with no base letter, a letter in a name of code, `\O` in maths.
TEST(Accents, CommeSansVocabulaire) {
    const Vocabulaire aucun;
    for (const std::u16string source : {u"\\^{}", u"a\\=/b", u"\\'1", u"\\'{ab}", u"\\v{}", u"\\vc x",
                                        u"\\l_tmpa_int", u"\\l@section", u"$\\O$", u"\\(\\O\\)", u"\\'"})
        EXPECT_EQ(aide::FiltreVue(source, outils::VocabulaireFourni()), aide::FiltreVue(source, aucun))
            << kvo::EncodeUtf8(source);
}

// A mark too long for the span: the base alone, not prose.
TEST(Accents, MarqueTropLongue) {
    Vocabulaire v;
    Vocabulaire::Commande accent;
    accent.nom = u"'";
    accent.accent = u"\u0301\u0302\u0303";
    v.Ajoute(accent);
    EXPECT_EQ(aide::FiltreVue(u"\\'x", v), (aide::Vue{M(2) + "x", aide::Styles(3, {{2, 3, 'g'}})}));
    EXPECT_EQ(aide::FiltreVue(u"\\'{x}", v).texte, "▪x\u0301\u0302\u0303");
}

// Maths, groups and accents cut anywhere: the parts give the plain scan.
TEST(Accents, EnPartiesCommeDUnSeulTenant) {
    const char16_t* const jetons[] = {u"$", u"\\(", u"\\)", u"{", u"}", u"\\O", u"\\o ", u"\\AA  ", u"\\'", u"\\v",
                                      u" ", u"a", u"\\i", u"\\H{o}", u"\\'{e}", u"x", u"\\ss{}", u"\n\n"};
    std::mt19937 gen(23);
    std::uniform_int_distribution<size_t> choix(0, std::size(jetons) - 1);
    const Vocabulaire::Index& index = outils::VocabulaireFourni().DonneIndex();
    for (int i = 0; i < 500; ++i) {
        std::u16string source;
        for (int j = 0; j < 40; ++j) source += jetons[choix(gen)];
        aide::Texte seul{ChaineN(source)}, enParties{ChaineN(source)};
        ASSERT_TRUE(AnalyseurLatex::Filtrer(seul, outils::VocabulaireFourni()));
        std::vector<size_t> coupes;
        for (size_t c = 1 + i % 7; c < source.size(); c += 9 + i % 23) coupes.push_back(c);
        ASSERT_TRUE(Analyseur::FiltrerEnParties(enParties, coupes, &index));
        ASSERT_EQ(aide::DonneVue(enParties), aide::DonneVue(seul)) << kvo::EncodeUtf8(source);
    }
}

}  // namespace
