// Environments a document uses that nothing defines and whose names say
// they hold code: hidden whole, as verbatim is.
//
// A class or a package the document loads defines them (`ltx-code` of a
// manual's class, `latexcode`, `bashcode`, `semiverbatim`, `tcboutputlisting`);
// without a row the filter keeps their text as prose, and the code in them
// is checked. A name nothing defines, of ASCII letters, digits, `-` and `*`,
// that holds "code", "listing" or "verbatim", in any case, gets a row that
// hides it whole (lstlisting is hidden by the built-in tables already). An environment
// the document defines keeps the row its definition gives, or none (a box
// of prose called `codeinfo` is prose).
#pragma once

#include <functional>
#include <string_view>

#include "analyser/vocabulaire.h"

namespace outils {

// The rows for the environments of source, opened with `\begin{name}`
// outside comments, for which connu is false and the name says code.
// connu is asked once per distinct name.
Vocabulaire DevineLesEnvironnementsDeCode(std::u16string_view source,
                                          const std::function<bool(std::u16string_view)>& connu);

}  // namespace outils
