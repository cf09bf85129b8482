// Tables of data written as lines of text, and lines of formulas: no prose.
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
// Also adds, in any text, each line of code that is brace groups alone, in
// pairs of a formula in inline maths and the same formula as a calculator
// reads it, with no markup (`{$x^2$}{x*x}`, `{$\log x$}{x ln 10 ln div}`):
// the arguments of a package's table of values, which a line break has put
// out of reach of the command. From the first brace to the last.
void MetsLesLignesDeDonnees(std::u16string_view source, std::vector<CodeDuTexte::Etendue>& masquees);

}  // namespace outils
