// A piece of a paragraph with holes: the prose of the paragraph with some
// of its ranges left out, or each filled with a placeholder, every unit
// kept mapped to its source as before. What a footnote and a short foreign
// stretch inside a sentence leave in the sentence around them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "paragraphes.h"

namespace verification {

// What stands for a filled hole, marked not-prose so that nothing is
// reported on it: a number, which Grammalecte and Harper take in the place
// of a noun, an adjective or a verb with no finding (a letter would be read
// for an initial: "a X" wants "an").
inline constexpr std::u16string_view BOUCHON = u"1";

// A prose range [debut, fin) of a paragraph; bouche: filled with BOUCHON,
// else left out.
struct Trou {
    size_t debut = 0;
    size_t fin = 0;
    bool bouche = false;
};

// p without its ranges trous (in order, not overlapping). A filled hole
// keeps the blanks at its ends outside it, and its placeholder stands for
// the source of the whole range. Where a hole left out brings two blanks
// together, one stays; the piece is trimmed of blanks at its ends.
Paragraphe Troue(const Paragraphe& p, const std::vector<Trou>& trous);

// The piece [debut, fin) of p, trimmed of blanks at its ends; it starts at
// p's list item only from p's start.
Paragraphe Morceau(const Paragraphe& p, size_t debut, size_t fin);

}  // namespace verification
