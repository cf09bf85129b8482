// The forms of glossary entries and acronyms written over the commands that
// show them: `\gls{cnrs}` reads "CNRS" when the document defines the entry
// (\newacronym, \newglossaryentry, \acro, \DeclareAcronym), where the
// bundled row leaves only a stand-in word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "analyser/vocabulaire.h"
#include "vocabulaire/definitions.h"

namespace outils {

// A form to write over the end of a command's span [debut, fin), in place
// of the stand-in its row writes there.
struct SigleEcrit {
    size_t debut = 0, fin = 0;
    std::u16string substitut;  // the row's stand-in
    std::u16string forme;      // empty: the stand-in hidden
};

// The entries of a file, with those its document's other files define
// (herites, may be null) that it does not: a chapter shows the acronyms
// its root defines.
Sigles AvecLesHerites(Sigles propres, const Sigles* herites);

// The uses in source of glossary and acronym commands (\gls, \Gls, \glspl,
// \acrshort, \acrlong, \acrfull, \ac, \acp, \acl, \acf…) whose rows in
// enVigueur write a stand-in, and whose key sigles holds in the form the
// command shows, when it fits the span: the short form or the entry's name,
// capitalised for \Gls and \Ac, with an s for the plurals; the long form;
// "long (short)" for the full forms.
std::vector<SigleEcrit> TrouveLesSigles(std::u16string_view source, const Sigles& sigles, const Vocabulaire& enVigueur);

// After the filtering: each of them whose stand-in the filter wrote (the
// command stood in prose, not in hidden text) masked, its form written over
// the end of its span, not prose.
void EcrisLesSigles(const std::vector<SigleEcrit>& sigles, AnalyseurLatex::Texte& filtre);

}  // namespace outils
