#include "devine.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

#include "hunspell.h"

namespace verification {
namespace {

// Words that are frequent in one of the two languages and rare or absent in
// the other (not "a", "on", "dans"… for both).
constexpr std::u16string_view FRANCAIS[] = {u"le", u"la", u"les", u"des", u"du", u"et", u"est", u"une", u"un",
                                            u"que", u"qui", u"pour", u"dans", u"sur", u"pas", u"ce", u"cette",
                                            u"sont", u"avec", u"nous", u"il", u"elle", u"au", u"aux", u"ou", u"se"};
constexpr std::u16string_view ANGLAIS[] = {u"the", u"of", u"and", u"to", u"is", u"that", u"for", u"it", u"with",
                                           u"as", u"are", u"this", u"be", u"by", u"we", u"from", u"or", u"an",
                                           u"which", u"not", u"can", u"have", u"has", u"was", u"if", u"there"};
// Enough short words to tell a document: a sentence.
constexpr size_t MINIMUM = 4;
// Enough to tell a paragraph against its document: a long sentence, of
// several different words (not "and" repeated in code), and that many
// times more than the document's language has in it.
constexpr size_t MINIMUM_PASSAGE = 8;
constexpr int DIFFERENTS_PASSAGE = 3;
constexpr size_t RAPPORT_PASSAGE = 4;

// The bit of mot in liste, 0 when it is not there.
uint32_t Bit(std::u16string_view mot, const auto& liste) {
    const auto it = std::find(std::begin(liste), std::end(liste), mot);
    return it == std::end(liste) ? 0 : uint32_t{1} << (it - std::begin(liste));
}

// Prose, not code: at least half of its visible characters letters.
bool EstDeLaProse(std::u16string_view prose, const std::vector<Etendue>& mots) {
    size_t lettres = 0;
    for (const Etendue& e : mots) lettres += e.fin - e.debut;
    const size_t visibles = prose.size() - static_cast<size_t>(std::count(prose.begin(), prose.end(), u' '));
    return 2 * lettres >= visibles;
}

MotsCourts CompteMots(const Paragraphe& p) {
    MotsCourts n;
    const std::vector<Etendue> mots = DecoupeEnMots(p.prose);
    if (!EstDeLaProse(p.prose, mots)) return n;
    std::u16string mot;
    for (const Etendue& e : mots) {
        if (e.fin - e.debut > 5) continue;
        mot.assign(p.prose, e.debut, e.fin - e.debut);
        for (char16_t& c : mot)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c | 0x20);
        const uint32_t f = Bit(mot, FRANCAIS), a = Bit(mot, ANGLAIS);
        n.francais += f != 0;
        n.anglais += a != 0;
        n.vusFrancais |= f;
        n.vusAnglais |= a;
    }
    return n;
}

// The language of p when its short words tell it clearly against principale.
std::string Autre(const MotsCourts& n, const std::string& principale) {
    const bool francais = principale == "fr";
    const size_t autre = francais ? n.anglais : n.francais, sienne = francais ? n.francais : n.anglais;
    const int differents = std::popcount(francais ? n.vusAnglais : n.vusFrancais);
    if (autre < MINIMUM_PASSAGE || differents < DIFFERENTS_PASSAGE || autre < RAPPORT_PASSAGE * sienne) return {};
    return francais ? "en_US" : "fr";
}

}  // namespace

MotsCourts CompteMotsCourts(const Paragraphe& p) { return CompteMots(p); }

std::string LangueDesMotsCourts(const MotsCourts& total) {
    if (total.francais + total.anglais < MINIMUM) return {};
    return total.francais >= total.anglais ? "fr" : "en_US";
}

std::string DevineLangue(const std::vector<Paragraphe>& paragraphes) {
    MotsCourts total;
    for (const Paragraphe& p : paragraphes) {
        const MotsCourts n = CompteMotsCourts(p);
        total.francais += n.francais;
        total.anglais += n.anglais;
    }
    return LangueDesMotsCourts(total);
}

std::vector<Passage> DevineLesPassages(const std::vector<Paragraphe>& paragraphes, const std::string& principale,
                                       const std::vector<bool>& enPhrase, std::vector<std::string>& langues,
                                       const Compteur& compte) {
    std::vector<Passage> passages;
    for (size_t i = 0; i < paragraphes.size() && i < langues.size(); ++i) {
        if (langues[i] != principale || (i < enPhrase.size() && enPhrase[i])) continue;
        std::string autre = Autre(compte ? compte(i) : CompteMotsCourts(paragraphes[i]), principale);
        if (autre.empty()) continue;
        if (!passages.empty() && passages.back().dernier + 1 == i && passages.back().langue == autre)
            passages.back().dernier = i;
        else
            passages.push_back({i, i, autre});
        langues[i] = std::move(autre);
    }
    return passages;
}

}  // namespace verification
