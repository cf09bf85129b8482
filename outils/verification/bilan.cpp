// Progress, baseline and summary of a run of `check`.
#include "bilan.h"

#include <cstdio>

namespace verification {

// Must come before Passe, which uses progression_ without a test. An empty baseline path means
// none was asked for, and nothing is read.
bool Bilan::Commence(const OptionsVerification& o, size_t fichiers, size_t paragraphes, std::string& erreur) {
    silencieux_ = o.silencieux;
    base_ = o.base;
    nouvelleBase_ = o.nouvelleBase;
    fichiers_ = fichiers;
    paragraphes_ = paragraphes;
    progression_ = std::make_unique<outils::Progression>(fichiers, o.silencieux);
    return base_.empty() || connue_.Lis(base_, erreur);
}

void Bilan::Passe(const std::string& nom, std::u16string_view texte, size_t paragraphes,
                  std::vector<Constatation>& constatations) {
    // Comes before Retire, which shortens the list: the new baseline also gets the findings the
    // old one already holds. The counts per checker come after it and so cover only what is left
    // for the caller.
    if (!nouvelleBase_.empty()) nouvelle_.Ajoute(nom, texte, constatations);
    if (!base_.empty()) connues_ += connue_.Retire(nom, texte, constatations);
    for (const Constatation& c : constatations) ++parVerificateur_[c.verificateur];
    ++fichiersFaits_;
    paragraphesFaits_ += paragraphes;
    progression_->Montre([&] {
        std::string ligne = "check: ";
        ligne.append(std::to_string(paragraphesFaits_)).append("/").append(std::to_string(paragraphes_));
        ligne.append(" paragraphs, ").append(std::to_string(fichiersFaits_)).append("/");
        return ligne.append(std::to_string(fichiers_)).append(" files");
    });
}

void Bilan::Efface() {
    // Null until Commence has run.
    if (progression_) progression_->Efface();
}

bool Bilan::Termine(std::string& erreur) {
    Efface();
    // The baseline is written even in a silent run, which only skips the summary; a failure to
    // write skips it too.
    if (!nouvelleBase_.empty() && !nouvelle_.Ecris(nouvelleBase_, erreur)) return false;
    if (silencieux_) return true;
    size_t total = 0;
    std::string detail;
    for (const auto& [verificateur, n] : parVerificateur_) {
        detail.append(detail.empty() ? "" : ", ").append(verificateur).append(" ").append(std::to_string(n));
        total += n;
    }
    // With two findings of checker a, one of b and three known ones, the summary reads 3 findings
    // (a 2, b 1; 3 in the baseline): total leaves the known ones out.
    if (connues_) detail.append(detail.empty() ? "" : "; ").append(std::to_string(connues_)).append(" in the baseline");
    const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut_).count();
    std::fprintf(stderr, "filtre-latex: check: %zu %s, %zu %s, %zu %s%s%s%s, %.1f s\n", fichiers_,
                 fichiers_ == 1 ? "file" : "files", paragraphes_, paragraphes_ == 1 ? "paragraph" : "paragraphs", total,
                 total == 1 ? "finding" : "findings", detail.empty() ? "" : " (", detail.c_str(),
                 detail.empty() ? "" : ")", secondes);
    return true;
}

}  // namespace verification
