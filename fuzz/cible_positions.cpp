// The libFuzzer target of `check`'s mapping: a source and findings in it,
// mapped back to lines and columns against a plain reference.
#include <cstdio>
#include <cstdlib>

#include "positions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    const std::string defaut = verification::VerifiePositionsEntree(donnees, taille);
    if (!defaut.empty()) {
        std::fprintf(stderr, "mapping broken: %s\n", defaut.c_str());
        std::abort();
    }
    return 0;
}
