// The report of `check`: one line per finding, as text or JSON.
#pragma once

#include <string>
#include <vector>

#include "constatations.h"
#include "positions.h"

namespace verification {

// FILE:LINE:COLUMN: [checker/rule] message (suggestions: a, b)
std::string FormateTexte(const std::string& fichier, const Positions& positions, const Constatation& c);

// {"file", "line", "column", "end_line", "end_column", "offset", "length",
//  "language", "checker", "rule", "message", "suggestions"}
std::string FormateJson(const std::string& fichier, const Positions& positions, const Constatation& c);

}  // namespace verification
