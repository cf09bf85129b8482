// One open-addressing table over the names of COMMANDES and SYMBOLES: the
// scanner looks up every command name it meets, so the lookup is kept to a
// multiply per code unit and a probe or two.
#include "noms.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace {

class IndexNoms {
public:
    IndexNoms() {
        const size_t nombre = AnalyseurLatex::NB_COMMANDES + AnalyseurLatex::SYMBOLES.size();
        cases_.resize(std::bit_ceil(nombre * 3));  // at most a third full
        // A name on two rows of COMMANDES keeps the first, as a pass in table order finds it.
        for (const AnalyseurLatex::Commande& commande : AnalyseurLatex::COMMANDES) {
            Case& c = Place(commande.nom.Vue());
            if (c.sens.commande == nullptr) c.sens.commande = &commande;
        }
        for (const auto& [cle, valeur] : AnalyseurLatex::SYMBOLES) Place(cle.Vue()).sens.symbole = &valeur;
    }

    const SensDuNom* Trouve(std::u16string_view nom) const {
        const size_t h = Hache(nom);
        for (size_t i = h;; ++i) {
            const Case& c = cases_[i & (cases_.size() - 1)];
            if (!c.occupee) return nullptr;
            // The stored hash turns most other names away before their code units are read.
            if (c.hache == static_cast<uint32_t>(h) && c.nom == nom) return &c.sens;
        }
    }

private:
    struct Case {
        std::u16string_view nom;
        SensDuNom sens;
        uint32_t hache = 0;
        bool occupee = false;
    };

    // FNV-1a over the code units.
    static size_t Hache(std::u16string_view nom) {
        uint64_t h = 14695981039346656037u;
        for (char16_t u : nom) h = (h ^ u) * 1099511628211u;
        return static_cast<size_t>(h ^ (h >> 29));
    }

    Case& Place(std::u16string_view nom) {
        for (size_t i = Hache(nom);; ++i) {
            Case& c = cases_[i & (cases_.size() - 1)];
            if (!c.occupee) {
                c.occupee = true;
                c.nom = nom;
                c.hache = static_cast<uint32_t>(Hache(nom));
                return c;
            }
            if (c.nom == nom) return c;
        }
    }

    std::vector<Case> cases_;
};

}  // namespace

const SensDuNom* TrouveNom(std::u16string_view nom) {
    // Built on first use, after the tables it reads.
    static const IndexNoms index;
    return index.Trouve(nom);
}
