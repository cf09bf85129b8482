// Escaped characters and accents after a backslash, and typographic runs.
#include "cas.h"

namespace {

// The result stands at the end of the form it replaces, with masks before it: \'{E} is five code
// units, so four masks and then É. A form as long as its result, such as \=/, leaves no mask. A
// pair with no conversion, such as \'a, loses only its backslash, and its apostrophe stays
// straight.
const Cas CAS_CONVERSIONS[] = {
    {"accent aigu", u"\\'etait", "▪▪était", ""},
    {"accent aigu majuscule", u"\\'E", "▪▪É", ""},
    {"accent entre accolades", u"\\'{E}", "▪▪▪▪É", ""},
    {"accent sans ligne", u"\\'a", "▪'a", ""},
    {"trait d'union visible", u"\\-/", "▪▪-", ""},
    {"coupure possible", u"a\\-b", "a▪▪b", ""},
    {"correction italique", u"\\/", "▪▪", ""},
    {"arobase", u"\\@", "▪▪", ""},
    {"egal entoure", u"\\=/", " = ", ""},
    {"espace fine", u"\\,", "▪\u2009", ""},
    {"i sans point trema", u"\\\"\\i", "▪▪▪ï", ""},
    {"i sans point entre accolades", u"\\^{\\i}", "▪▪▪▪▪î", ""},
    {"circonflexe seul", u"\\^{}", "▪▪▪^", ""},
    {"tilde seul", u"\\~{}", "▪▪▪~", ""},
    {"forme coupee en fin de texte", u"\\'", "▪'", ""},
    {"accent apres double barre", u"\\\\\\'e", "▪\\▪'e", ""},
    {"esperluette", u"\\&", "▪&", ""},
    {"accolade echappee", u"\\{x\\}", "▪{x▪}", ""},
    {"double barre", u"a\\\\b", "a▪\\b", ""},
    {"barre finale", u"a\\", "a\\", ""},
};

// The longest run is taken first, from the left: four hyphens give an em dash and a lone hyphen,
// three apostrophes a double quote and a single one. The character after a backslash is exempt, so
// in \\'' the first apostrophe stays straight and only the second is curled.
const Cas CAS_TYPOGRAPHIE[] = {
    {"tiret cadratin", u"a---b", "a▪▪—b", ""},
    {"tiret demi cadratin", u"a--b", "a▪–b", ""},
    {"guillemets anglais", u"``a''", "▪“a▪”", ""},
    {"apostrophes simples", u"`a'", "‘a’", ""},
    {"chevrons", u"<<a>>", "▪«a▪»", ""},
    {"tilde insecable", u"a~b", "a\u00A0b", ""},
    {"quatre tirets", u"----", "▪▪—-", ""},
    {"trois apostrophes", u"'''", "▪”’", ""},
    {"apostrophe francaise", u"l'arbre", "l’arbre", ""},
    {"trois chevrons", u"<<<", "▪«<", ""},
    {"apostrophes apres double barre", u"\\\\''", "▪\\'’", ""},
    {"tilde echappe", u"\\~x", "▪~x", ""},
    {"signes seuls", u"a - b <c> d", "a - b <c> d", ""},
};

CAS_DE_FILTRE(Conversions, CAS_CONVERSIONS);
CAS_DE_FILTRE(Typographie, CAS_TYPOGRAPHIE);

}  // namespace
