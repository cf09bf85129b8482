// Groups and the scanner: braces, brackets, escapes, unclosed groups, depth.
#include "cas.h"

namespace {

// Braces are masked only as group delimiters: a stray } in running text stays. A group left open
// runs to the end of the text and its last code unit is masked in place of the closing, so ab{cd
// loses its d.
const Cas CAS_GROUPES[] = {
    {"vide", u"", "", ""},
    {"accolades", u"{abc}", "▪abc▪", ""},
    {"imbrique", u"{a{b}c}", "▪a▪b▪c▪", ""},
    {"accolade echappee", u"{a\\}b}", "▪a▪}b▪", ""},
    {"accolade apres double barre", u"{a\\\\}b}", "▪a▪\\}b▪", ""},
    {"crochet dans accolades", u"{a[b}", "▪a[b▪", ""},
    {"texte courant", u"x}y [1]", "x}y [1]", ""},
    {"non ferme", u"ab{cd", "ab▪c▪", ""},
    {"accolade finale", u"ab{", "ab▪", ""},
    {"groupe vide", u"{}", "▪▪", ""},
    {"dollar echappe", u"\\\\$", "▪\\$", ""},
};

CAS_DE_FILTRE(Groupes, CAS_GROUPES);

}  // namespace
