// Test helpers: the filter examples of tests/exemples/*.txt, as read from
// their files. tests/exemples/README.md describes the format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace aide {

// One example: a source and the exact view expected from it.
struct Exemple {
    std::string fichier;  // the file, as given to the reader
    size_t ligne = 0;     // of the title line
    std::string titre;
    std::u16string source;
    std::u16string vue;   // U+25AA ("▪") for each mask code unit
    size_t ligneVue = 0;  // of the view's first line
    std::string styles;   // one character per code unit; empty: no style anywhere
    size_t ligneStyles = 0;
};

// A file read: its examples in order, or, at the first line that breaks the
// format, no examples and a message "fichier:line: what is wrong".
struct Lecture {
    std::vector<Exemple> exemples;
    std::string erreur;
};

// Reads the bytes of one file named fichier (used in messages only).
Lecture LisExemples(std::string_view octets, const std::string& fichier);

// The file's bytes read in binary mode, then LisExemples.
Lecture LisFichierDExemples(const std::string& chemin);

// A name for a test: the ASCII letters and digits of s, '_' for the rest.
std::string NomDeTest(std::string_view s);

// A UTF-16 text as UTF-8 for failure messages: line feeds kept, other
// control characters, U+2028/U+2029 and lone surrogates written \u{…}.
std::string Montre(std::u16string_view s);

}  // namespace aide
