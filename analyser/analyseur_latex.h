// AnalyseurLatex: filters the LaTeX source held in an attributed string, in place.
//
// Markup becomes CAR_MASQUE (U+0007), LaTeX spellings become the characters
// they stand for, written over the end of the masked span, and typographic
// commands leave style bits. The length of the text never changes, so a
// position in the filtered text is the same position in the source.
#pragma once

#include <cstddef>
#include <vector>

#include "export.h"
#include "host/chaine_attributs.h"
#include "host/chaine_n.h"

// Style bits left on the text.
constexpr unsigned STYLE_ITALIQUE = 1;
constexpr unsigned STYLE_GRAS = 2;
constexpr unsigned STYLE_EXPOSANT = 4;
constexpr unsigned STYLE_INDICE = 8;
constexpr unsigned STYLE_HORS_PROSE = 16;  // visible, but not prose: inline maths, citation keys

class Vocabulaire;

class AnalyseurLatex {
public:
    using Texte = kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>;

    // What markup becomes.
    static constexpr wchar_t CAR_MASQUE = 0x0007;

    // Filters the whole text in place, on the calling thread. Never throws,
    // starts no thread, takes no lock and keeps no state between calls; the
    // length is kept. A host operation that fails ends the filtering where it
    // stands, with the edits made so far.
    FILTRE_LATEX_API static void Filtrer(Texte& texte);

    // The same result as Filtrer, code unit for code unit and bit for bit,
    // with a long text cut into parts scanned at the same time on up to
    // nbFils threads (this one among them) for the time of the call: a text
    // of 2^20 code units or more, when 4 threads or more are allowed, each
    // given parts of 2^18 code units at least; a shorter text, or fewer
    // threads, on this thread alone, which is faster then. Never throws.
    // False when the filtering could not be completed (a host operation
    // failed): the text then keeps its length and the edits made so far.
    FILTRE_LATEX_API static bool FiltrerEnParallele(Texte& texte, unsigned nbFils);

    // Filtrer, with the commands and environments of vocabulaire looked up
    // before the built-in tables (vocabulaire.h). The same contract as
    // Filtrer; false when the filtering could not be completed.
    FILTRE_LATEX_API static bool Filtrer(Texte& texte, const Vocabulaire& vocabulaire);
    FILTRE_LATEX_API static bool FiltrerEnParallele(Texte& texte, const Vocabulaire& vocabulaire, unsigned nbFils);

    // An opening that runs to the end of the text without its closing: a
    // brace group, maths, a hidden environment. masque: what follows it is
    // hidden or not prose, so not for a checker.
    struct Ouverture {
        size_t position;
        size_t longueur;  // of the opening: `{`, `$`, `\begin{equation}`…
        bool masque;
    };
    // Filtrer with vocabulaire, the same text for the same call, which also
    // gives those openings, in the order of the text, in nonFermees.
    FILTRE_LATEX_API static bool Filtrer(Texte& texte, const Vocabulaire& vocabulaire, std::vector<Ouverture>& nonFermees);

    AnalyseurLatex() = delete;
};
