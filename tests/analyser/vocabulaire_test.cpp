// Filtering with a vocabulary: what each kind of row does, rows that change
// a built-in name, and the built-in table written as rows, which must give
// exactly what Filtrer gives with no vocabulary.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analyser/vocabulaire.h"
#include "tests/aide/jetons.h"
#include "tests/aide/textes.h"
#include "tests/aide/vue.h"

namespace {

using Argument = Vocabulaire::Argument;
using aide::Texte;

// Filters a copy of source held in a local Texte, so each call starts from unfiltered text. The
// check is EXPECT_TRUE because a googletest ASSERT can only stand in a function returning void;
// after a failure the view is still returned and compared.
aide::Vue VueAvec(const Vocabulaire& vocabulaire, std::u16string_view source) {
    Texte texte{ChaineN(source)};
    EXPECT_TRUE(AnalyseurLatex::Filtrer(texte, vocabulaire));
    return aide::DonneVue(texte);
}

// With finis left true, a group after the listed arguments is an ordinary one. A row that passes
// false also sets suivants, which gives the kind of every further group, as sauf does below.
Vocabulaire::Commande Ligne(std::u16string nom, std::vector<Argument> arguments, bool finis = true) {
    Vocabulaire::Commande c;
    c.nom = std::move(nom);
    c.arguments = std::move(arguments);
    c.argumentsFinis = finis;
    return c;
}

// The vocabulary of the cases below.
Vocabulaire Exemple() {
    Vocabulaire v;
    Vocabulaire::Commande href = Ligne(u"href", {Argument::MASQUE, Argument::PROSE});
    v.Ajoute(href);
    v.Ajoute(Ligne(u"textcite", {Argument::HORS_PROSE}));
    Vocabulaire::Commande important = Ligne(u"important", {Argument::PROSE});
    important.style = STYLE_GRAS;
    v.Ajoute(important);
    // A replacement is written over the end of the masked span, so the length does not change:
    // `\cref{fig:a}` is 12 units and becomes 11 masks and "1". styleRemplacement marks only that
    // last unit.
    Vocabulaire::Commande cref = Ligne(u"cref", {Argument::MASQUE});
    cref.remplacement = u"1";
    cref.styleRemplacement = STYLE_HORS_PROSE;
    v.Ajoute(cref);
    // Its replacement is 18 units while `\x{a}` has 5. One that does not fit is dropped whole, not
    // cut, and the span stays masked.
    Vocabulaire::Commande long_ = Ligne(u"x", {Argument::MASQUE});
    long_.remplacement = u"beaucoup trop long";
    v.Ajoute(long_);
    Vocabulaire::Commande latex = Ligne(u"LaTeX", {});
    latex.remplacement = u"LaTeX";
    v.Ajoute(latex);
    // The exact fit: "LaTeX2e" has 7 units, as does `\LaTeXe`, so no mask is left. `\LaTeX` above
    // has one unit to spare and keeps one mask in front.
    Vocabulaire::Commande latexe = Ligne(u"LaTeXe", {});
    latexe.remplacement = u"LaTeX2e";
    v.Ajoute(latexe);
    // With no listed argument the replacement ends where the name ends. In `2\ieme{}` the "e"
    // lands on the last letter of the name, and the empty group after it is masked on its own.
    Vocabulaire::Commande ieme = Ligne(u"ieme", {});
    ieme.remplacement = u"e";
    ieme.styleRemplacement = STYLE_EXPOSANT;
    v.Ajoute(ieme);
    // A paragraph break also takes the place of existing units: `\par` becomes two masks and two
    // line ends.
    Vocabulaire::Commande par = Ligne(u"par", {});
    par.paragraphe = true;
    v.Ajoute(par);
    v.Ajoute(Ligne(u"hfill", {}));
    // A declaration styles what follows it up to the end of the group, not an argument. In `{\gros
    // x} y` only x gets the style, and the blank after the name is masked, whereas the one after
    // `\hfill` is kept.
    Vocabulaire::Commande gros = Ligne(u"gros", {});
    gros.declaration = STYLE_GRAS;
    v.Ajoute(gros);
    // optionsVisibles keeps the text in square brackets as prose; only the brackets are masked.
    // The break goes on the end of the name, before the option.
    Vocabulaire::Commande titre = Ligne(u"titre", {Argument::PROSE});
    titre.optionsVisibles = true;
    titre.paragraphe = true;
    v.Ajoute(titre);
    // The list ends after one masked argument but is not closed, so in `\sauf{a}{b}{c}` both b and
    // c come out through suivants, each with the HORS_PROSE style.
    Vocabulaire::Commande sauf = Ligne(u"sauf", {Argument::MASQUE}, false);
    sauf.suivants = Argument::HORS_PROSE;
    v.Ajoute(sauf);
    // argumentVerbatim is left at its default here, and the delimited text is masked with its
    // delimiters. The two rows below set it to keep that text, styled as outside prose.
    Vocabulaire::Commande verb = Ligne(u"verb", {});
    verb.verbatim = true;
    v.Ajoute(verb);
    Vocabulaire::Commande lstinline = Ligne(u"lstinline", {});
    lstinline.verbatim = true;
    lstinline.argumentVerbatim = Argument::HORS_PROSE;
    v.Ajoute(lstinline);
    // The listed argument is read first and the verbatim delimiter is looked for after it: in
    // `\mintinline{py}|a$b|` the group is masked, then the bars delimit a$b, whose dollar opens no
    // formula.
    Vocabulaire::Commande mintinline = Ligne(u"mintinline", {Argument::MASQUE});
    mintinline.verbatim = true;
    mintinline.argumentVerbatim = Argument::HORS_PROSE;
    v.Ajoute(mintinline);
    // A built-in name and a symbol's, given other meanings.
    Vocabulaire::Commande emph = Ligne(u"emph", {Argument::PROSE});
    emph.style = STYLE_GRAS;
    v.Ajoute(emph);
    v.Ajoute(Ligne(u"alpha", {Argument::PROSE}));
    // A control symbol is named by its single character, without the backslash. The one-unit
    // replacement leaves `\;` as a mask and a space.
    Vocabulaire::Commande espace = Ligne(u";", {});
    espace.remplacement = u" ";
    v.Ajoute(espace);
    v.Ajoute(Ligne(u"!", {}));
    // Its listed arguments after blanks, as TeX reads them.
    Vocabulaire::Commande cles = Ligne(u"cles", {Argument::MASQUE, Argument::PROSE});
    cles.blancsAvantArguments = true;
    v.Ajoute(cles);
    // The break is written over the end of the name together with the blanks after it: `\chapitre
    // {` is 11 units and gives 8 masks, two line ends and the mask of the brace. The blank is
    // therefore used up by the break.
    Vocabulaire::Commande chapitre = Ligne(u"chapitre", {Argument::PROSE});
    chapitre.blancsAvantArguments = true;
    chapitre.paragraphe = true;
    v.Ajoute(chapitre);
    // The values are the name, whether the whole environment is masked, and how many brace
    // arguments after `\begin{...}` to mask. An option in square brackets is masked too without
    // being counted, as in `\begin{minipage}[t]{5cm}`.
    v.Ajoute(Vocabulaire::Environnement{u"verbatim", true, 0});
    v.Ajoute(Vocabulaire::Environnement{u"tabular", false, 1});
    v.Ajoute(Vocabulaire::Environnement{u"minipage", false, 1});
    return v;
}

// The expected strings hold one character per code unit of source, so positions line up across all
// three. In styles, 2 stands under STYLE_GRAS, 4 under STYLE_EXPOSANT, g under STYLE_HORS_PROSE
// and a space where there is no style.
struct CasVocabulaire {
    const char* nom;
    std::u16string source;
    std::string texte;   // the view, "▪" for a mask
    std::string styles;  // empty: none anywhere
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasVocabulaire. Failures then show the name of the case.
void PrintTo(const CasVocabulaire& cas, std::ostream* flux) { *flux << cas.nom; }

// To work out a row, count units: `\textcite{a}{b}` gives 10 masks for the name and brace, a, two
// masks for `}{`, b and one mask, 15 in all, with a g at index 10 only. A masked environment gets
// one break, at the very end of its span; one left in prose gets a break on `\begin` and another
// on `\end`.
const CasVocabulaire CAS[] = {
    {"url cachee, texte en prose", u"\\href{http://x.fr}{le site} ici", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪le site▪ ici", ""},
    {"cle hors prose", u"\\textcite{dupont}", "▪▪▪▪▪▪▪▪▪▪dupont▪", "          gggggg "},
    {"prose avec un style", u"\\important{oui} non", "▪▪▪▪▪▪▪▪▪▪▪oui▪ non", "           222     "},
    {"arguments finis: le groupe suivant est ordinaire", u"\\textcite{a}{b}", "▪▪▪▪▪▪▪▪▪▪a▪▪b▪", "          g    "},
    // As with the built-in rows, a group after a space is not an argument.
    {"espace avant le groupe", u"\\textcite {a}", "▪▪▪▪▪▪▪▪▪▪▪a▪", ""},
    {"remplacement qui tient", u"voir \\cref{fig:a}.", "voir ▪▪▪▪▪▪▪▪▪▪▪1.", "                g "},
    {"remplacement trop long", u"\\x{a}", "▪▪▪▪▪", ""},
    {"remplacement sur le nom, espace garde", u"\\LaTeX est", "▪LaTeX est", ""},
    {"remplacement sur tout le nom", u"\\LaTeXe.", "LaTeX2e.", ""},
    {"remplacement en exposant", u"2\\ieme{} fois", "2▪▪▪▪e▪▪ fois", "     4       "},
    {"commande paragraphe sans argument", u"a\\par b", "a▪▪\n\n b", ""},
    {"commande cachee, espace garde", u"a\\hfill b", "a▪▪▪▪▪▪ b", ""},
    {"declaration", u"{\\gros x} y", "▪▪▪▪▪▪▪x▪ y", "       2   "},
    {"options en prose et titre", u"\\titre[court]{Long}", "▪▪▪▪\n\n▪court▪▪Long▪", ""},
    {"arguments suivants hors prose", u"\\sauf{a}{b}{c} d", "▪▪▪▪▪▪▪▪▪b▪▪c▪ d", "         g  g   "},
    {"verbatim barres", u"\\verb|\\emph{x}| y", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ y", ""},
    {"verbatim etoile et autre delimiteur", u"\\verb*!a{b! c", "▪▪▪▪▪▪▪▪▪▪▪ c", ""},
    {"verbatim non ferme: jusqu'a la fin de la ligne", u"\\verb|abc\nsuite", "▪▪▪▪▪▪▪▪▪ suite", ""},
    {"verbatim hors prose", u"\\lstinline!x = {1}! fin", "▪▪▪▪▪▪▪▪▪▪▪x = {1}▪ fin", "           ggggggg     "},
    {"verbatim entre accolades", u"\\lstinline{f({x})} z", "▪▪▪▪▪▪▪▪▪▪▪f({x})▪ z", "           gggggg   "},
    {"verbatim apres un argument", u"\\mintinline{py}|a$b| c", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪a$b▪ c", "                ggg   "},
    {"une ligne du vocabulaire change un nom connu", u"\\emph{a}", "▪▪▪▪▪▪a▪", "      2 "},
    {"une ligne du vocabulaire passe avant un symbole", u"\\alpha{a}", "▪▪▪▪▪▪▪a▪", ""},
    {"symbole de controle remplace", u"a\\;b \\;", "a▪ b ▪ ", ""},
    {"symbole de controle cache", u"a\\!b", "a▪▪b", ""},
    {"symbole de controle sans ligne: comme sans vocabulaire", u"50\\%", "50▪%", ""},
    {"environnement cache", u"a \\begin{verbatim}\\emph{x} $\\end{verbatim} b",
     "a ▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪\n\n b", ""},
    {"environnement cache non ferme", u"\\begin{verbatim} x", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪\n\n", ""},
    {"environnement en prose, arguments caches", u"\\begin{tabular}{lcr}a & b\\end{tabular}",
     "▪▪▪▪\n\n▪▪▪▪▪▪▪▪▪▪▪▪▪▪a & b▪▪\n\n▪▪▪▪▪▪▪▪▪", ""},
    {"environnement en prose, option et argument", u"\\begin{minipage}[t]{5cm}Texte",
     "▪▪▪▪\n\n▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪Texte", ""},
    {"blancs avant les arguments", u"\\cles [o] {a}\n  {b} c", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪b▪ c", ""},
    {"commentaire entre les arguments", u"\\cles{a}% x\n{b}", "▪▪▪▪▪▪▪▪▪▪▪▪▪b▪", ""},
    {"ligne vide: plus d'argument", u"\\cles{a}\n\n{b}", "▪▪▪▪▪▪▪▪\n\n▪b▪", ""},
    {"ligne vide apres un commentaire", u"\\cles{a}%\n \n{b}", "▪▪▪▪▪▪▪▪▪▪▪ ▪b▪", ""},
    {"fin de ligne CR LF", u"\\cles{a}\r\n{b}", "▪▪▪▪▪▪▪▪▪▪▪b▪", ""},
    {"apres la liste, les groupes suivent directement", u"\\cles{a}{b} {c}", "▪▪▪▪▪▪▪▪▪b▪ ▪c▪", ""},
    {"crochet sans fermant apres des blancs", u"\\cles{a} [x", "▪▪▪▪▪▪▪▪ [x", ""},
    {"paragraphe garde avant un argument espace", u"\\chapitre {Titre}", "▪▪▪▪▪▪▪▪\n\n▪Titre▪", ""},
    {"environnement: arguments a la ligne", u"\\begin{tabular}\n  {lcr}a", "▪▪▪▪\n\n▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪a", ""},
    {"inconnu: comme sans vocabulaire", u"\\foo{a} \\begin{itemize}", "▪▪▪▪▪▪▪ ▪▪▪▪\n\n▪▪▪▪▪▪▪▪▪", ""},
};

class AvecVocabulaire : public testing::TestWithParam<CasVocabulaire> {};

TEST_P(AvecVocabulaire, Filtre) {
    // Built on the first case and shared by the others, which is sound only because filtering
    // takes it as const.
    static const Vocabulaire vocabulaire = Exemple();
    const CasVocabulaire& cas = GetParam();
    const aide::Vue vue = VueAvec(vocabulaire, cas.source);
    EXPECT_EQ(vue.texte, cas.texte);
    // An empty styles is widened to one space per source unit, so a style that appears where none
    // is expected fails the case.
    EXPECT_EQ(vue.styles, cas.styles.empty() ? std::string(cas.source.size(), ' ') : cas.styles) << vue.texte;
}

std::string NomDuCas(const testing::TestParamInfo<CasVocabulaire>& info) {
    std::string n;
    // googletest accepts only letters, digits and underscores here, and the names must be unique:
    // two cases differing only in punctuation would clash. The cast matters because isalnum is
    // undefined for a negative char.
    for (const char* c = info.param.nom; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Cas, AvecVocabulaire, testing::ValuesIn(CAS), NomDuCas);

// The same text through Filtrer and with vocab, plain and in parts.
void VerifieIdentique(const Vocabulaire& vocabulaire, const std::u16string& source, const char* quoi) {
    Texte sans{ChaineN(source)}, avec{ChaineN(source)}, enParties{ChaineN(source)};
    AnalyseurLatex::Filtrer(sans);
    ASSERT_TRUE(AnalyseurLatex::Filtrer(avec, vocabulaire));
    ASSERT_EQ(aide::DonneVue(avec), aide::DonneVue(sans)) << quoi;
    std::vector<size_t> coupes;
    // At most three cuts: 300 units give a step of 101 and cuts at 3, 104 and 205. A source of
    // three units or fewer gets none and runs as a single part.
    for (size_t c = 3; c < source.size(); c += source.size() / 3 + 1) coupes.push_back(c);
    ASSERT_TRUE(Analyseur::FiltrerEnParties(enParties, coupes, &vocabulaire.DonneIndex()));
    ASSERT_EQ(aide::DonneVue(enParties), aide::DonneVue(sans)) << quoi << ", in parts";
}

// Every case in parts, cut at each position in turn: the arguments read
// past blanks and line ends must not depend on where a part begins.
TEST(Vocabulaire, EnPartiesCommeDUnTrait) {
    static const Vocabulaire vocabulaire = Exemple();
    for (const CasVocabulaire& cas : CAS)
        for (size_t c = 1; c < cas.source.size(); ++c) {
            Texte enParties{ChaineN(cas.source)};
            ASSERT_TRUE(Analyseur::FiltrerEnParties(enParties, {c}, &vocabulaire.DonneIndex()));
            ASSERT_EQ(aide::DonneVue(enParties).texte, cas.texte) << cas.nom << ", cut at " << c;
        }
}

TEST(Vocabulaire, LeTableauIntegreDonneFiltrer) {
    const Vocabulaire integre = Vocabulaire::Integre();
    // Guards the comparison below against a table that has come out empty or nearly so.
    EXPECT_GT(integre.Commandes().size(), 100u);
    VerifieIdentique(integre, aide::LisUtf8(FILTRE_SOURCE_DIR "/examples/exemple.tex"), "exemple.tex");
    // The seed is fixed so that a failing text comes back on the next run.
    std::mt19937 gen(16);
    for (int i = 0; i < 3000; ++i) {
        const std::u16string source = aide::TexteAleatoire(gen, std::uniform_int_distribution<size_t>(1, 300)(gen));
        VerifieIdentique(integre, source, "random mix");
        // An ASSERT inside VerifieIdentique leaves only that function, so the loop has to look for
        // the failure itself.
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(Vocabulaire, UneCopieGardeSesLignes) {
    const Vocabulaire original = Exemple();
    Vocabulaire copie = original;
    // Added to the copy before the move, so the checks below cover both directions: the row
    // follows into deplace, and original never sees it.
    copie.Ajoute(Ligne(u"autre", {Argument::PROSE}));
    const Vocabulaire deplace = std::move(copie);
    EXPECT_EQ(VueAvec(deplace, u"\\href{u}{t}").texte, VueAvec(original, u"\\href{u}{t}").texte);
    EXPECT_EQ(VueAvec(deplace, u"\\autre{x}").texte, "▪▪▪▪▪▪▪x▪");
    EXPECT_EQ(original.TrouveCommande(u"autre"), nullptr);
    ASSERT_NE(deplace.TrouveCommande(u"href"), nullptr);
}

TEST(Vocabulaire, UneLigneDeMemeNomRemplaceLaPremiere) {
    Vocabulaire v;
    v.Ajoute(Ligne(u"cmd", {Argument::MASQUE}));
    v.Ajoute(Ligne(u"cmd", {Argument::PROSE}));
    // A row with an empty name is not kept, hence the single row expected next.
    v.Ajoute(Ligne(u"", {Argument::PROSE}));
    ASSERT_EQ(v.Commandes().size(), 1u);
    EXPECT_EQ(VueAvec(v, u"\\cmd{x}").texte, "▪▪▪▪▪x▪");
    v.Ajoute(Vocabulaire::Environnement{u"code", true, 0});
    v.Ajoute(Vocabulaire::Environnement{u"code", false, 0});
    ASSERT_EQ(v.Environnements().size(), 1u);
    EXPECT_EQ(VueAvec(v, u"\\begin{code}x\\end{code}").texte, "▪▪▪▪\n\n▪▪▪▪▪▪x▪▪\n\n▪▪▪▪▪▪");
    // Names too long to live inside the string: the table must never look
    // at a freed one (AddressSanitizer holds this).
    v.Ajoute(Ligne(u"unecommandeaunomlong", {Argument::MASQUE}));
    v.Ajoute(Ligne(u"unecommandeaunomlong", {Argument::PROSE}));
    v.Ajoute(Vocabulaire::Environnement{u"environnementaunomlong", true, 0});
    v.Ajoute(Vocabulaire::Environnement{u"environnementaunomlong", false, 0});
    EXPECT_EQ(VueAvec(v, u"\\unecommandeaunomlong{x}").texte, "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪x▪");
    ASSERT_NE(v.TrouveEnvironnement(u"environnementaunomlong"), nullptr);
    EXPECT_FALSE(v.TrouveEnvironnement(u"environnementaunomlong")->masque);
}

// Many rows: each name still finds its own.
// The name made of a prefix and the letters of i in base 26, three of them.
// By push_back: GCC 12 at -O3 takes `literal + temporary` for an overlapping
// copy.
std::u16string Nom(std::u16string prefixe, int i) {
    // The lowest digit comes first: 1 gives "baa" and 27 gives "bba". Names are distinct for i
    // below 26 cubed, 17576, well above the counts used here.
    for (int k = 0, n = i; k < 3; ++k, n /= 26) prefixe.push_back(static_cast<char16_t>(u'a' + n % 26));
    return prefixe;
}

TEST(Vocabulaire, DeuxMilleLignes) {
    Vocabulaire v;
    for (int i = 0; i < 2000; ++i) v.Ajoute(Ligne(Nom(u"cmd", i), {i % 2 == 0 ? Argument::PROSE : Argument::MASQUE}));
    ASSERT_EQ(v.Commandes().size(), 2000u);
    // Compares addresses, not contents: the lookup must return the row inside Commandes() as it is
    // stored now, after all the growth.
    for (const Vocabulaire::Commande& c : v.Commandes()) ASSERT_EQ(v.TrouveCommande(c.nom), &c);
    EXPECT_EQ(VueAvec(v, u"\\cmdaaa{x}").texte, "▪▪▪▪▪▪▪▪x▪");
    // Row 1 is odd, hence MASQUE, so all 10 units are masked; row 0 above is PROSE and keeps its
    // x.
    EXPECT_EQ(VueAvec(v, u"\\cmdbaa{x}").texte, "▪▪▪▪▪▪▪▪▪▪");
    // Short names, which a string keeps in itself, added past many
    // reallocations of the rows.
    for (int i = 0; i < 300; ++i) v.Ajoute(Vocabulaire::Environnement{Nom(u"e", i), true, 0});
    for (const Vocabulaire::Environnement& e : v.Environnements()) ASSERT_EQ(v.TrouveEnvironnement(e.nom), &e);
    EXPECT_EQ(VueAvec(v, u"\\begin{eaaa}x\\end{eaaa}").texte, "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪\n\n");
}

}  // namespace
