// The accents and letters of a vocabulary: `\'a`, `\v{c}`, `\"\i`, `\o`, `\AA`.
#include "analyseur.h"
#include "noms.h"
#include "vocabulaire_interne.h"

namespace {

// The letter a base makes with an accent, or 0 when compositions has none.
char16_t Compose(const std::u16string& compositions, char16_t base) {
    for (size_t i = 0; i + 1 < compositions.size(); i += 2)
        if (compositions[i] == base) return compositions[i + 1];
    return 0;
}

// Under an accent a dotless i or j has its dot replaced: `\'\i` is í.
char16_t AvecSonPoint(char16_t base) {
    if (base == u'\u0131') return u'i';
    if (base == u'\u0237') return u'j';
    return base;
}

}  // namespace

// When ligne is a vocabulary's accent or letter row, converts the command
// whose name is [debutNom, finNom), backslash at pos, and gives true; or,
// where the row does not apply, makes ligne the built-in row of the name, or
// null, and gives false: an accent with no base letter, or a letter whose
// name goes on with `_` or `@`, as names of code do (`\l_tmpa_int`,
// `\l@section`). Any other row is left as it is, false.
bool Analyseur::ConvertisAccentOuLettre(const Commande*& ligne, size_t& pos, size_t debutNom, size_t finNom,
                                 unsigned style) {
    const Vocabulaire::Commande* regle = ligne != nullptr ? ligne->regle : nullptr;
    if (regle == nullptr || (!regle->lettre && regle->accent.empty())) return false;
    if (regle->lettre) {
        const wchar_t apres = finNom < fin ? Lis(finNom) : L' ';
        if (apres != L'_' && apres != L'@') {
            ConvertisLettre(*regle, pos, finNom, style);
            return true;
        }
    } else if (ConvertisAccent(*regle, pos, finNom, style)) {
        return true;
    }
    const SensDuNom* sens = TrouveNom(LisPlage(debutNom, finNom - debutNom));
    ligne = sens == nullptr ? nullptr : sens->commande;
    return false;
}

// Inside the inline maths [a, c), whose closing was found: a letter row
// that is also a built-in symbol gives way to the symbol (`$\O$` is the
// empty set). Done at once, by the step that opens the maths: the scan of
// the contents, which may begin again at any of its steps, cannot know that
// it is in maths. A backslash takes the code unit after it, as the scan's.
void Analyseur::GardeLesSymbolesDesMaths(size_t a, size_t c) {
    Verifie(a, c);  // the closing was found at c: the window holds [a, c)
    for (size_t k = a; k + 1 < c; ++k) {
        const std::u16string_view reste(acces_.Unites() + k, c - k);
        const size_t i = reste.find(u'\\');
        if (i == reste.npos || k + i + 1 >= c) return;
        k += i;
        size_t e = k + 1;
        while (e < c && EstUneLettreASCII(Lis(e))) ++e;
        const std::u16string_view nom = LisPlage(k + 1, e - k - 1);
        const Commande* ligne = nom.empty() ? nullptr : vocabulaire_->Commande_(nom);
        const SensDuNom* sens = ligne != nullptr && ligne->regle->lettre ? TrouveNom(nom) : nullptr;
        if (sens != nullptr && sens->symbole != nullptr) {
            MasqueIntervalle(k, k + 1);
            RemplaceIntervalle(k + 1, e, *sens->symbole);
        }
        k = std::max(e, k + 2) - 1;
    }
}

// The name and the spaces after it masked, the letter written over the end
// of the name when it fits.
void Analyseur::ConvertisLettre(const Vocabulaire::Commande& regle, size_t& pos, size_t finNom, unsigned style) {
    size_t t = finNom;
    while (t < fin && Lis(t) == L' ') ++t;
    MasqueIntervalle(finNom, t);
    const std::u16string& r = regle.remplacement;
    RemplaceIntervalle(pos, finNom, r);
    const unsigned s = style | regle.styleRemplacement;
    if (s != 0 && !r.empty() && r.size() <= finNom - pos) MetsStyle(finNom - r.size(), finNom, s);
    pos = t;
}

// The base letter at k, bare or a letter row of the vocabulary (`\i`,
// `\o`); k then past it.
bool Analyseur::BaseDeLAccent(size_t& k, char16_t& base) const {
    if (k >= fin) return false;
    const wchar_t c = Lis(k);
    if (c != L'\\') {
        if (!EstUneLettreASCII(c)) return false;
        base = static_cast<char16_t>(c);
        ++k;
        return true;
    }
    if (k + 1 >= fin) return false;
    const size_t e = TrouveFinCommande(k + 1);
    const Commande* ligne = e > k + 1 ? vocabulaire_->Commande_(LisPlage(k + 1, e - k - 1)) : nullptr;
    if (ligne == nullptr || !ligne->regle->lettre || ligne->regle->remplacement.size() != 1) return false;
    base = AvecSonPoint(ligne->regle->remplacement[0]);
    k = e;
    return true;
}

// The accent whose name ends at finNom, backslash at pos, on the base letter
// that follows: after spaces, bare or alone in braces. The whole form masked,
// what it shows written over its end. Declines, with nothing changed, when no
// base letter follows.
bool Analyseur::ConvertisAccent(const Vocabulaire::Commande& regle, size_t& pos, size_t finNom, unsigned style) {
    size_t k = finNom;
    while (k < fin && Lis(k) == L' ') ++k;
    const bool accolade = k < fin && Lis(k) == L'{';
    k += accolade;
    char16_t base = 0;
    if (!BaseDeLAccent(k, base)) return false;
    if (accolade) {
        if (k >= fin || Lis(k) != L'}') return false;
        ++k;
    }
    std::u16string r(1, Compose(regle.compositions, base));
    if (r[0] == 0) r.assign(1, base).append(regle.accent);
    const size_t n = r.size() <= k - pos ? r.size() : 1;
    RemplaceIntervalle(pos, k, std::u16string_view(r).substr(0, n));
    // The base alone is not the word the author wrote.
    const unsigned s = style | (n < r.size() ? STYLE_HORS_PROSE : 0u);
    if (s != 0) MetsStyle(k - n, k, s);
    pos = k;
    return true;
}
