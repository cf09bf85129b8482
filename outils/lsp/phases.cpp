// The paragraphs of a document the cache does not hold, checked in two
// phases: Hunspell's findings first, published at once when a grammar
// checker is to read the paragraphs too, then the grammar checkers', which
// the next publication holds with Hunspell's.
#include <set>
#include <string_view>

#include "serveur.h"

namespace lsp {
namespace {

using verification::Constatation;

constexpr size_t PARAGRAPHES_PAR_LOT = 16;  // between two looks for a newer version

// The findings of two phases on one paragraph p, as one check of both
// would give them: mapped on p, the grammar checkers' first where a word is
// found twice.
std::vector<Constatation> Reunis(const verification::Paragraphe& p, std::vector<Constatation> grammaire,
                                 const std::vector<Constatation>& orthographe) {
    grammaire.insert(grammaire.end(), orthographe.begin(), orthographe.end());
    for (Constatation& c : grammaire) {
        c.paragraphe = 0;
        verification::RameneALaSource(p, c.debutProse, c.finProse, c.source);
    }
    verification::TrieSansDoublons(grammaire);
    return grammaire;
}

}  // namespace

Serveur::Issue Serveur::CompleteCache(DocumentOuvert& d, const verification::Source& s,
                                      const std::vector<std::u16string>& cles,
                                      const std::function<void()>& publieProvisoire) {
    std::vector<size_t> manquants;
    std::set<std::u16string_view> vus;
    for (size_t i = 0; i < cles.size(); ++i)
        if (!d.cache.count(cles[i]) && !d.provisoire.count(cles[i]) && vus.insert(cles[i]).second)
            manquants.push_back(i);
    Issue issue = CompletePhase(d, s, manquants, Phase::Orthographe, [&](size_t i, std::vector<Constatation> c) {
        d.provisoire[cles[i]] = std::move(c);
    });
    if (issue != Issue::Faite) return issue;
    manquants.clear();
    vus.clear();
    for (size_t i = 0; i < cles.size(); ++i)
        if (!d.cache.count(cles[i]) && d.provisoire.count(cles[i]) && vus.insert(cles[i]).second)
            manquants.push_back(i);
    if (manquants.empty()) return Issue::Faite;
    if (ALire(d, s, manquants, Phase::Orthographe) && ALire(d, s, manquants, Phase::Grammaire)) publieProvisoire();
    return CompletePhase(d, s, manquants, Phase::Grammaire, [&](size_t i, std::vector<Constatation> c) {
        const auto orthographe = d.provisoire.find(cles[i]);
        d.cache[cles[i]] = Reunis(s.paragraphes[i], std::move(c), orthographe->second);
        d.provisoire.erase(orthographe);
    });
}

// Checks the paragraphs manquants of s by the checkers of phase, a batch at
// a time, and hands garde the findings of each paragraph checked whole,
// batch by batch.
Serveur::Issue Serveur::CompletePhase(DocumentOuvert& d, const verification::Source& s,
                                      const std::vector<size_t>& manquants, Phase phase,
                                      const std::function<void(size_t, std::vector<Constatation>)>& garde) {
    for (size_t debut = 0; debut < manquants.size(); debut += PARAGRAPHES_PAR_LOT) {
        if (Depasse(d.uri)) return Issue::Depassee;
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
        if (!VerifieLot(d, lot, phase, trouvees, verifies)) return Issue::Echec;
        std::vector<std::vector<Constatation>> parParagraphe(fin - debut);
        for (Constatation& c : trouvees) parParagraphe[c.paragraphe].push_back(std::move(c));
        for (size_t j = debut; j < fin; ++j)
            if (verifies[j - debut]) garde(manquants[j], std::move(parParagraphe[j - debut]));
    }
    return Issue::Faite;
}

// Whether a checker of phase is to read some of the paragraphs manquants
// of s: a grammar checker reads no piece of a sentence. One that cannot
// start is found out by the check itself.
bool Serveur::ALire(DocumentOuvert& d, const verification::Source& s, const std::vector<size_t>& manquants,
                    Phase phase) {
    const verification::ChoixVerificateurs pour = Choix(GroupeDe(d), phase);
    std::set<std::pair<std::string_view, bool>> vues;
    for (size_t i : manquants) {
        const bool enPhrase = s.enPhrase[i] && phase == Phase::Grammaire;
        if (enPhrase || !vues.emplace(s.langues[i], enPhrase).second) continue;
        try {
            if (!pour(s.langues[i]).empty()) return true;
        } catch (const verification::ErreurVerificateur&) {
            return true;
        }
    }
    return false;
}

}  // namespace lsp
