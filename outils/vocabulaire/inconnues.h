// Commands a document uses that no table, no package file and no definition
// of its own names (a class, a package or another file defines them): rows
// guessed from how the document uses them.
//
// Without a row such a command is hidden whole with its arguments, which
// leaves the sentence around it broken ("au \idx{routage}: les" reads "au :
// les"). The guesses, made once per name from all its uses in the body
// (after \begin{document} when there is one, outside comments and
// definitions):
//   - a brace argument is prose when every use that gives it gives words
//     (letters and digits, spaces, apostrophes, hyphens, ~), some use
//     several, and most uses stand in a line of text rather than on a line
//     of their own; none of them among options ([\x{a b}, y=1]);
//   - a command that never takes an argument or an option and stands between
//     words or punctuation ("de \secu, puis") writes the placeholder "XYZ",
//     not prose, over its name, so that the sentence keeps a word there: one
//     no dictionary holds, with no gender to agree with; " XYZ" when a use
//     is glued to the word before (spacing\mdash e.g.), "X" or " X" when the
//     name is too short for it.
// A name whose guess is what the filter does without a row gets none.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "analyser/vocabulaire.h"
#include "vocabulaire/definitions.h"

namespace outils {

// The rows guessed for the commands of source for which connue is false,
// from their uses outside definitions and code within a line (as
// LisLesDefinitions finds them: a body and `|\x|` are code, not text).
// connue is asked once per distinct name.
Vocabulaire DevineLesInconnues(std::u16string_view source, const std::function<bool(std::u16string_view)>& connue,
                               const std::vector<DefinitionLue>& definitions, const CodeDuTexte& code);

}  // namespace outils
