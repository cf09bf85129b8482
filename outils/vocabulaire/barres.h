// Short verbatim that a document uses without setting it up itself.
#pragma once

#include <string_view>

namespace outils {

// Whether source writes code between bars as short verbatim (`the |mindmap|
// library`, `|pdftex| or |tex|`) though none of its commands makes `|` do so:
// the manual's class or package does, or the root document of a chapter. The
// sign is the bars' own use: at least four pairs `|…|` on one line, outside
// comments and maths, each set apart like a word (a blank or an opening before
// it, a blank or a punctuation mark after it, no blank just inside, shorter
// than 200 code units), and those pairs hold at least half of the bars
// outside maths. A bar in a table's column format (`{|l|c|}`) or an absolute
// value in maths is none of them.
bool EcritDuCodeEntreBarres(std::u16string_view source);

}  // namespace outils
