// The escaped characters and accents written as a backslash and a non-letter.
//
// Rows are tried in this order and the first that applies wins. The order
// matters at one place only: \-/ must come before \-, which would otherwise
// take its first two code units and leave the slash visible.
#include "analyser/analyseur.h"

namespace {

const Analyseur::ConversionDirecte LIGNES[] = {
    // Special characters, kerning and spacing (rows 0 to 13); an empty target
    // leaves the whole form masked.
    {ChaineN(u"\\^{}"),     ChaineN(u"^")},
    {ChaineN(u"\\~{}"),     ChaineN(u"~")},
    {ChaineN(u"\\@"),       ChaineN(u"")},
    {ChaineN(u"\\-/"),      ChaineN(u"-")},
    {ChaineN(u"\\=/"),      ChaineN(u" = ")},
    {ChaineN(u"\\#"),       ChaineN(u"#")},
    {ChaineN(u"\\$"),       ChaineN(u"$")},
    {ChaineN(u"\\%"),       ChaineN(u"%")},
    {ChaineN(u"\\_"),       ChaineN(u"_")},
    {ChaineN(u"\\{"),       ChaineN(u"{")},
    {ChaineN(u"\\}"),       ChaineN(u"}")},
    {ChaineN(u"\\-"),       ChaineN(u"")},
    {ChaineN(u"\\/"),       ChaineN(u"")},
    {ChaineN(u"\\,"),       ChaineN(u"\u2009")},
    // Accented letters, bare (rows 14 to 39) ...
    {ChaineN(u"\\`a"),      ChaineN(u"\u00E0")},
    {ChaineN(u"\\^a"),      ChaineN(u"\u00E2")},
    {ChaineN(u"\\`e"),      ChaineN(u"\u00E8")},
    {ChaineN(u"\\^e"),      ChaineN(u"\u00EA")},
    {ChaineN(u"\\'e"),      ChaineN(u"\u00E9")},
    {ChaineN(u"\\\"e"),     ChaineN(u"\u00EB")},
    {ChaineN(u"\\^i"),      ChaineN(u"\u00EE")},
    {ChaineN(u"\\\"i"),     ChaineN(u"\u00EF")},
    {ChaineN(u"\\^o"),      ChaineN(u"\u00F4")},
    {ChaineN(u"\\\"o"),     ChaineN(u"\u00F6")},
    {ChaineN(u"\\`u"),      ChaineN(u"\u00F9")},
    {ChaineN(u"\\^u"),      ChaineN(u"\u00FB")},
    {ChaineN(u"\\\"u"),     ChaineN(u"\u00FC")},
    {ChaineN(u"\\`A"),      ChaineN(u"\u00C0")},
    {ChaineN(u"\\^A"),      ChaineN(u"\u00C2")},
    {ChaineN(u"\\`E"),      ChaineN(u"\u00C8")},
    {ChaineN(u"\\^E"),      ChaineN(u"\u00CA")},
    {ChaineN(u"\\'E"),      ChaineN(u"\u00C9")},
    {ChaineN(u"\\\"E"),     ChaineN(u"\u00CB")},
    {ChaineN(u"\\^I"),      ChaineN(u"\u00CE")},
    {ChaineN(u"\\\"I"),     ChaineN(u"\u00CF")},
    {ChaineN(u"\\^O"),      ChaineN(u"\u00D4")},
    {ChaineN(u"\\\"O"),     ChaineN(u"\u00D6")},
    {ChaineN(u"\\`U"),      ChaineN(u"\u00D9")},
    {ChaineN(u"\\^U"),      ChaineN(u"\u00DB")},
    {ChaineN(u"\\\"U"),     ChaineN(u"\u00DC")},
    // ... the dotless i (rows 40 and 41) ...
    {ChaineN(u"\\^\\i"),    ChaineN(u"\u00EE")},
    {ChaineN(u"\\\"\\i"),   ChaineN(u"\u00EF")},
    // ... and the same with the letter in braces (rows 42 to 69).
    {ChaineN(u"\\`{a}"),    ChaineN(u"\u00E0")},
    {ChaineN(u"\\^{a}"),    ChaineN(u"\u00E2")},
    {ChaineN(u"\\`{e}"),    ChaineN(u"\u00E8")},
    {ChaineN(u"\\^{e}"),    ChaineN(u"\u00EA")},
    {ChaineN(u"\\'{e}"),    ChaineN(u"\u00E9")},
    {ChaineN(u"\\\"{e}"),   ChaineN(u"\u00EB")},
    {ChaineN(u"\\^{i}"),    ChaineN(u"\u00EE")},
    {ChaineN(u"\\\"{i}"),   ChaineN(u"\u00EF")},
    {ChaineN(u"\\^{o}"),    ChaineN(u"\u00F4")},
    {ChaineN(u"\\\"{o}"),   ChaineN(u"\u00F6")},
    {ChaineN(u"\\`{u}"),    ChaineN(u"\u00F9")},
    {ChaineN(u"\\^{u}"),    ChaineN(u"\u00FB")},
    {ChaineN(u"\\\"{u}"),   ChaineN(u"\u00FC")},
    {ChaineN(u"\\`{A}"),    ChaineN(u"\u00C0")},
    {ChaineN(u"\\^{A}"),    ChaineN(u"\u00C2")},
    {ChaineN(u"\\`{E}"),    ChaineN(u"\u00C8")},
    {ChaineN(u"\\^{E}"),    ChaineN(u"\u00CA")},
    {ChaineN(u"\\'{E}"),    ChaineN(u"\u00C9")},
    {ChaineN(u"\\\"{E}"),   ChaineN(u"\u00CB")},
    {ChaineN(u"\\^{I}"),    ChaineN(u"\u00CE")},
    {ChaineN(u"\\\"{I}"),   ChaineN(u"\u00CF")},
    {ChaineN(u"\\^{O}"),    ChaineN(u"\u00D4")},
    {ChaineN(u"\\\"{O}"),   ChaineN(u"\u00D6")},
    {ChaineN(u"\\`{U}"),    ChaineN(u"\u00D9")},
    {ChaineN(u"\\^{U}"),    ChaineN(u"\u00DB")},
    {ChaineN(u"\\\"{U}"),   ChaineN(u"\u00DC")},
    {ChaineN(u"\\^{\\i}"),  ChaineN(u"\u00EE")},
    {ChaineN(u"\\\"{\\i}"), ChaineN(u"\u00EF")},
};

}  // namespace

constinit const std::span<const Analyseur::ConversionDirecte> Analyseur::CONVERSIONS_DIRECTES = LIGNES;
