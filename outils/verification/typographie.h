// The typography LaTeX does itself: babel's and polyglossia's French add
// the no-break spaces before : ; ! ? and inside « » when typesetting, so a
// plain space (or none) typed there is right.
#pragma once

#include <string>
#include <string_view>

namespace verification {

// True when the source typesets French through babel (a French option) or
// polyglossia (\setmainlanguage or \setotherlanguage{french}) and does not
// switch that spacing off: \frenchsetup{AutoSpacePunctuation=false} (or
// \frenchbsetup), polyglossia's autospacepunctuation=false, or
// \NoAutoSpacing outside any group.
bool EspaceLaPonctuation(std::u16string_view source);

// Grammalecte's rules that ask for the spaces that spacing adds.
bool EstRegleEspacementFrancais(const std::string& regle);

}  // namespace verification
