// From filtered text to the checker's prose and back: paragraphs, prose, and
// the map from every prose code unit to the source span it stands for.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/chaine_attributs.h"

namespace verification {

// A source span [debut, fin) in UTF-16 code units.
struct Etendue {
    size_t debut = 0;
    size_t fin = 0;
    bool operator==(const Etendue&) const = default;
};

// One paragraph as a checker reads it. prose[i] stands for the source span
// origines[i]; horsProse[i] tells that it is visible but not prose. item:
// it starts at a list item (\item), which need not start with a capital.
struct Paragraphe {
    std::u16string prose;
    std::vector<Etendue> origines;
    std::vector<bool> horsProse;
    bool item = false;
};

// Splits the filtered text at the paragraph breaks the filter leaves (two
// line feeds, or CR LF CR LF, adjacent in the text with its masks) and
// builds each paragraph's prose: masks dropped, runs of whitespace made one
// space, the ends trimmed. A character the filter wrote in place of a LaTeX
// spelling stands for the whole spelling. source is the text before
// filtering (same length). Empty paragraphs are left out. A break that
// starts inside one of the source spans sansCoupure (in order) does not
// cut: it is a blank. A paragraph after the break the filter writes over
// \item's name starts at a list item; the item's label is left out when
// it holds no letter nor digit (\item[--]): a mark, not words.
std::vector<Paragraphe> DecoupeEnParagraphes(std::u16string_view source,
                                             const kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>& filtre,
                                             const std::vector<Etendue>& sansCoupure = {});

// The same cut from debut, a position where a paragraph starts (0, or the
// end of a break), the paragraphs appended to paragraphes and the span of
// each in the filtered text to blocs: from its start to the end of the break
// after it. Before each paragraph after the first, continuer(its start)
// tells whether to go on. Gives where it stopped: the start of the paragraph
// not cut, or past the end of the text. plages: the runs of filtre's bits.
size_t DecoupeDepuis(std::u16string_view source, std::u16string_view filtre,
                     const std::vector<kvo::PlageAttribut>& plages, const std::vector<Etendue>& sansCoupure,
                     size_t debut, const std::function<bool(size_t)>& continuer, std::vector<Paragraphe>& paragraphes,
                     std::vector<Etendue>& blocs);

// The source span of the prose range [debut, fin). False when the range
// lies wholly on text marked not-prose, the blanks in it aside (" -x"
// before a code word), or outside the prose.
bool RameneALaSource(const Paragraphe& paragraphe, size_t debut, size_t fin, Etendue& etendue);

// UTF-16 offset, in s, of the code point at index point (s.size() past the end).
// Walks s from its start: for one offset.
size_t PointVersUnite(std::u16string_view s, size_t point);

// The same for many offsets into one text: built in one pass over s, then
// each Donne walks at most PAS code points.
class PointsEnUnites {
public:
    explicit PointsEnUnites(std::u16string_view s);
    size_t Donne(size_t point) const;

private:
    static constexpr size_t PAS = 64;
    std::u16string_view s_;
    std::vector<size_t> unites_;  // unites_[k]: PointVersUnite(s, k * PAS)
};

}  // namespace verification
