// The bundled vocabulary: every bundled file read once, in order.
#include "fourni.h"

#include <string>

#include "lecture.h"

namespace outils {

const Vocabulaire& VocabulaireFourni() {
    static const Vocabulaire vocabulaire = [] {
        Vocabulaire v;
        for (size_t i = 0; i < NB_FICHIERS_FOURNIS; ++i) {
            std::string erreur;
            LisVocabulaire(FICHIERS_FOURNIS[i].texte, std::string(FICHIERS_FOURNIS[i].nom), v, erreur);
        }
        return v;
    }();
    return vocabulaire;
}

}  // namespace outils
