// The files the server's commands write: the project's word list, and the
// rules and findings its project file disables and hides. Each is written whole to a file beside
// it, then renamed over it, so that a reader never sees half a file.
#pragma once

#include <string>

namespace lsp {

// Writes texte to chemin atomically. False, with erreur, on failure.
bool EcrisAtomiquement(const std::string& chemin, const std::string& texte, std::string& erreur);

// Adds mot, one word a line, to the word list at chemin (created when
// missing); a word already there is not added twice.
bool AjouteMot(const std::string& chemin, const std::string& mot, std::string& erreur);

// Adds regle to the `disable` list of the project file at chemin (created
// when missing), keeping the rest of the file as it is. The file must still
// read as a project file afterwards, else nothing is written.
bool CoupeRegle(const std::string& chemin, const std::string& regle, std::string& erreur);

// Adds a [[hide]] table of regle and phrase at the end of the project file
// at chemin (created when missing); as CoupeRegle, the file must still read
// as a project file afterwards, and a finding already hidden is not added.
bool MasqueConstatation(const std::string& chemin, const std::string& regle, const std::string& phrase,
                        std::string& erreur);

}  // namespace lsp
