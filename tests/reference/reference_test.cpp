// The analyser against the plain filter of reference.cpp: the same code units
// and the same attribute runs, over fixtures, over the shapes that the fast
// paths were built for, and over random mixes of the constructs' tokens.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../aide/jetons.h"
#include "../aide/textes.h"
#include "analyser/analyseur.h"
#include "host/utf.h"
#include "reference.h"

namespace {

using Texte = ChaineTemplateAvecAttributs<ChaineN>;

std::string Montre(std::u16string_view s) {
    std::string r;
    for (char16_t c : s) r += c == AnalyseurLatex::CAR_MASQUE ? std::string("▪") : kvo::EncodeUtf8({&c, 1});
    return r;
}

// The cuts of a text into four parts, as the tests of the parts make them.
std::vector<size_t> EnQuatre(size_t n) {
    std::vector<size_t> coupes;
    for (size_t k = 1; k < 4; ++k)
        if (const size_t c = n * k / 4; c > 0 && (coupes.empty() || c > coupes.back())) coupes.push_back(c);
    return coupes;
}

// True when the filter, plain and, unless told otherwise, in parts, agrees
// with the reference; a failure shows the source. (The tests of the parts
// hold the parts to the plain filter on many more random texts.)
testing::AssertionResult Concordent(const std::u16string& source, bool aussiEnParties = true) {
    reference::Texte lent{source, {}};
    reference::Filtre(lent);
    for (const bool enParties : {false, true}) {
        if (enParties && !aussiEnParties) break;
        Texte rapide{ChaineN(source)};
        if (enParties) Analyseur::FiltrerEnParties(rapide, EnQuatre(source.size()));
        else AnalyseurLatex::Filtrer(rapide);
        const char* const comment = enParties ? "in parts" : "plain";
        const std::u16string_view obtenu = rapide.Vue();
        if (obtenu != lent.unites)
            return testing::AssertionFailure() << comment << ", source [" << Montre(source)
                                               << "]\n  filtre:    [" << Montre(obtenu) << "]\n  reference: ["
                                               << Montre(lent.unites) << "]";
        if (rapide.DonnePlagesAttributs() != aide::PlagesDe(lent.attributs))
            return testing::AssertionFailure() << comment << ", styles differ for [" << Montre(source) << "]";
    }
    return testing::AssertionSuccess();
}

using aide::Repete;

// Small texts that each show one rule, or two rules meeting.
const char16_t* const FIXTURES[] = {
    u"",
    u"{abc}",
    u"{a{b}c}",
    u"{a\\}b}",
    u"{a\\\\}b}",
    u"{a[b}",
    u"{a % }\nb}",
    u"x}y [1]",
    u"ab{cd",
    u"ab{",
    u"{}",
    u"\\textcolor{red}{word} \\fcolorbox{a}{b}{word}",
    u"\\foo{\\emph{x}}[y]{z}",
    u"\\\\$x$",
    u"\\section{Intro}\n\nText \\section*{B} \\section Title \\section  {A} \\section2",
    u"\\begin{itemize}\\item a\\end{itemize} \\begin {itemize}",
    u"{\\bf text} \\textbf{bold} rest \\emph {word} more \\bf[x] text {\\bf}",
    u"\\cite[p.~3]{key} \\label{sec:intro} \\noindent {\\bf x} \\alpha* \\& \\%",
    u"\\c{c} \\c{C} \\c{x} \\c x {\\c{c}} {\\c{c} \\é \\LaTeX{} 1\\ier \\og Bonjour\\fg{} \\setminus",
    u"x^2 H_2O x^10 x_{i,j} x^{} x^{a^b} x^\\alpha x^\\mathrm{T} x^ 2 x^^2 {a^} x^\\%",
    u"a  b\t\tc\nd\r\ne\n\nf\r\n\r\ng \n\n\n\nh  \n\ni\n \nj\n\r\n\r\nk \n",
    u"$x^2$ \\[ a \\] \\begin{equation} x \\end{equation} \\(a\\) \\begin{math}a\\end{math} $$x$$ $a\\$b$",
    u"% comment\nnext 50\\% de \\\\% x\n% ends in \\\nvisible\n% ends in \\\\\nvisible",
    u"$a % b$\nc $ d",
    u"\\\\\\end{align} \\\\[2pt] \\\\\\[ x \\] {$x} $ \\begin{equation}{",
    u"\\'etait \\'E \\'{E} \\'a \\-/ \\- \\/ \\@ \\=/ \\, \\^{} \\~{} \\\"\\i \\^{\\i} \\' ",
    u"---- ''' l'arbre <<< >> `` ` ~ \\\\'' \\~ \\textbackslash\\'e",
    u"\\begin{lstlisting}{}\\end{lstlisting} \\begin{tikzpicture} {a\\begin{equation}b} c",
    u"\\emph{a \\textbf{b {\\it c} d} e} \\textsuperscript{x} \\mathbb{R}",
    u"\\section[1}{Titre} reste \\label[a b c {\\foo[a} b] \\emph[x texte",
    u"\\emph[a{b}c]{d} \\emph[a\\}b]{e} \\emph[{]}] x \\foo[a\\foo[b}c]d] \\foo[a{[b]}c]{d} \\foo[a[}]b]",
};

TEST(Reference, Fixtures) {
    for (const char16_t* source : FIXTURES) EXPECT_TRUE(Concordent(source));
}

TEST(Reference, DocumentExemple) {
    const std::u16string source = aide::LisUtf8(FILTRE_SOURCE_DIR "/examples/exemple.tex");
    ASSERT_FALSE(source.empty());
    EXPECT_TRUE(Concordent(source));
}

// The shapes whose plain cost is more than linear, at sizes the reference
// can still afford.
TEST(Reference, FormesCouteuses) {
    const std::u16string formes[] = {
        Repete(u"{", 2000) + u"a" + Repete(u"}", 2000),
        Repete(u"{", 1500) + u"a",
        Repete(u"\\emph{", 800) + u"x" + Repete(u"}", 800),
        Repete(u"\\foo[", 800) + u"x" + Repete(u"]", 800),
        Repete(u"\\foo[", 800) + u"x",
        Repete(u"\\emph{\\foo[}", 800) + Repete(u"]}", 800),
        // By append: GCC 12 at -O3 takes `u"{" + temporary` for an overlapping copy.
        std::u16string(u"{").append(Repete(u"\\bf a ", 1000)) + u"}",
        Repete(u"{\\begin{equation} x \\[ y $ z}", 300),
        Repete(u"\\", 3001) + u"{a}",
        Repete(u"texte % note\n", 300),
        Repete(u"mot ", 3000),
        Repete(u"\\alpha\\oe\\c{c}\\og x\\fg{}", 300),
        Repete(u"{[}{]", 500) + Repete(u"}", 500),
        Repete(u"\\textcolor{r}{", 400) + Repete(u"}", 400),
        Repete(u"x^{y_{", 400) + Repete(u"}}", 400),
    };
    for (const std::u16string& source : formes) EXPECT_TRUE(Concordent(source));
}

using aide::TexteAleatoire;

TEST(Reference, MelangesAleatoires) {
    std::mt19937 gen(20261222);
    for (int i = 0; i < 20000; ++i) {
        const size_t n = std::uniform_int_distribution<size_t>(1, i % 10 == 0 ? 400 : 40)(gen);
        const std::u16string source = TexteAleatoire(gen, n);
        ASSERT_TRUE(Concordent(source, i % 20 == 0)) << "draw " << i;
    }
}

// Few kinds of token, so that brackets nest deeply and groups repeat; with
// the edits that reach past the scan position (closings of inline maths,
// masked spans) and those that change what a backslash escapes, which the
// memory of bracket matches must survive.
TEST(Reference, ImbricationsAleatoires) {
    const char16_t* const jetons[] = {u"{", u"}", u"[", u"]", u"\\", u"\\emph", u"\\foo", u"a", u"$", u"\\[", u"%",
                                      u"\n", u"\\bf ", u"\\begin{math}", u"\\end{math}", u"\\(", u"\\)", u"\\{",
                                      u"\\}", u"\\textbackslash", u"\\textcolor", u"^", u"\\]"};
    std::mt19937 gen(7);
    std::uniform_int_distribution<size_t> choix(0, std::size(jetons) - 1);
    for (int i = 0; i < 3000; ++i) {
        std::u16string s;
        const size_t n = std::uniform_int_distribution<size_t>(1, 300)(gen);
        for (size_t k = 0; k < n; ++k) s += jetons[choix(gen)];
        ASSERT_TRUE(Concordent(s, i % 10 == 0)) << "draw " << i;
    }
}

// Motifs repeated many times, then broken: nested openings at equal
// intervals, left open or closed in the middle of the run, and styles set
// at equal intervals, which the scan and the memory of bracket matches keep
// as runs.
TEST(Reference, RepetitionsRegulieres) {
    const char16_t* const jetons[] = {u"{", u"}", u"[", u"]", u"\\emph{", u"\\foo[", u"a", u"a^", u"x_", u"$",
                                      u"\\{", u"\\", u"\\textbf{", u" ", u"\\bf ", u"%\n"};
    std::mt19937 gen(25);
    std::uniform_int_distribution<size_t> choix(0, std::size(jetons) - 1);
    for (int i = 0; i < 3000; ++i) {
        std::u16string s;
        for (size_t bloc = std::uniform_int_distribution<size_t>(1, 6)(gen); bloc > 0; --bloc) {
            std::u16string motif;
            for (size_t k = std::uniform_int_distribution<size_t>(1, 3)(gen); k > 0; --k) motif += jetons[choix(gen)];
            s += Repete(motif, std::uniform_int_distribution<size_t>(1, 60)(gen));
        }
        ASSERT_TRUE(Concordent(s, i % 10 == 0)) << "draw " << i;
    }
}

}  // namespace
