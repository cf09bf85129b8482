// The options of the command line, parsed with CLI11.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lecture.h"
#include "projet.h"

namespace CLI {
class App;
}

namespace outils {

// What says which files are read and how: shared by the filter and every
// subcommand that reads LaTeX files.
struct OptionsEntrees {
    std::vector<std::string> fichiers;  // "-" is standard input
    Codage codage = Codage::Auto;
    bool recursif = false;
    OptionsVocabulaire vocabulaire;  // --vocabulary, --print-vocabulary, --config, --no-config
    bool horsDossier = false;        // --follow-outside: inputs outside the root's folder are followed
};

struct OptionsFiltre {
    OptionsEntrees entrees;
    unsigned taches = 0;  // files filtered in parallel; 0: one per core
    unsigned coeurs = 1;  // the cores of the machine, shared by the files filtered at once
    bool silencieux = false;
    std::string format = "text";  // text, json or html
    bool joli = false;            // indented JSON
    std::string sortie;           // empty: standard output
    bool listeInclusions = false;  // --list-inputs
};

// Adds FILE..., --encoding, -r and the options of the vocabulary to app.
void AjouteOptionsEntrees(CLI::App& app, OptionsEntrees& options);

// The program's command line with the options of the filter, to which
// subcommands are added before it is parsed.
std::unique_ptr<CLI::App> CreeLigneDeCommande(OptionsFiltre& options);

// Parses argv with app. Gives the exit code when the program must stop at
// once (0 after --help or --version, 2 on a usage error, with its message
// on standard error), nothing otherwise. When no subcommand was named,
// options is then complete (defaults filled in).
std::optional<int> AnalyseLigneDeCommande(CLI::App& app, int argc, const char* const* argv, OptionsFiltre& options);

}  // namespace outils
