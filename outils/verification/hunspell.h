// Spelling with Hunspell, linked in-process, in any language with a dictionary.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "constatations.h"

namespace verification {

// The .aff/.dic pair for the dictionary nom (fr_FR, en_US…), looked up in
// the folders given, then $DICPATH, then the system's usual folders. False
// with the folders searched in erreur when there is none.
bool TrouveDictionnaire(const std::string& nom, const std::vector<std::string>& dossiers, std::string& aff,
                        std::string& dic, std::string& erreur);

// The words of a prose text that a spelling checker looks up: runs of
// letters, with apostrophes, hyphens and the middle dot of inclusive
// writing kept inside a word. Ranges in UTF-16.
std::vector<Etendue> DecoupeEnMots(std::u16string_view prose);

// Builds the Hunspell checker on that dictionary; motsPersonnels are added
// to it as known words. Suggestions are computed in up to processus
// processes at once.
std::unique_ptr<Verificateur> CreeVerificateurHunspell(const std::string& aff, const std::string& dic,
                                                       const std::vector<std::string>& motsPersonnels,
                                                       unsigned processus = 1);

}  // namespace verification
