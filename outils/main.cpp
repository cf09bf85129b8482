// filtre-latex: filters LaTeX files and shows what a language checker reads of them.
#include <cstdio>
#include <string_view>

#include "commande.h"
#include "lecture.h"
#ifdef FILTRE_LATEX_VERIFICATION
#include "verification/verification.h"
#endif

int main(int argc, char** argv) {
    outils::NoteDescripteursStandard();
    if (argc > 1 && std::string_view(argv[1]) == "check") {
#ifdef FILTRE_LATEX_VERIFICATION
        return LanceVerification(argc - 1, argv + 1);
#else
        std::fputs("filtre-latex: check is not available on this platform\n", stderr);
        return 2;
#endif
    }
    return outils::LanceFiltre(argc, argv);
}
