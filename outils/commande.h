// The filter command: reads the files named on the command line, filters
// them and writes them in the chosen format.
#pragma once

namespace outils {

// Runs `filtre-latex [OPTIONS] [FILE...]`; gives the exit status.
int LanceFiltre(int argc, const char* const* argv);

}  // namespace outils
