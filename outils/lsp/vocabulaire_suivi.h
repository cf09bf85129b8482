// The vocabulary of a document open in the server, kept from one version of
// its text to the next. Reading a document's definitions and guessing its
// unknown commands costs milliseconds on a long chapter; a word typed in a
// line of prose changes none of it, only the positions it holds move.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "outils/projet.h"

namespace lsp {

class VocabulaireSuivi {
public:
    // The vocabulary of source, the text of the document nom: the one kept,
    // moved to source, when the edit since the last text cannot change it,
    // else one built afresh; either way what VocabulaireDocument(source,
    // nom, projet, herite, sigles) gives. projet, herite and sigles are told
    // apart by address: tenue keeps what holds herite and sigles alive until
    // the next call, so that no other takes their address meanwhile.
    const outils::VocabulaireDocument& Donne(std::u16string_view source, const std::string& nom,
                                             const outils::Projet* projet, const Vocabulaire* herite,
                                             const outils::Sigles* sigles, std::shared_ptr<const void> tenue = {});
    // Whether the last Donne gave the vocabulary kept.
    bool Garde() const { return garde_; }
    // The next Donne builds afresh (the project files were read again).
    void Oublie() { vocabulaire_.reset(); }

private:
    std::u16string texte_;  // the text of vocabulaire_
    std::string nom_;
    const outils::Projet* projet_ = nullptr;
    const Vocabulaire* herite_ = nullptr;
    const outils::Sigles* sigles_ = nullptr;
    std::shared_ptr<const void> tenue_;
    std::unique_ptr<outils::VocabulaireDocument> vocabulaire_;
    bool garde_ = false;

    // Moves vocabulaire_ from texte_ to neuf; false when it is to be built afresh.
    bool Deplace(std::u16string_view neuf);
};

}  // namespace lsp
