// JSON output: one line per file, the filtered text and its style runs.
#include <cstdio>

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
    char tampon[8];
    std::snprintf(tampon, sizeof tampon, "\\u%04x", static_cast<unsigned>(c));
    sortie += tampon;
}

bool DoitEchapper(char32_t c) { return c < 0x20 || c == u'"' || c == u'\\'; }

}  // namespace

void AjouteChaineJson(std::u16string_view s, std::string& sortie) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char32_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            kvo::AjouteUtf8(0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00), sortie);
            ++i;
        } else if ((u >= 0xD800 && u <= 0xDFFF) || DoitEchapper(u)) {
            AjouteEchappement(u, sortie);
        } else {
            kvo::AjouteUtf8(u, sortie);
        }
    }
}

void AjouteChaineJson(std::string_view octets, std::string& sortie) {
    for (char o : octets) {
        const auto c = static_cast<unsigned char>(o);
        if (DoitEchapper(c)) AjouteEchappement(c, sortie);
        else sortie.push_back(o);
    }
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

std::string Formate(const Document& document, const Disposition& d) {
    std::string sortie = d.ouvre;
    sortie += "\"file\": \"";
    AjouteChaineJson(std::string_view(document.nom), sortie);
    sortie += "\"";
    sortie += d.entreChamps;
    sortie += "\"length\": " + std::to_string(document.texte.Longueur());
    sortie += d.entreChamps;
    sortie += "\"text\": \"";
    AjouteChaineJson(document.texte.Vue(), sortie);
    sortie += "\"";
    sortie += d.entreChamps;
    sortie += "\"styles\": [";
    const std::vector<kvo::PlageAttribut> plages = document.texte.DonnePlagesAttributs();
    for (size_t k = 0; k < plages.size(); ++k) {
        const kvo::PlageAttribut& p = plages[k];
        sortie += k == 0 ? d.ouvreStyles : d.entreStyles;
        sortie += "[" + std::to_string(p.debut) + ", " + std::to_string(p.fin) + ", " + std::to_string(p.bits) + "]";
    }
    if (!plages.empty()) sortie += d.fermeStyles;
    sortie += "]";
    sortie += d.ferme;
    return sortie;
}

}  // namespace

std::string FormateJson(const Document& document) { return Formate(document, SUR_UNE_LIGNE); }

std::string FormateJsonIndente(const Document& document) { return Formate(document, INDENTEE); }

}  // namespace outils
