// Code the filter must not read as markup, hidden from it and then given
// back, and what the filter reads as text but is layout. Hidden: the inside
// of code within a line (`\verb|…|`, `|…|` after \MakeShortVerb), where a
// `%` starts no comment and a `{` opens no group; the @ of names such as
// \define@key, which make the name whole; the second backslash of a line
// break before a } (`\\}`), which the filter would take for the brace's
// escape.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "outils/vocabulaire/definitions.h"

namespace outils {

class CodeProtege {
public:
    explicit CodeProtege(CodeDuTexte code) : code_(std::move(code)) {}

    // Before the filtering: each of them written over with a neutral letter,
    // their code units kept.
    void Cache(AnalyseurLatex::Texte& texte);
    // After: each code unit the filter left as that letter given back. Where
    // the filter left both delimiters of code within a line as they are
    // (`|…|`, or \url|…|, which it does not read), they are masked and the
    // inside is visible but not prose, as the code it stands for; \url's
    // inside is masked, as that of \url{…}. Display maths written $$…$$ is
    // masked, as \[…\] is, and so is a group that holds a list of key=value
    // settings (cles_valeurs.h). The star and spacing of a line break (\\[2pt])
    // are masked, and a cell's & left visible is a space between cells.
    void Rends(AnalyseurLatex::Texte& filtre) const;

private:
    CodeDuTexte code_;
    std::u16string gardees_;  // the insides with their delimiters, one after the other
};

}  // namespace outils
