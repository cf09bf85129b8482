// Escaped characters and accents: a backslash followed by a code unit that is not a letter.
#include "analyseur_latex.h"

// Applies one row at pos: masks its source and writes its target over the
// end. Declines, with nothing changed, when the source is not at pos or is
// escaped. The range is not consulted.
bool AnalyseurLatex::ConvertisALaPos(const ConversionDirecte& conversion, size_t& pos) {
    ChaineN::Plage plage;
    if (!TrouveALaPos(conversion.source, plage, pos)) return false;
    const size_t p = pos;
    pos = p + conversion.source.Longueur();
    RemplaceIntervalle(p, pos, conversion.cible);
    return true;
}

// At a backslash: the bracket maths regions first, then the direct
// conversions in table order.
bool AnalyseurLatex::ConvertisCarSpeciaux(size_t& pos) {
    if (FiltreBalisesALaPos(pos, BALISES_MATHS, BALISES_MATHS + 2)) return true;
    for (const ConversionDirecte& conversion : CONVERSIONS_DIRECTES)
        if (ConvertisALaPos(conversion, pos)) return true;
    return false;
}
