// Test helpers: reading the filter examples.
#include "exemples.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "host/utf.h"

namespace aide {

namespace {

// Turns the text of an example file into records, or into one located message. A first pass cuts
// the bytes into lines, checks each and decodes it to UTF-16; a second walks those lines with one
// shared index, taking for each example a title, a source closed by ".", a view, and a style line
// ending in "|". A title's suffix turns on escape decoding for that example alone. The first fault
// ends the read and drops the examples already gathered.
constexpr std::string_view MARQUE_ECHAPPEE = " (\\u)";
// Only membership counts here; DonneVue writes the same characters, picked by the value of the
// bits.
constexpr std::string_view CHIFFRES_DE_STYLE = " 123456789abcdefghijklmnopqrstuv";

bool EstTitre(std::string_view ligne) { return ligne.substr(0, 3) == "## "; }

// "\u{HEX}" to its code units (one to six digits; up to U+FFFF one unit,
// lone surrogates included, above a pair); any other text as it is. Gives
// false on a "\u{" that does not form an escape.
bool Desechappe(std::u16string_view s, std::u16string& sortie) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.substr(i, 3) != u"\\u{") {
            sortie += s[i];
            continue;
        }
        const size_t fin = s.find(u'}', i + 3);
        // Six digits at most: they fill i + 3 to i + 8, so the brace stands at i + 9 at the
        // latest.
        if (fin == std::u16string_view::npos || fin == i + 3 || fin > i + 9) return false;
        char32_t c = 0;
        for (size_t k = i + 3; k < fin; ++k) {
            const char16_t h = s[k];
            // The range test comes first, since the cast keeps only the low byte: U+0141 would
            // otherwise pass as "A".
            if (h > 0x7F || !std::isxdigit(static_cast<unsigned char>(h))) return false;
            c = c * 16 +
                static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(h)) ? h - u'0' : (h | 0x20) - u'a' + 10);
        }
        if (c > 0x10FFFF) return false;
        // For 1F600, the rest after taking off 0x10000 is F600: its high bits 3D give D83D, its
        // low ten bits 200 give DE00.
        if (c > 0xFFFF) {
            sortie += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            sortie += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            sortie += static_cast<char16_t>(c);
        }
        // Stops on the closing brace; the loop's own step goes past it.
        i = fin;
    }
    return true;
}

}  // namespace

Lecture LisExemples(std::string_view octets, const std::string& fichier) {
    // The lines, checked as bytes first: the file's form must not depend on
    // what an editor or a checkout may do to it.
    std::vector<std::u16string> lignes;
    Lecture lecture;
    size_t numero = 0;
    const auto faute = [&](size_t ligne, const std::string& quoi) {
        lecture.exemples.clear();
        lecture.erreur = fichier + ":" + std::to_string(ligne) + ": " + quoi;
        return lecture;
    };
    for (size_t debut = 0; debut < octets.size();) {
        size_t fin = octets.find('\n', debut);
        // The last line may lack its line feed; when it has one, no empty line is added after it.
        if (fin == std::string_view::npos) fin = octets.size();
        const std::string_view ligne = octets.substr(debut, fin - debut);
        debut = fin + 1;
        ++numero;
        for (const char o : ligne) {
            const auto u = static_cast<unsigned char>(o);
            if (u == '\r')
                return faute(numero, "carriage return (CRLF line ends?); write it \\u{D} in an escaped example");
            if (u == '\t') return faute(numero, "tab; write it \\u{9} in an escaped example");
            if (u < 0x20 || u == 0x7F) return faute(numero, "control character; write it \\u{…} in an escaped example");
        }
        if (!ligne.empty() && ligne.back() == ' ')
            return faute(numero, "trailing space (editors strip them); write it \\u{20} in an escaped example");
        std::u16string unites;
        size_t erreur = 0;
        if (!kvo::DecodeUtf8(ligne, unites, &erreur)) return faute(numero, "not UTF-8");
        lignes.push_back(std::move(unites));
    }

    std::set<std::string> noms;
    size_t i = 0;
    const auto ligneUtf8 = [&](size_t k) { return kvo::EncodeUtf8(lignes[k]); };
    while (i < lignes.size()) {
        const std::string ligne = ligneUtf8(i);
        if (ligne.empty() || ligne == "#" || ligne.substr(0, 2) == "# ") {
            ++i;
            continue;
        }
        if (!EstTitre(ligne)) return faute(i + 1, "expected a title line \"## …\" or a comment \"# …\"");
        Exemple exemple;
        exemple.fichier = fichier;
        exemple.ligne = i + 1;
        exemple.titre = ligne.substr(3);
        const bool echappe = exemple.titre.ends_with(MARQUE_ECHAPPEE);
        if (echappe) exemple.titre.resize(exemple.titre.size() - MARQUE_ECHAPPEE.size());
        if (exemple.titre.empty()) return faute(exemple.ligne, "empty title");
        // Compares the derived names, not the titles: "a-b" and "a b" both give "a_b", so the
        // second is refused.
        if (!noms.insert(NomDeTest(exemple.titre)).second)
            return faute(exemple.ligne, "title \"" + exemple.titre + "\" reads as the name of an example before");
        ++i;

        // The lines of a text up to the line that closes it, joined by "\n".
        const auto texte = [&](const auto& estFin, std::u16string& sortie) {
            for (bool premiere = true; i < lignes.size() && !estFin(lignes[i]); ++i, premiere = false) {
                // A title ends the text with a fault, so a forgotten closing line cannot swallow
                // the next example.
                if (EstTitre(ligneUtf8(i))) return false;
                // Line feeds go between lines only: "a" then an empty line gives "a\n", while no
                // line and a single empty line both give an empty text.
                if (!premiere) sortie += u'\n';
                if (!echappe)
                    sortie += lignes[i];
                else if (!Desechappe(lignes[i], sortie))
                    return false;
            }
            return i < lignes.size();
        };
        // Finds the cause again from where texte left i, so it must be called before i moves. The
        // test for the end comes first, because the next one reads line i.
        const auto quoiDeFaux = [&](const std::string& attendu) {
            if (i >= lignes.size()) return std::string("the file ends before ") + attendu;
            if (EstTitre(ligneUtf8(i))) return std::string("a title line before ") + attendu;
            return std::string("\"\\u{\" that is not an escape \\u{1 to 6 hex digits}");
        };
        if (!texte([](const std::u16string& l) { return l == u"."; }, exemple.source))
            return faute(i + 1, quoiDeFaux("the \".\" line that ends the source of the example at line " +
                                           std::to_string(exemple.ligne)));
        ++i;
        exemple.ligneVue = i + 1;
        if (!texte([](const std::u16string& l) { return !l.empty() && l.back() == u'|'; }, exemple.vue))
            return faute(i + 1, quoiDeFaux("the style line, ending in '|', of the example at line " +
                                           std::to_string(exemple.ligne)));
        exemple.ligneStyles = i + 1;
        exemple.styles = ligneUtf8(i);
        // Takes off the "|", which lets a style line end in blanks although trailing spaces are
        // refused above.
        exemple.styles.pop_back();
        ++i;
        for (const char c : exemple.styles)
            if (CHIFFRES_DE_STYLE.find(c) == std::string_view::npos)
                return faute(exemple.ligneStyles,
                             std::string("style '") + c + "' is not one of \"" + std::string(CHIFFRES_DE_STYLE) + "\"");
        // The check above leaves only ASCII, so bytes count as characters here. An empty style
        // line fits any source; one made of blanks must still have the source's length.
        if (!exemple.styles.empty() && exemple.styles.size() != exemple.source.size())
            return faute(exemple.ligneStyles, std::to_string(exemple.styles.size()) + " styles for " +
                                                  std::to_string(exemple.source.size()) + " code units of source");
        lecture.exemples.push_back(std::move(exemple));
    }
    return lecture;
}

Lecture LisFichierDExemples(const std::string& chemin) {
    std::ifstream flux(chemin, std::ios::binary);
    if (!flux) {
        Lecture lecture;
        lecture.erreur = chemin + ":0: cannot be read";
        return lecture;
    }
    std::ostringstream octets;
    octets << flux.rdbuf();
    return LisExemples(octets.str(), chemin);
}

std::string NomDeTest(std::string_view s) {
    std::string n;
    // Works byte by byte, so a character of several bytes gives several underscores; the cast is
    // needed because isalnum does not accept negative values.
    for (const char c : s) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
}

std::string Montre(std::u16string_view s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        // Only a high surrogate directly followed by a low one is kept as a character; either one
        // alone falls through to the escape below.
        const bool paire = c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000;
        if (paire) {
            r += kvo::EncodeUtf8(s.substr(i, 2));
            ++i;
        } else if (c == u'\n' ||
                   (c >= 0x20 && c != 0x7F && (c < 0xD800 || c >= 0xE000) && c != 0x2028 && c != 0x2029)) {
            r += kvo::EncodeUtf8(s.substr(i, 1));
        } else {
            char code[12];
            std::snprintf(code, sizeof code, "\\u{%X}", static_cast<unsigned>(c));
            r += code;
        }
    }
    return r;
}

}  // namespace aide
