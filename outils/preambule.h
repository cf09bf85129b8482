// The declarations of a LaTeX preamble that say how a document is read:
// \documentclass[options]{class}, \usepackage[options]{packages}
// (inputenc, babel) and polyglossia's \setmainlanguage /
// \setdefaultlanguage / \setotherlanguage(s).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace outils {

// One \usepackage: its options and the packages it loads, each trimmed of
// blanks, empty ones left out.
struct Paquets {
    std::vector<std::string> options;
    std::vector<std::string> noms;
    bool Charge(std::string_view nom) const;
};

struct Preambule {
    Paquets classe;                               // the first \documentclass: its options and its class
    std::vector<Paquets> paquets;                 // in the order of the source
    std::vector<std::string> languesPolyglossia;  // each \setmainlanguage{…} or \setdefaultlanguage{…}
    std::vector<std::string> autresLanguesPolyglossia;  // each language of \setotherlanguage(s){…}

    // The options babel reads, in its order: the class's (global options),
    // then those of each \usepackage that loads babel. Empty when no
    // \usepackage loads babel.
    std::vector<std::string> OptionsBabel() const;
};

// Reads the declarations of source up to \begin{document} (or its end), in
// one pass and without going back. Comments are skipped everywhere, between
// the parts of a declaration and inside its brackets: % starts one unless
// an odd number of backslashes comes just before it (\% is a percent sign,
// \\% a line break then a comment). Blanks and line breaks may come between
// the parts. A declaration whose brackets are not closed, or whose
// brackets hold over LONGUEUR_MAX bytes, is left out.
Preambule LisPreambule(std::string_view source);

constexpr size_t LONGUEUR_MAX = 4096;

}  // namespace outils
