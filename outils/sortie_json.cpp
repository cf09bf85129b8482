// JSON output: one line per file, the filtered text and its style runs.
// Written by hand, not with the JSON library that `check` uses: the text is
// streamed in pieces of 1 MB rather than built whole as a value, and a lone
// surrogate stays itself as \uD800, which the library would replace or reject.
#include <algorithm>
#include <charconv>

#include "analyser/analyseur_latex.h"
#include "host/utf.h"
#include "sorties.h"

namespace outils {
namespace {

void AjouteEchappement(char32_t c, std::string& sortie) {
    switch (c) {
        case u'"': sortie += "\\\""; return;
        case u'\\': sortie += "\\\\"; return;
        case u'\n': sortie += "\\n"; return;
        case u'\r': sortie += "\\r"; return;
        case u'\t': sortie += "\\t"; return;
        case u'\b': sortie += "\\b"; return;
        case u'\f': sortie += "\\f"; return;
        default: break;
    }
    constexpr char HEX[] = "0123456789abcdef";
    const char echappement[6] = {'\\', 'u', HEX[(c >> 12) & 0xF], HEX[(c >> 8) & 0xF], HEX[(c >> 4) & 0xF], HEX[c & 0xF]};
    sortie.append(echappement, sizeof echappement);
}

bool DoitEchapper(char32_t c) { return c < 0x20 || c == u'"' || c == u'\\'; }

}  // namespace

void AjouteChaineJson(std::u16string_view s, std::string& sortie) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char32_t u = s[i];
        if (u < 0x80 && !DoitEchapper(u)) {
            sortie.push_back(static_cast<char>(u));
        } else if (kvo::EstPaire(s, i)) {
            kvo::AjouteUtf8(kvo::Combine(u, s[i + 1]), sortie);
            ++i;
        } else if (kvo::EstSurrogat(u) || DoitEchapper(u)) {
            AjouteEchappement(u, sortie);
        } else {
            kvo::AjouteUtf8(u, sortie);
        }
    }
}

void AjouteChaineJson(std::string_view octets, std::string& sortie) {
    for (char o : Utf8Valide(octets)) {
        const auto c = static_cast<unsigned char>(o);
        if (DoitEchapper(c)) AjouteEchappement(c, sortie);
        else sortie.push_back(o);
    }
}

namespace {

// The bytes from s[i] that make one character (valide set), or else the
// longest start of one that the next byte does not go on with, at least one
// byte: what one U+FFFD stands for, as Unicode advises and as the JSON
// library of `check` and Python count.
size_t Sequence(std::string_view s, size_t i, bool& valide) {
    const auto c = static_cast<unsigned char>(s[i]);
    valide = c < 0x80;
    if (valide || c < 0xC2 || c > 0xF4) return 1;
    const size_t n = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The second byte's range excludes overlong forms, surrogates and
    // what lies past U+10FFFF.
    const unsigned bas = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const unsigned haut = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    size_t k = 1;
    for (; k < n && i + k < s.size(); ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if (d < (k == 1 ? bas : 0x80) || d > (k == 1 ? haut : 0xBF)) break;
    }
    valide = k == n;
    return k;
}

}  // namespace

std::string Utf8Valide(std::string_view octets) {
    std::string sortie;
    sortie.reserve(octets.size());
    for (size_t i = 0; i < octets.size();) {
        bool valide = false;
        const size_t n = Sequence(octets, i, valide);
        if (valide) sortie.append(octets.substr(i, n));
        else sortie.append("\xEF\xBF\xBD");
        i += n;
    }
    return sortie;
}

namespace {

// The separators of the two layouts of the same object.
struct Disposition {
    const char* ouvre;        // before "file"
    const char* entreChamps;  // between two fields
    const char* ouvreStyles;  // after "styles": [ when there are runs
    const char* entreStyles;  // between two runs
    const char* fermeStyles;  // before ] when there are runs
    const char* ferme;        // after the last field
};
constexpr Disposition SUR_UNE_LIGNE = {"{", ", ", "", ", ", "", "}\n"};
constexpr Disposition INDENTEE = {"{\n  ", ",\n  ", "\n    ", ",\n    ", "\n  ", "\n}\n"};

// Output is gathered in a buffer handed to ecris each time it passes this.
constexpr size_t MORCEAU = size_t{1} << 20;

// Appends the decimal digits of n. (Built in place: `"[" + std::to_string(…)
// + …` made GCC 12 at -O3 see an overlapping memcpy that cannot happen.)
template <class Entier>
void AjouteNombre(Entier n, std::string& sortie) {
    char chiffres[24];
    sortie.append(chiffres, std::to_chars(chiffres, chiffres + sizeof chiffres, n).ptr);
}

bool Ecris(const Document& document, const Disposition& d, const std::function<bool(std::string_view)>& ecris) {
    std::string sortie;
    const auto verse = [&](bool fin) {
        if (!fin && sortie.size() < MORCEAU) return true;
        const bool ok = ecris(sortie);
        sortie.clear();
        return ok;
    };
    sortie += d.ouvre;
    sortie += "\"file\": \"";
    AjouteChaineJson(std::string_view(document.nom), sortie);
    sortie += "\"";
    sortie += d.entreChamps;
    sortie += "\"length\": ";
    AjouteNombre(document.texte.Longueur(), sortie);
    sortie += d.entreChamps;
    sortie += "\"text\": \"";
    // The text by slices that never end between the two halves of a pair.
    const std::u16string_view texte = document.texte.Vue();
    for (size_t i = 0; i < texte.size();) {
        size_t n = std::min(texte.size() - i, MORCEAU / 8);
        if (n > 1 && i + n < texte.size() && kvo::EstSurrogatHaut(texte[i + n - 1])) --n;
        AjouteChaineJson(texte.substr(i, n), sortie);
        i += n;
        if (!verse(false)) return false;
    }
    sortie += "\"";
    sortie += d.entreChamps;
    sortie += "\"styles\": [";
    // The runs swept from the style spans as they are written.
    AnalyseurLatex::Texte::LecteurDePlages plages(document.texte);
    bool premiere = true;
    for (kvo::PlageAttribut p; plages.Suivante(p); premiere = false) {
        sortie += premiere ? d.ouvreStyles : d.entreStyles;
        sortie += "[";
        AjouteNombre(p.debut, sortie);
        sortie += ", ";
        AjouteNombre(p.fin, sortie);
        sortie += ", ";
        AjouteNombre(p.bits, sortie);
        sortie += "]";
        if (!verse(false)) return false;
    }
    if (!premiere) sortie += d.fermeStyles;
    sortie += "]";
    sortie += d.ferme;
    return verse(true);
}

std::string Formate(const Document& document, const Disposition& d) {
    std::string sortie;
    Ecris(document, d, [&](std::string_view morceau) {
        sortie += morceau;
        return true;
    });
    return sortie;
}

}  // namespace

std::string FormateJson(const Document& document) { return Formate(document, SUR_UNE_LIGNE); }

std::string FormateJsonIndente(const Document& document) { return Formate(document, INDENTEE); }

bool EcrisJson(const Document& document, bool indente, const std::function<bool(std::string_view)>& ecris) {
    return Ecris(document, indente ? INDENTEE : SUR_UNE_LIGNE, ecris);
}

}  // namespace outils
