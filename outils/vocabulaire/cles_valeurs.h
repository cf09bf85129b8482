// Lists of key=value settings in a document's groups: code, never prose.
//
// A brace group whose inside is such a list (`{n = 3, axe =
// false}`, a bibliography entry's `{key, author = {…}, title = {…}}`, the
// `{ {doc name = x}, {doc name = y} }` of documentation environments) sets
// options for a macro: whatever command it follows, known or not, and even
// when it stands apart from it after blanks, its words are keys and values.
//
// The inside is read at the group's own level, split at its commas. Each
// item, blanks around it ignored, is empty, a bare key (one word), `key =
// value`, or a group that is itself such a list. A key is one or two words of
// ASCII letters, digits and `-_*/.`, starting with a letter; when it has two
// words, each has two characters or more ("line width", not "soit n"). A
// value is anything balanced, on one line outside its groups, with at most
// three words there. A group is a list when every item reads so and two at
// least are settings (`key = value` or a nested list); a nested list needs
// one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "vocabulaire/definitions.h"

namespace outils {

// A `{` or `[` of a text and its closing, as the pass that pairs them finds
// them.
struct PaireDeGroupes {
    uint32_t ouvrant, fermant;
};

// The outermost brace groups of source that are lists, braces included, in
// the order of the text. paires, sorted by opening, holds every `{` that
// opens a group (none escaped, in a comment or in verbatim) with its
// closing; its brackets are passed over. Brackets are left alone: an option
// is hidden already, and a list in brackets shown as text (`A [B=7, C=12]`)
// is data whose commas would be left dangling. One pass over source, the
// pairs read along with it; outside the groups that may be lists, only the
// pairs are read. Nesting deeper than a bound is read as no list.
std::vector<CodeDuTexte::Etendue> TrouveListesDeCles(std::u16string_view source,
                                                     std::span<const PaireDeGroupes> paires);

}  // namespace outils
