// Test helpers: building long texts.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "host/utf.h"

namespace aide {

// motif, n times over.
inline std::u16string Repete(std::u16string_view motif, size_t n) {
    std::u16string s;
    s.reserve(motif.size() * n);
    for (size_t i = 0; i < n; ++i) s += motif;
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
