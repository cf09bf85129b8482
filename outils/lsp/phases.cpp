// The paragraphs of a document the cache does not hold, checked in two
// phases: Hunspell's findings first, without their suggestions, published
// at once when a grammar checker is to read the paragraphs too; then the
// grammar checkers', and the suggestions of the words Hunspell alone finds
// (as check asks them: only for the findings shown), which the next
// publication holds with Hunspell's findings.
#include <future>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "outils/verification/adresses.h"
#include "outils/verification/verificateurs.h"
#include "serveur.h"

namespace lsp {
namespace {

using verification::Constatation;

constexpr size_t PARAGRAPHES_PAR_LOT = 16;  // between two looks for a newer version

// The findings of two phases on one paragraph p, as one check of both
// would give them: those check never shows left out, mapped on p, the
// grammar checkers' first where a word is found twice. hunspell: whether
// Hunspell read p.
std::vector<Constatation> Reunis(const verification::Paragraphe& p, std::vector<Constatation> grammaire,
                                 const std::vector<Constatation>& orthographe, bool hunspell) {
    grammaire.insert(grammaire.end(), orthographe.begin(), orthographe.end());
    const std::vector<verification::Etendue> adresses = verification::TrouveAdresses(p.prose);
    std::erase_if(grammaire, [&](const Constatation& c) { return verification::EstEcartee(p, adresses, c, hunspell); });
    for (Constatation& c : grammaire) {
        c.paragraphe = 0;
        verification::RameneALaSource(p, c.debutProse, c.finProse, c.source);
    }
    verification::TrieSansDoublons(grammaire);
    return grammaire;
}

}  // namespace

Serveur::Issue Serveur::CompleteCache(DocumentOuvert& d, const verification::Source& s,
                                      const std::vector<std::u16string>& cles, const std::vector<bool>& connus,
                                      const std::function<void()>& publieProvisoire) {
    std::vector<size_t> manquants;
    std::set<std::u16string_view> vus;
    for (size_t i = 0; i < cles.size(); ++i)
        if (!connus[i] && !d.cache.count(cles[i]) && !d.provisoire.count(cles[i]) && vus.insert(cles[i]).second)
            manquants.push_back(i);
    Issue issue = CompletePhase(d, s, manquants, Phase::Orthographe, [&](Lot& lot) {
        for (auto& [i, c] : lot) {
            const verification::Paragraphe& p = s.paragraphes[i];
            const std::vector<verification::Etendue> adresses = verification::TrouveAdresses(p.prose);
            std::erase_if(c, [&](const Constatation& k) { return verification::EstEcartee(p, adresses, k, true); });
            d.provisoire[cles[i]] = std::move(c);
        }
    });
    if (issue != Issue::Faite) return issue;
    manquants.clear();
    vus.clear();
    for (size_t i = 0; i < cles.size(); ++i)
        if (!connus[i] && !d.cache.count(cles[i]) && d.provisoire.count(cles[i]) && vus.insert(cles[i]).second)
            manquants.push_back(i);
    if (manquants.empty()) return Issue::Faite;
    const bool provisoire = ALire(d, s, manquants, Phase::Orthographe) && ALire(d, s, manquants, Phase::Grammaire);
    const auto garde = [&](Lot& lot) {
        const verification::ChoixVerificateurs orthographe = Choix(GroupeDe(d), Phase::Orthographe);
        const auto litHunspell = [&](const std::string& langue) {
            try {
                return !orthographe(langue, false).empty();
            } catch (const verification::ErreurVerificateur&) {  // no dictionary: said by the first phase
                return false;
            }
        };
        for (auto& [i, c] : lot) {
            const bool hunspell = litHunspell(s.langues[i]);
            c = Reunis(s.paragraphes[i], std::move(c), d.provisoire.at(cles[i]), hunspell);
        }
        Suggere(d, lot);
        for (auto& [i, c] : lot) {
            d.provisoire.erase(cles[i]);
            d.cache[cles[i]] = std::move(c);
        }
    };
    return CompletePhase(d, s, manquants, Phase::Grammaire, garde, provisoire ? publieProvisoire : nullptr);
}

// Hunspell's suggestions for the unknown words of lot no grammar checker
// gave, each word asked once for the session.
void Serveur::Suggere(DocumentOuvert& d, Lot& lot) {
    std::map<std::string, std::vector<Constatation*>> parLangue;
    for (auto& [i, trouvees] : lot)
        for (Constatation& c : trouvees)
            if (c.verificateur == "hunspell" && !c.mot.empty() && c.suggestions.empty())
                parLangue[c.langue].push_back(&c);
    const verification::ChoixVerificateurs pour = Choix(GroupeDe(d), Phase::Suggestions);
    for (auto& [langue, constatations] : parLangue) {
        try {
            for (verification::Verificateur* v : pour(langue, true)) v->Suggere(constatations);
        } catch (const verification::ErreurVerificateur& e) {  // its findings were made: they stay, without suggestions
            Journal(e.what(), 2);
        }
    }
}

// Checks the paragraphs manquants of s by the checkers of phase, a batch at
// a time, and hands garde, batch by batch, the findings of each paragraph
// checked whole, by its index in s. pendant, when given, runs on this thread
// while the checkers read the first batch (on another, which only waits on
// their processes), and before a newer version ends the work.
Serveur::Issue Serveur::CompletePhase(DocumentOuvert& d, const verification::Source& s,
                                      const std::vector<size_t>& manquants, Phase phase,
                                      const std::function<void(Lot&)>& garde, const std::function<void()>& pendant) {
    for (size_t debut = 0; debut < manquants.size(); debut += PARAGRAPHES_PAR_LOT) {
        const bool premier = debut == 0 && pendant;
        if (Depasse(d.uri)) {
            if (premier) pendant();
            return Issue::Depassee;
        }
        const size_t fin = std::min(manquants.size(), debut + PARAGRAPHES_PAR_LOT);
        verification::Source lot;
        lot.nom = s.nom;
        lot.langue = s.langue;
        lot.espacementFrancais = s.espacementFrancais;
        for (size_t j = debut; j < fin; ++j) {
            lot.paragraphes.push_back(s.paragraphes[manquants[j]]);
            lot.langues.push_back(s.langues[manquants[j]]);
            lot.enPhrase.push_back(s.enPhrase[manquants[j]]);
        }
        std::vector<Constatation> trouvees;
        std::vector<bool> verifies;
        std::future<bool> f;
        if (premier) {
            try {
                f = std::async(std::launch::async, [&] { return VerifieLot(d, lot, phase, trouvees, verifies); });
            } catch (const std::system_error&) {  // no thread to spare: one after the other
            }
            pendant();
        }
        if (!(f.valid() ? f.get() : VerifieLot(d, lot, phase, trouvees, verifies))) return Issue::Echec;
        std::vector<std::vector<Constatation>> parParagraphe(fin - debut);
        for (Constatation& c : trouvees) parParagraphe[c.paragraphe].push_back(std::move(c));
        Lot faits;
        for (size_t j = debut; j < fin; ++j)
            if (verifies[j - debut]) faits.emplace_back(manquants[j], std::move(parParagraphe[j - debut]));
        garde(faits);
    }
    return Issue::Faite;
}

// Whether a checker of phase is to read some of the paragraphs manquants
// of s. One that cannot start is found out by the check itself.
bool Serveur::ALire(DocumentOuvert& d, const verification::Source& s, const std::vector<size_t>& manquants,
                    Phase phase) {
    const verification::ChoixVerificateurs pour = Choix(GroupeDe(d), phase);
    std::set<std::pair<std::string_view, bool>> vues;
    for (size_t i : manquants) {
        if (!vues.emplace(s.langues[i], s.enPhrase[i]).second) continue;
        try {
            if (!pour(s.langues[i], s.enPhrase[i]).empty()) return true;
        } catch (const verification::ErreurVerificateur&) {
            return true;
        }
    }
    return false;
}

}  // namespace lsp
