#include "langues.h"

#include "texte.h"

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
    const size_t n0 = source_.size(), n1 = source.size();
    if (filtre.size() != n1) return false;
    const auto [debut, finAncienne, finNeuve] = TrouveEdition(source_, source);
    // The units changed in both texts; and those around them in the new one
    // blanks or left as they were by the filter, not a command's: a blank
    // taken out between a command and a word makes them one name.
    for (size_t i = debut; i < finAncienne; ++i)
        if (!EstProseSimple(source_, filtre_, i)) return false;
    for (size_t i = debut; i < finNeuve; ++i)
        if (!EstProseSimple(source, filtre, i)) return false;
    for (const size_t i : {debut - 1, finNeuve})
        if (i < n1 && filtre[i] != source[i] && std::u16string_view(u" \t\r\n").find(source[i]) == std::u16string_view::npos)
            return false;
    // A stretch that starts or ends where the edit is: whether the edit lies
    // in it is not told.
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
