// TraiteBloc and TrouveFermant: brace and bracket groups.
#include "analyseur_latex.h"

// Handles the group whose `{` or `[` stands at pos and leaves pos just past
// its closing bracket. A visible group has its brackets masked, its style
// set on the inside, and its inside pushed for scanning; a hidden group is
// masked whole. nbArguments counts the brace groups of one command.
void AnalyseurLatex::TraiteBloc(const Commande* commande, size_t& pos, int& nbArguments) {
    const size_t o = pos;
    size_t f = o;
    const bool ferme = TrouveFermant(o, f);
    const bool option = texte[o] == L'[';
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
    if (ferme)
        MasqueIntervalle(f, f + 1);
    else
        MasqueFermantDeSubstitution(f);
    if (commande->style != 0 && o + 1 < f) MetsStyle(o + 1, f, commande->style);
    if (o + 1 < f) pile_->push_back({o + 1, f, o + 1, {}});
}

// Finds the bracket that closes the one at ouverture, counting only brackets
// of its own kind that are not escaped. Without a match, fermeture is the
// last position of the range, which stands in for the closing bracket.
//
// The search also settles every bracket of the same kind that it passes
// (each closing pairs with the latest opening still open), and remembers
// those answers: when the scan later reaches such a bracket, the answer is
// taken from memory unless an edit has since touched the span it was read
// from. Each code unit is thus searched over about once, whatever the depth.
bool AnalyseurLatex::TrouveFermant(size_t ouverture, size_t& fermeture) {
    bool trouvee = false;
    if (DonneCorrespondance(ouverture, fermeture, trouvee)) return trouvee;
    const wchar_t a = texte[ouverture];
    const ChaineN& jeu = a == L'{' ? ACCOLADES : CROCHETS;
    ouverts_.clear();
    size_t k = ouverture;
    while (k + 1 < fin && TrouveProchainCarParmi(jeu, k, k + 1)) {
        if (texte[k] == a) {
            ouverts_.push_back(k);
        } else if (ouverts_.empty()) {
            fermeture = k;
            return true;
        } else {
            RetiensCorrespondance(ouverts_.back(), k, true);
            ouverts_.pop_back();
        }
    }
    for (size_t o : ouverts_) RetiensCorrespondance(o, fin, false);
    fermeture = fin - 1;
    return false;
}

void AnalyseurLatex::RetiensCorrespondance(size_t ouverture, size_t fermeture, bool trouvee) {
    if (!editions_.EstActif()) editions_.Active(texte.Longueur());
    const size_t dernier = trouvee ? fermeture : fermeture - 1;
    correspondances_[ouverture] = {fermeture, fermeture, editions_.Somme(ouverture, dernier), trouvee};
}

// A remembered answer for ouverture, if it still holds in the current range.
// A closing found at or past fin means that none closes it within fin.
bool AnalyseurLatex::DonneCorrespondance(size_t ouverture, size_t& fermeture, bool& trouvee) const {
    const auto it = correspondances_.find(ouverture);
    if (it == correspondances_.end()) return false;
    const Correspondance& c = it->second;
    if (!c.trouvee && fin > c.limite) return false;
    const size_t dernier = c.trouvee ? c.fermeture : c.limite - 1;
    if (editions_.Somme(ouverture, dernier) != c.editions) return false;
    trouvee = c.trouvee && c.fermeture < fin;
    fermeture = trouvee ? c.fermeture : fin - 1;
    return true;
}

// Counts an edit that a bracket search could see, once answers are remembered.
void AnalyseurLatex::NoteEdition(size_t pos, char16_t avant, char16_t apres) {
    if (editions_.EstActif() && (EstSignificatifPourCrochets(avant) || EstSignificatifPourCrochets(apres)))
        editions_.Ajoute(pos);
}
