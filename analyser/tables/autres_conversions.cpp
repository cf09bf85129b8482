// The typographic runs of ASCII punctuation: dashes, TeX quotes, guillemets, the tie.
//
// Rows are tried in this order and the first that applies wins, so a longer
// run always comes before the shorter run it begins with.
#include "analyser/analyseur.h"
#include "analyser/porte_typographie.h"

const Analyseur::ConversionDirecte Analyseur::AUTRES_CONVERSIONS[NB_AUTRES_CONVERSIONS] = {
    {ChaineN(u"---"), ChaineN(u"\u2014")},
    {ChaineN(u"--"),  ChaineN(u"\u2013")},
    {ChaineN(u"``"),  ChaineN(u"\u201C")},
    {ChaineN(u"''"),  ChaineN(u"\u201D")},
    {ChaineN(u"`"),   ChaineN(u"\u2018")},
    {ChaineN(u"'"),   ChaineN(u"\u2019")},
    {ChaineN(u"<<"),  ChaineN(u"\u00AB")},
    {ChaineN(u">>"),  ChaineN(u"\u00BB")},
    {ChaineN(u"~"),   ChaineN(u"\u00A0")},
};

// The first code units of the sources above, tested before any row is tried.
const ChaineN Analyseur::CARS_AUTRES_CONVERSIONS(OUVREURS_DE_CONVERSION);
