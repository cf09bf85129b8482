// One open-addressing table over the names of COMMANDES and SYMBOLES: the
// scanner looks up every command name it meets, so the lookup is kept to two
// multiplies and a probe or two in an array of hashes that stays in cache.
#include "noms.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class IndexNoms {
public:
    IndexNoms() {
        const size_t nombre = Analyseur::COMMANDES.size() + Analyseur::SYMBOLES.size();
        const size_t taille = std::bit_ceil(nombre * 3);  // at most a third full
        haches_.assign(taille, 0);
        cases_.resize(taille);
        // A name on two rows of COMMANDES keeps the first, as a pass in table order finds it.
        for (const Analyseur::Commande& commande : Analyseur::COMMANDES) {
            SensDuNom& sens = Place(commande.nom.Vue());
            if (sens.commande == nullptr) sens.commande = &commande;
        }
        for (const auto& [cle, valeur] : Analyseur::SYMBOLES) Place(cle.Vue()).symbole = &valeur;
    }

    const SensDuNom* Trouve(std::u16string_view nom) const {
        const uint32_t h = Hache(nom);
        for (size_t i = h;; ++i) {
            i &= haches_.size() - 1;
            if (haches_[i] == 0) return nullptr;
            if (haches_[i] == h && cases_[i].nom == nom) return &cases_[i].sens;
        }
    }

private:
    struct Case {
        std::u16string_view nom;
        SensDuNom sens;
    };

    static uint32_t Hache(std::u16string_view nom) { return HacheNom(nom); }

    SensDuNom& Place(std::u16string_view nom) {
        const uint32_t h = Hache(nom);
        for (size_t i = h;; ++i) {
            i &= haches_.size() - 1;
            if (haches_[i] == 0) {
                haches_[i] = h;
                cases_[i].nom = nom;
                return cases_[i].sens;
            }
            if (haches_[i] == h && cases_[i].nom == nom) return cases_[i].sens;
        }
    }

    std::vector<uint32_t> haches_;
    std::vector<Case> cases_;
};

}  // namespace

const SensDuNom* TrouveNom(std::u16string_view nom) {
    // Built on first use, after the tables it reads.
    static const IndexNoms index;
    return index.Trouve(nom);
}
