// Test helpers: the invariants every filter result must keep, whatever the source.
#pragma once

#include <string>
#include <string_view>

#include "analyser/analyseur.h"

namespace aide {

// Checks a filter result against its source and gives an empty string when
// it holds, else a message naming the first fault:
// - the length is that of the source;
// - every attribute is made of the five style bits only;
// - every code unit is the source's code unit at that position, the mask,
//   or part of a replacement that ends a span whose other code units are
//   masked. A replacement is one of the values the tables can write, at the
//   end of a source form that writes it:
//   . a row of CONVERSIONS_DIRECTES or AUTRES_CONVERSIONS, or a SYMBOLES
//     entry (source `\` + name): the source holds that form right there, its
//     target ends where the form ends, and the code units of the form before
//     the target are masked (none for `\=/`, `~`, a quote);
//   . ESPACE over the last code unit of a whitespace run: the source holds
//     whitespace there (the rest of the run, if any, is masked);
//   . SAUT_DE_PARAGRAPHE at the end of a heading, `\begin`, `\end` or a
//     hidden region: at least one masked code unit before it (the backslash
//     at least).
// A run can be explained by more than one reading: the check succeeds when
// one reading explains the whole text.
std::string VerifieInvariants(std::u16string_view source, const ChaineTemplateAvecAttributs<ChaineN>& resultat);

}  // namespace aide
