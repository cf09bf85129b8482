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
// one character. Built in one pass over the source; each Donne then takes
// a binary search and a scan of at most PAS code units, however long the
// line.
class Positions {
public:
    explicit Positions(std::u16string_view source);
    LigneColonne Donne(size_t offset) const;
    // The same line, the column counted in UTF-16 code units.
    LigneColonne DonneEnUnites(size_t offset) const;

private:
    static constexpr size_t PAS = 64;
    // Second halves of surrogate pairs in source[0, offset).
    size_t SecondesMoities(size_t offset) const;

    std::u16string_view source_;
    std::vector<size_t> debutsLignes_;
    std::vector<size_t> moities_;  // moities_[k]: SecondesMoities(k * PAS)
};

}  // namespace verification
