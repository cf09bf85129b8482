// The commands a document uses that nothing defines, and the glossary
// commands given their entries' forms: documents filtered as the command
// filters them (FiltreAvecVocabulaire), and what --print-vocabulary shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "analyser/analyseur_latex.h"
#include "commentaires_magiques.h"
#include "host/utf.h"
#include "projet.h"

namespace {

// The text the checkers read: masked code units left out, each run of
// code units that are not prose in brackets.
std::string Lu(const std::u16string& source, const outils::Projet* projet = nullptr) {
    AnalyseurLatex::Texte texte{std::u16string(source)};
    outils::CommentairesMagiques directives;
    EXPECT_TRUE(outils::FiltreAvecVocabulaire(texte, "d.tex", {}, projet, 1, directives));
    std::u16string lu;
    bool horsProse = false;
    for (size_t i = 0; i < texte.Longueur(); ++i) {
        const char16_t c = texte.Vue()[i];
        if (c == AnalyseurLatex::CAR_MASQUE) continue;
        const bool h = (texte.DonneAttribut(i) & STYLE_HORS_PROSE) != 0;
        if (h != horsProse) lu += h ? u'[' : u']';
        horsProse = h;
        lu += c;
    }
    if (horsProse) lu += u']';
    return kvo::EncodeUtf8(lu);
}

struct Cas {
    const char16_t* source;
    const char* attendu;  // null: as with no guess at all
};

outils::Projet SansDevinettes() {
    outils::Projet p;
    std::string erreur;
    EXPECT_TRUE(outils::LisProjet("guess_commands = false\n", "p.toml", p, erreur)) << erreur;
    return p;
}

TEST(Inconnues, Devinees) {
    const Cas cas[] = {
        // Between words or punctuation, a command with no argument is a
        // word no checker holds, so that no comma or article is left alone.
        {u"Les probl\u00E8mes de \\secu, puis la \\secu.", "Les problèmes de [XYZ], puis la [XYZ]."},
        {u"la \\nwejm{} recourt \u00E0 \\nwejm*{}.", "la [XYZ] recourt à [XYZ]."},
        // Glued to the word before: a space first. Too short a name: one letter.
        {u"spacing\\mdash e.g. and\\mdash so", "spacing[ XYZ] e.g. and[ XYZ] so"},
        {u"de \\a, puis \\a.", "de [X], puis [X]."},
        // Options alone, a star, empty braces: uses with no argument, the
        // options hidden. The uses that stand alone (an item, a line, a cell
        // of their own) stay hidden.
        {u"le \\bidule[x] et la\n  \\bidule*{} en cours, la \\bidule*[y={a}] ;",
         "le [XYZ] et la [XYZ] en cours, la [XYZ] ;"},
        {u"\\item \\lettre\n\\item \\lettre[.]\n\\item la \\lettre, puis\n& \\lettre* &\n",
         "\n\n \n\n \n\nla [XYZ], puis      "},
        // After the end of a sentence, before a control space: no use alone.
        {u"\\item TeX. \\tb\\ est ici, le \\tb{} et \\tb.", "\n\nTeX. [XYZ] est ici, le [XYZ] et [XYZ]."},
        // A key of an acronym names no command.
        {u"\\newacronym{nwejm}{N}{Long}la \\nwejm{} et du \\nwejm*{}\n destin\u00E9e", "la [XYZ] et du [XYZ] destin\u00E9e"},
        // Only a \\begin{document} that no environment holds starts the body.
        {u"de \\zut, la \\zut.\n\\begin{exemple}\n\\begin{document}\n\\end{exemple}\n", "de [XYZ], la [XYZ]. \n\n \n\n \n\n "},
        // On a line of its own, after a command, before another, with an
        // option, before a digit (\magstep2): hidden, as without a guess.
        {u"\\makecover\nTexte \\item \\mk et \\mk\\relax.", nullptr},
        {u"le \\bidule[x]{a b} et le \\bidule.", nullptr},
        // Within a word, on lines of its own: no stand-in.
        {u"{P\\smaller[3]LAIN} de \\smaller, la \\smaller.", nullptr},
        {u"de \\tikzname's name, la \\tikzname.", nullptr},
        {u"comme :\n\\csdisplay\nA computer\n\n:\n\\csdisplay\nA b\n", nullptr},
        {u"a \\magstep2 b \\magstep1 c", nullptr},
        // TeX's code: after a keyword, a dimension, in a definition's body.
        {u"\\vrule width\\epais height 2pt \\kern1pt\\epais a", nullptr},
        {u"\\def\\x{de \\secu, puis}De \\secu\n", nullptr},
        // A brace argument made of words, several in some use, is prose.
        {u"au \\idx{routage}: les \\idx{attaque par rejeu}.", "au routage: les attaque par rejeu."},
        {u"\\enquote{\\menuentry{File}} et \\enquote{\\menuentry{BibLaTeX mode}}", "File et BibLaTeX mode"},
        // A path of menus, words going on to the next line.
        {u"\\menu{Options>Preferences} et \\menu{Default\n  encoding}", "Options>Preferences et Default encoding"},
        {u"\\menu{a b} et \\menu{un\n\n deux}", nullptr},
        // One word in every use may be a name or a key; code in one use,
        // or a use among options, and the argument stays hidden.
        {u"le paquet \\pkg{graphicx} et \\pkg{xcolor}.", nullptr},
        {u"\\idx{a b} et \\idx{sec:x}", nullptr},
        {u"pic [\\RDD{behind path}, scale=3] et \\RDD{on a path}", nullptr},
        {u"de \\style{every picture}+=[x] et \\style{a b} et", nullptr},
        // Dimensions, an argument of the command before, a use within code
        // (`|…|` of ltxdoc), a use alone in its braces on its line.
        {u"la \\marge{0pt plus 3em} et \\marge{2em plus 1fil}", nullptr},
        {u"texte \\setlength\\marge{un deux} et", nullptr},
        {u"\\documentclass{ltxdoc}\\begin{document}Le |\\zz{a b}| et \\zz{c}.", nullptr},
        {u"{\\couleur{palette primary}}\n{\\couleur{palette secondary}}\n", nullptr},
        // Only the body: a use in the preamble tells nothing.
        {u"\\documentclass{article}\n\\setup de \\zut, la\n\\begin{document}\nLe \\zut\n\\end{document}", nullptr},
        // Known names are not guessed: a built-in, a bundled row, a name the
        // document defines in a way not read, code with @ or a letter
        // beyond ASCII after the name.
        {u"de \\emph{a b}, \\cite{x y}", nullptr},
        {u"\\newcommand{\\foo}{\\zzz}Le \\foo, puis", nullptr},
        {u"la \\cpg\u00E9{}, puis \\x@y, la", nullptr},
    };
    const outils::Projet sans = SansDevinettes();
    for (const Cas& c : cas)
        EXPECT_EQ(Lu(c.source), c.attendu ? c.attendu : Lu(c.source, &sans)) << kvo::EncodeUtf8(c.source);
}

// The project file turns the guesses off, or replaces one; --print-vocabulary
// lists them in a group of their own.
TEST(Inconnues, Projet) {
    const std::u16string source = u"de \\secu, puis \\idx{un mot} et \\idx{deux}.";
    const outils::Projet sans = SansDevinettes();
    outils::Projet remplace;
    std::string erreur;
    ASSERT_TRUE(outils::LisProjet("[command.secu]\nargs = [\"hidden\"]\n", "p.toml", remplace, erreur)) << erreur;
    EXPECT_EQ(Lu(source, &sans), "de , puis  et .");
    EXPECT_EQ(Lu(source, &remplace), "de , puis un mot et deux.");

    std::ostringstream flux;
    outils::VocabulaireDocument(source, "d.tex", nullptr).Ecris(flux);
    const std::string texte = flux.str();
    const size_t devinees = texte.find("# d.tex: commands nothing defines, guessed from their uses\n");
    ASSERT_NE(devinees, std::string::npos) << texte;
    EXPECT_NE(texte.find("[command.secu]\nreplacement = \"XYZ\"\nreplacement_style = \"not-prose\"\n", devinees),
              std::string::npos)
        << texte;
    EXPECT_NE(texte.find("[command.idx]\nargs = [\"prose\"]\nmore = \"hidden\"\n", devinees), std::string::npos)
        << texte;
}

// \gls and its kin show the forms the document defines, where they fit
// and the command stands in prose; else the bundled stand-in.
TEST(Inconnues, Sigles) {
    const std::u16string definitions =
        u"\\newacronym{cnrs}{CNRS}{Centre national}\n"
        u"\\newacronym{ue}{UE}{Union}\n"
        u"\\newglossaryentry{chat}{name={chat},description={un animal}}\n"
        u"\\acro{IA}{intelligence}\n";
    const Cas cas[] = {
        {u"le \\gls{cnrs} et \\Gls{chat}, les \\glspl{chat}, \\GLS{chat}", "le [CNRS] et [Chat], les [chats], [CHAT]"},
        {u"\\acrlong{ue}, \\acrfull{ue}, \\Acrlong{ue}, \\ac{IA}, \\acp{IA}",
         "[Union], [Union (UE)], [Union], [IA], [IAs]"},
        // Too long for the span, an entry not defined: the stand-in.
        {u"\\acrlong{cnrs} et \\gls{inconnu}", "[ABC] et [ABC]"},
        // Hidden where it stands, or in a comment: nothing.
        {u"x\\label{\\gls{cnrs}} % \\gls{cnrs}\ny", "x  y"},
    };
    for (const Cas& c : cas) {
        const std::u16string source = definitions + c.source;
        const std::string lu = Lu(source);
        EXPECT_EQ(lu.substr(lu.find_first_not_of(' ')), c.attendu) << kvo::EncodeUtf8(c.source);
    }
}

// Long lines and deep nesting: each use is read as far as its groups are
// words, so the guesses cost the length of the text.
TEST(Inconnues, TextesHostiles) {
    const size_t n = 100000;
    std::u16string profond;
    for (size_t k = 0; k < n; ++k) profond += u"\\x{a ";
    std::u16string ligne = u"Un";
    for (size_t k = 0; k < n; ++k) ligne += u" mot \\y, puis";
    std::u16string noms;
    for (size_t k = 0; k < n; ++k) {
        noms += u"de \\z";
        for (size_t m = k, j = 0; j < 4; ++j, m /= 26) noms.push_back(static_cast<char16_t>(u'a' + m % 26));
        noms += u", puis ";
    }
    const auto devinees = [](const std::u16string& texte) {  // rows in the group of guesses
        std::ostringstream flux;
        outils::VocabulaireDocument(texte, "d.tex", nullptr).Ecris(flux);
        const std::string lignes = flux.str();
        size_t nombre = 0;
        for (size_t i = lignes.find("guessed from their uses"); (i = lignes.find("[command.", i)) != std::string::npos;
             ++i)
            ++nombre;
        return nombre;
    };
    EXPECT_EQ(devinees(profond), 0u);
    EXPECT_EQ(devinees(ligne), 1u);
    EXPECT_EQ(devinees(noms), n);
}

}  // namespace
