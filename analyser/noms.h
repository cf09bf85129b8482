// The names the filter knows after a backslash, looked up in place.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "analyseur.h"

// What one name means: its row of COMMANDES and its value in SYMBOLES, each
// null when the name is not in that table.
struct SensDuNom {
    const Analyseur::Commande* commande = nullptr;
    const ChaineN* symbole = nullptr;
};

// The meaning of nom, or null when neither table holds it. One short hash
// and one comparison: nothing is allocated.
const SensDuNom* TrouveNom(std::u16string_view nom);

// A short hash of a command name: the first and the last four code units,
// read as two words, and the length; never 0, which marks an empty slot.
inline uint32_t HacheNom(std::u16string_view nom) {
    const size_t n = nom.size();
    uint64_t debut = 0, fin = 0;
    if (n >= 4) {
        std::memcpy(&debut, nom.data(), sizeof debut);
        std::memcpy(&fin, nom.data() + n - 4, sizeof fin);
    } else {
        for (char16_t u : nom) debut = (debut << 16) | u;
    }
    const uint64_t h = (debut * 0x9E3779B97F4A7C15u) ^ (fin * 0xC2B2AE3D27D4EB4Fu) ^ n;
    return static_cast<uint32_t>(h >> 32) | 1u;
}
