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

    // The first and the last four code units, read as two words, and the
    // length; never 0, which marks an empty slot.
    static uint32_t Hache(std::u16string_view nom) {
        const size_t n = nom.size();
        uint64_t debut = 0, fin = 0;
        if (n >= 4) {
            std::memcpy(&debut, nom.data(), sizeof debut);
            std::memcpy(&fin, nom.data() + n - 4, sizeof fin);
        } else {
            for (char16_t u : nom) debut = (debut << 16) | u;
        }
        const uint64_t h = (debut * 0x9E3779B97F4A7C15u) ^ (fin * 0xC2B2AE3D27D4EB4Fu) ^ n;
        return static_cast<uint32_t>(h >> 32) | 1u;
    }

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
