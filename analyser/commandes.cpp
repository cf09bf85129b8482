// TraiteCommande: one control sequence at a backslash, with its arguments.
#include "analyseur.h"

#include "noms.h"
#include "vocabulaire_interne.h"

bool Analyseur::EstUneLettreASCII(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The first position at or after pos that is not an ASCII letter, or fin.
size_t Analyseur::TrouveFinCommande(size_t pos) const {
    const size_t borne = Borne();
    Lis(pos);  // readable: so is all up to borne
    while (pos < borne && EstUneLettreASCII(acces_.LisDedans(pos))) ++pos;
    VerifieRecherche(pos < borne);  // the name may go on past borne
    return pos;
}

// The row named exactly [debutNom, finNom), the vocabulary's first, then
// COMMANDES', or null. The name is looked up in place, nothing is copied.
const Analyseur::Commande* Analyseur::DonneCommandeAffichable(size_t debutNom, size_t finNom) const {
    const std::u16string_view nom = LisPlage(debutNom, finNom - debutNom);
    if (vocabulaire_ != nullptr) [[unlikely]]
        if (const Commande* ligne = vocabulaire_->Commande_(nom)) return ligne;
    const SensDuNom* sens = TrouveNom(nom);
    return sens == nullptr ? nullptr : sens->commande;
}

// After `\begin`, whose name ends at finNom, an environment of the
// vocabulary named in the braces that follow: a hidden one is filtered as a
// region, true; for one whose text is prose, ligne becomes the row of
// `\begin` that hides its first arguments.
bool Analyseur::EnvironnementDuVocabulaire(size_t& pos, size_t finNom, const Commande*& ligne) {
    constexpr size_t LONGUEUR_MAX = 64;  // of a name
    if (finNom >= fin || Lis(finNom) != L'{') return false;
    const size_t d = finNom + 1;
    size_t f = d;
    while (f < fin && f - d < LONGUEUR_MAX && Lis(f) != L'}') ++f;
    if (f >= fin || f - d >= LONGUEUR_MAX) return false;
    const Vocabulaire::Index::LigneEnvironnement* e = vocabulaire_->Environnement_(LisPlage(d, f - d));
    if (e == nullptr) return false;
    if (e->masque) return FiltreBaliseALaPos(e->balise, pos);
    ligne = &e->ligne;
    return false;
}

// Consumes the control sequence whose backslash stands at pos. A non-letter
// after the backslash is a maths region or an escaped character, else the
// backslash alone is masked and the next code unit stepped over. A name is an
// environment region after `\begin`, a symbol, or a command: the name, its
// star and the spaces after it are masked (ending in a paragraph break for
// headings, `\begin` and `\end`), then the groups that follow directly are
// its arguments. style reaches only a symbol. pos always moves on.
void Analyseur::TraiteCommande(size_t& pos, unsigned style) {
    const size_t b = pos;
    const size_t s = b + 1;
    if (s >= fin) {
        pos = s;
        return;
    }
    if (!EstUneLettreASCII(Lis(s))) {
        if (vocabulaire_ != nullptr) [[unlikely]]
            if (const Commande* ligne = vocabulaire_->Commande_(LisPlage(s, 1)); ligne != nullptr) {
                if (ConvertisAccentOuLettre(ligne, pos, s, s + 1, style)) return;
                if (ligne != nullptr && ligne->regle != nullptr) {
                    ConvertisRemplacement(*ligne, pos, s + 1, style);
                    return;
                }
            }
        if (ConvertisCarSpeciaux(pos)) return;
        MasqueIntervalle(b, s);
        pos = s + 1;
        return;
    }
    size_t e = TrouveFinCommande(s);
    const Commande* ligne = DonneCommandeAffichable(s, e);
    if (ligne != nullptr && ligne->regle != nullptr && ConvertisAccentOuLettre(ligne, pos, s, e, style)) [[unlikely]]
        return;
    if (e < fin && Lis(e) == L'*') ++e;
    bool paragraphe = false;
    if (e - s == 5 && EstALaPos(MOT_BEGIN, s)) {
        paragraphe = true;
        if (vocabulaire_ != nullptr && EnvironnementDuVocabulaire(pos, e, ligne)) return;
        if (FiltreBalisesALaPos(pos, BALISES_ENVIRONNEMENTS.data(),
                                BALISES_ENVIRONNEMENTS.data() + BALISES_ENVIRONNEMENTS.size()))
            return;
    } else if (e - s == 3 && EstALaPos(MOT_END, s)) {
        paragraphe = true;
    }
    MasqueIntervalle(b, s);
    const Vocabulaire::Commande* regle = ligne != nullptr ? ligne->regle : nullptr;
    size_t finSymbole = e;
    if (regle == nullptr && ConvertisCommande(s, e, finSymbole, style)) {
        pos = finSymbole;
        return;
    }
    // With no argument and no declaration: a text, a paragraph break or
    // nothing, the spaces after the name left as they are.
    if (regle != nullptr && regle->argumentsFinis && regle->arguments.empty() && !regle->verbatim &&
        regle->declaration == 0 && !regle->calques) {
        ConvertisRemplacement(*ligne, pos, e, style);
        return;
    }
    size_t t = e;
    while (t < fin && Lis(t) == L' ' && (regle == nullptr || !regle->verbatim)) ++t;
    if (paragraphe || (ligne != nullptr && (ligne->drapeaux & CMD_PARAGRAPHE)))
        RemplaceIntervalle(s, t, SAUT_DE_PARAGRAPHE);
    else
        MasqueIntervalle(s, t);
    SuiteCommande suite;
    suite.ligne = ligne;
    suite.apresBlancs = t;
    suite.debut = b;
    suite.finNom = e;
    pos = e;
    PoursuisArguments(suite, pos);
}

// The argument loop of a command, from pos: every `{` or `[` group that
// follows directly, or after blanks for a row that allows them. When a
// visible group is opened for scanning, the loop is saved and resumed at pos
// once that group is done. Afterwards a
// declaration style runs from after the spaces to fin when no brace group was
// taken, and pos ends past the last group, or past the spaces if none.
void Analyseur::PoursuisArguments(SuiteCommande suite, size_t& pos) {
    for (;;) {
        if (suite.ligne != nullptr && suite.ligne->regle != nullptr) [[unlikely]]
            SauteBlancsDArgument(suite, pos);
        if (pos >= fin ||
            !(EstUnCalque(suite, pos) || ((Lis(pos) == L'{' || Lis(pos) == L'[') && !ArgumentsFinis(suite))))
            break;
        // A `[` with no closing of its own is no argument: the loop stops
        // there and leaves it to the scan.
        size_t finOption = SIZE_MAX;
        if (Lis(pos) == L'[' && (finOption = TrouveFinDOption(pos)) == SIZE_MAX) break;
        suite.groupePris = true;
        if (Lis(pos) == L'<') {
            MasqueCalque(pos);
            continue;
        }
        // Whether anything stays visible matters only to a vocabulary's row.
        if (suite.ligne != nullptr && suite.ligne->regle != nullptr) [[unlikely]] {
            const bool option = Lis(pos) == L'[';
            suite.visible = suite.visible || EstVisible(suite.ligne, option, suite.nbArguments + !option);
        }
        TraiteBloc(suite.ligne, pos, suite.nbArguments, finOption);
        if (EstBlocOuvert()) {
            suite.enAttente = true;
            suiteEnAttente_ = suite;
            return;
        }
    }
    if (suite.ligne != nullptr && suite.ligne->regle != nullptr) [[unlikely]] {
        TermineCommande(suite, pos);
        if (suite.ligne->regle->verbatim) {
            TraiteVerbatim(*suite.ligne, pos);
            return;
        }
    } else if (suite.nbArguments == 0 && suite.ligne != nullptr && suite.ligne->style != 0) {
        MetsStyle(suite.apresBlancs, fin, suite.ligne->style);
    }
    if (!suite.groupePris) pos = suite.apresBlancs;
}

// Whether a beamer overlay (`<2->`) of a vocabulary's row that takes them
// stands at pos: `<`, then at most a short line to its `>`.
bool Analyseur::EstUnCalque(const SuiteCommande& suite, size_t pos) const {
    if (suite.ligne == nullptr || suite.ligne->regle == nullptr || !suite.ligne->regle->calques || Lis(pos) != L'<')
        return false;
    constexpr size_t LONGUEUR_MAX = 32;
    for (size_t k = pos + 1; k < fin && k - pos <= LONGUEUR_MAX; ++k) {
        const wchar_t c = Lis(k);
        if (c == L'>') return true;
        if (c == L'\n' || c == L'<' || c == L'{' || c == L'}') return false;
    }
    return false;
}

// Masks the overlay at pos, which EstUnCalque has seen, and
// leaves pos past it.
void Analyseur::MasqueCalque(size_t& pos) {
    size_t k = pos + 1;
    while (Lis(k) != L'>') ++k;
    MasqueIntervalle(pos, k + 1);
    pos = k + 1;
}

// Whether a vocabulary's row has taken all its arguments: it takes no
// group past them, brace or bracket.
bool Analyseur::ArgumentsFinis(const SuiteCommande& suite) const {
    const Vocabulaire::Commande* r = suite.ligne != nullptr ? suite.ligne->regle : nullptr;
    return r != nullptr && (r->argumentsFinis || r->verbatim) &&
           static_cast<size_t>(suite.nbArguments) >= r->arguments.size();
}

// The end of the arguments of a vocabulary's row: its declaration style
// when no brace argument followed, and what it writes when nothing of it
// stays visible, over the end of its span.
void Analyseur::TermineCommande(const SuiteCommande& suite, size_t pos) {
    const Vocabulaire::Commande& r = *suite.ligne->regle;
    if (suite.nbArguments == 0 && r.declaration != 0) MetsStyle(suite.apresBlancs, fin, r.declaration);
    if (r.remplacement.empty() || suite.visible || r.verbatim) return;
    const size_t f = suite.groupePris ? pos : suite.finNom;
    const size_t n = r.remplacement.size();
    if (n > f - suite.debut) return;
    RemplaceIntervalle(f - n, f, r.remplacement);
    if (r.styleRemplacement != 0) MetsStyle(f - n, f, r.styleRemplacement);
}

// A row with no argument that stands for a text: like a symbol, the text
// written over the end of the name, the spaces after it left as they are.
void Analyseur::ConvertisRemplacement(const Commande& ligne, size_t& pos, size_t finNom, unsigned style) {
    const Vocabulaire::Commande& r = *ligne.regle;
    const size_t d = pos;
    MasqueIntervalle(d, finNom);
    const size_t n = r.remplacement.size();
    if (n == 0 && r.paragraphe) {
        RemplaceIntervalle(d, finNom, SAUT_DE_PARAGRAPHE);
    } else if (n != 0 && n <= finNom - d) {
        RemplaceIntervalle(finNom - n, finNom, r.remplacement);
        if ((style | r.styleRemplacement) != 0) MetsStyle(finNom - n, finNom, style | r.styleRemplacement);
    }
    pos = finNom;
}

// The delimited argument of a verbatim-like row at pos, read as no markup:
// from the code unit there to its next occurrence on the same line, or
// between balanced braces. Without its closing, to the end of the line.
void Analyseur::TraiteVerbatim(const Commande& ligne, size_t& pos) {
    if (pos >= fin) return;
    const size_t o = pos;
    const wchar_t d = Lis(o);
    if (d == L'\n' || d == L'\r' || d == L' ' || d == L'\t') return;
    size_t c = o + 1;
    if (d == L'{') {
        c = TrouveFermant(o, L'{', false);
        if (Lis(c) != L'}') ++c;  // none: the last position stands for it, and is content
    } else {
        while (c < fin && Lis(c) != d && Lis(c) != L'\n' && Lis(c) != L'\r') ++c;
    }
    const bool ferme = c < fin && Lis(c) == (d == L'{' ? L'}' : d);
    MasqueIntervalle(o, o + 1);
    if (ligne.regle->argumentVerbatim == Vocabulaire::Argument::MASQUE) MasqueIntervalle(o + 1, c);
    else if (o + 1 < c) MetsStyle(o + 1, c, STYLE_HORS_PROSE);
    if (ferme) MasqueIntervalle(c, c + 1);
    pos = ferme ? c + 1 : c;
}
