// The TOML form of vocabulary rows: reading it into a Vocabulaire, writing one back.
//
// One table per row: `[command.NAME]` (NAME without the backslash, ASCII
// letters) or `[environment.NAME]`, with these keys, all optional:
//   command:     args = ["prose" | "not-prose" | "hidden", …]
//                more = "none" (default) | "prose" | "not-prose" | "hidden"
//                options = "hidden" (default) | "prose"
//                spaced_args = false (true: the args may stand after blanks)
//                paragraph = false
//                style, declaration, replacement_style = a style or a list of
//                  them: "italic", "bold", "superscript", "subscript", "not-prose"
//                replacement = "text"
//                verbatim = "not-prose" | "hidden"
//                letter = false
//                accent = "combining mark", compose = "aá eé …"
//   environment: hidden = false
//                hidden_args = 0 … 9
// Anything else is an error.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "analyser/vocabulaire.h"

namespace outils {

// Reads the rows of the TOML text toml into vocabulaire (a row replaces one of
// the same name). nomFichier names the text in messages. On an error adds no
// row and gives false with "FILE:LINE:COLUMN: KEY: what is wrong" in erreur.
// Never throws.
bool LisVocabulaire(std::string_view toml, const std::string& nomFichier, Vocabulaire& vocabulaire,
                    std::string& erreur);

// Writes every row of vocabulaire in the form LisVocabulaire reads, commands
// then environments, each in the vocabulary's order; keys at their default
// are left out. Reading it back gives the same rows.
void EcrisVocabulaire(const Vocabulaire& vocabulaire, std::ostream& flux);

}  // namespace outils
