/*
 * Checks a source one part at a time, a part being the paragraphs that share a language and are
 * all whole sentences or all pieces of one. Each part is copied into a smaller source and run with
 * the checkers chosen for it. Its findings and incidents are then renumbered to the full source,
 * merged and sorted, and the unclosed openings are added last.
 */
#include "parlangue.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <tuple>

#include "langue.h"
#include "non_fermees.h"

namespace verification {
namespace {

// s without its text, holding only its paragraphs in langue, pieces of a
// sentence or not; indices gets the index in s of each.
Source PartieEn(const Source& s, const std::string& langue, bool enPhrase, std::vector<size_t>& indices) {
    Source partie;
    partie.nom = s.nom;
    partie.langue = langue;
    partie.reglages = s.reglages;
    partie.reglesCoupees = s.reglesCoupees;
    partie.espacementFrancais = s.espacementFrancais;
    for (size_t i = 0; i < s.paragraphes.size(); ++i)
        if (s.langues[i] == langue && s.enPhrase[i] == enPhrase) {
            // The two lists grow together: with paragraphs fr, en, fr, the French part holds two
            // and indices is {0, 2}.
            partie.paragraphes.push_back(s.paragraphes[i]);
            indices.push_back(i);
        }
    return partie;
}

}  // namespace

std::vector<Constatation> VerifieChaqueLangue(const OptionsVerification& o, const std::set<std::string>& mots,
                                              const Source& s, const ChoixVerificateurs& pour,
                                              std::set<std::string>& signalees, Incidents& incidents) {
    std::vector<std::pair<std::string, bool>> parties;  // in the order they come
    for (size_t i = 0; i < s.langues.size(); ++i)
        if (std::find(parties.begin(), parties.end(), std::pair(s.langues[i], bool(s.enPhrase[i]))) == parties.end())
            parties.emplace_back(s.langues[i], s.enPhrase[i]);
    // A lone part of whole sentences, or no paragraph at all, needs no copy or renumbering. A lone
    // part of pieces still takes the long way, where its checkers are filtered.
    if (parties.size() <= 1 && (parties.empty() || !parties.front().second)) {
        const std::string& l = parties.empty() ? s.langue : parties.front().first;
        std::vector<Constatation> toutes = VerifieSource(o, mots, s, pour(l, false), &incidents);
        for (Constatation& c : toutes) c.langue = l;
        return toutes;
    }
    std::vector<Constatation> toutes;
    incidents = {};
    for (const auto& [l, enPhrase] : parties) {
        std::vector<Verificateur*> v;
        try {
            v = pour(l, enPhrase);
        } catch (const ErreurVerificateur& e) {
            // Failing in the main language ends the check; another language is skipped, with one
            // warning for as long as signalees remembers it.
            if (l == s.langue) throw;
            if (signalees.insert(l).second)
                std::fprintf(stderr, "filtre-latex: check: the %s passages are not checked: %s\n", l.c_str(),
                             ("no Hunspell dictionary; install the Debian package " + PaquetDebian(l)).c_str());
            continue;
        }
        // A piece of a sentence: a grammar checker would read it as a
        // sentence of its own.
        if (enPhrase)
            std::erase_if(v, [](const Verificateur* x) { return std::string_view(x->Nom()) != "hunspell"; });
        std::vector<size_t> indices;
        Incidents ici;
        std::vector<Constatation> trouvees = VerifieSource(o, mots, PartieEn(s, l, enPhrase, indices), v, &ici);
        // Paragraph numbers count within the part, so they are mapped before indices goes out of
        // scope.
        for (Constatation& c : trouvees) c.langue = l, c.paragraphe = indices[c.paragraphe];
        toutes.insert(toutes.end(), std::make_move_iterator(trouvees.begin()), std::make_move_iterator(trouvees.end()));
        for (NonVerifie& n : ici.nonVerifies) incidents.nonVerifies.push_back({indices[n.paragraphe], std::move(n.raison)});
        // The first stop reason is kept, and later parts still run.
        if (incidents.arret.empty()) incidents.arret = ici.arret;
    }
    std::stable_sort(toutes.begin(), toutes.end(), [](const Constatation& a, const Constatation& b) {
        return std::tie(a.source.debut, a.source.fin) < std::tie(b.source.debut, b.source.fin);
    });
    std::stable_sort(incidents.nonVerifies.begin(), incidents.nonVerifies.end(),
                     [](const NonVerifie& a, const NonVerifie& b) { return a.paragraphe < b.paragraphe; });
    // Comes after the sort, because each opening's place is found by binary search on the start
    // positions.
    AjouteNonFermees(s.texte, s.nonFermees, toutes);
    return toutes;
}

}  // namespace verification
