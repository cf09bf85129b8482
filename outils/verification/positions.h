// Source offsets (UTF-16) to 1-based lines and columns counted in characters.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace verification {

struct LigneColonne {
    size_t ligne = 1;
    size_t colonne = 1;
    bool operator==(const LigneColonne&) const = default;
};

// Lines end at LF; a CR just before it belongs to the line end, so CR LF
// files count as LF files. Columns count code points: a surrogate pair is
// one character.
class Positions {
public:
    explicit Positions(std::u16string_view source);
    LigneColonne Donne(size_t offset) const;
    // The same line, the column counted in UTF-16 code units.
    LigneColonne DonneEnUnites(size_t offset) const;

private:
    std::u16string_view source_;
    std::vector<size_t> debutsLignes_;
};

}  // namespace verification
