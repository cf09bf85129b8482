// Lines and columns of source offsets.
#include "positions.h"

#include <algorithm>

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
    for (size_t i = *it; i < offset; ++i)
        if (source_[i] < 0xDC00 || source_[i] > 0xDFFF || i == *it || source_[i - 1] < 0xD800 || source_[i - 1] > 0xDBFF)
            ++colonne;
    return {static_cast<size_t>(it - debutsLignes_.begin()) + 1, colonne};
}

}  // namespace verification
