// A baseline: the findings a project has accepted, written by
// --write-baseline and read by --baseline, so that only new findings are
// reported. A finding is known by its file, its checker and rule and the
// source text it covers, not by its line: it stays known when the text
// around it moves.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "constatations.h"

namespace verification {

class BaseDeReference {
public:
    // {"version": 1, "findings": [{"file", "checker", "rule", "text", "message"}, …]}; the message is
    // for the reader and not compared. False, with erreur, when the file cannot be read or is not one.
    bool Lis(const std::string& chemin, std::string& erreur);

    // Takes out of constatations, found in the file nom of source text texte, those the baseline
    // holds, each of its entries standing for one finding; gives how many were taken out.
    size_t Retire(const std::string& nom, std::u16string_view texte, std::vector<Constatation>& constatations);

private:
    using Cle = std::tuple<std::string, std::string, std::string, std::string>;  // file, checker, rule, text
    std::map<Cle, size_t> restantes_;
};

// The baseline being written: every finding of the run, in order.
class NouvelleBase {
public:
    void Ajoute(const std::string& nom, std::u16string_view texte, const std::vector<Constatation>& constatations);
    // Written atomically. False, with erreur, when it cannot be.
    bool Ecris(const std::string& chemin, std::string& erreur) const;

private:
    std::string entrees_;  // the JSON objects, one a line, each followed by ",\n"
};

}  // namespace verification
