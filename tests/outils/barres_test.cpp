// Short verbatim told from the bars' own use, when no command of the
// document sets it up.
#include <gtest/gtest.h>

#include <string>

#include "vocabulaire/barres.h"

namespace {

// Runs a table of short texts through the detector of code between bars and compares its yes or no
// with the one expected. The rows set pairs that hug a word against table rules, maths, comments,
// escaped bars and pairs broken by a line end.
struct CasBarres {
    const char* nom;
    std::u16string source;
    bool code;
};

// Four pairs, the fewest that count as code: the row with three is refused.
const std::u16string QUATRE = u"the |tikz| package, |pdftex| or |tex|\n(with |dvips|).\n";

// Three tabulars add 12 bars to the 8 of QUATRE and win; one tabular and x||y add 6, and code
// still wins.
const CasBarres CAS[] = {
    {"quatre paires comme des mots", QUATRE, true},
    {"apostrophes et fin de ligne", u"`|a|' and |b|\n|c|: |d|~x", true},
    {"trois paires ne suffisent pas", u"the |tikz| package, |pdftex| or |tex|.", false},
    {"les filets des tableaux l'emportent",
     QUATRE + u"\\begin{tabular}{|l|c|r|}\\end{tabular}\\begin{tabular}{|l|c|r|}\\end{tabular}"
              u"\\begin{tabular}{|l|c|r|}\\end{tabular}",
     false},
    {"moitie des barres: encore du code", QUATRE + u"\\begin{tabular}{|l|c|r|}\\end{tabular}x||y", true},
    {"valeurs absolues en maths", u"$ |x| $ and $$ |y| $$, \\( |z| \\), \\[ |t| \\] \\begin{align*} |u| \\end{align*}", false},
    {"les maths ne comptent pas, le code si", u"$ |x| + |y| + |z| $ " + QUATRE, true},
    {"en commentaire", u"% |a| |b| |c| |d|\n", false},
    {"collees a un mot", u"a|b| c|d| e|f| g|h| i", false},
    {"blanc au bord", u"| a | | b | | c | | d |", false},
    {"barres echappees", u"\\| x\\| \\| y\\| \\| z\\| \\| t\\|", false},
    {"une paire ne franchit pas la ligne", u"|a\nb| |c\nd| |e\nf| |g\nh|", false},
};

TEST(Barres, CodeEntreBarres) {
    // EXPECT lets the remaining rows run after a failure.
    for (const CasBarres& cas : CAS) EXPECT_EQ(outils::EcritDuCodeEntreBarres(cas.source), cas.code) << cas.nom;
}

}  // namespace
