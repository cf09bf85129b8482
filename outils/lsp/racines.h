// The documents the open files are part of, found as check finds them: a
// file's root (its magic comment, else the search of outils::TrouveRacine),
// read whole, and what that document gives its files. What is read is kept,
// one entry per root, until Oublie; the server forgets it when a file is saved.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "outils/inclusions.h"
#include "outils/verification/documents.h"

namespace lsp {

struct Appartenance {
    // The definitions and the language of the file's document; null when
    // the file is read alone (no root, no input, or not saved yet).
    std::shared_ptr<const verification::Apport> apport;
    bool partie = false;  // a part of a document rooted elsewhere: its root's language applies
};

class Racines {
public:
    // The document of the file at chemin, whose text in the editor is texte;
    // the warnings of its reading (a root that cannot be read, an input not
    // found…) go to avertissements.
    Appartenance Pour(const std::string& chemin, std::u16string_view texte, const outils::OptionsInclusions& o,
                      const outils::Projet* projet, std::vector<std::string>& avertissements);
    void Oublie();

private:
    std::map<std::string, std::shared_ptr<const verification::Apport>> parRacine_;  // by outils::CleDeChemin
    outils::MemoireRacines memoire_;
};

}  // namespace lsp
