// The libFuzzer target: any bytes, read as UTF-16 code units, filtered and checked.
#include <cstdio>
#include <cstdlib>

#include "verification.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    const std::string defaut = verification::VerifieFiltre(verification::DecodeUnites(donnees, taille));
    if (!defaut.empty()) {
        std::fprintf(stderr, "filter invariant broken: %s\n", defaut.c_str());
        std::abort();
    }
    return 0;
}
