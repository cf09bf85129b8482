// Lines and columns of source offsets.
#include "positions.h"

#include <algorithm>

#include "host/utf.h"

namespace verification {
namespace {

bool EstSecondeMoitie(std::u16string_view s, size_t i) { return i > 0 && kvo::EstPaire(s, i - 1); }

}  // namespace

Positions::Positions(std::u16string_view source) : source_(source) {
    debutsLignes_.push_back(0);
    moities_.reserve(source.size() / PAS + 1);
    size_t moities = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        if (i % PAS == 0) moities_.push_back(moities);
        if (source[i] == u'\n') debutsLignes_.push_back(i + 1);
        moities += EstSecondeMoitie(source, i);
    }
    if (source.size() % PAS == 0) moities_.push_back(moities);
}

size_t Positions::SecondesMoities(size_t offset) const {
    size_t n = moities_[offset / PAS];
    for (size_t i = offset / PAS * PAS; i < offset; ++i) n += EstSecondeMoitie(source_, i);
    return n;
}

// The column is one more than the code points that start in the line
// before offset: its code units less the second halves of pairs (a line
// starts after a line feed, never inside a pair).
LigneColonne Positions::Donne(size_t offset) const {
    offset = std::min(offset, source_.size());
    const auto it = std::upper_bound(debutsLignes_.begin(), debutsLignes_.end(), offset) - 1;
    const size_t colonne = 1 + (offset - *it) - (SecondesMoities(offset) - SecondesMoities(*it));
    return {static_cast<size_t>(it - debutsLignes_.begin()) + 1, colonne};
}

LigneColonne Positions::DonneEnUnites(size_t offset) const {
    offset = std::min(offset, source_.size());
    const auto it = std::upper_bound(debutsLignes_.begin(), debutsLignes_.end(), offset) - 1;
    return {static_cast<size_t>(it - debutsLignes_.begin()) + 1, offset - *it + 1};
}

}  // namespace verification
