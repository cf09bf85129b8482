// The findings a project hides one by one: a rule in a sentence, as the
// editor's "Hide this finding" writes them to the project file.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "constatations.h"

namespace verification {

// (RULE or CHECKER/RULE, sentence), the sentence as the checkers read it.
using Masquees = std::vector<std::pair<std::string, std::string>>;

// The sentence of the prose that holds [debut, fin): from the end of the
// sentence before to the end of its own, the blanks before it left out.
std::string PhraseDe(std::u16string_view prose, size_t debut, size_t fin);

// Whether c, in the sentence phrase, is one of masquees.
bool EstMasquee(const Masquees& masquees, const Constatation& c, std::string_view phrase);

}  // namespace verification
