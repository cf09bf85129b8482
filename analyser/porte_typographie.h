// The code units the scanner takes, each listed once, and the gate built
// from the lists: every other test of them (one at a time, sixteen at a time,
// the gate of the typographic conversions) is derived from it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The code units with a case of their own in the scanner's dispatch (TraiteCode).
inline constexpr std::u16string_view PRIS_PAR_LE_BRANCHEMENT = u"\\{$^_";
// The code units that can open a typographic run: the first code units of
// the sources of Analyseur::AUTRES_CONVERSIONS (a static_assert beside them checks it).
inline constexpr std::u16string_view OUVREURS_DE_CONVERSION = u"-`'<>~";
// Whitespace, handed to TraiteBlancs: the code units the character table
// flags INFO_BLANC (a test checks it over every code unit).
inline constexpr std::u16string_view BLANCS = u"\t\n\v\f\r ";

// The bits of the gate: which list names a code unit.
inline constexpr uint8_t PORTE_BRANCHEMENT = 1;
inline constexpr uint8_t PORTE_OUVREUR = 2;
inline constexpr uint8_t PORTE_BLANC = 4;

// Whether every listed code unit is ASCII but NUL, and is listed once in all.
// The sixteen-at-a-time forms rely on it: they pack code units to bytes with
// saturation, so that every non-ASCII unit becomes 0x00 or 0xFF.
constexpr bool ListesBienFormees() {
    std::array<int, 128> fois{};
    for (std::u16string_view liste : {PRIS_PAR_LE_BRANCHEMENT, OUVREURS_DE_CONVERSION, BLANCS})
        for (char16_t c : liste) {
            if (c == 0 || c >= 128) return false;
            if (++fois[c] > 1) return false;
        }
    return true;
}
static_assert(ListesBienFormees());

// Per ASCII code unit, the bits of the lists that name it; 0 for the others.
inline constexpr std::array<uint8_t, 128> PORTE = [] {
    std::array<uint8_t, 128> t{};
    for (char16_t c : PRIS_PAR_LE_BRANCHEMENT) t[c] |= PORTE_BRANCHEMENT;
    for (char16_t c : OUVREURS_DE_CONVERSION) t[c] |= PORTE_OUVREUR;
    for (char16_t c : BLANCS) t[c] |= PORTE_BLANC;
    return t;
}();

// The gate of the typographic conversions: as a constant table it turns most
// prose away in one load.
constexpr bool EstOuvreurDeConversion(char16_t c) { return c < 128 && (PORTE[c] & PORTE_OUVREUR) != 0; }
