// Code read verbatim within a line (`\verb|…|`, `|…|` after \MakeShortVerb):
// the filter must not read its inside as markup (a `%` there starts no
// comment, a `{` opens no group), and `|…|` is no markup of its own to the
// filter. Its inside is hidden from the filter, then given back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "outils/vocabulaire/definitions.h"

namespace outils {

class VerbatimsEnLigne {
public:
    explicit VerbatimsEnLigne(std::vector<Definitions::EnLigne> etendues) : etendues_(std::move(etendues)) {}

    // Before the filtering: each inside written over with a neutral letter,
    // its code units kept.
    void Cache(AnalyseurLatex::Texte& texte);
    // After: each code unit the filter left as that letter given back. Where
    // the filter left both delimiters as they are (`|…|`, or \url|…|, which
    // it does not read), they are masked and the inside is visible but not
    // prose, as the code it stands for.
    void Rends(AnalyseurLatex::Texte& filtre) const;

private:
    std::vector<Definitions::EnLigne> etendues_;
    std::u16string gardees_;  // the insides, one after the other
};

}  // namespace outils
