// The rows of a table that can match at a position, found by one code unit.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "host/chaine_n.h"

// For each value of the code unit at a fixed offset of a row's source, the
// rows whose source has that unit there, in table order: one list per ASCII
// code unit and a last one for every other code unit. A source too short to
// reach the offset goes in every list. Trying the rows of one list, in order,
// finds the same first row that applies as trying the whole table.
class IndexLignes {
public:
    template <class Ligne, class Source>
    IndexLignes(const Ligne* lignes, size_t nombre, size_t decalage, Source source) : decalage_(decalage) {
        for (size_t r = 0; r < nombre; ++r) {
            const kvo::ChaineN& s = source(lignes[r]);
            if (s.Longueur() <= decalage) {
                for (auto& liste : listes_) liste.push_back(r);
            } else {
                listes_[Case(s.Vue()[decalage])].push_back(r);
            }
        }
    }
    // The rows that can match where u stands at the offset.
    const std::vector<size_t>& Lignes(char16_t u) const { return listes_[Case(u)]; }
    size_t Decalage() const { return decalage_; }

private:
    static size_t Case(char16_t c) { return c < 128 ? c : 128; }
    size_t decalage_;
    std::array<std::vector<size_t>, 129> listes_;
};
