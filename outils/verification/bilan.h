// What `check` tells of a run besides its report: the progress line while
// it lasts, the baseline that leaves known findings out, and the summary
// on standard error at its end.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base_reference.h"
#include "constatations.h"
#include "outils/lot.h"
#include "verification.h"

namespace verification {

class Bilan {
public:
    // Reads the baseline, if any; false, with erreur, when it cannot be.
    bool Commence(const OptionsVerification& o, size_t fichiers, size_t paragraphes, std::string& erreur);

    // After a file of paragraphes paragraphs is checked: keeps its findings
    // for the baseline being written, takes out of constatations those of
    // the baseline read, counts the others and moves the progress line.
    void Passe(const std::string& nom, std::u16string_view texte, size_t paragraphes,
               std::vector<Constatation>& constatations);

    // Erases the progress line before a message is written to standard error.
    void Efface();

    // Writes the baseline asked for and the summary. False, with erreur,
    // when the baseline cannot be written.
    bool Termine(std::string& erreur);

private:
    bool silencieux_ = false;
    std::string base_, nouvelleBase_;  // the files of --baseline and --write-baseline
    std::chrono::steady_clock::time_point debut_ = std::chrono::steady_clock::now();
    std::unique_ptr<outils::Progression> progression_;
    BaseDeReference connue_;
    NouvelleBase nouvelle_;
    size_t fichiers_ = 0, paragraphes_ = 0, fichiersFaits_ = 0, paragraphesFaits_ = 0, connues_ = 0;
    std::map<std::string, size_t> parVerificateur_;
};

}  // namespace verification
