// The constant strings and records shared by the handlers.
#include "analyseur.h"

const ChaineN Analyseur::ACCOLADES(u"{}");
const ChaineN Analyseur::CROCHETS(u"[]");
// TraiteCommande checks the name's length as a literal before comparing, 5 here and 3 for MOT_END,
// so a new spelling must change both.
const ChaineN Analyseur::MOT_BEGIN(u"begin");
const ChaineN Analyseur::MOT_END(u"end");
const ChaineN Analyseur::ESPACE(u" ");
// The same LF LF pair that TraiteBlancs keeps as a paragraph break.
const ChaineN Analyseur::SAUT_DE_PARAGRAPHE(u"\n\n");
const Analyseur::Commande Analyseur::COMMANDE_GROUPE{ChaineN(), 0, 0};
const Analyseur::Commande Analyseur::COMMANDE_INDICE{ChaineN(), 0, STYLE_INDICE};
const Analyseur::Commande Analyseur::COMMANDE_EXPOSANT{ChaineN(), 0, STYLE_EXPOSANT};
