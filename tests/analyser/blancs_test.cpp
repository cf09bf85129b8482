// Whitespace: runs collapse to one space at their end, paragraph breaks stay.
#include "cas.h"

namespace {

// Each row gives a name, a source, the expected view and the expected styles, an empty last string
// meaning no style. The view keeps the length of the source: three spaces become two masks and one
// space. A paragraph break needs adjacent line ends, so "\n \n" collapses like plain spaces, while
// in "\n\r\n\r\n" the first line feed becomes a space and the CR LF pairs stay.
const Cas CAS_BLANCS[] = {
    {"espace", u"a x", "a x", ""},
    {"trois espaces", u"a   x", "a▪▪ x", ""},
    {"tabulation", u"a\tx", "a x", ""},
    {"saut de ligne", u"a\nx", "a x", ""},
    {"cr lf", u"a\r\nx", "a▪ x", ""},
    {"ligne puis indentation", u"a \n\t\tx", "a▪▪▪ x", ""},
    {"paragraphe lf", u"a\n\nx", "a\n\nx", ""},
    {"paragraphe cr lf", u"a\r\n\r\nx", "a\r\n\r\nx", ""},
    {"quatre lf", u"a\n\n\n\nx", "a\n\n\n\nx", ""},
    {"espaces avant paragraphe", u"a  \n\nx", "a▪ \n\nx", ""},
    {"espace apres paragraphe", u"a\n\n x", "a\n\n x", ""},
    {"ligne d'un espace", u"a\n \nx", "a▪▪ x", ""},
    {"espaces finaux", u"a  ", "a▪ ", ""},
    {"lf final", u"a\n", "a ", ""},
    {"dans un argument", u"\\emph{a  b}  c", "▪▪▪▪▪▪a▪ b▪▪ c", "      1111    "},
    {"paragraphe a cheval sur la fin du groupe", u"{a\n}\nb", "▪a ▪ b", ""},
    {"cr lf cr incomplet", u"a\r\n\r", "a▪▪ ", ""},
    {"lf puis cr lf cr lf", u"a\n\r\n\r\nx", "a \r\n\r\nx", ""},
    {"insecable non blanc", u"a\u00A0\u2009\u202Fb", "a\u00A0\u2009\u202Fb", ""},
};

CAS_DE_FILTRE(Blancs, CAS_BLANCS);

}  // namespace
