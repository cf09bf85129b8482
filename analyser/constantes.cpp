// The constant strings and records shared by the handlers.
#include "analyseur_latex.h"

const ChaineN AnalyseurLatex::ACCOLADES(u"{}");
const ChaineN AnalyseurLatex::CROCHETS(u"[]");
const ChaineN AnalyseurLatex::MOT_BEGIN(u"begin");
const ChaineN AnalyseurLatex::MOT_END(u"end");
const ChaineN AnalyseurLatex::ESPACE(u" ");
const ChaineN AnalyseurLatex::SAUT_DE_PARAGRAPHE(u"\n\n");
const AnalyseurLatex::Commande AnalyseurLatex::COMMANDE_GROUPE{ChaineN(), 0, 0};
const AnalyseurLatex::Commande AnalyseurLatex::COMMANDE_INDICE{ChaineN(), 0, STYLE_INDICE};
const AnalyseurLatex::Commande AnalyseurLatex::COMMANDE_EXPOSANT{ChaineN(), 0, STYLE_EXPOSANT};
