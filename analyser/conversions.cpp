// Escaped characters and accents: a backslash followed by a code unit that is not a letter.
#include "analyseur.h"
#include "index_lignes.h"

namespace {

// The rows of CONVERSIONS_DIRECTES by the code unit after the backslash (a
// `\\` or a `\&` costs no row at all), built on first use, after the table.
const IndexLignes& Index() {
    static const IndexLignes index(Analyseur::CONVERSIONS_DIRECTES.data(), Analyseur::CONVERSIONS_DIRECTES.size(), 1,
                                   [](const Analyseur::ConversionDirecte& c) -> const ChaineN& { return c.source; });
    return index;
}

}  // namespace

// Applies one row at pos: masks its source and writes its target over the
// end. Declines, with nothing changed, when the source is not at pos or is
// escaped. The range is not consulted.
bool Analyseur::ConvertisALaPos(const ConversionDirecte& conversion, size_t& pos) {
    ChaineN::Plage plage;
    if (!TrouveALaPos(conversion.source, plage, pos)) return false;
    const size_t p = pos;
    pos = p + conversion.source.Longueur();
    RemplaceIntervalle(p, pos, conversion.cible);
    return true;
}

// At a backslash that has a code unit after it within the range: the bracket
// maths regions first, then the direct conversions in table order.
bool Analyseur::ConvertisCarSpeciaux(size_t& pos) {
    const auto second = static_cast<char16_t>(Lis(pos + 1));
    // A maths row whose opening has another second code unit cannot be at pos.
    for (const Balise& maths : BALISES_MATHS)
        if ((maths.ouvrant.Longueur() < 2 || maths.ouvrant.Vue()[1] == second) && FiltreBaliseALaPos(maths, pos))
            return true;
    for (size_t r : Index().Lignes(second))
        if (ConvertisALaPos(CONVERSIONS_DIRECTES[r], pos)) return true;
    return false;
}
