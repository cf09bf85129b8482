// The findings of the filter itself: the openings that run to the end of a
// file without their closing, so that nothing after them is checked as the
// writer meant it.
#pragma once

#include <string_view>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "constatations.h"

namespace verification {

// One finding per opening of source (`filtre-latex/unclosed`, at the
// opening), put among constatations in the order of the source. They are not
// the checkers': no rule disabled and no word list removes them.
void AjouteNonFermees(std::u16string_view source, const std::vector<AnalyseurLatex::Ouverture>& ouvertures,
                      std::vector<Constatation>& constatations);

}  // namespace verification
