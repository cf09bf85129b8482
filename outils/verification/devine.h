// The language of a document that names none, guessed from its prose.
#pragma once

#include <string>
#include <vector>

#include "paragraphes.h"

namespace verification {

// "fr" or "en_US", by which language's most frequent short words (le, de,
// est… against the, of, is…) the prose holds more of; empty when it holds
// too few of either to tell.
std::string DevineLangue(const std::vector<Paragraphe>& paragraphes);

}  // namespace verification
