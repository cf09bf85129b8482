// TraiteBloc and TrouveFermant: brace and bracket groups.
#include "analyseur.h"

#include <algorithm>

// Handles the group whose `{` or `[` stands at pos and leaves pos just past
// its closing bracket: fermant, when it is known already (an option's).
[[gnu::flatten]] void Analyseur::TraiteBloc(const Commande* commande, size_t& pos, int& nbArguments, size_t fermant) {
    const size_t o = pos;
    const wchar_t a = Lis(o);
    const bool option = a == L'[';
    if (!option) ++nbArguments;
    const bool visible = EstVisible(commande, option, nbArguments);
    const size_t f = fermant != SIZE_MAX ? fermant : TrouveFermant(o, a, visible);
    OuvreBloc(StyleDuGroupe(commande, option, nbArguments), o, f, visible);
    pos = f + 1;
}

// Groups nested as in {{{x}}}, from the `{` at p that opens the range
// [debut, fin), what the scan would do at once: each such group is a
// top-level step of the range, and one that is the whole of the range has
// its inside scanned in the range's place. The range becomes the inside of
// each group that is the whole of the one before; the first that is not
// is left to the scan as TraiteBloc leaves any group, and p where the scan
// of the range goes on.
[[gnu::flatten]] void Analyseur::EntreDansLesGroupes(size_t& p) {
    const bool visible = EstVisible(&COMMANDE_GROUPE, false, 1);
    while (p < Borne() && Lis(p) == L'{') {
        const size_t o = p;
        const size_t f = TrouveFermant(o, L'{', visible);
        OuvreBloc(COMMANDE_GROUPE.style, o, f, visible);
        p = f + 1;
        if (!blocOuvert_ || p < Borne()) return;
        blocOuvert_ = false;
        debut = o + 1;
        fin = f;
        p = o + 1;
    }
}

namespace {

// What the nbArguments-th brace argument of a vocabulary's row shows.
Vocabulaire::Argument SorteDArgument(const Vocabulaire::Commande& regle, int nbArguments) {
    const auto n = static_cast<size_t>(nbArguments);
    return n >= 1 && n <= regle.arguments.size() ? regle.arguments[n - 1] : regle.suivants;
}

}  // namespace

// Whether a group is visible: a brace group of a command that shows it,
// the nbArguments-th of the command's, or one with no command before it.
// An option in brackets, or a group of an unknown command, is hidden. A
// vocabulary's row says itself.
bool Analyseur::EstVisible(const Commande* commande, bool option, int nbArguments) {
    if (commande == nullptr) return false;
    if (const Vocabulaire::Commande* r = commande->regle; r != nullptr) [[unlikely]]
        return option ? r->optionsVisibles : SorteDArgument(*r, nbArguments) != Vocabulaire::Argument::MASQUE;
    if (option) return false;
    const uint32_t d = commande->drapeaux;
    return !(d & (CMD_MASQUE_UN | CMD_MASQUE_DEUX)) || ((d & CMD_MASQUE_UN) && nbArguments > 1) ||
           ((d & CMD_MASQUE_DEUX) && nbArguments > 2);
}

// The style a visible group of commande takes: the command's, or, for an
// argument that a vocabulary's row shows as not prose, that.
unsigned Analyseur::StyleDuGroupe(const Commande* commande, bool option, int nbArguments) {
    if (commande == nullptr) return 0;  // hidden
    const Vocabulaire::Commande* r = commande->regle;
    if (r == nullptr || option || SorteDArgument(*r, nbArguments) != Vocabulaire::Argument::HORS_PROSE) [[likely]]
        return commande->style;
    return STYLE_HORS_PROSE;
}

// The group from o to its closing bracket f (or what stands in for it). A
// visible group has its brackets masked, the style set on the inside, and
// its inside handed to the scanner; a hidden group is masked whole.
void Analyseur::OuvreBloc(unsigned style, size_t o, size_t f, bool visible) {
    if (!visible) {
        MasqueIntervalle(o, f + 1);
        return;
    }
    MasqueIntervalle(o, o + 1);
    MasqueIntervalle(f, f + 1);
    if (style != 0 && o + 1 < f) MetsStyle(o + 1, f, style);
    if (o + 1 < f) {
        enfant_ = {o + 1, f, o + 1};
        blocOuvert_ = true;
    }
}

// The bracket that closes the opening a at ouverture, counting only
// brackets of its own kind that are not escaped. Without a match, the last
// position of the range, which stands in for the closing bracket.
//
// A search also settles every bracket of the same kind that it passes
// (each closing pairs with the latest opening still open), and remembers
// those answers: when the scan later reaches such a bracket, the answer is
// taken from memory. Each code unit is thus searched over about once,
// whatever the depth. The search for a group about to be masked whole
// remembers nothing: the brackets it passes will be masked with it.
size_t Analyseur::TrouveFermant(size_t ouverture, wchar_t a, bool retenir) {
    const int sorte = a == L'{' ? 0 : 1;
    if (grand_) [[unlikely]]
        return TrouveFermantAvec(grandesMemoires_[sorte], ouverture, a, retenir);
    return TrouveFermantAvec(memoires_[sorte], ouverture, a, retenir);
}

template <class M>
size_t Analyseur::TrouveFermantAvec(M& memoire, size_t ouverture, wchar_t a, bool retenir) {
    if (const auto* c = memoire.Donne(ouverture); c != nullptr && (c->Trouvee() || fin <= c->Limite())) {
        if (c->Trouvee() && c->Fermeture() < fin) return c->Fermeture();
        NoteGroupeNonFerme(ouverture, retenir);
        return fin - 1;
    }
    return ChercheFermant(ouverture, a, retenir ? &memoire : nullptr);
}

// The search itself, out of the way of the answers taken from memory. A
// bracket right at the next position, the case of nested groups, is seen
// without a call to the host's search.
template <class M>
[[gnu::noinline]] size_t Analyseur::ChercheFermant(size_t ouverture, wchar_t a, M* memoire) {
    const ChaineN& jeu = a == L'{' ? ACCOLADES : CROCHETS;
    const auto ouvrante = static_cast<char16_t>(a);
    const char16_t fermante = a == L'{' ? u'}' : u']';
    const char16_t* const d = acces_.Unites();
    const auto lis = [d](size_t i) { return d[i]; };
    if (memoire == nullptr)
        if (const size_t f = acces_.FermantAPart(ouverture, fin, a); f != SIZE_MAX) return f;
    const size_t base = memoire != nullptr ? memoire->Commence() : 0;
    const size_t borne = Borne();
    size_t k = ouverture;
    long ouverts = 0;  // without a memory
    bool trouvee = false;
    for (size_t depart = ouverture + 1; depart < fin;) {
        if (depart < borne && (lis(depart) == ouvrante || lis(depart) == fermante)) {
            k = depart;
        } else {
            const bool vu = acces_.ChercheUnCarDe(jeu, &k, depart, borne);
            VerifieRecherche(vu);
            if (!vu) break;
        }
        depart = k + 1;
        // Both k and k - 1, at or after the opening, are within what the
        // Acces lets the scan read.
        // A masked backslash escapes nothing: the text is read as it stands.
        if (lis(k - 1) == u'\\') continue;
        if (lis(k) == ouvrante) {
            if (memoire != nullptr) memoire->Ajoute(k);
            else ++ouverts;
        } else if (memoire != nullptr ? memoire->AucunOuvert() : ouverts == 0) {
            trouvee = true;
            break;
        } else if (memoire != nullptr) {
            memoire->FermeDernier(k);
        } else {
            --ouverts;
        }
    }
    if (memoire != nullptr) memoire->Termine(base, trouvee ? k : fin, fin);
    if (!trouvee) NoteGroupeNonFerme(ouverture, memoire != nullptr);
    return trouvee ? k : fin - 1;
}

// The `]` that closes the option whose `[` stands at ouverture, or SIZE_MAX
// when that `[` opens none: no `]` closes it within the range, or a `}`
// between the two closes a brace opened before the `[` (LaTeX never reads
// an optional argument past the end of the group around it). The brackets
// pair as TrouveFermant pairs them; the braces between are counted with the
// same escape rule, as the search goes.
size_t Analyseur::TrouveFinDOption(size_t ouverture) {
    if (grand_) [[unlikely]]
        return TrouveFinDOptionAvec(grandesMemoires_[1], ouverture);
    return TrouveFinDOptionAvec(memoires_[1], ouverture);
}

template <class M>
size_t Analyseur::TrouveFinDOptionAvec(M& memoire, size_t ouverture) {
    if (const auto* c = memoire.Donne(ouverture); c != nullptr && (c->Trouvee() || fin <= c->Limite()))
        return c->Trouvee() && c->Fermeture() < fin && !c->Traversee() ? c->Fermeture() : SIZE_MAX;
    return ChercheFinDOption(memoire, ouverture);
}

// The search itself. Every bracket it passes is answered in the memory,
// whether the group is then masked whole or not: an opening that turns out
// to be none leaves its inside to the scan, and the `[` met there must not
// search it again. Each `[` still open keeps the braces open at it and the
// fewest open since, handed down to the one around it when it closes: a `}`
// costs one comparison, however many are open.
template <class M>
[[gnu::noinline]] size_t Analyseur::ChercheFinDOption(M& memoire, size_t ouverture) {
    const char16_t* const d = acces_.Unites();
    const size_t base = memoire.Commence();
    const size_t borne = Borne();
    crochetsOuverts_.assign(1, {0, 0});
    long accolades = 0;  // open since the option's `[`
    size_t k = ouverture;
    bool trouvee = false, traversee = false;
    for (size_t depart = ouverture + 1; depart < fin && !trouvee;) {
        const bool vu = acces_.ChercheUnCarDe(CROCHETS, &k, depart, borne);
        VerifieRecherche(vu);
        if (!vu) break;
        // The braces before that bracket, searched for within [depart, k):
        // each code unit is read by both searches once, each of them the
        // host's fast search for a pair.
        for (size_t b = depart; b < k && acces_.ChercheUnCarDe(ACCOLADES, &b, b, k); ++b) {
            // A masked backslash escapes nothing: the text is read as it stands.
            if (d[b - 1] == u'\\') continue;
            if (d[b] == u'{') {
                ++accolades;
            } else {
                long& plusBas = crochetsOuverts_.back().second;
                plusBas = std::min(plusBas, --accolades);
            }
        }
        depart = k + 1;
        if (d[k - 1] == u'\\') continue;
        if (d[k] == u'[') {
            memoire.Ajoute(k);
            crochetsOuverts_.emplace_back(accolades, accolades);
        } else {
            const auto [ouvertes, plusBas] = crochetsOuverts_.back();
            crochetsOuverts_.pop_back();
            if (crochetsOuverts_.empty()) {
                trouvee = true;
                traversee = plusBas < 0;
            } else {
                memoire.FermeDernier(k, plusBas < ouvertes);
                long& autour = crochetsOuverts_.back().second;
                autour = std::min(autour, plusBas);
            }
        }
    }
    memoire.Termine(base, trouvee ? k : fin, fin);
    return trouvee && !traversee ? k : SIZE_MAX;
}

// An opening whose closing the scan did not find in its range, noted when
// the range runs to the end of the text.
void Analyseur::NoteNonFermee(size_t ouverture, size_t longueur, bool masque) {
    if (nonFermees_ != nullptr && fin == bout_) nonFermees_->push_back({ouverture, longueur, masque});
}

// The same for a brace group: a visible one's range ends at the code unit
// that stands in for its closing.
void Analyseur::NoteGroupeNonFerme(size_t ouverture, bool visible) {
    if (nonFermees_ == nullptr || fin != bout_) return;
    NoteNonFermee(ouverture, 1, !visible);
    if (visible) bout_ = fin - 1;
}
