#include "devine.h"

#include <algorithm>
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
// Enough short words to tell: a sentence.
constexpr size_t MINIMUM = 4;

bool Dans(std::u16string_view mot, const auto& liste) { return std::find(std::begin(liste), std::end(liste), mot) != std::end(liste); }

}  // namespace

MotsCourts CompteMotsCourts(const Paragraphe& p) {
    MotsCourts n;
    std::u16string mot;
    for (const Etendue& e : DecoupeEnMots(p.prose)) {
        if (e.fin - e.debut > 5) continue;
        mot.assign(p.prose, e.debut, e.fin - e.debut);
        for (char16_t& c : mot)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c | 0x20);
        n.francais += Dans(mot, FRANCAIS);
        n.anglais += Dans(mot, ANGLAIS);
    }
    return n;
}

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

}  // namespace verification
