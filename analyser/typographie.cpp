// AutresConversions: dashes, TeX quotes, guillemets and the no-break tilde.
#include "analyseur_latex.h"
#include "porte_typographie.h"

// Converts the run that starts at pos, trying the rows in order so that the
// longer run wins. Declines, with nothing changed, for any other code unit.
bool AnalyseurLatex::AutresConversions(size_t& pos) {
    if (!EstOuvreurDeConversion(static_cast<char16_t>(texte[pos]))) return false;
    for (const ConversionDirecte& conversion : AUTRES_CONVERSIONS)
        if (ConvertisALaPos(conversion, pos)) return true;
    return false;
}
