// SARIF 2.1.0, the log that code-scanning dashboards read: one run per
// checker, with the rules it reported and each finding located in the
// source, its columns in UTF-16 code units, and a fix per suggestion.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "rapport.h"

namespace verification {
namespace {

using json = nlohmann::ordered_json;

// At most this many fixes per finding, the checker's best first.
constexpr size_t FIXES_MAX = 5;

// A path written as a URI reference: every byte but the unreserved ones
// and `/` as %XX.
std::string EnUri(std::string_view chemin) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri;
    for (char o : chemin) {
        // isalnum is undefined for negative values, and the shift below must give an index from 0
        // to 15, so the byte is made unsigned first. `é`, bytes C3 A9, becomes %C3%A9.
        const auto c = static_cast<unsigned char>(o);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            uri.push_back(o);
        } else {
            uri.push_back('%');
            uri.push_back(HEX[c >> 4]);
            uri.push_back(HEX[c & 15]);
        }
    }
    return uri;
}

// Relative to the working folder, given as the base %SRCROOT%; a file
// outside it by its file: URI.
json Artefact(const std::string& nom) {
    const std::string chemin = CheminRapporte(nom);
    if (!chemin.empty() && chemin[0] == '/') return {{"uri", std::string("file://").append(EnUri(chemin))}};
    return {{"uri", EnUri(chemin)}, {"uriBaseId", "%SRCROOT%"}};
}

// Columns are in UTF-16 units to agree with the columnKind that Termine declares; the two must
// change together. The end column is exclusive.
json Region(const Positions& positions, const Constatation& c) {
    const LigneColonne debut = positions.DonneEnUnites(c.source.debut);
    const LigneColonne fin = positions.DonneEnUnites(c.source.fin);
    return {{"startLine", debut.ligne}, {"startColumn", debut.colonne}, {"endLine", fin.ligne}, {"endColumn", fin.colonne}};
}

json Lieu(const json& artefact, const json& region) {
    return {{"physicalLocation", {{"artifactLocation", artefact}, {"region", region}}}};
}

// Spelling, grammar and markup are warnings. The same mapping serves a rule's default level and
// each result's level.
std::string NiveauDe(std::string_view genre) {
    return genre == "typography" || genre == "style" ? "note" : "warning";
}

// The fixes are alternatives: each one replaces the whole region of the finding with one
// suggestion.
json Fixes(const json& artefact, const json& region, const Constatation& c) {
    json fixes = json::array();
    for (size_t i = 0; i < std::min(c.suggestions.size(), FIXES_MAX); ++i) {
        const json remplacement = {{"deletedRegion", region}, {"insertedContent", {{"text", c.suggestions[i]}}}};
        // json::array is spelled out because a brace list holding a single json value may be read
        // as that value, not as an array of one.
        const json changement = {{"artifactLocation", artefact}, {"replacements", json::array({remplacement})}};
        fixes.push_back({{"description", {{"text", std::string("Replace with ").append(c.suggestions[i])}}},
                         {"artifactChanges", json::array({changement})}});
    }
    return fixes;
}

// One checker's run: its rules in the order they first appear.
struct Execution {
    json regles = json::array();
    // Rule id to its position in regles, which results cite as ruleIndex; regles must therefore
    // only grow at its end.
    std::map<std::string, size_t> indices;
    json resultats = json::array();

    size_t IndiceDe(const Constatation& c) {
        // The size is read before the rule is pushed, so it is the position the rule is about to
        // take: the first rule gets 0, the second 1. A known id keeps its index and nothing is
        // added.
        auto [it, nouvelle] = indices.try_emplace(c.regle, regles.size());
        if (nouvelle) {
            // The first finding of a rule supplies its description and level; later ones do not
            // alter them. Spelling gets a fixed text instead of one finding's message.
            const std::string description = c.regle == "spelling" ? "Word not in the dictionary" : c.message;
            regles.push_back({{"id", c.regle},
                              {"shortDescription", {{"text", description}}},
                              {"defaultConfiguration", {{"level", NiveauDe(GenreDe(c))}}},
                              {"properties", {{"tags", json::array({std::string(GenreDe(c))})}}}});
        }
        return it->second;
    }
};

class RapportSarif : public Rapport {
public:
    explicit RapportSarif(Ecrivain ecris) : ecris_(std::move(ecris)) {}

    void Ajoute(FichierVerifie f) override {
        // Creates the run of every checker that read the file, so one that found nothing still
        // appears, with empty results.
        for (const std::string& v : f.verificateurs) ExecutionDe(v);
        const Positions positions(f.texte);
        const json artefact = Artefact(f.nom);
        for (const Constatation& c : f.constatations) {
            // The reference stays valid through this iteration because nothing adds to executions_
            // before its last use.
            Execution& e = ExecutionDe(c.verificateur);
            const json region = Region(positions, c);
            json resultat = {{"ruleId", c.regle},
                             {"ruleIndex", e.IndiceDe(c)},
                             {"level", NiveauDe(GenreDe(c))},
                             {"message", {{"text", c.message}}},
                             {"locations", json::array({Lieu(artefact, region)})}};
            if (!c.suggestions.empty()) resultat["fixes"] = Fixes(artefact, region, c);
            e.resultats.push_back(std::move(resultat));
        }
    }

    // Writes the whole log in one call. The rules and results are moved out of executions_, so
    // this is to be called once, after the last Ajoute.
    void Termine() override {
        json runs = json::array();
        for (auto& [nom, e] : executions_) {
            runs.push_back({{"tool", {{"driver", {{"name", nom}, {"rules", std::move(e.regles)}}}}},
                            {"automationDetails", {{"id", std::string("filtre-latex/").append(nom).append("/")}}},
                            {"originalUriBaseIds", {{"%SRCROOT%", {{"uri", RacineUri()}}}}},
                            {"columnKind", "utf16CodeUnits"},
                            {"results", std::move(e.resultats)}});
        }
        const json log = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                          {"version", "2.1.0"},
                          {"runs", std::move(runs)}};
        // Invalid UTF-8 in a message or suggestion is replaced, so it does not make the dump throw
        // and lose the whole log.
        ecris_(log.dump(1, ' ', false, json::error_handler_t::replace) + "\n");
    }

private:
    // Finds the checker's run or appends an empty one. Appending can move the others, so a
    // reference kept from an earlier call may no longer be valid.
    Execution& ExecutionDe(const std::string& verificateur) {
        for (auto& [nom, e] : executions_)
            if (nom == verificateur) return e;
        return executions_.emplace_back(verificateur, Execution()).second;
    }

    static std::string RacineUri() {
        std::error_code ec;
        std::string racine = std::filesystem::current_path(ec).generic_string();
        if (racine.empty() || racine.back() != '/') racine.push_back('/');
        return std::string("file://").append(EnUri(racine));
    }

    Ecrivain ecris_;
    std::vector<std::pair<std::string, Execution>> executions_;  // in the order the checkers come
};

}  // namespace

std::unique_ptr<Rapport> CreeRapportSarif(Ecrivain ecris) { return std::make_unique<RapportSarif>(std::move(ecris)); }

}  // namespace verification
