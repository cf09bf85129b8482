// A source checked language by language: each paragraph, or piece of one,
// by the checkers of its language.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "verificateurs.h"

namespace verification {

// The checkers of a language (Verificateurs::Pour, or some of them), for
// paragraphs that are pieces of a sentence or not (these only a spelling
// checker reads); throws ErreurVerificateur as Pour does.
using ChoixVerificateurs = std::function<std::vector<Verificateur*>(const std::string& langue, bool enPhrase)>;

// Every finding of s, sorted by position, and in incidents what the
// checkers could not check (as VerifieSource gives them), each paragraph
// checked by pour(its language, whether it is a piece). A language other than s's main one whose
// checkers cannot start is left unchecked, with one notice on standard
// error per language of signalees.
std::vector<Constatation> VerifieChaqueLangue(const OptionsVerification& o, const std::set<std::string>& mots,
                                              const Source& s, const ChoixVerificateurs& pour,
                                              std::set<std::string>& signalees, Incidents& incidents);

}  // namespace verification
