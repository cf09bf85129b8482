#include "regions.h"

#include <algorithm>

#include "commandes.h"
#include "host/utf.h"
#include "langue.h"
#include "trous.h"

namespace verification {
namespace {

using Vue = std::u16string_view;

std::string Langue(Vue nom) {
    std::string n = kvo::EncodeUtf8(nom);
    n.erase(std::remove_if(n.begin(), n.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; }), n.end());
    const std::string code = Code(n);
    return code.empty() ? n : code;
}

size_t Decalage(Vue source, Vue partie) { return static_cast<size_t>(partie.data() - source.data()); }

// The end of the group open at pos: its closing brace, or the end.
size_t FinDuGroupe(Vue s, size_t pos) {
    int niveau = 0;
    for (size_t i = pos; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
        } else if (s[i] == u'%') {
            while (i < s.size() && s[i] != u'\n') ++i;
        } else if (s[i] == u'{') {
            ++niveau;
        } else if (s[i] == u'}' && niveau-- == 0) {
            return i;
        }
    }
    return s.size();
}

struct Ouvert {
    Vue nom;
    std::string langue;  // empty for an environment that sets none
    size_t debut;
};

// \begin{…}: an environment that sets a language, or any other, kept to
// match its \end.
void Commence(LecteurCommandes& l, std::vector<Ouvert>& ouverts) {
    Vue nom, langue, options;
    if (!l.Argument(u'{', nom)) return;
    std::string code;
    if (Egal(nom, "otherlanguage") || Egal(nom, "otherlanguage*")) {
        l.Argument(u'[', options);
        if (l.Argument(u'{', langue)) code = Langue(langue);
    } else if (!Egal(nom, "hyphenrules") && !Code(kvo::EncodeUtf8(nom)).empty()) {
        l.Argument(u'[', options);
        code = Code(kvo::EncodeUtf8(nom));
    }
    ouverts.push_back({nom, code, l.Position()});
}

void Termine(LecteurCommandes& l, std::vector<Ouvert>& ouverts, std::vector<Region>& regions) {
    Vue nom;
    if (!l.Argument(u'{', nom)) return;
    for (size_t k = ouverts.size(); k-- > 0;) {
        if (ouverts[k].nom != nom) continue;
        if (!ouverts[k].langue.empty()) regions.push_back({ouverts[k].debut, l.Debut(), ouverts[k].langue});
        ouverts.resize(k);
        return;
    }
}

// Ends with . ! ? or …, closing quotes and brackets after it allowed.
bool FinitUnePhrase(std::u16string_view prose) {
    size_t fin = prose.size();
    while (fin > 0 && Vue(u"\"'\u2019\u201D\u00BB)]\u00A0\u202F ").find(prose[fin - 1]) != Vue::npos) --fin;
    return fin > 0 && Vue(u".!?\u2026").find(prose[fin - 1]) != Vue::npos;
}

// The language at each source offset, as runs [debut, fin) that do not
// overlap: at each offset, the region that started last among those that
// hold it.
std::vector<Region> Aplatis(const std::vector<Region>& regions) {
    std::vector<size_t> bornes;
    for (const Region& r : regions) bornes.insert(bornes.end(), {r.debut, r.fin});
    std::sort(bornes.begin(), bornes.end());
    bornes.erase(std::unique(bornes.begin(), bornes.end()), bornes.end());
    std::vector<Region> plates;
    for (size_t b = 0; b + 1 < bornes.size(); ++b) {
        const Region* gagnante = nullptr;
        for (const Region& r : regions)
            if (r.debut <= bornes[b] && bornes[b] < r.fin) gagnante = &r;
        if (!gagnante) continue;
        if (!plates.empty() && plates.back().fin == bornes[b] && plates.back().langue == gagnante->langue)
            plates.back().fin = bornes[b + 1];
        else
            plates.push_back({bornes[b], bornes[b + 1], gagnante->langue});
    }
    return plates;
}

// The language of the run of plates (or of the stretch between two) that
// holds [debut, fin]; null when none holds it all.
const std::string* LangueDe(const std::vector<Region>& plates, const std::string& principale, size_t debut,
                            size_t fin) {
    const auto apres = std::upper_bound(plates.begin(), plates.end(), debut,
                                        [](size_t o, const Region& r) { return o < r.debut; });
    if (apres != plates.begin() && debut < std::prev(apres)->fin)
        return fin < std::prev(apres)->fin ? &std::prev(apres)->langue : nullptr;
    return apres == plates.end() || fin < apres->debut ? &principale : nullptr;
}

// The language of the whole of p when one run of plates (or the stretch
// between two) holds every offset its prose comes from; null otherwise.
// emprise, when given, holds them all.
const std::string* LangueDuTout(const std::vector<Region>& plates, const std::string& principale, const Paragraphe& p,
                                const Etendue* emprise) {
    if (p.origines.empty()) return nullptr;
    if (emprise && emprise->debut < emprise->fin)
        if (const std::string* l = LangueDe(plates, principale, emprise->debut, emprise->fin - 1)) return l;
    size_t debut = p.origines.front().debut, fin = debut;
    for (const Etendue& o : p.origines) debut = std::min(debut, o.debut), fin = std::max(fin, o.debut);
    return LangueDe(plates, principale, debut, fin);
}

// A stretch [debut, fin) of a paragraph's prose in one language.
struct Passage {
    size_t debut = 0;
    size_t fin = 0;
    const std::string* langue = nullptr;
};

// The passages of p, cut where the language changes; a blank goes with
// the passage before it.
template <typename LangueEn>
std::vector<Passage> Passages(const Paragraphe& p, const LangueEn& langueEn) {
    std::vector<Passage> passages;
    for (size_t debut = 0, i = 1; i <= p.prose.size(); ++i) {
        const std::string& l = langueEn(p.origines[debut].debut);
        if (i < p.prose.size() && (p.prose[i] == u' ' || langueEn(p.origines[i].debut) == l)) continue;
        passages.push_back({debut, i, &l});
        debut = i;
    }
    return passages;
}

// Passage k stands inside a sentence of another language, which goes on
// after it: a quotation of a few words, a name.
bool EstEnclave(const Paragraphe& p, const std::vector<Passage>& passages, size_t k) {
    if (k == 0 || k + 1 >= passages.size()) return false;
    const Passage& avant = passages[k - 1];
    return *avant.langue == *passages[k + 1].langue && *avant.langue != *passages[k].langue &&
           !FinitUnePhrase(std::u16string_view(p.prose).substr(avant.debut, avant.fin - avant.debut));
}

}  // namespace

std::vector<Region> TrouveRegions(Vue source) {
    std::vector<Region> regions;
    std::vector<Ouvert> ouverts;
    LecteurCommandes l(source);
    Vue langue, texte, options;
    while (l.Suivante()) {
        const Vue n = l.Nom();
        if (Egal(n, "selectlanguage")) {
            if (l.Argument(u'{', langue)) regions.push_back({l.Position(), FinDuGroupe(source, l.Position()), Langue(langue)});
        } else if (Egal(n, "foreignlanguage")) {
            l.Argument(u'[', options);
            if (l.Argument(u'{', langue) && l.Argument(u'{', texte)) {
                regions.push_back({Decalage(source, texte), Decalage(source, texte) + texte.size(), Langue(langue)});
                l.Reprends(Decalage(source, texte) - 1);
            }
        } else if (n.size() > 4 && Egal(n.substr(0, 4), "text") && !Code(kvo::EncodeUtf8(n.substr(4))).empty()) {
            l.Argument(u'[', options);
            if (l.Argument(u'{', texte)) {
                regions.push_back({Decalage(source, texte), Decalage(source, texte) + texte.size(),
                                   Code(kvo::EncodeUtf8(n.substr(4)))});
                l.Reprends(Decalage(source, texte) - 1);
            }
        } else if (Egal(n, "begin")) {
            Commence(l, ouverts);
        } else if (Egal(n, "end")) {
            Termine(l, ouverts, regions);
        }
    }
    for (const Ouvert& o : ouverts)  // environments never closed run to the end
        if (!o.langue.empty()) regions.push_back({o.debut, source.size(), o.langue});
    std::stable_sort(regions.begin(), regions.end(), [](const Region& a, const Region& b) { return a.debut < b.debut; });
    return regions;
}

void DecoupeParLangue(const std::vector<Region>& regions, const std::string& principale,
                      std::vector<Paragraphe>& paragraphes, std::vector<std::string>& langues,
                      std::vector<bool>& enPhrase, CoupeParLangue* coupe, const std::vector<Etendue>* emprises) {
    langues.clear();
    enPhrase.clear();
    if (coupe) *coupe = {};
    if (regions.empty()) {
        langues.assign(paragraphes.size(), principale);
        enPhrase.assign(paragraphes.size(), false);
        for (size_t i = 0; coupe && i < paragraphes.size(); ++i) coupe->de.push_back(i);
        return;
    }
    const std::vector<Region> plates = Aplatis(regions);
    const auto langueEn = [&](size_t offset) -> const std::string& {
        auto it = std::upper_bound(plates.begin(), plates.end(), offset,
                                   [](size_t o, const Region& r) { return o < r.debut; });
        return it != plates.begin() && offset < std::prev(it)->fin ? std::prev(it)->langue : principale;
    };
    std::vector<Paragraphe> morceaux;
    size_t i = 0;  // the paragraph cut
    const auto ajoute = [&](Paragraphe m, const std::string& l, bool enPhraseSiCoupe) {
        if (m.prose.empty()) return;
        enPhrase.push_back(enPhraseSiCoupe && !FinitUnePhrase(m.prose));
        morceaux.push_back(std::move(m));
        langues.push_back(l);
        if (coupe) coupe->de.push_back(i);
    };
    for (; i < paragraphes.size(); ++i) {
        Paragraphe& p = paragraphes[i];
        // Most paragraphs lie in one language: kept whole, as the cutting
        // below would give them (their prose is trimmed already).
        const Etendue* emprise = emprises && i < emprises->size() ? &(*emprises)[i] : nullptr;
        if (const std::string* l = LangueDuTout(plates, principale, p, emprise)) {
            ajoute(std::move(p), *l, false);
            continue;
        }
        const std::vector<Passage> passages = Passages(p, langueEn);
        // Each sentence runs from passage k to passage j, over the stretches
        // inside it.
        std::vector<std::pair<size_t, size_t>> phrases;
        for (size_t k = 0, j = 0; k < passages.size(); k = ++j) {
            while (j + 2 < passages.size() && EstEnclave(p, passages, j + 1)) j += 2;
            phrases.emplace_back(k, j);
        }
        for (const auto& [k, j] : phrases) {
            // The sentence with a placeholder in each stretch, then each
            // stretch as a piece of its own.
            std::vector<Trou> trous = {{0, passages[k].debut}};
            for (size_t e = k + 1; e < j; e += 2) trous.push_back({passages[e].debut, passages[e].fin, true});
            trous.push_back({passages[j].fin, p.prose.size()});
            ajoute(Troue(p, trous), *passages[k].langue, phrases.size() > 1);
            for (size_t e = k + 1; e < j; e += 2)
                ajoute(Morceau(p, passages[e].debut, passages[e].fin), *passages[e].langue, true);
        }
        if (coupe) coupe->coupes.emplace_back(i, std::move(p));
    }
    paragraphes = std::move(morceaux);
}

}  // namespace verification
