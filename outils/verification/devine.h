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

// The same in two steps, for a caller that keeps each paragraph's count:
// the short words of each language in p, then the language of the sums.
struct MotsCourts {
    size_t francais = 0;
    size_t anglais = 0;
};
MotsCourts CompteMotsCourts(const Paragraphe& p);
std::string LangueDesMotsCourts(const MotsCourts& total);

}  // namespace verification
