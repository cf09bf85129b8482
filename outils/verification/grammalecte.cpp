// The Grammalecte checker: a pool of worker processes, one paragraph a request.
#include "grammalecte.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "host/utf.h"
#include "travailleurs.h"

extern char** environ;

namespace verification {
namespace {

using nlohmann::json;

// Our environment with a fixed hash seed: Grammalecte orders some
// suggestions by set iteration, and a seed per process would change the
// output from run to run and from worker to worker.
std::vector<std::string> EnvironnementFixe() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("PYTHONHASHSEED=", 0) != 0) env.emplace_back(*e);
    env.emplace_back("PYTHONHASHSEED=0");
    return env;
}

std::unique_ptr<Travailleur> Lance(const std::string& python, const std::string& script) {
    return std::make_unique<Travailleur>(std::vector<std::string>{python, "-u", script}, EnvironnementFixe(),
                                         "Grammalecte");
}

std::vector<Constatation> Interprete(const json& reponse, const Paragraphe& p, size_t indice) {
    std::vector<Constatation> constatations;
    for (const json& e : reponse.at("findings")) {
        Constatation c;
        c.verificateur = "grammalecte";
        c.regle = e.at("rule").get<std::string>();
        c.message = e.at("message").get<std::string>();
        c.suggestions = e.at("suggestions").get<std::vector<std::string>>();
        c.mot = e.value("word", std::string());
        c.paragraphe = indice;
        c.debutProse = PointVersUnite(p.prose, e.at("start").get<size_t>());
        c.finProse = PointVersUnite(p.prose, e.at("end").get<size_t>());
        constatations.push_back(std::move(c));
    }
    return constatations;
}

class VerificateurGrammalecte : public Verificateur {
public:
    explicit VerificateurGrammalecte(std::vector<std::unique_ptr<Travailleur>> travailleurs)
        : travailleurs_(std::move(travailleurs)) {}
    const char* Nom() const override { return "grammalecte"; }

    std::vector<Constatation> Verifie(const std::vector<Paragraphe>& paragraphes) override {
        std::vector<std::vector<Constatation>> parParagraphe(paragraphes.size());
        Repartis(paragraphes.size(), [&](Travailleur& t, size_t i) {
            const json reponse = t.Demande({{"text", kvo::EncodeUtf8(paragraphes[i].prose)}});
            try {
                parParagraphe[i] = Interprete(reponse, paragraphes[i], i);
            } catch (const json::exception&) {
                throw ErreurVerificateur("the Grammalecte worker gave an answer of another form");
            }
        });
        std::vector<Constatation> toutes;
        for (auto& v : parParagraphe) toutes.insert(toutes.end(), v.begin(), v.end());
        return toutes;
    }

    void Suggere(std::vector<Constatation*>& constatations) override {
        Repartis(constatations.size(), [&](Travailleur& t, size_t i) {
            const json reponse = t.Demande({{"suggest", constatations[i]->mot}});
            if (reponse.contains("suggestions") && reponse["suggestions"].is_array())
                for (const json& s : reponse["suggestions"])
                    if (s.is_string()) constatations[i]->suggestions.push_back(s.get<std::string>());
        });
    }

private:
    template <class Tache>
    void Repartis(size_t n, Tache tache) {
        RepartisEntre(static_cast<unsigned>(travailleurs_.size()), n,
                      [&](unsigned fil, size_t i) { tache(*travailleurs_[fil], i); });
    }

    std::vector<std::unique_ptr<Travailleur>> travailleurs_;
};

}  // namespace

std::unique_ptr<Verificateur> CreeVerificateurGrammalecte(const OptionsGrammalecte& options) {
    std::string erreur = "no Python found to run Grammalecte; install the Debian package python3-grammalecte";
    for (const std::string& python : options.pythons) {
        try {
            std::vector<std::unique_ptr<Travailleur>> travailleurs;
            travailleurs.push_back(Lance(python, options.script));
            // The first worker proved the interpreter; the others load at once.
            std::vector<std::unique_ptr<Travailleur>> autres(options.travailleurs > 1 ? options.travailleurs - 1 : 0);
            outils::Repartis(autres.size(), static_cast<unsigned>(autres.size()), [&](unsigned, size_t i) {
                autres[i] = Lance(python, options.script);
            });
            for (auto& a : autres) travailleurs.push_back(std::move(a));
            return std::make_unique<VerificateurGrammalecte>(std::move(travailleurs));
        } catch (const std::exception& e) {
            erreur = e.what();
        }
    }
    if (erreur.find("python3-grammalecte") == std::string::npos)
        erreur += " (Grammalecte comes with the Debian package python3-grammalecte)";
    throw ErreurVerificateur(erreur);
}

std::string TrouveScriptGrammalecte() {
    if (const char* env = std::getenv("FILTRE_LATEX_GRAMMALECTE_WORKER")) return env;
    const std::string ici = ACoteDuProgramme({"grammalecte_worker.py", "../share/filtre-latex/grammalecte_worker.py"});
    return ici.empty() ? FILTRE_VERIFICATION_SCRIPT : ici;
}

}  // namespace verification
