// The gate of the typographic conversions: which ASCII code units can open a run.
#pragma once

#include <array>

// Lists the same code units as Analyseur::CARS_AUTRES_CONVERSIONS
// (a test checks it); as a constant table it turns most prose away in one load.
constexpr std::array<bool, 128> OUVRE_UNE_CONVERSION = [] {
    std::array<bool, 128> t{};
    for (char16_t c : u"-`'<>~")
        if (c != 0) t[c] = true;
    return t;
}();

constexpr bool EstOuvreurDeConversion(char16_t c) { return c < 128 && OUVRE_UNE_CONVERSION[c]; }
