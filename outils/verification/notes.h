// Footnotes and margin notes: a note's text is checked as a paragraph of
// its own, and the sentence around it as one sentence without it. Found on
// the source text, as the language switches are.
#pragma once

#include <string_view>
#include <vector>

#include "paragraphes.h"

namespace verification {

// Source spans of a note: emprise from its command's backslash to the
// brace that closes its text, texte the text inside the braces.
struct Note {
    Etendue emprise;
    Etendue texte;
};

// The notes of source (\footnote, \footnotetext, \marginpar, \marginnote,
// \thanks, \todo; options in brackets before the text skipped), outside
// comments, in the order of their starts, those inside another among them.
std::vector<Note> TrouveNotes(std::u16string_view source);

// Where the filter's paragraph break in front of a note's text must not
// cut the sentence around it: from each command to its text.
std::vector<Etendue> DevantLesNotes(const std::vector<Note>& notes);

// Each paragraph that holds notes, or part of one, becomes the paragraph
// without them (a blank doubled at the join made one), followed by the
// text of each note as a paragraph of its own; a note inside another is
// part of its text. A paragraph left empty is left out. filtre: the
// filtered text, which tells whether a blank follows a note.
void SorsLesNotes(const std::vector<Note>& notes, std::u16string_view filtre, std::vector<Paragraphe>& paragraphes);

}  // namespace verification
