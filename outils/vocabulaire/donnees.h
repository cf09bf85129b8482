// Tables of data written as lines of text: no prose.
#pragma once

#include <string_view>
#include <vector>

#include "vocabulaire/definitions.h"

namespace outils {

// A table of data is a text whose lines of code are, three in four at least
// (and so all along the text, a few lines aside) and ten at least, a line of
// data: a first column of one item, two blanks
// or more, a second column, and a `%` right after it that ends the line
// (`appendice           append.%`), as a table read by a definition body
// is written (a list of abbreviations for a macro that looks them up). In
// such a text, adds to masquees each data line's columns, in order. A line of
// prose has no such shape; ten of them together are code.
void MetsLesLignesDeDonnees(std::u16string_view source, std::vector<CodeDuTexte::Etendue>& masquees);

}  // namespace outils
