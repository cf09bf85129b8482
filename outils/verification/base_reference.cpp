// Baselines read and written.
#include "base_reference.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "outils/destination.h"
#include "rapport.h"

namespace verification {

using json = nlohmann::ordered_json;

// Counts the entries under each key, so that identical entries accept as many findings. A missing
// field or one of the wrong type throws, as does malformed JSON, and all end in the same error
// message; entries read before the failure stay counted.
bool BaseDeReference::Lis(const std::string& chemin, std::string& erreur) {
    std::ifstream flux(chemin, std::ios::binary);
    if (!flux) {
        erreur = std::string("cannot read the baseline ").append(chemin);
        return false;
    }
    try {
        const json base = json::parse(flux);
        if (base.at("version").get<int>() != 1) throw std::runtime_error(std::string("version ").append(base.at("version").dump()));
        for (const json& e : base.at("findings"))
            ++restantes_[{e.at("file").get<std::string>(), e.at("checker").get<std::string>(),
                          e.at("rule").get<std::string>(), e.at("text").get<std::string>()}];
    } catch (const std::exception& e) {
        erreur = chemin + " is not a baseline written by check --write-baseline (" + e.what() + ")";
        return false;
    }
    return true;
}

size_t BaseDeReference::Retire(const std::string& nom, std::u16string_view texte,
                               std::vector<Constatation>& constatations) {
    const std::string fichier = CheminRapporte(nom);
    const size_t avant = constatations.size();
    // Each match uses up one entry, and the counts carry over from one call to the next: three
    // equal findings against two entries leave one in the list.
    std::erase_if(constatations, [&](const Constatation& c) {
        const auto it = restantes_.find({fichier, c.verificateur, c.regle, TexteCouvert(texte, c)});
        if (it == restantes_.end() || it->second == 0) return false;
        --it->second;
        return true;
    });
    return avant - constatations.size();
}

void NouvelleBase::Ajoute(const std::string& nom, std::u16string_view texte,
                          const std::vector<Constatation>& constatations) {
    const std::string fichier = CheminRapporte(nom);
    for (const Constatation& c : constatations) {
        const json e = {{"file", fichier}, {"checker", c.verificateur}, {"rule", c.regle},
                        {"text", TexteCouvert(texte, c)}, {"message", c.message}};
        // Bytes that are not UTF-8 are replaced, where dump would throw by default.
        entrees_.append("  ").append(e.dump(-1, ' ', false, json::error_handler_t::replace)).append(",\n");
    }
}

bool NouvelleBase::Ecris(const std::string& chemin, std::string& erreur) const {
    std::string contenu = "{\"version\": 1, \"findings\": [\n";
    contenu += entrees_;
    // Each entry ends in a comma and a line feed, so the comma is at size - 2. Without entries
    // that place holds the opening bracket, hence the test.
    if (!entrees_.empty()) contenu.erase(contenu.size() - 2, 1);  // the last comma
    contenu += "]}\n";
    outils::Destination d;
    // Each step runs only if the one before it succeeded.
    return d.Ouvre(chemin, erreur) && d.Ecris(contenu, erreur) && d.Termine(erreur);
}

}  // namespace verification
