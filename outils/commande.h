// The filter command: reads the files named on the command line, filters
// them and writes them in the chosen format.
#pragma once

#include "options.h"

namespace outils {

// Runs `filtre-latex [OPTIONS] [FILE...]` once its options are parsed;
// gives the exit status.
int LanceFiltre(const OptionsFiltre& options);

}  // namespace outils
