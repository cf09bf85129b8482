// The three primitive edits: the only places that write to the text.
#include "analyseur_latex.h"

// Masks [d, f); nothing when d >= f.
void AnalyseurLatex::MasqueIntervalle(size_t d, size_t f) {
    for (size_t i = d; i < f; ++i) {
        if (editions_.EstActif()) NoteEdition(i, static_cast<char16_t>(texte[i]), CAR_MASQUE);
        texte.MetsCarAIndex(CAR_MASQUE, i);
    }
}

// Masks [d, f), then writes r over the end of the span when it fits; a
// replacement that does not fit is dropped and the span stays masked.
void AnalyseurLatex::RemplaceIntervalle(size_t d, size_t f, const ChaineN& r) {
    MasqueIntervalle(d, f);
    const size_t n = r.Longueur();
    if (n == 0 || n > f - d) return;
    if (editions_.EstActif())
        for (size_t j = 0; j < n; ++j) NoteEdition(f - n + j, CAR_MASQUE, static_cast<char16_t>(r[j]));
    texte.Remplace(f - n, n, r);
}

// Sets a style on [d, f).
void AnalyseurLatex::MetsStyle(size_t d, size_t f, unsigned style) {
    texte.MetsAttribut(d, f - d, style);
}

// Masks f, the last code unit of the range, which stands in for the closing
// bracket of an unclosed visible group, without counting the edit: the scan
// goes on only inside the group, whose searches end before f and never look
// at it, so the matches remembered over f still hold there. Counting it
// would make every nested unclosed group search its whole inside again.
void AnalyseurLatex::MasqueFermantDeSubstitution(size_t f) {
    texte.MetsCarAIndex(CAR_MASQUE, f);
}
