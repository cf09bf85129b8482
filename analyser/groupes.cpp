// TraiteBloc and TrouveFermant: brace and bracket groups.
#include "analyseur_latex.h"

// Handles the group whose `{` or `[` stands at pos and leaves pos just past
// its closing bracket. A visible group has its brackets masked, its style
// set on the inside, and its inside pushed for scanning; a hidden group is
// masked whole. nbArguments counts the brace groups of one command.
void AnalyseurLatex::TraiteBloc(const Commande* commande, size_t& pos, int& nbArguments) {
    const size_t o = pos;
    size_t f = o;
    TrouveFermant(o, f);
    const bool option = Lis(o) == L'[';
    if (!option) ++nbArguments;
    bool visible = false;
    if (commande != nullptr && !option) {
        const uint32_t d = commande->drapeaux;
        visible = !(d & (CMD_MASQUE_UN | CMD_MASQUE_DEUX)) || ((d & CMD_MASQUE_UN) && nbArguments > 1) ||
                  ((d & CMD_MASQUE_DEUX) && nbArguments > 2);
    }
    pos = f + 1;
    if (!visible) {
        MasqueIntervalle(o, f + 1);
        return;
    }
    MasqueIntervalle(o, o + 1);
    MasqueIntervalle(f, f + 1);
    if (commande->style != 0 && o + 1 < f) MetsStyle(o + 1, f, commande->style);
    if (o + 1 < f) pile_->push_back({o + 1, f, o + 1});
}

// Finds the bracket that closes the one at ouverture, counting only brackets
// of its own kind that are not escaped. Without a match, fermeture is the
// last position of the range, which stands in for the closing bracket.
//
// The search also settles every bracket of the same kind that it passes
// (each closing pairs with the latest opening still open), and remembers
// those answers: when the scan later reaches such a bracket, the answer is
// taken from memory. Each code unit is thus searched over about once,
// whatever the depth.
bool AnalyseurLatex::TrouveFermant(size_t ouverture, size_t& fermeture) {
    const wchar_t a = Lis(ouverture);
    MemoireCorrespondances& memoire = memoires_[a == L'{' ? 0 : 1];
    if (const Correspondance* c = memoire.Donne(ouverture); c != nullptr && (c->Trouvee() || fin <= c->Limite())) {
        const bool trouvee = c->Trouvee() && c->Fermeture() < fin;
        fermeture = trouvee ? c->Fermeture() : fin - 1;
        return trouvee;
    }
    const ChaineN& jeu = a == L'{' ? ACCOLADES : CROCHETS;
    const size_t base = memoire.Commence();
    ouverts_.clear();
    size_t k = ouverture;
    bool trouvee = false;
    while (k + 1 < fin && TrouveProchainCarParmi(jeu, k, k + 1)) {
        if (Lis(k) == a) {
            ouverts_.push_back(memoire.Ajoute(k, fin));
        } else if (ouverts_.empty()) {
            trouvee = true;
            break;
        } else {
            memoire.Ferme(ouverts_.back(), k);
            ouverts_.pop_back();
        }
    }
    memoire.Termine(base, trouvee ? k : fin);
    fermeture = trouvee ? k : fin - 1;
    return trouvee;
}
