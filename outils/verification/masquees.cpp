/*
 * Compares a finding with the hidden pairs by the exact text of its sentence, cut at the nearest
 * stops around it.
 */
#include "masquees.h"

#include <algorithm>

#include "host/utf.h"

namespace verification {
namespace {

bool FinDePhrase(char16_t c) { return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026'; }

}  // namespace

std::string PhraseDe(std::u16string_view prose, size_t debut, size_t fin) {
    // In "Oui. Il dort." the range [5, 7) widens to [4, 13), then loses its leading blank and
    // gives "Il dort.".
    size_t d = std::min(debut, prose.size()), f = std::min(fin, prose.size());
    while (d > 0 && !FinDePhrase(prose[d - 1])) --d;
    while (f < prose.size() && !FinDePhrase(prose[f])) ++f;
    if (f < prose.size()) ++f;
    while (d < f && prose[d] == u' ') ++d;
    return kvo::EncodeUtf8(prose.substr(d, f - d));
}

bool EstMasquee(const Masquees& masquees, const Constatation& c, std::string_view phrase) {
    return std::any_of(masquees.begin(), masquees.end(), [&](const auto& m) {
        return m.second == phrase && (m.first == c.regle || m.first == c.verificateur + "/" + c.regle);
    });
}

}  // namespace verification
