// filtre-latex: filters LaTeX files and shows what a language checker reads of them.
#include <string_view>

#include "commande.h"
#include "lecture.h"
#include "verification/verification.h"

int main(int argc, char** argv) {
    outils::NoteDescripteursStandard();
    if (argc > 1 && std::string_view(argv[1]) == "check") return LanceVerification(argc - 1, argv + 1);
    return outils::LanceFiltre(argc, argv);
}
