// TraiteIndiceOuExposant: `^` and `_` and their operand.
#include "analyseur.h"

// Masks the operator at pos and styles its operand: a brace group (visible,
// styled inside and scanned), a command (the style reaches only a symbol),
// or any single code unit, which is styled and stepped over unscanned. An
// operator that is last in the range stays visible.
void Analyseur::TraiteIndiceOuExposant(size_t& pos) {
    const size_t o = pos;
    const size_t a = o + 1;
    const Commande& record = Lis(o) == L'_' ? COMMANDE_INDICE : COMMANDE_EXPOSANT;
    if (a + 1 > fin) {
        pos = a;
        return;
    }
    MasqueIntervalle(o, a);
    const wchar_t c = Lis(a);
    pos = a;
    if (c == L'{') {
        int nbArguments = 0;
        TraiteBloc(&record, pos, nbArguments);
    } else if (c == L'\\') {
        TraiteCommande(pos, record.style);
    } else {
        MetsStyle(a, a + 1, record.style);
        pos = a + 1;
    }
}
