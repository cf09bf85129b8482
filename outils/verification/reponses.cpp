/*
 * Has a team of workers check paragraphs and turns their JSON answers into findings placed in each
 * paragraph's prose. One callback builds the request for a paragraph, the other reads its answer,
 * and both decide from the same test whether a blank was added to the text. Findings are gathered
 * in a slot per paragraph and joined at the end, while failures and the team's stop go to the
 * incidents.
 */
#include "reponses.h"

#include <algorithm>

#include "host/utf.h"
#include "paragraphes.h"

namespace verification {
namespace {

using nlohmann::json;

// Throws json::exception for an answer of another form.
std::vector<Constatation> Interprete(const json& reponse, const Paragraphe& p, size_t indice, const char* verificateur,
                                     Decompte decompte, bool blancAjoute) {
    std::vector<Constatation> constatations;
    const PointsEnUnites unites(p.prose);
    // Offsets past the end of the prose are brought back to its size when the worker counts UTF-16
    // units.
    const auto unite = [&](size_t n) {
        return decompte == Decompte::POINTS_DE_CODE ? unites.Donne(n) : std::min(n, p.prose.size());
    };
    for (const json& e : reponse.at("findings")) {
        const size_t debut = unite(e.at("start").get<size_t>());
        // With 10 units of prose and the blank added, a finding at 10 is dropped; one from 9 to 11
        // stays.
        if (blancAjoute && debut >= p.prose.size()) continue;  // on the blank alone
        Constatation c;
        c.verificateur = verificateur;
        c.regle = e.at("rule").get<std::string>();
        c.message = e.at("message").get<std::string>();
        c.suggestions = e.at("suggestions").get<std::vector<std::string>>();
        c.mot = e.value("word", std::string());
        c.paragraphe = indice;
        c.debutProse = debut;
        // An end before the start gives an empty range: 7 and 5 become [7, 7).
        c.finProse = std::max(c.debutProse, unite(e.at("end").get<size_t>()));
        constatations.push_back(std::move(c));
    }
    return constatations;
}

// An item that ends on a blank and a mark typed next to each other in the
// source (" ," and not " \label{x},", whose blank stands apart).
bool FinitSurBlancEtSigne(const Paragraphe& p) {
    // The size test comes first, since the lines below read the last two units.
    const size_t n = p.prose.size();
    if (!p.item || n < 2 || p.prose[n - 2] != u' ') return false;
    const char16_t signe = p.prose[n - 1];
    const bool ponctuation = signe == u',' || signe == u'.' || signe == u';' || signe == u':';
    return ponctuation && p.origines[n - 2].fin == p.origines[n - 1].debut;
}

}  // namespace

std::vector<Constatation> VerifieSurEquipe(Equipe& equipe, const std::vector<Paragraphe>& paragraphes,
                                           const char* verificateur, Decompte decompte, Incidents& incidents,
                                           FinDItem finDItem) {
    const auto blanc = [&](size_t i) {
        return finDItem == FinDItem::BLANC_APRES_ITEM && FinitSurBlancEtSigne(paragraphes[i]);
    };
    // Indexed by paragraph, so the result follows the paragraphs' order whatever order the answers
    // come in.
    std::vector<std::vector<Constatation>> parParagraphe(paragraphes.size());
    const auto echecs = equipe.Demande(
        paragraphes.size(),
        [&](size_t i) {
            std::string texte = kvo::EncodeUtf8(paragraphes[i].prose);
            if (blanc(i)) texte.push_back(' ');
            return json{{"text", std::move(texte)}};
        },
        [&](size_t i, const json& reponse) {
            parParagraphe[i] = Interprete(reponse, paragraphes[i], i, verificateur, decompte, blanc(i));
        });
    for (const Echec& e : echecs) incidents.nonVerifies.push_back({e.indice, "paragraph not checked: " + e.raison});
    incidents.arret = equipe.Arret();
    std::vector<Constatation> toutes;
    for (auto& v : parParagraphe) toutes.insert(toutes.end(), v.begin(), v.end());
    return toutes;
}

}  // namespace verification
