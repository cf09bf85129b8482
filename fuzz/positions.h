// The checks of `check`'s mapping from filtered text to source positions,
// shared by the libFuzzer target fuzz_positions and its replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace verification {

// Filters source, cuts it into paragraphs as `check` does, and maps the
// findings that constatations encode (four bytes each: a paragraph's code
// point range, two 16-bit numbers, taken modulo the prose's length plus
// two, so that ranges past the end occur) back to the source, to lines and
// columns, each step against a plain reference: code points to code units
// walked from the start of the prose, lines and columns counted from the
// start of the source. Every two bytes also give an offset of the source
// (any unit, inside a surrogate pair too) whose line and column are
// checked the same way. Empty when every check holds.
std::string VerifiePositions(std::u16string_view source, std::string_view constatations);

// A fuzz input: a count byte n, then n findings of four bytes, then the
// source as UTF-16LE code units.
std::string VerifiePositionsEntree(const uint8_t* octets, size_t taille);

}  // namespace verification
