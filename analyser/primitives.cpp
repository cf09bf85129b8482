// The primitive edits: with MasqueIntervalle (inline, in the header), the only places that write to the text.
#include "analyseur.h"

// Masks [d, f), then writes r over the end of the span when it fits; a
// replacement that does not fit is dropped and the span stays masked.
void Analyseur::RemplaceIntervalle(size_t d, size_t f, const ChaineN& r) {
    MasqueIntervalle(d, f);
    const size_t n = r.Longueur();
    if (n == 0 || n > f - d) return;
    texte.Remplace(f - n, n, r);
}

// Sets a style on [d, f). Styles are only written, never read back by the
// scan: scanning one part, they are kept in order and set once the parts
// before it are done.
void Analyseur::MetsStyle(size_t d, size_t f, unsigned style) {
    if (poses_ != nullptr) poses_->push_back({d, f - d, style});
    else texte.MetsAttribut(d, f - d, style);
}
