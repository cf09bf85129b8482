// Grammalecte (French grammar, spelling and typography), driven through
// worker processes of our own that speak JSON lines.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "constatations.h"

namespace verification {

struct OptionsGrammalecte {
    std::vector<std::string> pythons;  // interpreters to try, in order
    std::string script;                // grammalecte_worker.py
    unsigned travailleurs = 1;         // worker processes, paragraphs go to them in parallel
    std::chrono::milliseconds delai{60000};  // for one paragraph; a worker slower than that is killed
};

// Starts the workers with the first interpreter that can load Grammalecte.
// Throws ErreurVerificateur, naming the missing package, when none can.
std::unique_ptr<Verificateur> CreeVerificateurGrammalecte(const OptionsGrammalecte& options);

// The worker script: $FILTRE_LATEX_GRAMMALECTE_WORKER, else next to the
// running program, else where the sources were at build time.
std::string TrouveScriptGrammalecte();

}  // namespace verification
