// TraiteCommande: one control sequence at a backslash, with its arguments.
#include "analyseur.h"

#include "noms.h"

bool Analyseur::EstUneLettreASCII(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The first position at or after pos that is not an ASCII letter, or fin.
size_t Analyseur::TrouveFinCommande(size_t pos) const {
    const size_t borne = Borne();
    Lis(pos);  // within the window: so is all up to borne
    while (pos < borne && EstUneLettreASCII(texte[pos])) ++pos;
    if (pos == borne && borne < fin) SortDeLaFenetre();  // the name may go on past the window
    return pos;
}

// The row of COMMANDES named exactly [debutNom, finNom), or null. The name is
// looked up in place, nothing is copied.
const Analyseur::Commande* Analyseur::DonneCommandeAffichable(size_t debutNom, size_t finNom) const {
    const SensDuNom* sens = TrouveNom(LisPlage(debutNom, finNom - debutNom));
    return sens == nullptr ? nullptr : sens->commande;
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
        if (ConvertisCarSpeciaux(pos)) return;
        MasqueIntervalle(b, s);
        pos = s + 1;
        return;
    }
    size_t e = TrouveFinCommande(s);
    const Commande* ligne = DonneCommandeAffichable(s, e);
    if (e < fin && Lis(e) == L'*') ++e;
    bool paragraphe = false;
    if (e - s == 5 && EstALaPos(MOT_BEGIN, s)) {
        paragraphe = true;
        if (FiltreBalisesALaPos(pos, BALISES_ENVIRONNEMENTS.data(),
                                BALISES_ENVIRONNEMENTS.data() + BALISES_ENVIRONNEMENTS.size()))
            return;
    } else if (e - s == 3 && EstALaPos(MOT_END, s)) {
        paragraphe = true;
    }
    MasqueIntervalle(b, s);
    size_t finSymbole = e;
    if (ConvertisCommande(s, e, finSymbole, style)) {
        pos = finSymbole;
        return;
    }
    size_t t = e;
    while (t < fin && Lis(t) == L' ') ++t;
    if (paragraphe || (ligne != nullptr && (ligne->drapeaux & CMD_PARAGRAPHE)))
        RemplaceIntervalle(s, t, SAUT_DE_PARAGRAPHE);
    else
        MasqueIntervalle(s, t);
    SuiteCommande suite;
    suite.ligne = ligne;
    suite.apresBlancs = t;
    pos = e;
    PoursuisArguments(suite, pos);
}

// The argument loop of a command, from pos: every `{` or `[` group that
// follows directly. When a visible group is opened for scanning, the loop
// is saved and resumed at pos once that group is done. Afterwards a
// declaration style runs from after the spaces to fin when no brace group was
// taken, and pos ends past the last group, or past the spaces if none.
void Analyseur::PoursuisArguments(SuiteCommande suite, size_t& pos) {
    while (pos < fin && (Lis(pos) == L'{' || Lis(pos) == L'[')) {
        suite.groupePris = true;
        TraiteBloc(suite.ligne, pos, suite.nbArguments);
        if (EstBlocOuvert()) {
            suite.enAttente = true;
            suiteEnAttente_ = suite;
            return;
        }
    }
    if (suite.nbArguments == 0 && suite.ligne != nullptr && suite.ligne->style != 0)
        MetsStyle(suite.apresBlancs, fin, suite.ligne->style);
    if (!suite.groupePris) pos = suite.apresBlancs;
}
