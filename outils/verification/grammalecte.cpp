// The Grammalecte checker: a pool of worker processes, one paragraph a request.
#include "grammalecte.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/utf.h"
#include "travailleurs.h"

namespace verification {
namespace {

using nlohmann::json;

std::vector<Constatation> Interprete(const json& reponse, const Paragraphe& p, size_t indice) {
    std::vector<Constatation> constatations;
    const PointsEnUnites unites(p.prose);
    for (const json& e : reponse.at("findings")) {
        Constatation c;
        c.verificateur = "grammalecte";
        c.regle = e.at("rule").get<std::string>();
        c.message = e.at("message").get<std::string>();
        c.suggestions = e.at("suggestions").get<std::vector<std::string>>();
        c.mot = e.value("word", std::string());
        c.paragraphe = indice;
        c.debutProse = unites.Donne(e.at("start").get<size_t>());
        c.finProse = unites.Donne(e.at("end").get<size_t>());
        constatations.push_back(std::move(c));
    }
    return constatations;
}

class VerificateurGrammalecte : public Verificateur {
public:
    explicit VerificateurGrammalecte(std::unique_ptr<Equipe> equipe) : equipe_(std::move(equipe)) {}
    const char* Nom() const override { return "grammalecte"; }

    std::vector<Constatation> Verifie(const std::vector<Paragraphe>& paragraphes) override {
        incidents_ = {};
        std::vector<std::vector<Constatation>> parParagraphe(paragraphes.size());
        const auto echecs = equipe_->Demande(
            paragraphes.size(), [&](size_t i) { return json{{"text", kvo::EncodeUtf8(paragraphes[i].prose)}}; },
            [&](size_t i, const json& reponse) { parParagraphe[i] = Interprete(reponse, paragraphes[i], i); });
        Note(echecs, [](size_t i) { return i; }, [](size_t) { return std::string("paragraph not checked: "); });
        std::vector<Constatation> toutes;
        for (auto& v : parParagraphe) toutes.insert(toutes.end(), v.begin(), v.end());
        return toutes;
    }

    void Suggere(std::vector<Constatation*>& constatations) override {
        const auto echecs = equipe_->Demande(
            constatations.size(), [&](size_t i) { return json{{"suggest", constatations[i]->mot}}; },
            [&](size_t i, const json& reponse) {
                if (reponse.contains("suggestions") && reponse["suggestions"].is_array())
                    for (const json& s : reponse["suggestions"])
                        if (s.is_string()) constatations[i]->suggestions.push_back(s.get<std::string>());
            });
        Note(echecs, [&](size_t i) { return constatations[i]->paragraphe; },
             [&](size_t i) { return "no suggestions for \xE2\x80\x9C" + constatations[i]->mot + "\xE2\x80\x9D: "; });
    }

private:
    // The requests that failed, by paragraph, each said as quoi(request) and why.
    template <class ParagrapheDe, class Quoi>
    void Note(const std::vector<Echec>& echecs, ParagrapheDe paragraphe, Quoi quoi) {
        for (const Echec& e : echecs)
            incidents_.nonVerifies.push_back({paragraphe(e.indice), quoi(e.indice) + e.raison});
        incidents_.arret = equipe_->Arret();
    }

    std::unique_ptr<Equipe> equipe_;
};

}  // namespace

std::unique_ptr<Verificateur> CreeVerificateurGrammalecte(const OptionsGrammalecte& options) {
    std::string erreur = "no Python found to run Grammalecte; install the Debian package python3-grammalecte";
    for (const std::string& python : options.pythons) {
        OptionsTravailleurs ot;
        ot.programme = python;
        ot.arguments = {"-u", options.script};
        // Grammalecte orders some suggestions by set iteration: a hash seed
        // per process would change the output from run to run and from
        // worker to worker.
        ot.variables = {"PYTHONHASHSEED=0"};
        ot.nom = "the Grammalecte worker";
        ot.delai = options.delai;
        try {
            return std::make_unique<VerificateurGrammalecte>(std::make_unique<Equipe>(ot, options.travailleurs));
        } catch (const ErreurVerificateur& e) {
            erreur = e.what();
        }
    }
    if (erreur.find("python3-grammalecte") == std::string::npos)
        erreur += " (Grammalecte comes with the Debian package python3-grammalecte)";
    throw ErreurVerificateur(erreur);
}

std::string TrouveScriptGrammalecte() {
    if (const char* env = std::getenv("FILTRE_LATEX_GRAMMALECTE_WORKER")) return env;
    char chemin[4096];
    const ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    if (n > 0) {
        std::string dossier(chemin, static_cast<size_t>(n));
        dossier.erase(dossier.rfind('/') + 1);
        for (const char* relatif : {"grammalecte_worker.py", "../share/filtre-latex/grammalecte_worker.py"})
            if (std::error_code ec; std::filesystem::is_regular_file(dossier + relatif, ec)) return dossier + relatif;
    }
    return FILTRE_VERIFICATION_SCRIPT;
}

}  // namespace verification
