// The options of the command line, parsed with CLI11.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lecture.h"

namespace CLI {
class App;
}

namespace outils {

// What says which files are read and how: shared by every subcommand that
// reads LaTeX files.
struct OptionsEntrees {
    std::vector<std::string> fichiers;  // "-" is standard input
    Codage codage = Codage::Auto;
    bool recursif = false;
    unsigned taches = 0;  // 0: one per core
    bool silencieux = false;
};

struct OptionsFiltre {
    OptionsEntrees entrees;
    std::string format = "text";  // text, json or html
    bool joli = false;            // indented JSON
    std::string sortie;           // empty: standard output
};

// Adds FILE..., --encoding, -r, -j and -q to app.
void AjouteOptionsEntrees(CLI::App& app, OptionsEntrees& options);

// Parses the command line of the filter. Gives the exit code when the
// program must stop at once (0 after --help or --version, 2 on a usage
// error, with its message on standard error), nothing otherwise.
std::optional<int> AnalyseOptions(int argc, const char* const* argv, OptionsFiltre& options);

}  // namespace outils
