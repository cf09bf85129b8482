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
//     name is too short for it. Options after the name (`\x[43]`), a star
//     and empty braces leave a use without an argument. The uses with no
//     word on either side (a line of their own, a table's cell) are hidden
//     as without a row and the others decide; one within a word
//     (P\smaller[3]LAIN) leaves the name without a row.
// A name whose guess is what the filter does without a row gets none.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "analyser/vocabulaire.h"
#include "vocabulaire/definitions.h"

namespace outils {

// What the guesses give: the rows, and the uses of the names given a
// placeholder that stand alone, whose placeholder the filter writes all the
// same and the caller hides again.
struct Devinees {
    struct Seule {
        size_t debut = 0, fin = 0;  // the backslash; past the name and its star
        std::u16string substitut;   // the row's placeholder
    };
    Vocabulaire vocabulaire;
    std::vector<Seule> seules;  // in the order of the text
};

// The rows guessed for the commands of source for which connue is false,
// from their uses outside definitions and code within a line (as
// LisLesDefinitions finds them: a body and `|\x|` are code, not text).
// connue is asked once per distinct name.
Devinees DevineLesInconnues(std::u16string_view source, const std::function<bool(std::u16string_view)>& connue,
                            const std::vector<DefinitionLue>& definitions, const CodeDuTexte& code);

}  // namespace outils
