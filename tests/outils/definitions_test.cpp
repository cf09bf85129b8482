// The rows a document's own definitions give: each form of definition, what
// its body shows of its arguments, replacements that fit and those that do
// not, aliases, maths, environments, what is left alone, what comments and
// verbatim hide; hostile inputs; then documents filtered with their rows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "analyser/vocabulaire.h"
#include "tests/aide/vue.h"
#include "vocabulaire/definitions.h"

namespace {

using Argument = Vocabulaire::Argument;
using outils::Issue;
// One-letter names keep the tables below readable: P is shown as prose, H is shown but is not
// prose, M is masked.
constexpr Argument P = Argument::PROSE;
constexpr Argument H = Argument::HORS_PROSE;
constexpr Argument M = Argument::MASQUE;

// Builds a row from the fields the tests vary; the others, such as suivants and declaration, keep
// the defaults of Commande. With finis false the list stays open, so further groups of the user
// may still belong to the command.
Vocabulaire::Commande Ligne(std::u16string nom, std::vector<Argument> arguments, bool finis, unsigned style = 0) {
    Vocabulaire::Commande c;
    c.nom = std::move(nom);
    c.arguments = std::move(arguments);
    c.argumentsFinis = finis;
    c.style = style;
    return c;
}

// A few known rows, written as the built-in table writes its own (open
// argument lists, a declaration equal to the style) and as a bundled
// vocabulary would (\texttt not prose, \ref with a placeholder).
class ConnusDeTest : public outils::Connus {
public:
    ConnusDeTest() {
        // The first entry spells out the pair type, and the other braces convert to it. The 0u of
        // mbox makes it a known command that adds no style, unlike an unknown one, whose arguments
        // get hidden.
        for (auto [nom, style] : {std::pair{u"textbf", STYLE_GRAS}, {u"emph", STYLE_ITALIQUE},
                                  {u"bfseries", STYLE_GRAS}, {u"cite", STYLE_HORS_PROSE}, {u"mbox", 0u}}) {
            Vocabulaire::Commande c = Ligne(nom, {}, false, style);
            // The same value serves as style and as declaration, so {\bfseries #1} makes its
            // argument bold just as \textbf{#1} does.
            c.declaration = style;
            Ajoute(c);
        }
        Vocabulaire::Commande section = Ligne(u"section", {}, false);
        // This mark is what a wrapper such as \titre is expected to carry over into its own row.
        section.paragraphe = true;
        Ajoute(section);
        Ajoute(Ligne(u"texttt", {H}, true));
        // The colour name is masked and the list stays open, so the text group after it is still
        // read: \textcolor{red}{#1} shows #1 as prose.
        Ajoute(Ligne(u"textcolor", {M}, false));
        // By append: GCC 12 at -O3 takes the assignment of a literal for an overlapping copy.
        Vocabulaire::Commande ref = Ligne(u"ref", {M}, true);
        ref.remplacement.append(u"1");
        // Wrappers and copies of \ref take over both the placeholder and this style, as the rows
        // \fig and \copie expect.
        ref.styleRemplacement = STYLE_HORS_PROSE;
        Ajoute(ref);
        // The one environment known here. \liste can wrap it, and its redefinition with an unknown
        // body must be refused.
        Vocabulaire::Environnement itemize;
        itemize.nom.append(u"itemize");
        environnements_.emplace(itemize.nom, itemize);
    }
    // Null means the name is unknown. Otherwise the pointer leads into the map and stays valid as
    // long as this object, since nothing is erased from it.
    const Vocabulaire::Commande* Commande(std::u16string_view nom) const override {
        // The map compares keys as std::u16string, so the view has to be copied into a string for
        // the lookup.
        const auto it = commandes_.find(std::u16string(nom));
        return it == commandes_.end() ? nullptr : &it->second;
    }
    const Vocabulaire::Environnement* Environnement(std::u16string_view nom) const override {
        const auto it = environnements_.find(std::u16string(nom));
        return it == environnements_.end() ? nullptr : &it->second;
    }

private:
    // Stores a copy under its own name; a second row with the same name would replace the first.
    void Ajoute(const Vocabulaire::Commande& c) { commandes_[c.nom] = c; }
    std::map<std::u16string, Vocabulaire::Commande> commandes_;
    std::map<std::u16string, Vocabulaire::Environnement> environnements_;
};

outils::Definitions Lis(std::u16string_view source) {
    // Built on the first call and kept until the program ends, so the tests share one set of known
    // rows. What a document defines goes into the returned value and does not leak into the next
    // call.
    static const ConnusDeTest connus;
    return outils::LisLesDefinitions(source, connus);
}

// Finds the row by its name, or gives null. The pointer leads into d, so d must be a named object
// that outlives it; the result of a call on a temporary can only be tested within the same
// expression.
const Vocabulaire::Commande* Cherche(const outils::Definitions& d, std::u16string_view nom) {
    for (const auto& c : d.commandes)
        if (c.nom == nom) return &c;
    return nullptr;
}

// The same search among the environments, with the same limit on the life of the pointer.
const Vocabulaire::Environnement* ChercheEnv(const outils::Definitions& d, std::u16string_view nom) {
    for (const auto& e : d.environnements)
        if (e.nom == nom) return &e;
    return nullptr;
}

std::string Utf8(std::u16string_view s) {
    std::string r;
    for (char16_t c : s) {
        if (c < 0x80) r.push_back(static_cast<char>(c));
        else r += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
    return r;
}

TEST(Definitions, Commandes) {
    // One definition and the row it must give. Where the issue gives no row, the fields after it
    // are not compared.
    struct Cas {
        std::u16string_view source;
        std::u16string_view nom;
        Issue issue;
        std::vector<Argument> arguments;
        // Fields with defaults are compared even when a case leaves them out: a case that stops at
        // its arguments also asserts no style, no replacement and no paragraph break.
        unsigned style = 0;
        std::u16string_view remplacement = {};
        unsigned styleRemplacement = 0;
        bool paragraphe = false;
    };
    // A replacement has to fit over the command as typed, backslash included. \cf has 3 units and
    // takes the 3 of "cf."; \ie has 3 too, but "i.e." needs 4, so it is masked. When the name is
    // long enough but the text does not fit, a neutral word stands in: \outil has 6 units and gets
    // XYZ, while \Q has only 2 and gets X.
    const Cas cas[] = {
        // What the body shows of each argument, with its style.
        {u"\\newcommand{\\important}[1]{\\textbf{#1}}", u"important", Issue::Arguments, {P}, STYLE_GRAS},
        {u"\\newcommand\\accent[1]{\\emph{#1}}", u"accent", Issue::Arguments, {P}, STYLE_ITALIQUE},
        {u"\\newcommand*{\\Guillemets}[1]{\\og #1\\fg{}}", u"Guillemets", Issue::Arguments, {P}},
        {u"\\newcommand{\\gros}[1]{{\\bfseries #1}}", u"gros", Issue::Arguments, {P}, STYLE_GRAS},
        {u"\\newcommand{\\cle}[1]{\\cite{#1}}", u"cle", Issue::Arguments, {H}},
        {u"\\newcommand{\\code}[1]{\\texttt{#1}}", u"code", Issue::Arguments, {H}},
        {u"\\newcommand{\\marque}[2]{\\label{#1}#2}", u"marque", Issue::Arguments, {M, P}},
        {u"\\newcommand{\\second}[2]{#2}", u"second", Issue::Arguments, {M, P}},
        {u"\\newcommand{\\cache}[1]{\\zzz{#1}}", u"cache", Issue::ArgumentsMasques, {M}},
        {u"\\newcommand{\\option}[1]{\\zzz[#1]{x}}", u"option", Issue::ArgumentsMasques, {M}},
        {u"\\newcommand{\\vstrut}[1]{\\vrule width0pt height#1\\relax}", u"vstrut", Issue::ArgumentsMasques, {M}},
        {u"\\newcommand{\\boite}[2]{\\hbox to #1{#2}}", u"boite", Issue::Arguments, {M, P}},
        {u"\\newcommand{\\retrait}[2]{\\kern-.5em#1\\ifnum#2>0 #2\\fi}", u"retrait", Issue::Arguments, {P, P}},
        {u"\\newcommand{\\espace}[1]{\\hskip 1em plus 1fil minus #1}", u"espace", Issue::ArgumentsMasques, {M}},
        // Visible wins; a style holds only when every prose use has it.
        {u"\\newcommand{\\deux}[1]{\\index{#1}\\cite{#1}\\textbf{#1}}", u"deux", Issue::Arguments, {P}, STYLE_GRAS},
        {u"\\newcommand{\\mots}[2]{\\textbf{#1} \\textbf{\\emph{#2}}}", u"mots", Issue::Arguments, {P, P}, STYLE_GRAS},
        {u"\\newcommand{\\mixte}[2]{\\textbf{#1}, #2}", u"mixte", Issue::Arguments, {P, P}},
        {u"\\newcommand{\\couleur}[1]{\\textcolor{red}{#1}}", u"couleur", Issue::Arguments, {P}},
        // A name set as text is still a name: a file name (#1.sty), or the
        // argument of a macro named as documentation macros are.
        {u"\\newcommand{\\Fichier}[1]{\\emph{#1.sty}}", u"Fichier", Issue::Arguments, {H}},
        {u"\\newcommand{\\version}[1]{\\textbf{v#1.2}}", u"version", Issue::Arguments, {P}, STYLE_GRAS},
        {u"\\newcommand{\\Paket}[1]{\\emph{#1}}", u"Paket", Issue::Arguments, {H}},
        {u"\\newcommand\\pkg[2]{\\emph{#1}, #2}", u"pkg", Issue::Arguments, {H, H}},
        {u"\\newcommand{\\Paquets}[1]{\\emph{#1}}", u"Paquets", Issue::Arguments, {P}, STYLE_ITALIQUE},
        // An optional first parameter is an option, hidden.
        {u"\\newcommand{\\opt}[2][d\\'efaut]{\\textbf{#2} #1}", u"opt", Issue::Arguments, {P}, STYLE_GRAS},
        {u"\\NewDocumentCommand{\\xp}{s o m O{x} +m}{\\emph{#3} \\cite{#5}}", u"xp", Issue::Arguments, {P, H},
         STYLE_ITALIQUE},
        {u"\\DeclareDocumentCommand\\yp{ m >{\\SplitList{,}} m }{#2}", u"yp", Issue::Arguments, {M, P}},
        {u"\\def\\dd#1#2{#2\\label{#1}}", u"dd", Issue::Arguments, {M, P}},
        {u"\\gdef\\gg#1{\\textbf{#1}}", u"gg", Issue::Arguments, {P}, STYLE_GRAS},
        {u"\\DeclareRobustCommand{\\rob}[1]{#1}", u"rob", Issue::Arguments, {P}},
        // Headings and breaks in the body.
        {u"\\newcommand{\\titre}[1]{\\section*{#1}}", u"titre", Issue::Arguments, {P}, 0, {}, 0, true},
        {u"\\newcommand{\\alinea}[1]{\\par #1}", u"alinea", Issue::Arguments, {P}, 0, {}, 0, true},
        // A wrapper of one command that shows nothing takes its placeholder.
        {u"\\newcommand{\\fig}[1]{\\ref{#1}}", u"fig", Issue::ArgumentsMasques, {M}, 0, u"1", STYLE_HORS_PROSE},
        {u"\\newcommand{\\TODO}[1]{}", u"TODO", Issue::ArgumentsMasques, {M}},
        // Maths: the arguments not prose, a macro alone a one-letter placeholder.
        {u"\\newcommand{\\norm}[1]{\\left\\|#1\\right\\|}", u"norm", Issue::Maths, {H}},
        {u"\\newcommand{\\vect}[1]{$\\vec{#1}$}", u"vect", Issue::Maths, {H}},
        {u"\\newcommand{\\carre}[1]{#1^2}", u"carre", Issue::Maths, {H}},
        {u"\\newcommand{\\R}{\\mathbb{R}}", u"R", Issue::Maths, {}, 0, u"x", STYLE_HORS_PROSE},
        {u"\\newcommand{\\eps}{\\ensuremath{\\varepsilon}}", u"eps", Issue::Maths, {}, 0, u"x", STYLE_HORS_PROSE},
        {u"\\DeclareMathOperator{\\tr}{tr}", u"tr", Issue::Maths, {}, 0, u"x", STYLE_HORS_PROSE},
        {u"\\newcommand{\\ensemble}[1]{l'ensemble $#1$}", u"ensemble", Issue::Arguments, {H}},
        {u"\\newcommand{\\tab}{^^I}", u"tab", Issue::Masquee, {}},
        {u"\\newcommand{\\tabb}[1]{\\^^I#1}", u"tabb", Issue::Arguments, {P}},
        // No argument: the text over the name when it fits.
        {u"\\newcommand{\\idest}{i.e.}", u"idest", Issue::Remplacement, {}, 0, u"i.e."},
        // A space the body asks for before its text stays: "effet\\TF en" reads "effet — en".
        {u"\\newcommand{\\TF}{\\unskip\\ \\textemdash}", u"TF", Issue::Remplacement, {}, 0, u" \u2014"},
        {u"\\newcommand{\\Ecole}{\\'Ecole}", u"Ecole", Issue::Remplacement, {}, 0, u"\u00C9cole"},
        {u"\\newcommand{\\cf}{\\emph{cf.}\\xspace}", u"cf", Issue::Remplacement, {}, 0, u"cf.", STYLE_ITALIQUE},
        {u"\\newcommand{\\nbsp}{a~b}", u"nbsp", Issue::Remplacement, {}, 0, u"a\u00A0b"},
        {u"\\newcommand{\\crenage}{Mo\\kern-.1emi}", u"crenage", Issue::Remplacement, {}, 0, u"Moi"},
        {u"\\newcommand{\\ie}{i.e.}", u"ie", Issue::Masquee, {}},
        {u"\\newcommand{\\outil}{filtre-latex}", u"outil", Issue::Substitut, {}, 0, u"XYZ", STYLE_HORS_PROSE},
        {u"\\newcommand{\\Q}{filtre-latex}", u"Q", Issue::Substitut, {}, 0, u"X", STYLE_HORS_PROSE},
        {u"\\newcommand{\\lieu}{Paris $x$}", u"lieu", Issue::Substitut, {}, 0, u"XYZ", STYLE_HORS_PROSE},
        {u"\\newcommand{\\rien}{}", u"rien", Issue::Masquee, {}},
        {u"\\newcommand{\\img}{\\includegraphics[width=3cm]{a.png}}", u"img", Issue::Masquee, {}},
        {u"\\newcommand{\\saut}{\\par\\medskip}", u"saut", Issue::Masquee, {}, 0, {}, 0, true},
        {u"\\newcommand{\\fort}{\\bfseries\\color{red}}", u"fort", Issue::Declaration, {}},
        // Aliases: the row of the command named, renamed.
        {u"\\newcommand{\\moncite}{\\cite}", u"moncite", Issue::Alias, {}, STYLE_HORS_PROSE},
        {u"\\newcommand\\autrecite\\cite", u"autrecite", Issue::Alias, {}, STYLE_HORS_PROSE},
        {u"\\let\\letcite\\cite", u"letcite", Issue::Alias, {}, STYLE_HORS_PROSE},
        {u"\\let\\egal=\\texttt", u"egal", Issue::Alias, {H}},
        {u"\\NewCommandCopy{\\copie}{\\ref}", u"copie", Issue::Alias, {M}, 0, u"1", STYLE_HORS_PROSE},
        // A body that ends in a command the user's groups go to.
        {u"\\newcommand{\\rouge}{\\color{red}\\textcolor}", u"rouge", Issue::Arguments, {M}},
        // Code.
        {u"\\NewDocumentCommand{\\prog}{v}{\\texttt{#1}}", u"prog", Issue::Verbatim, {}},
        {u"\\newmintinline{python}{}", u"pythoninline", Issue::Verbatim, {}},
        // Left alone.
        {u"\\newcommand{\\inconnu}{\\zzz}", u"inconnu", Issue::CorpsInconnu, {}},
        {u"\\renewcommand{\\section}{\\@startsection{section}{1}{0pt}}", u"section", Issue::RedefinitionInconnue, {}},
        {u"\\newcommand{\\foo@bar}[1]{#1}", u"foo@bar", Issue::NomArobase, {}},
        {u"\\providecommand{\\textbf}[1]{#1}", u"textbf", Issue::DejaDefinie, {}},
        {u"\\def\\TeX{T\\kern-.1667em\\lower.5ex\\hbox{E}\\kern-.125emX}", u"TeX", Issue::NomReserve, {}},
        {u"\\def\\end#1{#1}", u"end", Issue::NomReserve, {}},
        {u"\\let\\verb\\texttt", u"verb", Issue::NomReserve, {}},
        {u"\\def\\point#1.{#1}", u"point", Issue::ParametresDelimites, {}},
        {u"\\def\\tikz/{Ti\\textit{k}Z}", u"tikz", Issue::ParametresDelimites, {}},
        {u"\\def\\@thanks{x}", u"@thanks", Issue::NomArobase, {}},
        {u"\\def\\espace {x}", u"espace", Issue::Remplacement, {}, 0, u"x"},
        {u"\\NewDocumentCommand{\\dl}{d() m}{#2}", u"dl", Issue::Illisible, {}},
        {u"\\newcommand{\\sans}[x]{#1}", u"sans", Issue::Illisible, {}},
        {u"\\newcommand{\\ouvert}[1]{#1", u"ouvert", Issue::Illisible, {}},
        {u"\\let\\lrelax\\relax", u"lrelax", Issue::Illisible, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(Utf8(c.source));
        const outils::Definitions d = Lis(c.source);
        // Each source must be read as exactly one definition, even when it gives no row; the lines
        // below index the first entry.
        ASSERT_EQ(d.lues.size(), 1u);
        EXPECT_EQ(d.lues[0].nom, c.nom);
        EXPECT_EQ(d.lues[0].issue, c.issue) << outils::NomIssue(d.lues[0].issue);
        const Vocabulaire::Commande* ligne = Cherche(d, c.nom);
        // For these issues the whole list must be empty, so that a row filed under another name is
        // caught too. The continue also keeps the null ligne from being read below.
        if (!outils::DonneUneLigne(c.issue)) {
            EXPECT_EQ(ligne, nullptr);
            EXPECT_TRUE(d.commandes.empty());
            continue;
        }
        // ASSERT leaves the test here, since the next lines read through the pointer.
        ASSERT_NE(ligne, nullptr);
        EXPECT_EQ(ligne->arguments, c.arguments);
        EXPECT_EQ(ligne->style, c.style);
        EXPECT_EQ(ligne->remplacement, c.remplacement);
        EXPECT_EQ(ligne->styleRemplacement, c.styleRemplacement);
        EXPECT_EQ(ligne->paragraphe, c.paragraphe);
        // An alias copies the open or closed list of its target, and a row with arguments stays
        // open when its body ends in a command that can take more groups, as \rouge does with
        // \textcolor. The other kinds must be closed, or the user's next group would be taken for
        // an argument.
        if (c.issue != Issue::Alias && c.issue != Issue::Arguments) {
            EXPECT_TRUE(ligne->argumentsFinis);
        }
    }
}

// What the kinds above leave out: the open lists, the copy of every field.
TEST(Definitions, DetailsDesLignes) {
    // The six definitions share one text, so each is also read after the ones before it.
    const outils::Definitions d = Lis(
        u"\\newcommand{\\exact}[2]{#1 #2}\n"
        u"\\newcommand{\\ouvre}[1]{\\textbf{#1}\\zzz}\n"
        u"\\let\\moncite\\cite\n"
        u"\\newcommand{\\fort}{\\bfseries\\color{red}}\n"
        u"\\NewDocumentCommand{\\prog}{m v}{\\label{#1}\\texttt{#2}}\n"
        u"\\NewDocumentCommand{\\cacheprog}{v}{\\index{#1}}\n");
    const Vocabulaire::Commande* exact = Cherche(d, u"exact");
    ASSERT_NE(exact, nullptr);
    // The body ends in its own argument and not in a command, so nothing can reach for a third
    // group.
    EXPECT_TRUE(exact->argumentsFinis);
    // An unknown command at the end may take the user's next groups: hidden, as without a row.
    const Vocabulaire::Commande* ouvre = Cherche(d, u"ouvre");
    ASSERT_NE(ouvre, nullptr);
    EXPECT_FALSE(ouvre->argumentsFinis);
    EXPECT_EQ(ouvre->suivants, M);
    const Vocabulaire::Commande* moncite = Cherche(d, u"moncite");
    ASSERT_NE(moncite, nullptr);
    // These values come from the \cite row of ConnusDeTest: its style, its open list, and prose
    // for the groups that follow.
    EXPECT_EQ(moncite->style, STYLE_HORS_PROSE);
    EXPECT_FALSE(moncite->argumentsFinis);
    EXPECT_EQ(moncite->suivants, P);
    const Vocabulaire::Commande* fort = Cherche(d, u"fort");
    ASSERT_NE(fort, nullptr);
    // The style goes into declaration and not into style, because \fort has no argument and acts
    // on the text after it.
    EXPECT_EQ(fort->declaration, STYLE_GRAS);
    const Vocabulaire::Commande* prog = Cherche(d, u"prog");
    ASSERT_NE(prog, nullptr);
    // Only the m parameter is listed. The v parameter is marked by verbatim, and argumentVerbatim
    // says how its content is treated.
    EXPECT_EQ(prog->arguments, std::vector<Argument>{M});
    EXPECT_TRUE(prog->verbatim);
    EXPECT_EQ(prog->argumentVerbatim, H);
    const Vocabulaire::Commande* cacheprog = Cherche(d, u"cacheprog");
    ASSERT_NE(cacheprog, nullptr);
    EXPECT_TRUE(cacheprog->verbatim);
    // The parameter goes to \index and is masked, whereas \prog above passes its own to \texttt
    // and gets H.
    EXPECT_EQ(cacheprog->argumentVerbatim, M);
}

// Where each definition ends, so that a filter can hide it whole.
TEST(Definitions, Etendues) {
    // Several forms end in optional or trailing groups, which belong to the definition and must be
    // counted in. The last one has an unknown body: it gives no row, yet its extent must still be
    // known.
    const std::u16string_view formes[] = {
        u"\\newcommand{\\a}[2][x]{#2}",
        u"\\def\\b#1{#1}",
        u"\\let\\c=\\cite",
        u"\\NewDocumentEnvironment{d}{m}{#1}{}",
        u"\\lstnewenvironment{e}[1][]{\\lstset{#1}}{}",
        u"\\DefineVerbatimEnvironment{f}{Verbatim}{frame=single}",
        u"\\newtheorem{g}[h]{Title}[section]",
        u"\\newacronym[long=x]{i}{I}{Icare}",
        u"\\newcommand{\\zzz}{\\inconnue}",
    };
    for (std::u16string_view f : formes) {
        SCOPED_TRACE(Utf8(f));
        // The two units in front make the expected start 2 and not 0. The group glued on behind
        // would lengthen the extent if the reader took one group too many.
        const std::u16string source = std::u16string(u"x ").append(f) + u"{suite}";
        const outils::Definitions d = Lis(source);
        ASSERT_EQ(d.lues.size(), 1u);
        EXPECT_EQ(d.lues[0].position, 2u);
        // fin is one past the last unit. \let\c=\cite has 12 units, so it runs from 2 to 14.
        EXPECT_EQ(d.lues[0].fin, 2 + f.size());
    }
    // A macro with delimited parameters reports 0 as its end. No real end can be 0, since a
    // definition has at least one unit.
    EXPECT_EQ(Lis(u"\\def\\point#1.{#1}").lues[0].fin, 0u);
}

TEST(Definitions, Environnements) {
    // The row expected of one definition: whether the content is hidden, and how many groups after
    // \begin are.
    struct Cas {
        std::u16string_view source;
        std::u16string_view nom;
        bool masque;
        unsigned argumentsMasques;
    };
    // The count follows the mandatory parameters, even those the body shows: exo has an optional
    // and a mandatory one and gives 1, while code with [1][] has only an optional one and gives 0.
    // For \newminted, the name is the language plus code, python giving pythoncode, unless the
    // brackets name it outright.
    const Cas cas[] = {
        {u"\\newenvironment{remarque}{\\par\\textbf{Remarque.}}{\\par}", u"remarque", false, 0},
        {u"\\newenvironment{exo}[2][]{\\section*{#2}}{}", u"exo", false, 1},
        {u"\\renewenvironment{liste}{\\begin{itemize}}{\\end{itemize}}", u"liste", false, 0},
        {u"\\NewDocumentEnvironment{boite}{m o}{\\textbf{#1}}{}", u"boite", false, 1},
        {u"\\newenvironment{schema}{\\begin{tikzpicture}}{\\end{tikzpicture}}", u"schema", true, 0},
        {u"\\newenvironment{ligne}{\\[}{\\]}", u"ligne", true, 0},
        {u"\\newenvironment{code}{\\verbatim}{\\endverbatim}", u"code", true, 0},
        {u"\\lstnewenvironment{code}[1][]{\\lstset{#1}}{}", u"code", true, 0},
        {u"\\newtcblisting[auto counter]{exemple}{listing only}", u"exemple", true, 0},
        {u"\\DefineVerbatimEnvironment{sortie}{Verbatim}{frame=single}", u"sortie", true, 0},
        {u"\\newminted{python}{}", u"pythoncode", true, 0},
        {u"\\newminted[cpp]{c++}{}", u"cpp", true, 0},
        {u"\\newtcolorbox{encadre}[2][]{title=#2,#1}", u"encadre", false, 1},
        {u"\\newtheorem{theoreme}{Th\\'eor\\`eme}[section]", u"theoreme", false, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(Utf8(c.source));
        // e points into d, so d is kept in a variable for the length of the round.
        const outils::Definitions d = Lis(c.source);
        const Vocabulaire::Environnement* e = ChercheEnv(d, c.nom);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->masque, c.masque);
        EXPECT_EQ(e->argumentsMasques, c.argumentsMasques);
        // Defining an environment must not leave a command row behind.
        EXPECT_TRUE(d.commandes.empty());
    }
    // minted's starred form too; a known environment redefined with a body not understood is left alone.
    EXPECT_NE(ChercheEnv(Lis(u"\\newminted{python}{}"), u"pythoncode*"), nullptr);
    const outils::Definitions d = Lis(u"\\renewenvironment{itemize}{\\zzz}{}");
    EXPECT_TRUE(d.environnements.empty());
    // The refused definition is still listed, so a caller can tell it was met.
    ASSERT_EQ(d.lues.size(), 1u);
    EXPECT_EQ(d.lues[0].issue, Issue::RedefinitionInconnue);
}

// Definitions are read wherever they stand, except in comments and verbatim;
// what a verbatim environment of the document holds is verbatim too.
TEST(Definitions, CommentairesEtVerbatim) {
    const outils::Definitions d = Lis(
        u"% \\newcommand{\\commente}{x}\n"
        u"\\newcommand{\\un}[1]{% a } in a comment\n"
        u"  \\textbf{#1}}% \\newcommand{\\apres}{x}\n"
        u"\\\\%\\newcommand{\\echappe}{x}\n"
        u"\\%\\newcommand{\\deux}[1]{#1}\n"
        u"\\verb|\\newcommand{\\verbe}{x}| \\verb*+\\def\\verbeb{x}+\n"
        u"\\begin{verbatim}\\newcommand{\\bloc}{x}\\end{verbatim}\n"
        u"\\lstnewenvironment{code}{}{}\n"
        u"\\begin{code}\\newcommand{\\dansCode}{x}{\\end{code}\n"
        u"\\begin{document}\\newcommand{\\trois}[1]{#1}\n"
        u"\\MakeShortVerb{\\|} |\\newcommand{\\court}{x}{| \\DeleteShortVerb{\\|}\n"
        u"\\newcommand{\\quatre}[1]{|#1|}\n"
        u"\\newcommand{\\externe}[1]{\\newcommand{\\interne}[1]{##1}#1}\n");
    std::vector<std::u16string> noms;
    for (const auto& c : d.commandes) noms.push_back(c.nom);
    // The comparison covers the order as well, which is that of the document, and leaves no room
    // for an extra name.
    EXPECT_EQ(noms, (std::vector<std::u16string>{u"un", u"deux", u"trois", u"quatre", u"externe"}));
    // The inner definition belongs to the body of \externe, so it must not even be listed, which
    // the check on the rows alone would not show.
    for (const auto& l : d.lues) EXPECT_NE(l.nom, u"interne");
    const Vocabulaire::Commande* un = Cherche(d, u"un");
    ASSERT_NE(un, nullptr);
    EXPECT_EQ(un->arguments, std::vector<Argument>{P});
    EXPECT_EQ(un->style, STYLE_GRAS);
    // The bar stays reported although the document switches it off later.
    EXPECT_EQ(d.verbatimsCourts, u"|");
    bool court = false;
    for (const auto& l : d.lues) court = court || (l.issue == Issue::VerbatimCourt && l.nom == u"|");
    EXPECT_TRUE(court);
}

TEST(Definitions, VerbatimCourt) {
    // Three ways to declare the character, with a star, a group or an option; the characters are
    // gathered in the order they are declared.
    EXPECT_EQ(Lis(u"\\MakeShortVerb*\\+ \\DefineShortVerb{\\!}\\lstMakeShortInline[style=x]@").verbatimsCourts,
              u"+!@");
    // The character is given without its backslash here, and nothing is declared.
    EXPECT_EQ(Lis(u"\\MakeShortVerb{|}").verbatimsCourts, u"");
    // Bars used as short verbatim that a class sets up: code stepped over.
    const outils::Definitions barres = Lis(u"the |a| and |b|, |\\newcommand{\\x}{| or |d|.");
    // Four pairs are enough for the bars to count as code, although no command of the text
    // declares them.
    EXPECT_EQ(barres.verbatimsCourts, u"|");
    EXPECT_TRUE(barres.commandes.empty());
    // The third pair holds a \newcommand and an unclosed brace; it counts as one piece of code,
    // and the pair after it is still found.
    EXPECT_EQ(barres.code.enLigne.size(), 4u);
}

// A later definition replaces an earlier one; a body's commands resolve to the
// document's own earlier rows.
TEST(Definitions, OrdreDuDocument) {
    // \gras changes meaning after \tresgras has used it, and \providecommand comes last, on a name
    // already taken.
    const outils::Definitions d = Lis(
        u"\\newcommand{\\gras}[1]{\\textbf{#1}}\n"
        u"\\newcommand{\\tresgras}[1]{\\gras{\\emph{#1}}}\n"
        u"\\newcommand{\\cite}[1]{}\n"
        u"\\renewcommand{\\gras}[1]{\\label{#1}}\n"
        u"\\providecommand{\\gras}{x}\n");
    // Five definitions for three names: \gras, \tresgras and \cite.
    ASSERT_EQ(d.commandes.size(), 3u);
    // The redefined \gras keeps its first place in the list but carries the later row, with its
    // argument masked by \label.
    EXPECT_EQ(d.commandes[0].nom, u"gras");
    EXPECT_EQ(d.commandes[0].arguments, std::vector<Argument>{M});
    // \tresgras was resolved while \gras was still bold, so it keeps both style bits; the later
    // change does not reach back.
    EXPECT_EQ(d.commandes[1].style, STYLE_GRAS | STYLE_ITALIQUE);
    EXPECT_EQ(d.lues.back().issue, Issue::DejaDefinie);
}

TEST(Definitions, Sigles) {
    // The entries try the awkward forms: an option before the key, a comma inside a braced value,
    // an accent to be decoded, and a short form in brackets, I.A., that wins over the key IA. The
    // entry code has a name that shows nothing and must appear in neither map.
    const outils::Sigles s = outils::LisLesSigles(
        u"\\newacronym{cnrs}{CNRS}{Centre national de la recherche scientifique}\n"
        u"\\newacronym[longplural={Unions}]{ue}{UE}{Union europ\\'eenne}\n"
        u"\\newglossaryentry{chat}{name={chat}, description={un animal, \\emph{domestique}}}\n"
        u"\\newglossaryentry{code}{description=x, name=\\zzz}\n"
        u"\\acro{IA}[I.A.]{intelligence artificielle}\n"
        u"\\acro{ONU}{Organisation des Nations unies}\n"
        u"\\DeclareAcronym{nasa}{short = NASA, long = {National Aeronautics, and Space}}\n"
        u"% \\newacronym{non}{NON}{commentaire}\n");
    const std::map<std::u16string, std::u16string> courtes = {
        {u"cnrs", u"CNRS"}, {u"ue", u"UE"}, {u"chat", u"chat"}, {u"IA", u"I.A."}, {u"ONU", u"ONU"}, {u"nasa", u"NASA"}};
    // chat is absent here: its description is not taken for a long form.
    const std::map<std::u16string, std::u16string> longues = {
        {u"cnrs", u"Centre national de la recherche scientifique"},
        {u"ue", u"Union europ\u00E9enne"},
        {u"IA", u"intelligence artificielle"},
        {u"ONU", u"Organisation des Nations unies"},
        {u"nasa", u"National Aeronautics, and Space"}};
    // Whole maps are compared, so a stray key, such as the one in the commented line, fails the
    // test as well.
    EXPECT_EQ(s.courtes, courtes);
    EXPECT_EQ(s.longues, longues);
    // LisLesDefinitions lists them, with no row.
    const outils::Definitions d = Lis(u"\\newacronym{cnrs}{CNRS}{Centre}");
    ASSERT_EQ(d.lues.size(), 1u);
    EXPECT_EQ(d.lues[0].issue, Issue::Sigle);
    EXPECT_EQ(d.lues[0].nom, u"cnrs");
    EXPECT_TRUE(d.commandes.empty());
}

// Deep nesting, unclosed groups and long texts: read on the heap, in one pass each.
TEST(Definitions, TextesHostiles) {
    // Deep enough that a reader calling itself once per group would risk running out of stack.
    const size_t profondeur = 100000;
    std::u16string profond = u"\\newcommand{\\profond}[1]{";
    profond.append(profondeur, u'{');
    profond += u"\\textbf{#1}";
    profond.append(profondeur, u'}');
    profond += u"}";
    outils::Definitions d = Lis(profond);
    ASSERT_EQ(d.commandes.size(), 1u);
    EXPECT_EQ(d.commandes[0].arguments, std::vector<Argument>{P});
    // The style must survive the 100000 plain groups around \textbf.
    EXPECT_EQ(d.commandes[0].style, STYLE_GRAS);

    // Unclosed: groups, brackets, maths and environments in a body.
    std::u16string ouvert = u"\\newcommand{\\ouvert}[1]{";
    // Each round opens a group, an environment, maths and a bracket, and closes none of them.
    for (size_t k = 0; k < profondeur; ++k) ouvert += u"{\\begin{itemize}$\\textbf[";
    ouvert += u"#1";
    // One brace for each round's group and one for the body, so the definition itself does close
    // while the environments, maths and brackets inside stay open.
    ouvert.append(profondeur + 1, u'}');
    d = Lis(ouvert);
    ASSERT_EQ(d.commandes.size(), 1u);
    // The argument is not given up as unreadable: it gets a row and is masked.
    EXPECT_EQ(d.commandes[0].arguments, std::vector<Argument>{M});

    // Definitions that cannot close, one after the other.
    std::u16string repete;
    // The \def stands inside the unclosed bracket of the \newcommand, and both lack their end.
    for (size_t k = 0; k < profondeur; ++k) repete += u"{\\newcommand{\\a}[1][\\def\\b#1{";
    d = Lis(repete);
    EXPECT_TRUE(d.commandes.empty());
    // Two per round, 200000 in all: after a definition that cannot be read, the reader goes on
    // inside it and finds the next.
    EXPECT_EQ(d.lues.size(), 2 * profondeur);

    // About 2 MB of definitions: every one read.
    std::u16string long_;
    const size_t nombre = 60000;
    for (size_t k = 0; k < nombre; ++k) {
        std::u16string nom;
        // Writes k in base 26, lowest digit first, on four letters: 0 gives aaaa and 27 gives
        // bbaa. Four letters allow 456976 names, so the 60000 used are all different.
        for (size_t m = k; nom.size() < 4; m /= 26) nom.push_back(static_cast<char16_t>(u'a' + m % 26));
        long_ += u"\\newcommand{\\x" + nom + u"}[1]{\\textbf{#1} et du texte}\n";
    }
    // Each line has 48 units, which makes 2880000; the check keeps the text long if the line is
    // ever shortened.
    ASSERT_GT(long_.size(), 2000000u);
    d = Lis(long_);
    // This count relies on distinct names, since a repeated one would replace the earlier row.
    EXPECT_EQ(d.commandes.size(), nombre);
}

// ---------------------------------------------------------------------------
// Documents filtered with the rows of their own definitions (a line feed
// in the filtered text reads as a space, a hidden environment as a break).

std::string Visible(std::u16string_view source) {
    // Unlike Lis, this helper resolves the bodies against the built-in table and not against
    // ConnusDeTest.
    const Vocabulaire integre = Vocabulaire::Integre();
    Vocabulaire ajout;
    // ajout receives the rows of the document, resolved with the help of integre; the loops below
    // join them to a copy of the built-in rows.
    outils::AjouteLesDefinitions(source, integre, ajout);
    Vocabulaire tout = integre;
    for (const auto& c : ajout.Commandes()) tout.Ajoute(c);
    for (const auto& e : ajout.Environnements()) tout.Ajoute(e);
    aide::Texte texte{ChaineN(source)};
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(AnalyseurLatex::Filtrer(texte, tout));
    std::string vue = aide::DonneVue(texte).texte;
    std::string sans;
    const std::string masque = "\u25AA";
    // There is no step in the loop header, because a mask takes three bytes of UTF-8 and is
    // skipped whole, while other bytes are copied one at a time. Copying bytes is enough: a mask
    // cannot match in the middle of another character, as its first byte is not a continuation
    // byte.
    for (size_t k = 0; k < vue.size();) {
        if (vue.compare(k, masque.size(), masque) == 0) {
            k += masque.size();
        } else {
            sans.push_back(vue[k++]);
        }
    }
    return sans;
}

TEST(Definitions, DocumentsFiltres) {
    struct Cas {
        std::u16string_view source;
        std::string attendu;
    };
    // The definition is hidden whole, so each result starts with the space left by the line feed
    // after it. When a call is masked, the spaces on both sides remain, hence the two after Voir.
    const Cas cas[] = {
        {u"\\newcommand{\\Guillemets}[1]{\\og #1\\fg{}}\n\\Guillemets{un texte}.", " un texte."},
        {u"\\newcommand{\\important}[1]{\\textbf{#1}}\nTr\\`es \\important{bien}.", " Très bien."},
        {u"\\newcommand{\\fig}[1]{figure~\\ref{#1}}\nVoir \\fig{f:a} plus bas.", " Voir  plus bas."},
        {u"\\newcommand{\\marque}[2]{\\label{#1}#2}\nUn \\marque{l:a}{mot} ici.", " Un mot ici."},
        {u"\\newcommand{\\idest}{i.e.}\nCeci, \\idest{} cela.", " Ceci, i.e. cela."},
        {u"\\newcommand{\\outil}{filtre-latex}\nLe \\outil{} filtre.", " Le XYZ filtre."},
        {u"\\newcommand{\\R}{\\mathbb{R}}\nDe \\R{} dans \\R.", " De x dans x."},
        {u"\\newcommand{\\rien}[1]{}\nUn\\rien{cach\\'e} mot.", " Un mot."},
        {u"\\newcommand{\\seul}{\\relax}\nUn \\seul{mot}.", " Un mot."},
        {u"\\lstnewenvironment{code}{}{}\nAvant\n\\begin{code}\nint x;\n\\end{code}\nApr\\`es",
         " Avant \n\n Après"},
    };
    for (const Cas& c : cas) {
        // The trace names the source, since a difference between two filtered texts would not tell
        // which case failed.
        SCOPED_TRACE(Utf8(c.source));
        EXPECT_EQ(Visible(c.source), c.attendu);
    }
}

}  // namespace
