// DevineLesEnvironnementsDeCode: one pass over the backslashes of a text.
#include "vocabulaire/environnements_code.h"

#include <algorithm>
#include <unordered_set>

#include "vocabulaire/recherche.h"

namespace outils {
namespace {

char16_t EnMinuscule(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

// Whether nom holds mot (lower case ASCII), whatever the case of nom.
bool Contient(std::u16string_view nom, std::u16string_view mot) {
    for (size_t i = 0; i + mot.size() <= nom.size(); ++i) {
        size_t k = 0;
        while (k < mot.size() && EnMinuscule(nom[i + k]) == mot[k]) ++k;
        if (k == mot.size()) return true;
    }
    return false;
}

// A name as a class or a package spells it: ASCII letters and digits, `-`, `*`.
bool EstUnNom(std::u16string_view nom) {
    return !nom.empty() && std::all_of(nom.begin(), nom.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
               c == u'*';
    });
}

// Whether an environment's name says it holds code.
bool EstUnNomDeCode(std::u16string_view nom) {
    // lstlisting is one of the built-in tables' regions, hidden already.
    return EstUnNom(nom) && nom != u"lstlisting" &&
           (Contient(nom, u"code") || Contient(nom, u"listing") || Contient(nom, u"verbatim"));
}

}  // namespace

Vocabulaire DevineLesEnvironnementsDeCode(std::u16string_view s,
                                          const std::function<bool(std::u16string_view)>& connu) {
    constexpr std::u16string_view BEGIN = u"\\begin{";
    constexpr size_t LONGUEUR_MAX = 64;  // of a name
    Vocabulaire v;
    std::unordered_set<std::u16string_view> vus;
    for (size_t i = TrouveUnite(s, 0, u'\\'); i != std::u16string_view::npos; i = TrouveUnite(s, i + 1, u'\\')) {
        if (s.substr(i + 1, BEGIN.size() - 1) != BEGIN.substr(1)) {
            if (i + 1 < s.size() && s[i + 1] == u'\\') ++i;  // \\begin is no \begin
            continue;
        }
        const size_t d = i + BEGIN.size();
        const size_t f = s.substr(d, LONGUEUR_MAX + 1).find(u'}');
        if (f == std::u16string_view::npos) continue;
        const std::u16string_view nom = s.substr(d, f);
        i = d + f;
        if (!EstUnNomDeCode(nom) || vus.count(nom) || EstDansUnCommentaire(s, d)) continue;
        vus.insert(nom);
        if (connu(nom)) continue;
        Vocabulaire::Environnement e;
        e.nom = std::u16string(nom);
        e.masque = true;
        v.Ajoute(std::move(e));
    }
    return v;
}

}  // namespace outils
