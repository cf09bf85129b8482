// The language of each stretch of a document, from its switches:
// \selectlanguage{…} (to the next one, or the end of its group),
// \foreignlanguage{…}{…}, the otherlanguage and otherlanguage*
// environments, and polyglossia's \text<lang>{…} and \begin{<lang>}.
// Found on the source text: the filter keeps its length, so its offsets are
// the filtered text's.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "paragraphes.h"

namespace verification {

// A stretch [debut, fin) of the source in the language langue ("en_US"…;
// a name the table does not know stays as written).
struct Region {
    size_t debut = 0;
    size_t fin = 0;
    std::string langue;
};

// In the order of their starts; an inner stretch starts after the one
// around it, and wins over it.
std::vector<Region> TrouveRegions(std::u16string_view source);

// Cuts each paragraph where its language changes (each piece trimmed of
// blanks at its ends); langues gets the language of each piece, principale
// outside every region, and enPhrase whether it is a piece of a sentence
// (a paragraph cut, and the piece not ending a sentence), which only a
// spelling checker can read alone. A stretch inside a sentence that goes
// on after it in the language before it (a quotation of a few words)
// leaves that sentence whole, a placeholder in its place (trous.h), and
// is a piece of its own, after the sentence.
// What the cut tells a caller that keeps the paragraphs: the index of the
// paragraph each piece comes from, and the paragraphs cut, as they were,
// by index (those it left whole are pieces). emprises, when given, holds
// for each paragraph a span of the source that every origin of it lies in
// (its block in the cut): a paragraph whose span lies in one language is
// known whole without reading its origins.
struct CoupeParLangue {
    std::vector<size_t> de;
    std::vector<std::pair<size_t, Paragraphe>> coupes;
};
void DecoupeParLangue(const std::vector<Region>& regions, const std::string& principale,
                      std::vector<Paragraphe>& paragraphes, std::vector<std::string>& langues,
                      std::vector<bool>& enPhrase, CoupeParLangue* coupe = nullptr,
                      const std::vector<Etendue>* emprises = nullptr);

}  // namespace verification
