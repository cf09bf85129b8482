#include "langues.h"

#include <algorithm>

namespace lsp {
namespace {

// Whether unit i of source is prose the filter left as it is, and none of
// the characters that make or end a command, a group or a comment: changing
// it changes no command, argument or group, and so no language.
bool EstProseSimple(std::u16string_view source, std::u16string_view filtre, size_t i) {
    const char16_t c = source[i];
    return filtre[i] == c && std::u16string_view(u"\\{}[]%$&#^_~\r\n").find(c) == std::u16string_view::npos;
}

}  // namespace

bool LanguesSuivies::Decale(std::u16string_view source, std::u16string_view filtre) {
    const size_t n0 = source_.size(), n1 = source.size(), court = std::min(n0, n1);
    if (filtre.size() != n1) return false;
    const size_t debut = static_cast<size_t>(
        std::mismatch(source.begin(), source.begin() + static_cast<ptrdiff_t>(court), source_.begin()).first -
        source.begin());
    size_t fin = 0;  // the common suffix, after debut in both
    while (fin < court - debut && source[n1 - 1 - fin] == source_[n0 - 1 - fin]) ++fin;
    // The units changed in both texts; and those around them in the new one
    // blanks or left as they were by the filter, not a command's: a blank
    // taken out between a command and a word makes them one name.
    for (size_t i = debut; i < n0 - fin; ++i)
        if (!EstProseSimple(source_, filtre_, i)) return false;
    for (size_t i = debut; i < n1 - fin; ++i)
        if (!EstProseSimple(source, filtre, i)) return false;
    for (const size_t i : {debut - 1, n1 - fin})
        if (i < n1 && filtre[i] != source[i] && std::u16string_view(u" \t\r\n").find(source[i]) == std::u16string_view::npos)
            return false;
    // A stretch that starts or ends where the edit is: whether the edit lies
    // in it is not told.
    const size_t finAncienne = n0 - fin;
    for (const verification::Region& r : langues_.regions)
        if ((r.debut >= debut && r.debut <= finAncienne) || (r.fin >= debut && r.fin <= finAncienne)) return false;
    for (verification::Region& r : langues_.regions) {
        if (r.debut > finAncienne) r.debut = r.debut + n1 - n0;
        if (r.fin > finAncienne) r.fin = r.fin + n1 - n0;
    }
    return true;
}

const verification::LanguesDuTexte& LanguesSuivies::Lis(std::u16string_view source, std::u16string_view filtre) {
    relues_ = !lues_ || !Decale(source, filtre);
    if (relues_) langues_ = verification::LisLanguesDuTexte(source);
    lues_ = true;
    source_.assign(source);
    filtre_.assign(filtre);
    return langues_;
}

}  // namespace lsp
