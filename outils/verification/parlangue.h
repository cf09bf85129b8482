// A source checked language by language: each paragraph, or piece of one,
// by the checkers of its language.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "verificateurs.h"

namespace verification {

// Every finding of s, sorted by position, and in incidents what the
// checkers could not check (as VerifieSource gives them). nbParagraphes
// gives how many paragraphs of a language the run holds (it bounds the
// workers). A language other than s's main one whose checkers cannot start
// is left unchecked, with one notice on standard error per language of
// signalees.
std::vector<Constatation> VerifieChaqueLangue(const OptionsVerification& o, const std::set<std::string>& mots,
                                              const Source& s, Verificateurs& verificateurs,
                                              const std::function<size_t(const std::string&)>& nbParagraphes,
                                              std::set<std::string>& signalees, Incidents& incidents);

}  // namespace verification
