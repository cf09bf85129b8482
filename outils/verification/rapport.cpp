// Text and JSON lines of the findings.
#include "rapport.h"

#include <nlohmann/json.hpp>

namespace verification {

std::string FormateTexte(const std::string& fichier, const Positions& positions, const Constatation& c) {
    const LigneColonne lc = positions.Donne(c.source.debut);
    std::string ligne = fichier + ":" + std::to_string(lc.ligne) + ":" + std::to_string(lc.colonne) + ": [" +
                        c.verificateur + "/" + c.regle + "] " + c.message;
    if (!c.suggestions.empty()) {
        ligne += " (suggestions: ";
        for (size_t i = 0; i < c.suggestions.size(); ++i) ligne += (i ? ", " : "") + c.suggestions[i];
        ligne += ")";
    }
    return ligne + "\n";
}

std::string FormateJson(const std::string& fichier, const Positions& positions, const Constatation& c) {
    const LigneColonne debut = positions.Donne(c.source.debut);
    const LigneColonne fin = positions.Donne(c.source.fin);
    const nlohmann::ordered_json j = {
        {"file", fichier},
        {"line", debut.ligne},
        {"column", debut.colonne},
        {"end_line", fin.ligne},
        {"end_column", fin.colonne},
        {"offset", c.source.debut},
        {"length", c.source.fin - c.source.debut},
        {"language", c.langue},
        {"checker", c.verificateur},
        {"rule", c.regle},
        {"message", c.message},
        {"suggestions", c.suggestions},
    };
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace verification
