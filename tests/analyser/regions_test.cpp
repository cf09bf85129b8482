// Delimited regions: inline and displayed maths, hidden environments, comments.
#include "cas.h"

namespace {

// Each row gives a name, the source, the text expected after filtering and the expected styles,
// one letter per code unit, left empty where no style is expected. The filtered text keeps the
// length of the source: \begin{equation} x \end{equation} takes 16 + 3 + 14 = 33 units, hence
// Masques(31) and two line feeds. An unclosed $ masks itself alone and styles what follows,
// whereas an unclosed equation stays masked to the end of the text. In the align row the
// \end{align} right after a double backslash does not close, so the region runs on to the second
// one.
const Cas CAS_REGIONS[] = {
    {"dollar", u"$x^2$", "▪x▪2▪", " ggk "},
    {"crochets maths", u"\\[ a \\]", Masques(7), ""},
    {"equation", u"\\begin{equation} x \\end{equation}", Masques(31) + "\n\n", ""},
    {"equation etoilee", u"\\begin{equation*}x\\end{equation*}y", Masques(31) + "\n\ny", ""},
    {"commentaire", u"% comment\nnext", Masques(9) + " next", ""},
    {"pour cent echappe", u"50\\% de", "50▪% de", ""},
    {"pour cent apres double barre", u"\\\\% x", "▪\\% x", ""},
    {"commentaire fini par une barre", u"a % b\\\nc", "a " + Masques(4) + " c", ""},
    {"commentaire fini par deux barres", u"a %x\\\\\nc", "a " + Masques(4) + " c", ""},
    {"commentaire dans les maths", u"$a % b$\nc", "▪a " + Masques(4) + " c", " gggggggg"},
    {"dollar non ferme", u"a $b c", "a ▪b c", "   ggg"},
    {"equation non fermee", u"\\begin{equation} x", Masques(16) + "\n\n", ""},
    {"crochets non fermes", u"\\[ x", Masques(4), ""},
    {"double dollar", u"$$x$$", "▪▪x▪▪", ""},
    {"dollar echappe dedans", u"$a\\$b$", "▪a▪$b▪", " gggg "},
    {"parentheses maths", u"\\(a\\)", "▪▪a▪▪", "  g  "},
    {"environnement math", u"\\begin{math}a\\end{math}", Masques(12) + "a" + Masques(10),
     "            g          "},
    {"fermant echappe", u"\\begin{align}x\\\\\\end{align}y\\end{align}z", Masques(37) + "\n\nz", ""},
    {"saut de ligne et option", u"\\\\[2pt]", "▪\\[2pt]", ""},
    {"crochet maths echappe", u"\\\\\\[ x \\]", "▪\\▪[ x ▪]", ""},
    {"dollar apres double barre", u"\\\\$x$", "▪\\$x▪", ""},
    {"dollar fermant hors du groupe", u"{$a}$b$", "▪▪a▪▪b▪", "  g  g "},
    {"environnement dans un commentaire", u"%\\begin{equation}\nx", Masques(17) + " x", ""},
    {"environnement hors table", u"\\begin{itemize}x", "▪▪▪▪\n\n" + Masques(9) + "x", ""},
};

CAS_DE_FILTRE(Regions, CAS_REGIONS);

}  // namespace
