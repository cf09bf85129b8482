// Directives a document gives the tool in its own comments:
//
//   % filtre-latex: ignore begin     the lines up to `ignore end` are not prose
//   % filtre-latex: ignore end
//   % filtre-latex: disable RULE[, RULE…]   `check` reports no RULE in this file
//
// A directive is a line whose first character other than spaces and tabs is
// `%` (one or more), then `filtre-latex:` and the directive.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/chaine_attributs.h"

namespace outils {

struct CommentairesMagiques {
    // A span [debut, fin) of the source in UTF-16 code units, from the start
    // of the `ignore begin` line to the end of the `ignore end` line, its
    // line feed included; to the end of the text when no `ignore end` closes it.
    struct Region {
        size_t debut = 0;
        size_t fin = 0;
        bool fermee = true;  // closed by `ignore end`
    };
    std::vector<Region> ignorees;
    std::vector<std::string> reglesCoupees;  // as --disable takes them: RULE or CHECKER/RULE
    // "FILE:LINE: …": directives not understood, regions not closed.
    std::vector<std::string> avertissements;

    bool Vides() const { return ignorees.empty() && reglesCoupees.empty() && avertissements.empty(); }
};

// Reads the directives of source; nom names the file in the warnings.
CommentairesMagiques LisCommentairesMagiques(std::u16string_view source, const std::string& nom);

// Hides the ignored regions in filtre, the text filtered from that source
// (same length): every code unit becomes a mask without style, except a
// paragraph break at each end (at the start of the region, and at the end of
// a closed one), so the prose on either side never runs into each other.
void MasqueRegionsIgnorees(kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>& filtre,
                           const std::vector<CommentairesMagiques::Region>& regions);

}  // namespace outils
