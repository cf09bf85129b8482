// The report of `check`: the findings of a run in one of its formats.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "constatations.h"
#include "positions.h"

namespace verification {

// message (suggestions: a, b), or the message alone.
std::string MessageEtSuggestions(const Constatation& c);

// FILE:LINE:COLUMN: [checker/rule] message (suggestions: a, b)
std::string FormateTexte(const std::string& fichier, const Positions& positions, const Constatation& c);

// {"file", "line", "column", "end_line", "end_column", "offset", "length",
//  "language", "checker", "rule", "message", "suggestions"}
std::string FormateJson(const std::string& fichier, const Positions& positions, const Constatation& c);

// One file of a run and the findings to report in it, sorted by position.
struct FichierVerifie {
    std::string nom;
    std::u16string_view texte;  // the source, before filtering; it and masques outlive the report
    const std::vector<bool>* masques = nullptr;  // the code units the checkers do not read; null: none
    std::vector<Constatation> constatations;
    std::vector<std::string> verificateurs;  // the checkers that read it, found something or not
};

// The formats of `check`, with the FORMAT argument they are named by.
inline constexpr const char* FORMATS[] = {"text", "json", "html", "sarif", "github"};

// A report of a whole run, handed every file in order, then ended. The line
// formats (text, json, github) write each file as it comes; html and sarif
// keep what they need and write it all when the run ends. ecris gives false
// once the output cannot be written; the report then writes nothing more.
class Rapport {
public:
    virtual ~Rapport() = default;
    virtual void Ajoute(FichierVerifie fichier) = 0;
    virtual void Termine() = 0;
};

using Ecrivain = std::function<bool(std::string_view)>;
std::unique_ptr<Rapport> CreeRapport(const std::string& format, Ecrivain ecris);
std::unique_ptr<Rapport> CreeRapportHtml(Ecrivain ecris);
std::unique_ptr<Rapport> CreeRapportSarif(Ecrivain ecris);
std::unique_ptr<Rapport> CreeRapportGithub(Ecrivain ecris);

// What a finding is about, from its checker and rule: spelling, grammar,
// typography or style, or markup for the filter's own findings (a group
// never closed). Grammalecte's rule ids carry their option (`g3__gn_les_…`,
// `nbsp_avant_…`), which gives the kind.
std::string_view GenreDe(const Constatation& c);

// A file name as the reports give it: relative to the working folder when
// it lies below it, with `/` between folders.
std::string CheminRapporte(const std::string& nom);

// The source text a finding covers, in UTF-8.
std::string TexteCouvert(std::u16string_view texte, const Constatation& c);

}  // namespace verification
