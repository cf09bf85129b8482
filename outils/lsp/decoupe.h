// The cut of an open document into paragraphs, kept from one check to the
// next: after an edit only the stretch where the filtered text changed is
// cut again, the paragraphs before it kept and those after it shifted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/chaine_attributs.h"
#include "host/chaine_n.h"
#include "outils/verification/notes.h"
#include "outils/verification/paragraphes.h"
#include "outils/verification/regions.h"

namespace lsp {

class DecoupeSuivie {
public:
    using Filtre = kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>;

    // The paragraphs of filtre, the text source filtered, with the notes of
    // source taken out of theirs, as check's PrepareSource gives them:
    // handed over, and to be given back (Rends) for the next call to keep
    // them; without, the next call cuts the whole text again.
    std::vector<verification::Paragraphe> Decoupe(std::u16string_view source, const Filtre& filtre);
    // The paragraphs the last call gave, as DecoupeParLangue left them, and
    // what it told of them.
    void Rends(std::vector<verification::Paragraphe> paragraphes, verification::CoupeParLangue coupe);

    // How many paragraphs of the filtered text the last call cut anew (the
    // others taken from the call before).
    size_t Recoupes() const { return recoupes_; }
    // For paragraph i of the last call: its index in the call before, or
    // npos when it was cut anew; and what its offsets moved by (added, modulo
    // 2^64, to an offset of the call before).
    size_t Ancien(size_t i) const { return anciens_[i]; }
    size_t Decalage(size_t i) const { return i >= premierDecale_ ? decalage_ : 0; }
    // For each paragraph of the last call, a span of the source that every
    // origin of it lies in: its block in the cut, the notes taken out of it
    // included.
    std::vector<verification::Etendue> Emprises() const;
    // The calls made so far: what a state built on one cut is matched with.
    size_t Appels() const { return appels_; }

private:
    // The prefix and suffix lengths that the texts and notes share with
    // those of the last call, at most the shorter length between them.
    std::pair<size_t, size_t> Communs(std::u16string_view source, std::u16string_view filtre,
                                      const std::vector<kvo::PlageAttribut>& plages,
                                      const std::vector<verification::Note>& notes) const;

    std::u16string source_, filtre_;
    std::vector<kvo::PlageAttribut> plages_;
    std::vector<verification::Note> notes_;
    std::vector<verification::Paragraphe> paragraphes_;  // the notes taken out
    // Of each paragraph of the cut, before the notes are taken out: its span
    // in filtre_, its break after it included, and the end of the
    // paragraphes_ it gave.
    std::vector<verification::Etendue> blocs_;
    std::vector<size_t> finsDonnes_;
    std::vector<size_t> coupes_;  // every position of filtre_ where a paragraph started, in order
    size_t recoupes_ = 0;
    std::vector<size_t> anciens_;
    size_t premierDecale_ = 0, decalage_ = 0, appels_ = 0;
    bool rendus_ = true;  // paragraphes_ given back since the last call
};

}  // namespace lsp
