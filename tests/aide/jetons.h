// Test helpers: random texts made of the constructs' tokens.
#pragma once

#include <iterator>
#include <random>
#include <string>

namespace aide {

// Every token opens, closes or escapes something, or is plain prose.
inline const char16_t* const JETONS[] = {
    u"\\", u"{", u"}", u"[", u"]", u"$", u"$$", u"^", u"_", u" ", u"  ", u"\n", u"\n\n", u"\r\n", u"\t", u"%",
    u"*", u"a", u"mot", u"é", u"c", u"{c}", u"\\bf ", u"\\bf", u"\\it", u"\\emph", u"\\textbf", u"\\section",
    u"\\footnote", u"\\cite", u"\\textcolor", u"\\fcolorbox", u"\\label", u"\\foo", u"\\item", u"\\mathbb",
    u"\\begin", u"\\end", u"\\begin{equation}", u"\\end{equation}", u"\\begin{math}", u"\\end{math}",
    u"\\begin{itemize}", u"{equation}", u"\\[", u"\\]", u"\\(", u"\\)", u"\\'e", u"\\'{e}", u"\\\"\\i", u"\\c",
    u"\\c{c}", u"\\alpha", u"\\og", u"\\fg", u"\\textbackslash", u"\\%", u"\\{", u"\\}", u"\\$", u"\\\\", u"\\-",
    u"\\-/", u"\\^{}", u"\\,", u"-", u"--", u"---", u"'", u"''", u"`", u"<<", u">>", u"~", u"\\~",
};

// Tokens are joined with nothing between them, so new constructs arise at the seams: "\\c" then
// "a" reads as the command \ca, and a lone backslash then "{" as an escaped brace. nbJetons counts
// tokens, not code units; 0 gives an empty text. Each call advances gen.
inline std::u16string TexteAleatoire(std::mt19937& gen, size_t nbJetons) {
    // Both bounds are included, hence the - 1.
    std::uniform_int_distribution<size_t> choix(0, std::size(JETONS) - 1);
    std::u16string s;
    for (size_t i = 0; i < nbJetons; ++i) s += JETONS[choix(gen)];
    return s;
}

}  // namespace aide
