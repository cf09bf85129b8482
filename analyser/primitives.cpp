// The primitive edits: with MasqueIntervalle and MetsStyle (inline, in the header), the only places that write to the text.
#include "analyseur.h"

// Masks [d, f), then writes r over the end of the span when it fits; a
// replacement that does not fit is dropped and the span stays masked.
void Analyseur::RemplaceIntervalle(size_t d, size_t f, std::u16string_view r) {
    MasqueIntervalle(d, f);
    const size_t n = r.size();
    if (n == 0 || n > f - d) return;
    acces_.Ecris(f - n, r);
}
