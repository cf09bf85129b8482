// The cut of an open document into paragraphs, kept from one check to the
// next: after an edit only the stretch where the filtered text changed is
// cut again, the paragraphs before it kept and those after it shifted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/chaine_attributs.h"
#include "host/chaine_n.h"
#include "outils/verification/paragraphes.h"

namespace lsp {

class DecoupeSuivie {
public:
    using Filtre = kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>;

    // The paragraphs of filtre, the text source filtered, as
    // verification::DecoupeEnParagraphes gives them.
    std::vector<verification::Paragraphe> Decoupe(std::u16string_view source, const Filtre& filtre);

    // How many paragraphs of the last call were cut anew (the others taken
    // from the call before).
    size_t Recoupes() const { return recoupes_; }
    // For paragraph i of the last call: its index in the call before, or
    // npos when it was cut anew; and what its offsets moved by (added, modulo
    // 2^64, to an offset of the call before).
    size_t Ancien(size_t i) const { return anciens_[i]; }
    size_t Decalage(size_t i) const { return i >= premierDecale_ ? decalage_ : 0; }
    // The calls made so far: what a state built on one cut is matched with.
    size_t Appels() const { return appels_; }

private:
    // The prefix and suffix lengths that source and filtre share with the
    // texts of the last call, at most the shorter length between them.
    std::pair<size_t, size_t> Communs(std::u16string_view source, std::u16string_view filtre,
                                      const std::vector<kvo::PlageAttribut>& plages) const;

    std::u16string source_, filtre_;
    std::vector<kvo::PlageAttribut> plages_;
    std::vector<verification::Paragraphe> paragraphes_;
    std::vector<verification::Etendue> blocs_;  // of each paragraph in filtre_, its break after it included
    std::vector<size_t> coupes_;                // every position of filtre_ where a paragraph started, in order
    size_t recoupes_ = 0;
    std::vector<size_t> anciens_;
    size_t premierDecale_ = 0, decalage_ = 0, appels_ = 0;
};

}  // namespace lsp
