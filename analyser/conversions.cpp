// Escaped characters and accents: a backslash followed by a code unit that is not a letter.
#include <array>
#include <vector>

#include "analyseur_latex.h"

namespace {

// The rows of CONVERSIONS_DIRECTES that can match, by the code unit after the
// backslash, each list in table order: one list per ASCII code unit, and a
// last one for every other code unit. A row shorter than two code units
// would go in every list. Only the rows of one list are tried, so a `\\` or
// a `\&` costs no row at all, and the first row that applies is the same.
class IndexConversions {
public:
    IndexConversions() {
        for (size_t r = 0; r < AnalyseurLatex::NB_CONVERSIONS_DIRECTES; ++r) {
            const ChaineN& source = AnalyseurLatex::CONVERSIONS_DIRECTES[r].source;
            if (source.Longueur() < 2) {
                for (auto& liste : listes_) liste.push_back(r);
            } else {
                listes_[Case(source.Vue()[1])].push_back(r);
            }
        }
    }
    const std::vector<size_t>& Lignes(char16_t second) const { return listes_[Case(second)]; }

private:
    static size_t Case(char16_t c) { return c < 128 ? c : 128; }
    std::array<std::vector<size_t>, 129> listes_;
};

// Built on first use, after the table it reads.
const IndexConversions& Index() {
    static const IndexConversions index;
    return index;
}

}  // namespace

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

// At a backslash that has a code unit after it within the range: the bracket
// maths regions first, then the direct conversions in table order.
bool AnalyseurLatex::ConvertisCarSpeciaux(size_t& pos) {
    const auto second = static_cast<char16_t>(texte[pos + 1]);
    // A maths row whose opening has another second code unit cannot be at pos.
    for (const Balise& maths : BALISES_MATHS)
        if ((maths.ouvrant.Longueur() < 2 || maths.ouvrant.Vue()[1] == second) && FiltreBaliseALaPos(maths, pos))
            return true;
    for (size_t r : Index().Lignes(second))
        if (ConvertisALaPos(CONVERSIONS_DIRECTES[r], pos)) return true;
    return false;
}
