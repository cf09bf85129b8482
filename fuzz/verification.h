// The checks of one fuzz input, shared by the libFuzzer target and its replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace verification {

// The input bytes as UTF-16 code units, two bytes each, low byte first, so
// that every code unit (lone surrogates, the mask itself) can reach the
// filter. An odd last byte is dropped.
std::u16string DecodeUnites(const uint8_t* octets, size_t taille);

// Filters source, checks the result with aide::VerifieInvariants, and checks
// that a second run over the same source, filtered in parts cut at places
// the input picks, gives the same text and styles (the filter keeps no state
// between calls, and the parts join exactly). Empty when every check holds.
std::string VerifieFiltre(std::u16string_view source);

// The fuzzing dictionary: every string of the tables that the scanner
// compares with the text, encoded as VerifieFiltre's inputs are, one
// libFuzzer entry per line.
std::string DonneDictionnaire();

}  // namespace verification
