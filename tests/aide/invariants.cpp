// Test helpers: the invariants of a filter result, from the tables' own values.
#include "invariants.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "host/info_uni_caractere.h"

namespace aide {
namespace {

constexpr char16_t MASQUE = AnalyseurLatex::CAR_MASQUE;
constexpr unsigned STYLES = STYLE_ITALIQUE | STYLE_GRAS | STYLE_EXPOSANT | STYLE_INDICE | STYLE_HORS_PROSE;

// What a replacement needs, besides its value ending at the position.
enum class Genre { FORME, BLANC, SAUT };

struct Regle {
    std::u16string valeur;
    std::u16string forme;  // the source form, for FORME
    Genre genre;
};

// Every rule, indexed by the last code unit of its value.
using Regles = std::unordered_map<char16_t, std::vector<Regle>>;

void Ajoute(Regles& regles, Regle regle) {
    // An empty value writes nothing; one longer than its form never fits.
    if (regle.valeur.empty() || (regle.genre == Genre::FORME && regle.valeur.size() > regle.forme.size())) return;
    const char16_t dernier = regle.valeur.back();
    regles[dernier].push_back(std::move(regle));
}

Regles ConstruitRegles() {
    using A = Analyseur;
    Regles regles;
    for (const auto& c : A::CONVERSIONS_DIRECTES)
        Ajoute(regles, {std::u16string(c.cible.Vue()), std::u16string(c.source.Vue()), Genre::FORME});
    for (const auto& c : A::AUTRES_CONVERSIONS)
        Ajoute(regles, {std::u16string(c.cible.Vue()), std::u16string(c.source.Vue()), Genre::FORME});
    for (const auto& [cle, valeur] : A::SYMBOLES)
        Ajoute(regles, {std::u16string(valeur.Vue()), u"\\" + std::u16string(cle.Vue()), Genre::FORME});
    Ajoute(regles, {std::u16string(A::ESPACE.Vue()), {}, Genre::BLANC});
    Ajoute(regles, {std::u16string(A::SAUT_DE_PARAGRAPHE.Vue()), {}, Genre::SAUT});
    return regles;
}

const Regles& DonneRegles() {
    static const Regles regles = ConstruitRegles();
    return regles;
}

bool EstMasque(std::u16string_view t, size_t d, size_t f) {
    for (size_t i = d; i < f; ++i)
        if (t[i] != MASQUE) return false;
    return true;
}

// Whether regle explains the code units of resultat that end at e.
bool Explique(const Regle& regle, std::u16string_view source, std::u16string_view resultat, size_t e) {
    const size_t m = regle.valeur.size();
    if (resultat.substr(e - m, m) != regle.valeur) return false;
    switch (regle.genre) {
        case Genre::FORME: {
            const size_t l = regle.forme.size();
            return l <= e && source.substr(e - l, l) == regle.forme && EstMasque(resultat, e - l, e - m);
        }
        case Genre::BLANC:
            return kvo::gInfoUniCaractere[source[e - 1]].drapeaux & kvo::INFO_BLANC;
        case Genre::SAUT:
            return e >= m + 1 && resultat[e - m - 1] == MASQUE;
    }
    return false;
}

std::string Hexa(char16_t c) {
    char tampon[8];
    std::snprintf(tampon, sizeof tampon, "U+%04X", static_cast<unsigned>(c));
    return tampon;
}

// explique[e]: the first e code units of resultat have a reading. The
// answer is the first code unit past the longest prefix that has one, or
// the length when the whole text has one.
size_t TrouveInexplique(std::u16string_view source, std::u16string_view resultat) {
    const Regles& regles = DonneRegles();
    const size_t n = resultat.size();
    std::vector<bool> explique(n + 1, false);
    explique[0] = true;
    size_t dernier = 0;
    for (size_t e = 1; e <= n; ++e) {
        const char16_t c = resultat[e - 1];
        bool ok = explique[e - 1] && (c == MASQUE || c == source[e - 1]);
        if (!ok) {
            const auto it = regles.find(c);
            if (it != regles.end())
                for (const Regle& regle : it->second) {
                    const size_t m = regle.valeur.size();
                    if (m <= e && explique[e - m] && Explique(regle, source, resultat, e)) {
                        ok = true;
                        break;
                    }
                }
        }
        explique[e] = ok;
        if (ok) dernier = e;
    }
    return dernier;
}

}  // namespace

std::string VerifieInvariants(std::u16string_view source, const ChaineTemplateAvecAttributs<ChaineN>& resultat) {
    const std::u16string_view texte = resultat.Vue();
    if (texte.size() != source.size())
        return "length " + std::to_string(texte.size()) + " instead of " + std::to_string(source.size());
    for (const kvo::PlageAttribut& plage : resultat.DonnePlagesAttributs())
        if ((plage.bits & ~STYLES) != 0 || plage.fin > texte.size())
            return "attribute " + std::to_string(plage.bits) + " on [" + std::to_string(plage.debut) + ", " +
                   std::to_string(plage.fin) + ")";
    const size_t p = TrouveInexplique(source, texte);
    if (p == texte.size()) return {};
    return "position " + std::to_string(p) + ": " + Hexa(texte[p]) + " where the source has " + Hexa(source[p]) +
           ", neither kept, masked nor the end of a replacement";
}

}  // namespace aide
