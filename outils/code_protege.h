// Code the filter must not read as markup, hidden from it and then given
// back: the inside of code within a line (`\verb|…|`, `|…|` after
// \MakeShortVerb), where a `%` starts no comment and a `{` opens no group,
// and the @ of names such as \define@key, which make the name whole.
#pragma once

#include <string>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "outils/vocabulaire/definitions.h"

namespace outils {

class CodeProtege {
public:
    explicit CodeProtege(const Definitions& d)
        : enLigne_(d.enLigne), arobases_(d.arobases), dollarsDoubles_(d.dollarsDoubles) {}

    // Before the filtering: each inside and each @ written over with a
    // neutral letter, their code units kept.
    void Cache(AnalyseurLatex::Texte& texte);
    // After: each code unit the filter left as that letter given back. Where
    // the filter left both delimiters of code within a line as they are
    // (`|…|`, or \url|…|, which it does not read), they are masked and the
    // inside is visible but not prose, as the code it stands for; \url's
    // inside is masked, as that of \url{…}. Display maths written $$…$$ is
    // masked, as \[…\] is.
    void Rends(AnalyseurLatex::Texte& filtre) const;

private:
    std::vector<Definitions::EnLigne> enLigne_;
    std::vector<size_t> arobases_;
    std::vector<Definitions::Etendue> dollarsDoubles_;
    std::u16string gardees_;  // the insides with their delimiters, one after the other
};

}  // namespace outils
