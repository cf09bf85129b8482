// AutresConversions: dashes, TeX quotes, guillemets and the no-break tilde.
#include "analyseur.h"
#include "index_lignes.h"
#include "porte_typographie.h"

// Converts the run that starts at pos, trying the rows in order so that the
// longer run wins; only the rows that start with the code unit at pos are
// tried. Declines, with nothing changed, for any other code unit.
bool Analyseur::AutresConversions(size_t& pos) {
    const auto c = static_cast<char16_t>(Lis(pos));
    if (!EstOuvreurDeConversion(c)) return false;
    static const IndexLignes index(AUTRES_CONVERSIONS.data(), AUTRES_CONVERSIONS.size(), 0,
                                   [](const ConversionDirecte& conversion) -> const ChaineN& { return conversion.source; });
    for (size_t r : index.Lignes(c))
        if (ConvertisALaPos(AUTRES_CONVERSIONS[r], pos)) return true;
    return false;
}
