// filtre-latex: filters LaTeX files and shows what a language checker reads of them.
#include "commande.h"
#include "lecture.h"

int main(int argc, char** argv) {
    outils::NoteDescripteursStandard();
    return outils::LanceFiltre(argc, argv);
}
