// TrouveLesSigles, EcrisLesSigles: the glossary commands of a text, read in
// the source before the filtering, written after it.
#include "sigles.h"

#include <string>
#include <unordered_map>

namespace outils {
namespace {

// Complete needs both other forms of an entry: Texte gives nothing for it when either is missing.
enum class Forme : uint8_t { Courte, Longue, Complete };

// When both are set, capitales wins over majuscule. The table rows fill the fields in this order,
// so {F::Courte, false, true} is a plural without a capital.
struct Usage {
    Forme forme;
    bool majuscule = false;  // the first letter capitalised
    bool pluriel = false;
    bool capitales = false;  // every letter capitalised (\GLS)
};

// Built at the first call and only read afterwards. The keys are views of string literals, which
// live as long as the program, so none of them can dangle.
const std::unordered_map<std::u16string_view, Usage>& Usages() {
    using F = Forme;
    static const std::unordered_map<std::u16string_view, Usage> table = {
        {u"gls", {F::Courte}}, {u"Gls", {F::Courte, true}}, {u"GLS", {F::Courte, false, false, true}},
        {u"glspl", {F::Courte, false, true}}, {u"Glspl", {F::Courte, true, true}}, {u"glstext", {F::Courte}},
        {u"acrshort", {F::Courte}}, {u"Acrshort", {F::Courte, true}}, {u"acrshortpl", {F::Courte, false, true}},
        {u"acrlong", {F::Longue}}, {u"Acrlong", {F::Longue, true}}, {u"acrlongpl", {F::Longue, false, true}},
        {u"acrfull", {F::Complete}}, {u"Acrfull", {F::Complete, true}}, {u"acrfullpl", {F::Complete, false, true}},
        {u"ac", {F::Courte}}, {u"Ac", {F::Courte, true}}, {u"acs", {F::Courte}}, {u"acp", {F::Courte, false, true}},
        {u"Acp", {F::Courte, true, true}}, {u"acsp", {F::Courte, false, true}}, {u"acl", {F::Longue}},
        {u"Acl", {F::Longue, true}}, {u"aclp", {F::Longue, false, true}}, {u"acf", {F::Complete}},
        {u"Acf", {F::Complete, true}}, {u"acfp", {F::Complete, false, true}},
    };
    return table;
}

bool EstLettreASCII(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// One code unit gives one code unit, so a form keeps its length. Beyond ASCII only the Latin-1
// letters 0x20 above their capital change: é (0xE9) gives É (0xC9). The division sign 0xF7 sits
// among them and is left out; ÿ and œ come back as they are.
char16_t EnCapitale(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
    return c;
}

// The form of the entry cle as u shows it; empty when sigles lacks it.
std::u16string Texte(const Sigles& sigles, std::u16string_view cle, const Usage& u) {
    const std::u16string k(cle);
    const auto courte = sigles.courtes.find(k);
    const auto longue = sigles.longues.find(k);
    const bool aCourte = courte != sigles.courtes.end(), aLongue = longue != sigles.longues.end();
    std::u16string t;
    const std::u16string s = u.pluriel ? u"s" : u"";
    switch (u.forme) {
    case Forme::Courte:
        if (aCourte) t = courte->second + s;
        break;
    case Forme::Longue:
        if (aLongue) t = longue->second + s;
        break;
    case Forme::Complete:
        // The plural s goes on both halves: "unit" and "U" give "units (Us)".
        if (aCourte && aLongue) t = longue->second + s + u" (" + courte->second + s + u")";
        break;
    }
    if (u.capitales)
        for (char16_t& c : t) c = EnCapitale(c);
    else if (u.majuscule && !t.empty())
        t[0] = EnCapitale(t[0]);
    return t;
}

// A key written `{ cnrs }` is looked up as "cnrs". Blanks inside the key stay, and a key of blanks
// alone becomes empty.
std::u16string_view Rogne(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\n')) s.remove_suffix(1);
    return s;
}

// Past the group that ouvrant opens at k, up to the first fermant (a key
// holds no group), or npos.
size_t ApresGroupe(std::u16string_view s, size_t k, char16_t ouvrant, char16_t fermant) {
    if (k >= s.size() || s[k] != ouvrant) return std::u16string_view::npos;
    const size_t f = s.find(fermant, k + 1);
    return f == std::u16string_view::npos ? f : f + 1;
}

}  // namespace

Sigles AvecLesHerites(Sigles propres, const Sigles* herites) {
    if (herites) {
        // insert leaves a key already present untouched, which is what lets the file's own entry
        // win. The two tables are merged separately, so one key may take its short form here and
        // its long form from herites.
        propres.courtes.insert(herites->courtes.begin(), herites->courtes.end());
        propres.longues.insert(herites->longues.begin(), herites->longues.end());
    }
    return propres;
}

std::vector<SigleEcrit> TrouveLesSigles(std::u16string_view s, const Sigles& sigles, const Vocabulaire& enVigueur) {
    std::vector<SigleEcrit> trouves;
    if (sigles.courtes.empty() && sigles.longues.empty()) return trouves;
    for (size_t i = s.find(u'\\'); i != std::u16string_view::npos && i + 1 < s.size(); i = s.find(u'\\', i + 1)) {
        size_t e = i + 1;
        while (e < s.size() && EstLettreASCII(s[e])) ++e;
        const std::u16string_view nom = s.substr(i + 1, e - i - 1);
        const auto u = Usages().find(nom);
        if (u == Usages().end()) continue;
        // A star, then one optional group, may stand before the key, as in `\gls*[x]{cnrs}`.
        // Without an optional group k stays put.
        size_t k = e < s.size() && s[e] == u'*' ? e + 1 : e;
        if (const size_t o = ApresGroupe(s, k, u'[', u']'); o != std::u16string_view::npos) k = o;
        const size_t f = ApresGroupe(s, k, u'{', u'}');
        if (f == std::u16string_view::npos) continue;
        const Vocabulaire::Commande* ligne = enVigueur.TrouveCommande(nom);
        if (!ligne || ligne->remplacement.empty() || f - i < ligne->remplacement.size()) continue;
        // f is past the closing brace, hence the 2: in `\gls{cnrs}` at 0, k is 4 and f is 10,
        // which leaves 4 units for the key.
        std::u16string forme = Texte(sigles, Rogne(s.substr(k + 1, f - k - 2)), u->second);
        // The form is written over existing units, so it cannot outgrow the command: "CNRS" fits
        // the 10 units of `\gls{cnrs}`, a long form of 15 does not.
        if (forme.empty() || forme.size() > f - i) continue;
        trouves.push_back({i, f, ligne->remplacement, std::move(forme)});
    }
    return trouves;
}

void EcrisLesSigles(const std::vector<SigleEcrit>& sigles, AnalyseurLatex::Texte& filtre) {
    const std::u16string& vue = filtre.Unites();
    for (const SigleEcrit& e : sigles) {
        const size_t n = e.substitut.size();
        if (vue[e.debut] != AnalyseurLatex::CAR_MASQUE || vue.compare(e.fin - n, n, e.substitut) != 0) continue;
        filtre.MetsCarSurIntervalle(AnalyseurLatex::CAR_MASQUE, e.fin - n, n);
        if (e.forme.empty()) continue;
        // The form ends where the span ends: 4 units in [0, 10) fill 6 to 9.
        const size_t d = e.fin - e.forme.size();
        for (size_t j = 0; j < e.forme.size(); ++j) filtre.MetsCarAIndex(e.forme[j], d + j);
        filtre.MetsAttribut(d, e.forme.size(), STYLE_HORS_PROSE);
    }
}

}  // namespace outils
