// AnalyseBloc: the scanner, the one place that dispatches on a code unit.
#include "analyseur_latex.h"
#include "host/info_uni_caractere.h"

// Scans [debut, fin). A visible group does not recurse: TraiteBloc pushes
// its inside on the explicit stack, the handler that asked for it stops, and
// this loop scans the inside before it resumes the enclosing range where the
// handler left it (for a command, in the middle of its arguments). The
// order of the edits is exactly that of a recursive scan, at any depth.
void AnalyseurLatex::AnalyseBloc() {
    std::vector<Cadre> pile;
    pile_ = &pile;
    pile.push_back({debut, fin, debut, {}});
    while (!pile.empty()) {
        niveau_ = pile.size();
        Cadre& cadre = pile.back();
        debut = cadre.debut;
        fin = cadre.fin;
        size_t p = cadre.pos;
        const SuiteCommande suite = cadre.suite;
        cadre.suite = {};
        if (suite.enAttente) PoursuisArguments(suite, p);
        while (!EstBlocOuvert() && p < fin) TraiteCode(p);
        if (EstBlocOuvert()) {
            Cadre& parent = pile[niveau_ - 1];
            parent.pos = p;
            parent.suite = suiteEnAttente_;
            suiteEnAttente_ = {};
        } else {
            pile.pop_back();
        }
    }
    pile_ = nullptr;
}

// Hands the code unit at pos to the first handler that takes it; every
// branch leaves pos further on.
void AnalyseurLatex::TraiteCode(size_t& pos) {
    int nbArguments = 0;
    const wchar_t c = texte[pos];
    switch (c) {
        case L'\\':
            TraiteCommande(pos, 0);
            break;
        case L'{':
            TraiteBloc(&COMMANDE_GROUPE, pos, nbArguments);
            break;
        case L'$':
            if (!FiltreBaliseALaPos(BALISE_DOLLAR, pos)) ++pos;
            break;
        case L'^':
        case L'_':
            TraiteIndiceOuExposant(pos);
            break;
        default:
            if (kvo::gInfoUniCaractere[static_cast<char16_t>(c)].drapeaux & kvo::INFO_BLANC)
                TraiteBlancs(pos);
            else if (!AutresConversions(pos))
                ++pos;
    }
}
