// `filtre-latex check`: filters LaTeX files, runs real checkers on their
// prose and reports each finding at its place in the source.
#pragma once

#include <string>
#include <vector>

#include "masquees.h"
#include "outils/options.h"

namespace CLI {
class App;
}

namespace verification {

struct OptionsVerification {
    outils::OptionsEntrees entrees;
    std::string verificateur;  // grammalecte, hunspell, all; empty: the default for the language
    std::string langue;
    std::string dictionnaire;
    std::vector<std::string> dossiersDictionnaires;
    std::string python;
    std::string fichierMots;
    std::vector<std::string> reglesCoupees;
    std::vector<std::string> reglesActivees;  // rules off by default (babel's French spacing) turned on
    Masquees masquees;                        // the project file's hidden findings
    unsigned travailleurs = 0;
    double delai = 60;  // seconds a worker gets for one paragraph
    unsigned reposHarper = 0;  // seconds unused after which Harper's workers stop, to start again when asked; 0: kept
    std::string format = "text";
    bool prose = false;
    bool silencieux = false;   // -q: neither progress line nor summary
    std::string base;          // --baseline: findings not to report
    std::string nouvelleBase;  // --write-baseline
    std::string racine;       // --root FILE: the root of every FILE
    bool sansRacine = false;  // --no-root: each FILE alone, its inputs not followed
};

// Adds the subcommand `check` to the program's command line; its options
// are read into o.
CLI::App* AjouteVerification(CLI::App& app, OptionsVerification& o);

// Runs `check` once its options are parsed. Exit status: 0 no finding
// (none but those of the baseline, or a baseline written), 1 findings, 2
// usage error, unreadable file or baseline, or no memory, 3 a checker could
// not be started or did not check every paragraph.
int LanceVerification(const OptionsVerification& o);

}  // namespace verification
