// Key=value lists in a document's groups, hidden as code; prose that holds
// an `=` or a comma, and data in brackets, left as it is. In the expected
// text, ▪ is a mask.
#include <gtest/gtest.h>

#include <string>

#include "analyser/analyseur_latex.h"
#include "host/utf.h"
#include "projet.h"

namespace {

std::string Vue(std::u16string_view source) {
    AnalyseurLatex::Texte texte{std::u16string(source)};
    outils::CommentairesMagiques directives;
    EXPECT_TRUE(outils::FiltreAvecVocabulaire(texte, "d.tex", {}, nullptr, 1, directives));
    std::u16string vu;
    for (size_t i = 0; i < source.size(); ++i) vu += texte.Vue()[i] == AnalyseurLatex::CAR_MASQUE ? u'▪' : texte.Vue()[i];
    return kvo::EncodeUtf8(vu);
}

TEST(ListesDeCles, Masquees) {
    const struct {
        const char16_t* source;
        const char* attendu;
    } cas[] = {
        // Settings on their lines, after blanks: the group whoever takes it.
        {u"a {\n\tn = 3,\n\taxe = false,\n\tincl = 1} b", "a ▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ b"},
        // A bibliography entry: a bare key first, braced values.
        {u"@Book{k,\n author = {Nom, A},\n date = {1977}\n}", "@Book▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪"},
        // Lists of one-setting groups, a trailing comma, values with commands.
        {u"x { {doc name = a}, {doc name = b}, } y", "x ▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ y"},
        {u"{k = \\marg{n}\\oarg{p}, l = {\\meta{v} et w}}.", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪."},
        // One setting alone is no list; nor a list of bare words.
        {u"{doc name = a} {a, b, c}", "▪doc name = a▪ ▪a, b, c▪"},
        // Prose with an `=`: a key of a one-letter word, a long value, a
        // value running to the next line, a sentence for a key.
        {u"{Soit n = 3, alors p = 5}", "▪Soit n = 3, alors p = 5▪"},
        {u"{x = la valeur vaut trois, y = 2}", "▪x = la valeur vaut trois, y = 2▪"},
        {u"{x = 1\nsuite, y = 2}", "▪x = 1 suite, y = 2▪"},
        {u"{Une phrase avec a = 1, b = 2}", "▪Une phrase avec a = 1, b = 2▪"},
        // Brackets are left alone, and so is a list inside verbatim.
        {u"A [B=7, C=12], ", "A [B=7, C=12], "},
        {u"\\verb|{a=1, b=2}| fin", "▪▪▪▪▪▪{a=1, b=2}▪ fin"},
    };
    for (const auto& c : cas) EXPECT_EQ(Vue(c.source), c.attendu) << kvo::EncodeUtf8(c.source);
}

}  // namespace

// The document's own macros, the environments and the commands that set keys
// take their arguments past blanks and one line end, as TeX reads them;
// a blank line still ends them.
TEST(ArgumentsApresBlancs, DuDocumentEtDesPaquets) {
    const struct {
        const char16_t* source;
        const char* attendu;
    } cas[] = {
        {u"\\newcommand{\\nb}[2]{#1 : \\textbf{#2}}\n\\nb {a}\n {b}.", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ ▪▪▪▪▪a▪▪▪▪b▪."},
        {u"\\newcommand{\\nb}[2]{#1 : \\textbf{#2}}\n\\nb {a}\n\n{b}.", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ ▪▪▪▪▪a▪\n\n▪b▪."},
        {u"\\presetkeys [PAS] {fam}\n\t{x}{} fin", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ fin"},
        {u"\\begin{docCommands}\n  {\\x}\nTexte\\end{docCommands}",
         "▪▪▪▪\n\n▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ Texte▪▪\n\n▪▪▪▪▪▪▪▪▪▪▪▪▪"},
    };
    for (const auto& c : cas) EXPECT_EQ(Vue(c.source), c.attendu) << kvo::EncodeUtf8(c.source);
}

namespace {

// Code a document writes as text: paths of TikZ through its own macros,
// lines of formulas for a calculator, environments nothing defines that
// are named as code. A sentence that names a path's command, a line whose
// groups are not all formulas and a box of prose keep their text.
TEST(CodeEcritCommeDuTexte, Masque) {
    const struct {
        const char16_t* source;
        const char* attendu;
    } cas[] = {
        // Paths: a command's name in a group, or after \textbackslash, then
        // the pieces of a path up to `;`, line breaks between.
        {u"Le code \\BS{draw} (0,0) -- (1,1) pic \\AC{d}; trace.",
         "Le code ▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ trace."},
        {u"\\BS{tikz} \\BS{draw}\n(0,0) to [out=10]\npic \\AC{d} \\\\\npic [near end] (1,0);\n",
         "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ "},
        {u"\\cs{pic}[scale=3] at (1,1) \\marg{d}; fin", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ fin"},
        {u"\\textbackslash draw (0,0) circle (1pt); fin", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ fin"},
        // Not paths: a word of prose, no coordinate, a paragraph break, a
        // cell's end, a command that is no path, a start in a comment.
        {u"La commande \\cs{draw} trace (0,0) un trait; fin", "La commande ▪▪▪▪draw▪ trace (0,0) un trait; fin"},
        {u"\\cs{draw} to the end; fin", "▪▪▪▪draw▪ to the end; fin"},
        {u"\\cs{draw} (0,0)\n\n(1,1); fin", "▪▪▪▪draw▪ (0,0)\n\n(1,1); fin"},
        {u"\\cs{draw} (0,0) & (1,1); fin", "▪▪▪▪draw▪ (0,0)   (1,1); fin"},
        {u"\\cs{tikzset} (0,0); fin", "▪▪▪▪tikzset▪ (0,0); fin"},
        {u"% \\cs{draw} (0,0)\n(1,1) -- (2,2); fin", "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ (1,1) ▪– (2,2); fin"},
        // Formulas and their expressions, on the lines after the command.
        {u"\\htablecalc{$x$}{x=1,2}\n   {$x^2$}{x*x}\n   {$\\log x$}{x ln 10 ln div}\n"
         u"   {$f(x)$}{round(root(2,x*x+1),6)}\nfin",
         "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ ▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ ▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ "
         "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ fin"},
        // Words, no operator, an odd group, no maths: left as they are.
        {u"\\cmd{a}\n  {$x$}{la valeur 2}\n  {$x$}{x}\n  {$x$}{2*x}{$y$}\n  {mot}{2*x}\n",
         "▪▪▪▪▪a▪▪▪ ▪▪x▪▪▪la valeur 2▪▪▪ ▪▪x▪▪▪x▪▪▪ ▪▪x▪▪▪2*x▪▪▪y▪▪▪▪ ▪mot▪▪2*x▪ "},
        // Environments named as code that nothing defines, and tcolorbox's
        // examples: hidden whole.
        {u"\\begin{ltx-code}\nTi\\emph{k}Z ist\n\\end{ltx-code} fin",
         "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪\n\n fin"},
        {u"\\begin{dispExample*}{sidebyside}\n\\Ecran{:Input \"A=\",A}\n\\end{dispExample*} fin",
         "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪\n\n fin"},
        {u"% \\begin{latexcode}\n\\begin{latexcode}x\\end{latexcode}",
         "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ ▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪\n\n"},
        // One the document defines keeps its row; a name that does not say code, none.
        {u"\\newenvironment{codeinfo}{\\par}{\\par}\n\\begin{codeinfo}Une note.\\end{codeinfo}",
         "▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪▪ ▪▪▪▪\n\n▪▪▪▪▪▪▪▪▪▪Une note.▪▪\n\n▪▪▪▪▪▪▪▪▪▪"},
        {u"\\begin{exemple}Un exemple.\\end{exemple}", "▪▪▪▪\n\n▪▪▪▪▪▪▪▪▪Un exemple.▪▪\n\n▪▪▪▪▪▪▪▪▪"},
    };
    for (const auto& c : cas) EXPECT_EQ(Vue(c.source), c.attendu) << kvo::EncodeUtf8(c.source);
}

}  // namespace
