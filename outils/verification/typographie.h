// The typography LaTeX does itself: babel's and polyglossia's French add
// the no-break spaces before : ; ! ? when typesetting, so a plain space (or
// none) typed there is right; inside « » typed as characters babel adds
// them only when told to (\frenchsetup{og=«, fg=»}), else only for \og and
// \fg, and a « typed with no space after it is the writer's.
#pragma once

#include <string>
#include <string_view>

namespace verification {

struct EspacementFrancais {
    bool ponctuation = false;  // before : ; ! ?
    bool guillemets = false;   // inside « »
};

// ponctuation when the source typesets French through babel (a French
// option) or polyglossia (\setmainlanguage or \setotherlanguage{french})
// and does not switch that spacing off: \frenchsetup{AutoSpacePunctuation=
// false} (or \frenchbsetup), polyglossia's autospacepunctuation=false, or
// \NoAutoSpacing outside any group; guillemets when, besides, babel's
// \frenchsetup (or \frenchbsetup) sets og and fg.
EspacementFrancais EspacementDeLaSource(std::u16string_view source);

// Whether a Grammalecte rule asks for a space that e adds.
bool EstRegleEspacementFrancais(const std::string& regle, const EspacementFrancais& e);

}  // namespace verification
