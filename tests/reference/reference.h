// The filter written the plain way, one rule at a time, for tests only.
//
// Recursion for groups, a fresh bracket search for every group, searches that
// run to the end of the text, and one attribute word per code unit OR'd in
// place: slow on purpose, and simple enough to read against the rules. The
// optimised analyser must give exactly what this gives, code unit for code
// unit and bit for bit.
#pragma once

#include <string>
#include <vector>

namespace reference {

struct Texte {
    std::u16string unites;
    std::vector<unsigned> attributs;  // one word per code unit
};

// Filters t in place; t.attributs is sized to the text first.
void Filtre(Texte& t);

}  // namespace reference
