// GitHub Actions annotations: one `::warning` workflow command per finding,
// which the runner shows on the line of the file in the pull request.
#include <algorithm>
#include <string>

#include "rapport.h"

namespace verification {
namespace {

// The runner reads a command up to the line end and its properties up to
// `,` and `::`: those characters, and `%` that escapes them, are written
// as %XX. A message needs only `%`, CR and LF escaped.
std::string Echappe(std::string_view s, bool propriete) {
    std::string e;
    for (char c : s) {
        switch (c) {
            case '%': e += "%25"; break;
            case '\r': e += "%0D"; break;
            case '\n': e += "%0A"; break;
            case ':': e += propriete ? "%3A" : ":"; break;
            case ',': e += propriete ? "%2C" : ","; break;
            default: e.push_back(c);
        }
    }
    return e;
}

// GitHub takes columns only for a finding on one line, and its end column
// is that of the last character.
std::string Annotation(const std::string& fichier, const Positions& positions, const Constatation& c) {
    const LigneColonne debut = positions.Donne(c.source.debut);
    const LigneColonne fin = positions.Donne(c.source.fin);
    std::string ligne = "::warning file=";
    ligne.append(Echappe(fichier, true)).append(",line=").append(std::to_string(debut.ligne));
    if (debut.ligne == fin.ligne) {
        ligne.append(",col=").append(std::to_string(debut.colonne));
        ligne.append(",endLine=").append(std::to_string(fin.ligne));
        ligne.append(",endColumn=").append(std::to_string(std::max(debut.colonne, fin.colonne - 1)));
    } else {
        ligne.append(",endLine=").append(std::to_string(fin.ligne));
    }
    ligne.append(",title=").append(Echappe(c.verificateur + "/" + c.regle, true));
    ligne.append("::").append(Echappe(MessageEtSuggestions(c), false)).append("\n");
    return ligne;
}

class RapportGithub : public Rapport {
public:
    explicit RapportGithub(Ecrivain ecris) : ecris_(std::move(ecris)) {}

    void Ajoute(FichierVerifie f) override {
        const Positions positions(f.texte);
        const std::string fichier = CheminRapporte(f.nom);
        for (const Constatation& c : f.constatations) {
            if (!ok_) return;
            ok_ = ecris_(Annotation(fichier, positions, c));
        }
    }
    void Termine() override {}

private:
    Ecrivain ecris_;
    bool ok_ = true;
};

}  // namespace

std::unique_ptr<Rapport> CreeRapportGithub(Ecrivain ecris) { return std::make_unique<RapportGithub>(std::move(ecris)); }

}  // namespace verification
