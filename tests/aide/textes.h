// Test helpers: building long texts.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <vector>

#include "host/chaine_attributs.h"
#include "host/utf.h"

namespace aide {

// The runs of equal non-zero bits, one per code unit given: what
// DonnePlagesAttributs gives for them.
inline std::vector<kvo::PlageAttribut> PlagesDe(const std::vector<unsigned>& bits) {
    std::vector<kvo::PlageAttribut> plages;
    for (size_t i = 0; i < bits.size();) {
        size_t j = i + 1;
        while (j < bits.size() && bits[j] == bits[i]) ++j;
        if (bits[i] != 0) plages.push_back({i, j, bits[i]});
        i = j;
    }
    return plages;
}

// motif, n times over.
inline std::u16string Repete(std::u16string_view motif, size_t n) {
    std::u16string s;
    s.reserve(motif.size() * n);
    for (size_t i = 0; i < n; ++i) s += motif;
    return s;
}

// utf8 as UTF-16 (what it cannot decode left out).
inline std::u16string U16(std::string_view utf8) {
    std::u16string s;
    kvo::DecodeUtf8(utf8, s, nullptr);
    return s;
}

// The UTF-8 file at chemin as UTF-16; empty if it cannot be read or decoded.
inline std::u16string LisUtf8(const std::string& chemin) {
    std::ifstream flux(chemin, std::ios::binary);
    std::ostringstream octets;
    octets << flux.rdbuf();
    std::u16string unites;
    size_t erreur = 0;
    if (!kvo::DecodeUtf8(octets.str(), unites, &erreur)) unites.clear();
    return unites;
}

}  // namespace aide
