// Superscripts and subscripts: the operator is masked, the operand styled.
#include "cas.h"

namespace {

// Without braces the operand is a single code unit, even a space: in x^10 only the 1 is styled.
// For \alpha the style covers the five code units after the backslash, though only the last one
// shows. An operator that ends its group or the text has no operand and stays visible.
const Cas CAS_INDICES[] = {
    {"exposant", u"x^2", "x▪2", "  4"},
    {"indice", u"H_2O", "H▪2O", "  8 "},
    {"un seul chiffre", u"x^10", "x▪10", "  4 "},
    {"groupe", u"x_{i,j}", "x▪▪i,j▪", "   888 "},
    {"groupe vide", u"x^{}", "x▪▪▪", ""},
    {"imbrique", u"x^{a^b}", "x▪▪a▪b▪", "   444 "},
    {"symbole", u"x^\\alpha", "x▪▪▪▪▪▪α", "   44444"},
    {"commande propre", u"x^\\mathrm{T}", "x▪▪▪▪▪▪▪▪▪T▪", ""},
    {"caractere echappe", u"x^\\%", "x▪▪%", ""},
    {"espace", u"x^ 2", "x▪ 2", "  4 "},
    {"double", u"x^^2", "x▪^2", "  4 "},
    {"dernier du groupe", u"{a^}", "▪a^▪", ""},
    {"dernier du texte", u"a_", "a_", ""},
    {"dans le texte", u"file_name", "file▪name", "     8   "},
    {"operande dollar", u"x^$y", "x▪$y", "  4 "},
    {"groupe non ferme", u"x^{ab", "x▪▪a▪", "   4 "},
};

CAS_DE_FILTRE(Indices, CAS_INDICES);

}  // namespace
