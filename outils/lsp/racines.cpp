/*
 * Finds the document a file belongs to and returns what it gives its files, worked out once per
 * root and shared until Oublie.
 */
#include "racines.h"

namespace lsp {

Appartenance Racines::Pour(const std::string& chemin, std::u16string_view texte, const outils::OptionsInclusions& o,
                           const outils::Projet* projet, std::vector<std::string>& avertissements) {
    outils::DocumentEntier entier;
    size_t indice = 0;
    const bool partie = outils::TrouveRacine(chemin, texte, o, projet, entier, indice, avertissements, memoire_);
    std::string erreur;
    if (!partie && !outils::LisDocumentEntier(chemin, o, projet, entier, erreur)) return {};
    avertissements.insert(avertissements.end(), entier.avertissements.begin(), entier.avertissements.end());
    // A file that is its own root and brings in no other counts as read alone: apport stays null.
    if (!partie && entier.fichiers.size() < 2) return {};
    // A reference, so the assignment below fills the map's own entry.
    std::shared_ptr<const verification::Apport>& apport = parRacine_[outils::CleDeChemin(entier.fichiers.front().nom)];
    if (!apport) apport = std::make_shared<const verification::Apport>(verification::ApportDuDocument(entier, o.vocabulaire));
    return {apport, partie};
}

void Racines::Oublie() {
    parRacine_.clear();
    memoire_ = {};
}

}  // namespace lsp
