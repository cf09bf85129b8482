/*
 * Turns a client's JSON settings into a Configuration, and sorts checkers' rule ids into the kinds
 * that carry a severity. LisConfiguration fills a copy through one helper or block per key; an
 * absent or null key leaves its field alone, and a bad value returns false with a message in
 * erreur. The copy replaces the caller's configuration only after the last check, so a refusal
 * halfway changes nothing there. GenreDeRegle returns the same names that key the severites map.
 */
#include "configuration.h"
#include "outils/projet.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace lsp {
namespace {

using nlohmann::json;

bool Chaine(const json& s, const char* cle, std::string& v, std::string& erreur) {
    // contains must come first: operator[] on a const json needs the key to exist.
    if (!s.contains(cle) || s[cle].is_null()) return true;
    if (!s[cle].is_string()) {
        erreur = std::string(cle) + ": a string";
        return false;
    }
    v = s[cle].get<std::string>();
    return true;
}

bool Verificateurs(const json& s, std::string& v, std::string& erreur) {
    if (!s.contains("checkers") || s["checkers"].is_null()) return true;
    const json& n = s["checkers"];
    std::vector<std::string> noms;
    // A single value is wrapped in an array so one loop serves both forms. An entry that is not a
    // string goes on as an empty name instead of being dropped.
    for (const json& e : n.is_array() ? n : json::array({n})) noms.push_back(e.is_string() ? e.get<std::string>() : "");
    const std::string choix = outils::ChoisisVerificateurs(noms, erreur);
    if (choix.empty()) return false;
    v = choix;
    return true;
}

bool Severites(const json& s, std::map<std::string, int>& v, std::string& erreur) {
    if (!s.contains("severity") || s["severity"].is_null()) return true;
    static const std::array<const char*, 4> noms = {"error", "warning", "information", "hint"};
    // Set before the checks so that each early return carries it, and cleared once they all pass.
    erreur = "severity: an object whose keys are spelling, grammar, typography, style and whose values are "
             "error, warning, information or hint";
    if (!s["severity"].is_object()) return false;
    for (const auto& [genre, valeur] : s["severity"].items()) {
        // v arrives with the known kinds as its keys, so a key it lacks is refused rather than
        // added.
        if (!v.count(genre) || !valeur.is_string()) return false;
        const auto it = std::find(noms.begin(), noms.end(), valeur.get<std::string>());
        if (it == noms.end()) return false;
        // The value is the position in noms plus one: "warning" at index 1 gives 2, "hint" at
        // index 3 gives 4.
        v[genre] = static_cast<int>(it - noms.begin()) + 1;
    }
    erreur.clear();
    return true;
}

}  // namespace

bool LisConfiguration(const json& s, Configuration& c, std::string& erreur) {
    if (s.is_null()) return true;
    if (!s.is_object()) {
        erreur = "the settings are not an object";
        return false;
    }
    Configuration n = c;
    std::string moment;
    // The chain stops at the first helper that fails, so erreur describes that key alone.
    if (!Chaine(s, "language", n.o.langue, erreur) || !Verificateurs(s, n.o.verificateur, erreur) ||
        !Chaine(s, "words", n.o.fichierMots, erreur) || !Chaine(s, "dictionary", n.o.dictionnaire, erreur) ||
        !Chaine(s, "python", n.o.python, erreur) || !Chaine(s, "check", moment, erreur) ||
        !Severites(s, n.severites, erreur))
        return false;
    if (s.contains("disable") && !s["disable"].is_null()) {
        const json& d = s["disable"];
        if (!d.is_array() || !std::all_of(d.begin(), d.end(), [](const json& e) { return e.is_string(); })) {
            erreur = "disable: a list of rule names (RULE or CHECKER/RULE)";
            return false;
        }
        // The list given replaces the earlier one; the two are not merged.
        n.o.reglesCoupees = d.get<std::vector<std::string>>();
    }
    if (s.contains("root") && !s["root"].is_null()) {
        if (!s["root"].is_boolean()) {
            erreur = "root: true (a part of a document is read with its root) or false (each file alone)";
            return false;
        }
        n.o.sansRacine = !s["root"].get<bool>();
    }
    // Each row holds a key, the field of n it fills and its largest value, which is itself
    // accepted: a debounce of 60000 passes, 60001 does not.
    for (const auto& [cle, champ, max] : {std::tuple{"jobs", &n.o.travailleurs, 256u},
                                          std::tuple{"debounce", &n.attenteMs, 60000u},
                                          std::tuple{"harperIdle", &n.o.reposHarper, 86400u}}) {
        if (!s.contains(cle) || s[cle].is_null()) continue;
        // An unsigned value too large for long long turns negative in the conversion, so the test
        // against 0 refuses it too.
        if (!s[cle].is_number_integer() || s[cle].get<long long>() < 0 || s[cle].get<long long>() > max) {
            erreur = std::string(cle) + ": a whole number from 0 to " + std::to_string(max);
            return false;
        }
        *champ = s[cle].get<unsigned>();
    }
    // Still empty when "check" was absent or null: the mode in force is kept.
    if (!moment.empty()) {
        if (moment == "edit") n.moment = Moment::Edition;
        else if (moment == "save") n.moment = Moment::Enregistrement;
        else if (moment == "manual") n.moment = Moment::Manuel;
        else {
            erreur = "check: \"edit\", \"save\" or \"manual\"";
            return false;
        }
    }
    c = std::move(n);
    return true;
}

std::string GenreDeRegle(const std::string& verificateur, const std::string& regle) {
    if (regle == "spelling") return "spelling";
    if (verificateur != "grammalecte") return "grammar";
    // Grammalecte's rule ids begin with the name of their option group,
    // after a graph's name for the rules of its graphs (g2__conj_…).
    const size_t graphe = regle.find("__");
    // For "g2__conj_x" the mark is found at 2, "conj_x" remains and the group is "conj", which is
    // in neither list below, hence grammar. An id without any underscore is its own group.
    const std::string sansGraphe = graphe == std::string::npos ? regle : regle.substr(graphe + 2);
    const std::string groupe = sansGraphe.substr(0, sansGraphe.find('_'));
    // Groups are compared whole, so a short name such as "tu" does not catch longer ones that
    // begin with it.
    for (const char* g : {"typo", "apos", "eepi", "esp", "tab", "nbsp", "unit", "tu", "maj", "minis", "num", "nf",
                          "virg", "poncfin", "ocr", "chim", "liga", "mapos"})
        if (groupe == g) return "typography";
    for (const char* g : {"bs", "pleo", "eleu", "neg", "redon1", "redon2"})
        if (groupe == g) return "style";
    return "grammar";
}

}  // namespace lsp
