// What a spelling checker must not read as words: URLs, e-mail addresses,
// file paths and names, identifiers of code (snake_case, std::vector).
#pragma once

#include <string_view>
#include <vector>

#include "paragraphes.h"

namespace verification {

// The ranges of prose (UTF-16) that are such names: each a run without
// blanks or brackets, trailing punctuation left out.
std::vector<Etendue> TrouveAdresses(std::u16string_view prose);

}  // namespace verification
