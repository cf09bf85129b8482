// Paths of TikZ a manual writes out for its reader through its own macros:
// `\BS{draw} (0,0) -- (1,1) pic \AC{dfr};`, where `\BS{draw}` prints
// `\draw`. Code, though no command of the text runs it.
//
// The rows that run to a semicolon (Vocabulaire::Commande::chemin) hide a
// path only when its command is written as such. Here a path starts at a
// brace group that names such a command, right after a command
// (`\BS{draw}`, `\cs{\pic}`, `\textbackslash{draw}`), and goes on with
// nothing but the pieces of a path: coordinates `(…)`, options `[…]`,
// groups, commands, the operators (`--`, `|-`, `+`) and the words of a
// path's syntax (`to`, `pic`, `node`, `at`, `circle`, `cycle`…), line
// breaks `\\` between, up to its `;`, with a coordinate or an option before
// it. Any other word, a paragraph break, the end of the group, a `&` or a
// `$` ends the search with nothing hidden: a sentence that names the
// command keeps its words.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "vocabulaire/definitions.h"

namespace outils {

// Adds to masquees each such path of source, from the command that writes
// its name to the `;` included, in order. estUnChemin tells whether a
// command's name (without the backslash) is that of a path.
void MetsLesCheminsEcrits(std::u16string_view source, const std::function<bool(std::u16string_view)>& estUnChemin,
                          std::vector<CodeDuTexte::Etendue>& masquees);

}  // namespace outils
