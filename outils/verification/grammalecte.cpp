// The Grammalecte checker: a pool of worker processes, one paragraph a request.
#include "grammalecte.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/utf.h"
#include "reponses.h"
#include "travailleurs.h"

namespace verification {
namespace {

using nlohmann::json;

// Checking and suggesting share one Equipe and one incidents_: Verifie empties the record and
// Suggere adds to it, so what Suggere notes joins the check before it.
class VerificateurGrammalecte : public Verificateur {
public:
    explicit VerificateurGrammalecte(std::unique_ptr<Equipe> equipe) : equipe_(std::move(equipe)) {}
    const char* Nom() const override { return "grammalecte"; }

    std::vector<Constatation> Verifie(const std::vector<Paragraphe>& paragraphes) override {
        incidents_ = {};
        // Positions count code points here: a character above U+FFFF counts for one but takes two
        // units in the UTF-16 prose.
        return VerifieSurEquipe(*equipe_, paragraphes, Nom(), Decompte::POINTS_DE_CODE, incidents_,
                                FinDItem::BLANC_APRES_ITEM);
    }

    void Suggere(std::vector<Constatation*>& constatations) override {
        // Request i is about constatations[i], and its reply is written back through the same
        // index.
        const auto echecs = equipe_->Demande(
            constatations.size(), [&](size_t i) { return json{{"suggest", constatations[i]->mot}}; },
            [&](size_t i, const json& reponse) {
                // A reply without an array of suggestions leaves the finding as it was, and
                // entries that are not strings are skipped.
                if (reponse.contains("suggestions") && reponse["suggestions"].is_array())
                    for (const json& s : reponse["suggestions"])
                        if (s.is_string()) constatations[i]->suggestions.push_back(s.get<std::string>());
            });
        // A failure carries the index of its request, not of a paragraph: if request 2 is about a
        // word of paragraph 7, it is filed under 7.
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
    // Thrown as it stands when options.pythons is empty; otherwise the error of the last
    // interpreter tried replaces it.
    std::string erreur = "no Python found to run Grammalecte; install the Debian package python3-grammalecte";
    for (const std::string& python : options.pythons) {
        OptionsTravailleurs ot;
        ot.programme = python;
        // With -u Python does not buffer its output, so a reply is not held back while the program
        // waits for it.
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
    // The package is named once: the hint is added only when the message kept lacks it.
    if (erreur.find("python3-grammalecte") == std::string::npos)
        erreur += " (Grammalecte comes with the Debian package python3-grammalecte)";
    throw ErreurVerificateur(erreur);
}

std::string TrouveScriptGrammalecte() {
    if (const char* env = std::getenv("FILTRE_LATEX_GRAMMALECTE_WORKER")) return env;
    char chemin[4096];
    // readlink writes no final zero, so the string is built from the length n.
    const ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    if (n > 0) {
        std::string dossier(chemin, static_cast<size_t>(n));
        // The slash stays: /usr/bin/prog gives /usr/bin/, to which each relative path is appended.
        dossier.erase(dossier.rfind('/') + 1);
        for (const char* relatif : {"grammalecte_worker.py", "../share/filtre-latex/grammalecte_worker.py"})
            if (std::error_code ec; std::filesystem::is_regular_file(dossier + relatif, ec)) return dossier + relatif;
    }
    return FILTRE_VERIFICATION_SCRIPT;
}

}  // namespace verification
