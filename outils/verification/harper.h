// Harper (English grammar, spelling and style), harper.js run by Node in
// worker processes of our own that speak JSON lines.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "constatations.h"

namespace verification {

struct OptionsHarper {
    std::string node;            // the Node program
    std::string script;          // harper_worker.mjs
    std::string dossier;         // the folder whose node_modules holds harper.js
    std::string dialecte;        // American, British, Australian, Canadian, Indian
    unsigned travailleurs = 1;   // worker processes, paragraphs go to them in parallel
    std::chrono::milliseconds delai{60000};  // for one paragraph; a worker slower than that is killed
};

// Starts the workers. Throws ErreurVerificateur, saying what to install,
// when they cannot start.
std::unique_ptr<Verificateur> CreeVerificateurHarper(const OptionsHarper& options);

// Harper's dialect for a language code (en_GB: British); American when
// the code names no other.
std::string DialecteHarper(const std::string& langue);

// $FILTRE_LATEX_HARPER_WORKER, else harper_worker.mjs next to the running
// program, else where the sources were at build time.
std::string TrouveScriptHarper();

// $FILTRE_LATEX_HARPER_DIR, else harper/ next to the running program, else
// the sources' folder where `npm ci` installs it.
std::string TrouveDossierHarper();

// $FILTRE_LATEX_NODE, else node or nodejs on $PATH; empty when there is none.
std::string TrouveNode();

}  // namespace verification
