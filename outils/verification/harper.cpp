// The Harper checker: a pool of Node workers, one paragraph a request; a
// worker that dies is started again once for the request it dropped.
#include "harper.h"

#include <cstdlib>
#include <algorithm>
#include <string_view>
#include <utility>

#include "host/utf.h"
#include "travailleurs.h"

namespace verification {
namespace {

using nlohmann::json;

// Harper's spans count UTF-16 code units, as our prose does: no mapping.
std::vector<Constatation> Interprete(const json& reponse, const Paragraphe& p, size_t indice) {
    std::vector<Constatation> constatations;
    for (const json& e : reponse.at("findings")) {
        Constatation c;
        c.verificateur = "harper";
        c.regle = e.at("rule").get<std::string>();
        c.message = e.at("message").get<std::string>();
        c.suggestions = e.at("suggestions").get<std::vector<std::string>>();
        c.mot = e.value("word", std::string());
        c.paragraphe = indice;
        c.debutProse = std::min(e.at("start").get<size_t>(), p.prose.size());
        c.finProse = std::clamp(e.at("end").get<size_t>(), c.debutProse, p.prose.size());
        constatations.push_back(std::move(c));
    }
    return constatations;
}

std::unique_ptr<Travailleur> Lance(const OptionsHarper& o) {
    return std::make_unique<Travailleur>(std::vector<std::string>{o.node, o.script, o.dossier, o.dialecte},
                                         std::vector<std::string>{}, "Harper");
}

class VerificateurHarper : public Verificateur {
public:
    VerificateurHarper(const OptionsHarper& options, std::vector<std::unique_ptr<Travailleur>> travailleurs)
        : options_(options), travailleurs_(std::move(travailleurs)) {}
    const char* Nom() const override { return "harper"; }

    std::vector<Constatation> Verifie(const std::vector<Paragraphe>& paragraphes) override {
        std::vector<std::vector<Constatation>> parParagraphe(paragraphes.size());
        RepartisEntre(static_cast<unsigned>(travailleurs_.size()), paragraphes.size(), [&](unsigned fil, size_t i) {
            const json reponse = Demande(fil, {{"text", kvo::EncodeUtf8(paragraphes[i].prose)}});
            try {
                parParagraphe[i] = Interprete(reponse, paragraphes[i], i);
            } catch (const json::exception&) {
                throw ErreurVerificateur("the Harper worker gave an answer of another form");
            }
        });
        std::vector<Constatation> toutes;
        for (auto& v : parParagraphe) toutes.insert(toutes.end(), v.begin(), v.end());
        return toutes;
    }

    // Harper gives its suggestions with its findings.
    void Suggere(std::vector<Constatation*>&) override {}

private:
    // A worker that has stopped is replaced, and the request sent again to
    // the new one; a second failure is the error.
    json Demande(unsigned fil, const json& requete) {
        try {
            return travailleurs_[fil]->Demande(requete);
        } catch (const ErreurVerificateur&) {
            travailleurs_[fil] = Lance(options_);
            return travailleurs_[fil]->Demande(requete);
        }
    }

    OptionsHarper options_;
    std::vector<std::unique_ptr<Travailleur>> travailleurs_;
};

constexpr const char* INSTALLE =
    " (Harper needs Node, the Debian package nodejs, and harper.js installed by `npm ci` in outils/verification/harper)";

}  // namespace

std::unique_ptr<Verificateur> CreeVerificateurHarper(const OptionsHarper& options) {
    if (options.node.empty()) throw ErreurVerificateur(std::string("no Node found to run Harper") + INSTALLE);
    try {
        std::vector<std::unique_ptr<Travailleur>> travailleurs(std::max(1u, options.travailleurs));
        RepartisEntre(static_cast<unsigned>(travailleurs.size()), travailleurs.size(),
                      [&](unsigned, size_t i) { travailleurs[i] = Lance(options); });
        return std::make_unique<VerificateurHarper>(options, std::move(travailleurs));
    } catch (const ErreurVerificateur& e) {
        std::string message = e.what();
        if (message.find("npm ci") == std::string::npos) message += INSTALLE;
        throw ErreurVerificateur(message);
    }
}

std::string DialecteHarper(const std::string& langue) {
    constexpr std::pair<const char*, const char*> DIALECTES[] = {
        {"en_GB", "British"}, {"en_AU", "Australian"}, {"en_CA", "Canadian"}, {"en_IN", "Indian"}};
    for (const auto& [code, dialecte] : DIALECTES)
        if (langue == code) return dialecte;
    return "American";
}

std::string TrouveScriptHarper() {
    if (const char* env = std::getenv("FILTRE_LATEX_HARPER_WORKER")) return env;
    const std::string ici = ACoteDuProgramme({"harper_worker.mjs", "../share/filtre-latex/harper_worker.mjs"});
    return ici.empty() ? FILTRE_VERIFICATION_SCRIPT_HARPER : ici;
}

std::string TrouveDossierHarper() {
    if (const char* env = std::getenv("FILTRE_LATEX_HARPER_DIR")) return env;
    const std::string ici = ACoteDuProgramme({"harper/node_modules", "../share/filtre-latex/harper/node_modules"}, true);
    if (!ici.empty()) return ici.substr(0, ici.size() - std::string_view("/node_modules").size());
    return FILTRE_VERIFICATION_HARPER;
}

std::string TrouveNode() {
    if (const char* env = std::getenv("FILTRE_LATEX_NODE")) return env;
    for (const char* nom : {"node", "nodejs"})
        if (std::string chemin = TrouveDansPath(nom); !chemin.empty()) return chemin;
    return {};
}

}  // namespace verification
