// AnalyseBloc: the scanner, the one place that dispatches on a code unit.
#include "analyseur.h"
#include "prose.h"

#include <bit>

// Scans [debut, fin). A visible group does not recurse: TraiteBloc hands
// its inside over in enfant_, the handler that asked for it stops, and this
// loop scans the inside before it resumes the enclosing range where the
// handler left it (for a command, in the middle of its arguments). The
// order of the edits is exactly that of a recursive scan, at any depth.
//
// The scan starts at depart in the outermost range; where it stops there is
// kept in atteint_ (fin, or where the Acces says the range stops). The
// Acces is told where each top-level step begins, and may stop the scan
// there, or take over the inside of a group that such a step opens.
void Analyseur::AnalyseBloc(size_t depart) {
    PileEnSuites<Cadre> pile(!grand_);
    pile.Empile({debut, fin, depart});
    while (!pile.Vide()) {
        niveau_ = pile.Taille();
        const Cadre cadre = pile.Dernier();
        debut = cadre.debut;
        fin = cadre.fin;
        size_t p = cadre.pos;
        if (!suites_.Vide() && suites_.Dernier().niveau == niveau_) {
            const SuiteCommande suite = suites_.Dernier().suite;
            suites_.Depile();
            PoursuisArguments(suite, p);
        }
        for (;;) {
            while (!blocOuvert_ && (p = SauteLaProse(p)) < Borne()) {
                if (niveau_ == 1 && !acces_.CommenceEtape(p)) return;
                TraiteCode(p);
            }
            // A group that ends its range, with no command waiting on it:
            // resumed, this range would only stop. Its inside is scanned in
            // its place, so that a chain of nested groups costs no frame.
            // The outermost range stays, for it tells where the scan stopped.
            if (!blocOuvert_ || niveau_ == 1 || p < Borne() || suiteEnAttente_.enAttente) break;
            blocOuvert_ = false;
            debut = enfant_.debut;
            fin = enfant_.fin;
            p = enfant_.pos;
            EntreDansLesGroupes(p);
        }
        if (blocOuvert_) {
            blocOuvert_ = false;
            pile.RemplaceDernier({debut, fin, p});
            if (suiteEnAttente_.enAttente) suites_.Empile({niveau_, suiteEnAttente_});
            suiteEnAttente_ = {};
            if (niveau_ == 1 && acces_.FiltreDedansAPart(enfant_.debut, enfant_.fin)) {
                if (acces_.Interrompue()) return;
                continue;
            }
            pile.Empile(enfant_);
        } else {
            if (niveau_ == 1) atteint_ = p;
            pile.Depile();
        }
    }
}

// The first position at or after pos, or fin, whose code unit some handler
// takes: the run before it would only be stepped over one code unit at a
// time, and is stepped over at once. A lone space between words is part of
// the run: TraiteBlancs leaves a space that no whitespace follows as it is.
// The skip also stops where the Acces says the range stops (Borne).
size_t Analyseur::SauteLaProse(size_t pos) const {
    const size_t borne = Borne();
#if defined(FILTRE_PROSE_SSE2)
    const char16_t* const d = acces_.Unites();
    // A stop right there, the common case between two pieces of markup.
    if (pos < borne && d[pos] != u' ' && EstPris(d[pos])) return pos;
#ifdef FILTRE_PROSE_SSSE3
    if (ProseSsse3()) {
        for (; pos + 17 <= borne; pos += 16)
            if (const unsigned arrets = ArretsDeProse16Ssse3(d + pos))
                return pos + static_cast<size_t>(std::countr_zero(arrets));
    }
#endif
    for (; pos + 17 <= borne; pos += 16)
        if (const unsigned arrets = ArretsDeProse16(d + pos)) return pos + static_cast<size_t>(std::countr_zero(arrets));
#endif
    // One code unit at a time near the end of the range. Only a space needs
    // the code unit after it.
    for (; pos < borne; ++pos) {
        const auto c = static_cast<char16_t>(Lis(pos));
        if (!EstPris(c)) continue;
        if (c != u' ' || (pos + 1 < fin && EstBlancProse(static_cast<char16_t>(Lis(pos + 1))))) return pos;
    }
    return pos;
}

// Hands the code unit at pos to the first handler that takes it; every
// branch leaves pos further on. The cases are those of the list the skip
// over prose stops at; whitespace and the typographic openers go to default.
static_assert(PRIS_PAR_LE_BRANCHEMENT == u"\\{$^_", "one case below per code unit of the list");
void Analyseur::TraiteCode(size_t& pos) {
    int nbArguments = 0;
    const wchar_t c = Lis(pos);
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
            if (EstBlancProse(static_cast<char16_t>(c)))
                TraiteBlancs(pos);
            else if (!AutresConversions(pos))
                ++pos;
    }
}
