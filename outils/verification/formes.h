// Words a dictionary does not list that are not misspellings: French
// inclusive writing (étudiant·e·s) and roman numerals (XIX, iii, XIVᵉ).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace verification {

// The middle dot of inclusive writing, which joins the parts of a word.
constexpr char16_t POINT_MEDIAN = u'\u00B7';

// A roman numeral in its standard form (XIV, not IIII nor IC): upper case,
// with an ordinal ending or not (XIXe, Ier, XIVᵉ, XIXth; of one letter, I, V
// and X only: Le and Ce are words), or lower case made of i, v and x only
// (iii, xiv: the numbering of items and pages), so that mix, dix or cd stay
// words. A possessive 's and trailing apostrophes are left out.
bool EstChiffreRomain(std::u16string_view mot);

// A letter that stands for a number, with a raised ordinal ending: the iᵉ
// line, the nᵉ term, the kᵗʰ item (i\ieme, n\up{e}). Typed endings (ie,
// ne) are words or typos.
bool EstOrdinalDUneLettre(std::u16string_view mot);

// A word (UTF-8) cut by middle dots, stem·ending·ending, accepted when its
// endings are those of inclusive writing (e, s, es, rice, euse, ne…) and
// connu knows its stem (étudiant·e·s, acteur·rices) or the stem with every
// ending (tou·te·s: toutes); or when every part is a word of two letters
// or more that connu knows (ceux·celles, il·elle). False without a middle
// dot.
bool EstEcritureInclusive(std::string_view mot, const std::function<bool(const std::string&)>& connu);

}  // namespace verification
