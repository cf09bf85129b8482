/*
 * Finds the parts of a prose text that are addresses, paths, file names or code identifiers rather
 * than words. TrouveAdresses cuts the text at blanks, brackets and double quotes, trims closing
 * punctuation from each run and puts the rest to EstAdresse, which accepts it at the first test
 * that matches. The ranges come out in text order and do not overlap.
 */
#include "adresses.h"

#include <algorithm>

namespace verification {
namespace {

using Vue = std::u16string_view;

bool Coupe(char16_t c) {
    constexpr Vue COUPURES = u" \t\n\r\u00A0\u202F\u2009()[]<>{}\u00AB\u00BB\"\u201C\u201D";
    return COUPURES.find(c) != Vue::npos;
}

bool EstFinale(char16_t c) { return Vue(u".,;:!?'\u2019").find(c) != Vue::npos; }

bool EstAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') || (c >= 0xC0 && c < 0x2000);
}

bool Commence(Vue t, Vue debut) { return t.substr(0, debut.size()) == debut; }

// A file name's extension, as documents name them.
bool EstExtension(Vue e) {
    for (Vue x : {u"tex", u"sty", u"cls", u"bib", u"bst", u"pdf", u"png", u"jpg", u"jpeg", u"svg", u"eps", u"txt", u"md",
                  u"html", u"htm", u"xml", u"json", u"toml", u"yaml", u"csv", u"py", u"cpp", u"hpp", u"js",
                  u"sh", u"zip", u"gz", u"tar", u"dtx", u"ins", u"log", u"aux", u"doc", u"docx", u"odt"})
        if (e == x) return true;
    return false;
}

bool EstCourriel(Vue t) {
    const size_t a = t.find(u'@');
    // The search for a dot starts at a + 2, so at least one unit stands between the at sign and
    // that dot.
    return a != Vue::npos && a > 0 && t.find(u'.', a + 2) != Vue::npos && t.find(u'@', a + 1) == Vue::npos;
}

bool EstIdentifiant(Vue t) {
    if (t.find(u"::") != Vue::npos) return true;
    for (size_t i = 1; i + 1 < t.size(); ++i)
        if (t[i] == u'_' && EstAlnum(t[i - 1]) && EstAlnum(t[i + 1])) return true;
    return false;
}

// a/b/c, /etc, ~/x, ./x, C:\x, dossier/fichier.tex, fichier.tex, .tex;
// not et/ou, and/or.
bool EstChemin(Vue t) {
    const size_t point = t.rfind(u'.');
    const bool extension = point != Vue::npos && EstExtension(t.substr(point + 1));
    // More than two units are asked for: / and ~/ alone fail, /etc passes.
    if (Commence(t, u"/") || Commence(t, u"~/") || Commence(t, u"./") || Commence(t, u"../")) return t.size() > 2;
    if (t.size() > 3 && ((t[0] | 0x20) >= u'a' && (t[0] | 0x20) <= u'z') && t[1] == u':' && t[2] == u'\\') return true;
    const size_t barres = static_cast<size_t>(std::count(t.begin(), t.end(), u'/') + std::count(t.begin(), t.end(), u'\\'));
    // et/ou has one slash and no dot and is refused; a/b/c passes by its two slashes, src/x.y by
    // one slash and a dot, notes.tex by its extension.
    return barres >= 2 || (barres == 1 && point != Vue::npos) || extension;
}

bool EstAdresse(Vue t) {
    if (t.find(u"://") != Vue::npos || Commence(t, u"www.") || Commence(t, u"mailto:")) return true;
    return EstCourriel(t) || EstIdentifiant(t) || EstChemin(t);
}

}  // namespace

std::vector<Etendue> TrouveAdresses(Vue prose) {
    std::vector<Etendue> adresses;
    for (size_t i = 0; i < prose.size();) {
        if (Coupe(prose[i])) {
            ++i;
            continue;
        }
        size_t fin = i;
        while (fin < prose.size() && !Coupe(prose[fin])) ++fin;
        size_t f = fin;
        while (f > i && EstFinale(prose[f - 1])) --f;
        // A run of punctuation alone, such as three dots, is trimmed to nothing and gives no
        // range.
        if (f > i && EstAdresse(prose.substr(i, f - i))) adresses.push_back({i, f});
        i = fin;
    }
    return adresses;
}

}  // namespace verification
