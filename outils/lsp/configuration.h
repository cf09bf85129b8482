// The server's settings, as clients send them (initializationOptions,
// workspace/didChangeConfiguration, workspace/configuration): the keys of
// the project file and of check's options, and when to check. "root":
// false reads each file alone, as check's --no-root.
//
//   {"language": "fr", "checkers": "all", "disable": ["RULE"], "words": "mots.txt",
//    "dictionary": "fr_FR", "python": "/usr/bin/python3", "jobs": 2,
//    "check": "edit" | "save" | "manual", "debounce": 150, "root": true,
//    "severity": {"spelling": "warning", "grammar": "warning", "typography": "information", "style": "hint"}}
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "outils/verification/verification.h"

namespace lsp {

enum class Moment { Edition, Enregistrement, Manuel };

struct Configuration {
    Configuration() { o.reposHarper = 60; }  // a worker of 400 MB, seldom needed after the first check
    verification::OptionsVerification o;  // language, checkers, disable, words…
    Moment moment = Moment::Edition;
    unsigned attenteMs = 150;  // the debounce after an edit
    std::map<std::string, int> severites = {{"spelling", 2}, {"grammar", 2}, {"typography", 3}, {"style", 4}};
};

// Reads the keys of settings over c, each key given replacing the default.
// Unknown keys are left alone; a key of the wrong type gives false with a
// message naming it, c then unchanged.
bool LisConfiguration(const nlohmann::json& settings, Configuration& c, std::string& erreur);

// spelling, grammar, typography or style, from the checker's rule id.
std::string GenreDeRegle(const std::string& verificateur, const std::string& regle);

}  // namespace lsp
