// Lines and columns of source offsets.
#include "positions.h"

#include <algorithm>

#include "host/utf.h"
#include "paragraphes.h"

namespace verification {

Positions::Positions(std::u16string_view source) : source_(source) {
    debutsLignes_.push_back(0);
    for (size_t i = 0; i < source.size(); ++i)
        if (source[i] == u'\n') debutsLignes_.push_back(i + 1);
}

LigneColonne Positions::Donne(size_t offset) const {
    offset = std::min(offset, source_.size());
    const auto it = std::upper_bound(debutsLignes_.begin(), debutsLignes_.end(), offset) - 1;
    size_t colonne = 1;
    for (size_t i = *it; i < offset; i += kvo::EstPaire(source_, i) ? 2 : 1) ++colonne;
    return {static_cast<size_t>(it - debutsLignes_.begin()) + 1, colonne};
}

LigneColonne Positions::DonneEnUnites(size_t offset) const {
    offset = std::min(offset, source_.size());
    const auto it = std::upper_bound(debutsLignes_.begin(), debutsLignes_.end(), offset) - 1;
    return {static_cast<size_t>(it - debutsLignes_.begin()) + 1, offset - *it + 1};
}

}  // namespace verification
