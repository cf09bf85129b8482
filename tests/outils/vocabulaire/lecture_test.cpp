// The TOML form of vocabulary rows: what each key gives, the located message
// of each fault, and the writer read back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "analyser/analyseur_latex.h"
#include "decris.h"
#include "vocabulaire/lecture.h"

namespace {

using Argument = Vocabulaire::Argument;
using aide::Decris;
using outils::LisVocabulaire;

// Folds both outcomes of a read into one string: the Decris dump on success, or the reader's
// message after "error: ". A case that is refused by mistake then shows the located fault in the
// comparison, not a bare false. The vocabulary is new at each call, so no row passes from one case
// to the next.
std::string Lis(const std::string& toml) {
    Vocabulaire v;
    std::string erreur;
    if (!LisVocabulaire(toml, "f.toml", v, erreur)) return "error: " + erreur;
    return Decris(v);
}

// One accepted document and the dump expected of it. Flags and styles left at their default do not
// appear in the dump, and commands come before environments whatever their order in the text: the
// case with both kinds declares env a first and still expects b ahead of it.
struct CasLigne {
    const char* nom;
    const char* toml;
    const char* lignes;  // Decris of what is read
};

// Styles are dumped as a sum of bits: italic 1, bold 2, superscript 4, subscript 8, not-prose 16.
// The declaration of bold, superscript and subscript is thus 2 + 4 + 8 = 14, and replacement=e/4
// is the text "e" in superscript. A table without a more key reads as more=none, and the spaces of
// compose only separate pairs, so " cč  sš " is kept as cčsš.
const CasLigne CAS_LIGNES[] = {
    {"table vide: rien d'autre que le nom", "[command.foo]", "foo args=[] more=none\n"},
    {"arguments", "[command.textcite]\nargs = [\"not-prose\", \"prose\", \"hidden\"]",
     "textcite args=[not-prose,prose,hidden] more=none\n"},
    {"groupes suivants en prose", "[command.x]\nmore = \"prose\"", "x args=[] more=prose\n"},
    {"groupes suivants masques", "[command.x]\nargs = [\"prose\"]\nmore = \"hidden\"", "x args=[prose] more=hidden\n"},
    {"groupes suivants: none", "[command.x]\nmore = \"none\"", "x args=[] more=none\n"},
    {"options et paragraphe", "[command.x]\noptions = \"prose\"\nparagraph = true", "x args=[] more=none options paragraph\n"},
    {"arguments apres des blancs", "[command.x]\nargs = [\"hidden\"]\nspaced_args = true",
     "x args=[hidden] more=none spaced\n"},
    {"options masquees, pas de paragraphe", "[command.x]\noptions = \"hidden\"\nparagraph = false", "x args=[] more=none\n"},
    {"styles, seul ou en liste", "[command.x]\nstyle = \"italic\"\ndeclaration = [\"bold\", \"superscript\", \"subscript\"]",
     "x args=[] more=none style=1 declaration=14\n"},
    {"style hors prose", "[command.x]\nstyle = [\"not-prose\"]", "x args=[] more=none style=16\n"},
    {"liste de styles vide", "[command.x]\nstyle = []", "x args=[] more=none\n"},
    {"remplacement et son style", "[command.ieme]\nreplacement = \"e\"\nreplacement_style = \"superscript\"",
     "ieme args=[] more=none replacement=e/4\n"},
    {"remplacement hors ASCII", "[command.oe]\nreplacement = \"œ\"", "oe args=[] more=none replacement=œ/0\n"},
    {"verbatim hors prose", "[command.lstinline]\nverbatim = \"not-prose\"", "lstinline args=[] more=none verbatim=not-prose\n"},
    {"verbatim masque", "[command.verb]\nverbatim = \"hidden\"", "verb args=[] more=none verbatim=hidden\n"},
    {"table en ligne et cle entre guillemets", "command.\"LaTeXe\" = { replacement = \"LaTeX2e\" }",
     "LaTeXe args=[] more=none replacement=LaTeX2e/0\n"},
    {"ordre du texte, pas des cles", "[command.zz]\n[command.aa]\n[command.mm]",
     "zz args=[] more=none\naa args=[] more=none\nmm args=[] more=none\n"},
    {"environnements", "[environment.\"verbatim*\"]\nhidden = true\n[environment.tabular]\nhidden_args = 1\n"
                       "[environment.quote]",
     "env verbatim* hidden args=0\nenv tabular args=1\nenv quote args=0\n"},
    {"les deux sortes, commentaires", "# header\n[environment.a] # e\nhidden_args = 9\n[command.b]\nargs = [] # none\n",
     "b args=[] more=none\nenv a args=9\n"},
    {"lettre", "[command.o]\nreplacement = \"ø\"\nletter = true", "o args=[] more=none replacement=ø/0 letter\n"},
    {"accent et compositions, espaces en trop", "[command.v]\naccent = \"\\u030C\"\ncompose = \" cč  sš \"",
     "v args=[] more=none accent=\u030C/cčsš\n"},
    {"document vide", "", ""},
};

// The parameterized suite is registered as Cas/LignesToml, so the plain TEST further down that
// reuses the name LignesToml belongs to another suite and does not run on this fixture.
class LignesToml : public testing::TestWithParam<CasLigne> {};
TEST_P(LignesToml, Lues) { EXPECT_EQ(Lis(GetParam().toml), GetParam().lignes) << GetParam().nom; }
// With no name generator, googletest numbers the cases by their place in the table. Inserting a
// row renumbers those after it, so the nom streamed by the test is the stable way to find a
// failing case.
INSTANTIATE_TEST_SUITE_P(Cas, LignesToml, testing::ValuesIn(CAS_LIGNES));

// One refused document and its message, compared in full down to the list of known keys. Adding a
// key to the reader therefore means updating each message here that recites the list.
struct CasErreur {
    const char* toml;
    const char* message;
};

const CasErreur CAS_ERREURS[] = {
    {"[command.x]\nargz = []",
     "f.toml:2:1: command.x: unknown key \"argz\" (known: args, more, options, spaced_args, overlays, paragraph, style, declaration, "
     "replacement, replacement_style, verbatim, letter, accent, compose)"},
    {"[command.x]\nargs = [\"prose\", \"prosee\"]",
     "f.toml:2:18: command.x.args[1]: \"prosee\" is not \"prose\", \"not-prose\" or \"hidden\""},
    {"[command.x]\nargs = \"prose\"", "f.toml:2:8: command.x.args: is a string, not an array such as [\"prose\"]"},
    {"[command.x]\nargs = [1]", "f.toml:2:9: command.x.args[0]: is an integer, not a string"},
    {"[command.x]\nmore = \"all\"",
     "f.toml:2:8: command.x.more: \"all\" is not \"none\", \"prose\", \"not-prose\" or \"hidden\""},
    {"[command.x]\noptions = \"visible\"", "f.toml:2:11: command.x.options: \"visible\" is not \"hidden\" or \"prose\""},
    {"[command.x]\nparagraph = \"yes\"", "f.toml:2:13: command.x.paragraph: is a string, not true or false"},
    {"[command.x]\nstyle = \"underline\"",
     "f.toml:2:9: command.x.style: \"underline\" is not \"italic\", \"bold\", \"superscript\", \"subscript\" or "
     "\"not-prose\""},
    {"[command.x]\ndeclaration = [\"bold\", 2]", "f.toml:2:24: command.x.declaration[1]: is an integer, not a string"},
    {"[command.x]\nreplacement = 3", "f.toml:2:15: command.x.replacement: is an integer, not a string"},
    {"[command.x]\nreplacement = \"a\\u0007\"", "f.toml:2:15: command.x.replacement: holds a control character"},
    {"[command.x]\nverbatim = \"prose\"", "f.toml:2:12: command.x.verbatim: \"prose\" is not \"not-prose\" or \"hidden\""},
    {"[command.x]\nletter = \"yes\"", "f.toml:2:10: command.x.letter: is a string, not true or false"},
    {"[command.x]\naccent = \"\"", "f.toml:2:10: command.x.accent: is empty (the combining mark of the accent)"},
    {"[command.x]\ncompose = \"aá eé\\u0301\"",
     "f.toml:2:11: command.x.compose: \"eé\u0301\" is not a base letter then the letter it makes, one UTF-16 code "
     "unit each"},
    {"[command.x]\ncompose = \"a𝔸\"",
     "f.toml:2:11: command.x.compose: \"a𝔸\" is not a base letter then the letter it makes, one UTF-16 code unit each"},
    {"[command.x.y]", "f.toml:1:12: command.x: unknown key \"y\" (known: args, more, options, spaced_args, overlays, paragraph, style, "
                      "declaration, replacement, replacement_style, verbatim, letter, accent, compose)"},
    {"[command]\nx = 1", "f.toml:2:5: command.x: is an integer, not a table"},
    {"command = 3", "f.toml:1:11: command: is an integer, not a table"},
    {"[command.\"\\\\cite\"]",
     "f.toml:1:10: command.\"\\\\cite\": a command name is ASCII letters only, or one other printable ASCII character, without the backslash"},
    {"[command.\"foo@bar\"]", "f.toml:1:10: command.\"foo@bar\": a command name is ASCII letters only, or one other printable ASCII character"},
    {"[command.\"\"]", "f.toml:1:10: command.\"\": the name is empty"},
    {"[environment.\"a{b\"]",
     "f.toml:1:14: environment.\"a{b\": an environment name is not empty and has no brace or backslash"},
    {"[environment.x]\nhidden_args = 10", "f.toml:2:15: environment.x.hidden_args: 10 is not between 0 and 9"},
    {"[environment.x]\nhidden_args = -1", "f.toml:2:15: environment.x.hidden_args: -1 is not between 0 and 9"},
    {"[environment.x]\nhidden_args = \"1\"", "f.toml:2:15: environment.x.hidden_args: is a string, not an integer"},
    {"[environment.x]\nhidden = 1", "f.toml:2:10: environment.x.hidden: is an integer, not true or false"},
    {"[environment.x]\nargs = []", "f.toml:2:1: environment.x: unknown key \"args\" (known: hidden, hidden_args)"},
    {"[command.a]\n\ntitle = \"x\"",
     "f.toml:3:1: command.a: unknown key \"title\" (known: args, more, options, spaced_args, overlays, paragraph, style, declaration, "
     "replacement, replacement_style, verbatim, letter, accent, compose)"},
    {"title = \"x\"\n[command.a]",
     "f.toml:1:1: title: unknown key (a vocabulary has only [command.NAME] and [environment.NAME] tables)"},
};

class ErreursToml : public testing::TestWithParam<CasErreur> {};
TEST_P(ErreursToml, Situees) {
    Vocabulaire v;
    // A row present before the failing read, so that the last check tells an untouched vocabulary
    // from an emptied one as well as from one that gained rows. Just its name is set, and such a
    // row dumps as more=prose, unlike a row read from an empty table, which gives more=none.
    Vocabulaire::Commande deja;
    deja.nom = u"deja";
    v.Ajoute(deja);
    std::string erreur;
    EXPECT_FALSE(LisVocabulaire(GetParam().toml, "f.toml", v, erreur));
    EXPECT_EQ(erreur, GetParam().message) << GetParam().toml;
    // Nothing read before the fault was added.
    EXPECT_EQ(Decris(v), "deja args=[] more=prose\n");
}
INSTANTIATE_TEST_SUITE_P(Cas, ErreursToml, testing::ValuesIn(CAS_ERREURS));

// What toml++ finds wrong in the syntax comes out located the same way.
TEST(ErreursToml, SyntaxeSituee) {
    // Only the location is fixed here, since the words after it come from the parsing library. In
    // the first case the bracket is still open after the ten characters of [command.x, so the
    // fault is at column 11.
    const struct {
        const char* toml;
        const char* debut;
    } cas[] = {
        {"[command.x\nargs = []", "f.toml:1:11: "},
        {"[command.x]\nargs = [\"prose\"\n", "f.toml:2:17: "},
        {"[command.x]\n[command.x]", "f.toml:2:1: "},
        {"[command.x]\nparagraph = true\nparagraph = false", "f.toml:3:13: "},
        {"[command.x]\nreplacement = \"\xff\"", "f.toml:2:15: "},
    };
    for (const auto& c : cas) {
        Vocabulaire v;
        std::string erreur;
        EXPECT_FALSE(LisVocabulaire(c.toml, "f.toml", v, erreur)) << c.toml;
        // Taking the prefix from position 0 is valid even on an empty or short message, so such a
        // message fails the comparison instead of throwing.
        EXPECT_EQ(erreur.substr(0, std::string(c.debut).size()), c.debut) << erreur;
        // Strictly longer than the location: a message that stops after the position would pass
        // the check above and tell the user nothing.
        EXPECT_GT(erreur.size(), std::string(c.debut).size()) << "no description: " << erreur;
        EXPECT_TRUE(v.Commandes().empty());
    }
}

// A row read replaces the row of the same name, the others stay.
TEST(LignesToml, RemplacentLesLignesDuMemeNom) {
    Vocabulaire v;
    std::string erreur;
    ASSERT_TRUE(LisVocabulaire("[command.a]\nargs = [\"prose\"]\n[command.b]\n", "1.toml", v, erreur)) << erreur;
    // Reads into the vocabulary filled by the first call. Both reads are asserted, because the
    // final dump means nothing if either was refused.
    ASSERT_TRUE(LisVocabulaire("[command.a]\nargs = [\"hidden\"]\n[command.c]\n", "2.toml", v, erreur)) << erreur;
    // Row a is replaced whole and in place: its arguments go from [prose] to [hidden] without
    // being joined, and it stays ahead of b. The new row c goes to the end.
    EXPECT_EQ(Decris(v), "a args=[hidden] more=none\nb args=[] more=none\nc args=[] more=none\n");
}

// Rows with every key off its default, names and text that must be quoted or
// escaped, written and read back: the same rows, and the same text again.
TEST(EcritureToml, RelueDonneLesMemesLignes) {
    Vocabulaire v;
    Vocabulaire::Commande c;
    c.nom = u"textcite";
    c.arguments = {Argument::HORS_PROSE, Argument::PROSE, Argument::MASQUE};
    c.argumentsFinis = true;
    // Holds both a double quote and a backslash, the two printable characters that a basic TOML
    // string must escape.
    c.remplacement = u"Dupont \"et\" \\al.";
    c.styleRemplacement = STYLE_HORS_PROSE;
    v.Ajoute(c);
    // Resets each field to its default before the next row. Without it the arguments, replacement
    // and style of textcite would leak into multicolumn.
    c = {};
    c.nom = u"multicolumn";
    c.arguments = {Argument::MASQUE, Argument::MASQUE};
    // argumentsFinis stays false in this row, so groups past the two listed are still taken and
    // this value says how. The rows that set argumentsFinis take no further group, which is the
    // more=none of the dump.
    c.suivants = Argument::HORS_PROSE;
    c.optionsVisibles = true;
    c.blancsAvantArguments = true;
    c.paragraphe = true;
    // All five style bits at once, 31 in total, so the writer has to name each of them and the
    // reader has to add them up again.
    c.style = 1 | 2 | 4 | 8 | 16;
    c.declaration = 2;
    v.Ajoute(c);
    c = {};
    c.nom = u"mintinline";
    c.arguments = {Argument::MASQUE};
    c.argumentsFinis = true;
    c.verbatim = true;
    c.argumentVerbatim = Argument::HORS_PROSE;
    v.Ajoute(c);
    c = {};
    c.nom = u"oe";
    c.argumentsFinis = true;
    // A thin space and a letter beyond the 16-bit range, held as two UTF-16 units: the text must
    // survive the way to UTF-8 and back without splitting the pair.
    c.remplacement = u"œ\u2009𝔸";
    v.Ajoute(c);
    c = {};
    c.nom = u"AA";
    c.remplacement = u"Å";
    c.lettre = true;
    v.Ajoute(c);
    c = {};
    // The name is a lone double quote, so the table header needs a quoted key with an escape
    // inside it.
    c.nom = u"\"";
    // Two combining marks, the second outside the 16-bit range, which makes three code units in
    // the field. The compositions below are stored end to end, base letter then result: a gives ä,
    // o gives ö.
    c.accent = u"\u0308\U0001D167";
    c.compositions = u"aäoö";
    v.Ajoute(c);
    c = {};
    c.nom = u"suivants";  // all at their default: brace groups past the list are prose
    // Since an absent more key reads as none, this row comes back the same only if the writer puts
    // more = "prose" in its table, although no field but the name was set.
    v.Ajoute(c);
    Vocabulaire::Environnement e;
    e.nom = u"verbatim*";
    e.masque = true;
    v.Ajoute(e);
    e = {};
    // The space and the dot both call for a quoted key: left bare, the dot would split the name
    // into nested tables.
    e.nom = u"tabular x.y";
    e.argumentsMasques = 2;
    v.Ajoute(e);
    e = {};
    e.nom = u"quote";
    v.Ajoute(e);

    std::ostringstream ecrit;
    outils::EcrisVocabulaire(v, ecrit);
    Vocabulaire relu;
    std::string erreur;
    ASSERT_TRUE(LisVocabulaire(ecrit.str(), "ecrit.toml", relu, erreur)) << erreur << "\n" << ecrit.str();
    EXPECT_EQ(Decris(relu), Decris(v)) << ecrit.str();
    std::ostringstream reecrit;
    outils::EcrisVocabulaire(relu, reecrit);
    // A second writing must give the same bytes. This also covers the order of the rows and the
    // choice of keys, beyond what the two dumps compare.
    EXPECT_EQ(reecrit.str(), ecrit.str());
}

// The text written is the form a person writes: one table per row, only the
// keys off their default.
TEST(EcritureToml, SeulesLesClesHorsDefaut) {
    Vocabulaire v;
    Vocabulaire::Commande c;
    c.nom = u"LaTeX";
    // Marks the argument list as complete, which is what a missing more key means when read, so
    // the expected text has no more line for this row.
    c.argumentsFinis = true;
    c.remplacement = u"LaTeX";
    v.Ajoute(c);
    c = {};
    c.nom = u"enquote";
    c.arguments = {Argument::PROSE};
    c.argumentsFinis = true;
    c.style = 1 | 2;
    v.Ajoute(c);
    Vocabulaire::Environnement e;
    e.nom = u"tabular*";
    e.argumentsMasques = 2;
    v.Ajoute(e);
    std::ostringstream ecrit;
    outils::EcrisVocabulaire(v, ecrit);
    // Commands come first, then environments, with a blank line between tables and none after the
    // last. LaTeX can stand as a bare key while tabular* needs quotes because of its star, and the
    // style 1 | 2 is written as a list of two names.
    EXPECT_EQ(ecrit.str(),
              "[command.LaTeX]\nreplacement = \"LaTeX\"\n\n"
              "[command.enquote]\nargs = [\"prose\"]\nstyle = [\"italic\", \"bold\"]\n\n"
              "[environment.\"tabular*\"]\nhidden_args = 2\n");
}

}  // namespace
