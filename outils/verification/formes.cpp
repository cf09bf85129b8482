/*
 * Tells roman numerals, raised one-letter ordinals and French inclusive writing from ordinary
 * words. Numerals are eaten from the left, one decimal place per LisPlace call, and
 * EstChiffreRomain first strips apostrophes, then tries the ordinal endings. EstEcritureInclusive
 * splits a word at its middle dots and asks the caller's connu about the pieces. No state is kept
 * between calls.
 */
#include "formes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace verification {
namespace {

using Vue = std::u16string_view;

// The forms of one decimal place, with its letters for one, five and ten.
bool LisPlace(Vue& s, char16_t un, char16_t cinq, char16_t dix) {
    // IX and IV stand before I, and VIII before VII: a shorter form taken first would leave a rest
    // that gets the numeral refused.
    const std::u16string formes[] = {
        {un, dix}, {un, cinq}, {cinq, un, un, un}, {cinq, un, un}, {cinq, un}, {cinq}, {un, un, un}, {un, un}, {un},
    };
    for (const std::u16string& f : formes)  // the longest first
        if (s.substr(0, f.size()) == f) {
            s.remove_prefix(f.size());
            return true;
        }
    return false;
}

// Standard form, upper case: M{0,3} then the hundreds, tens and units.
bool EstNombreRomain(Vue s) {
    if (s.empty()) return false;
    // At most three M, so 3999 is the highest. MCMXIV loses M, CM, X, then IV and ends empty; MMMM
    // keeps an M and is refused. LisPlace's result is ignored because a place may be absent, as
    // the units are in XL.
    for (int i = 0; i < 3 && !s.empty() && s.front() == u'M'; ++i) s.remove_prefix(1);
    LisPlace(s, u'C', u'D', u'M');
    LisPlace(s, u'X', u'L', u'C');
    LisPlace(s, u'I', u'V', u'X');
    return s.empty();
}

// The ordinal endings, French and English (th): as typed, and raised
// (ᵉ ᵉʳ ʳᵉ ᵉˢ ᵉʳˢ ʳᵉˢ ᵗʰ).
constexpr Vue ORDINAUX_TAPES[] = {u"e", u"er", u"re", u"ère", u"es", u"ers", u"res", u"th"};
constexpr Vue ORDINAUX_ELEVES[] = {u"\u1D49", u"\u1D49\u02B3", u"\u02B3\u1D49", u"\u1D49\u02E2",
                                   u"\u1D49\u02B3\u02E2", u"\u02B3\u1D49\u02E2", u"\u1D57\u02B0"};

// A roman numeral then the ending fin: Ier, Ve, Xe, but not Le, Ce, Mes.
bool FinitParUnOrdinal(Vue mot, Vue fin) {
    // The size test leaves at least one letter, so nombre[0] exists.
    if (mot.size() <= fin.size() || !mot.ends_with(fin)) return false;
    const Vue nombre = mot.substr(0, mot.size() - fin.size());
    return EstNombreRomain(nombre) && (nombre.size() > 1 || Vue(u"IVX").find(nombre[0]) != Vue::npos);
}

// The endings of inclusive writing after the stem.
constexpr std::string_view FINALES[] = {
    "e", "s", "x", "es", "se", "ses", "euse", "euses", "rice", "rices", "trice", "trices", "ice", "ices",
    "ne", "nes", "le", "les", "lle", "lles", "elle", "elles", "te", "tes", "ve", "ves", "ive", "ives",
    "ère", "ères", "ière", "ières", "esse", "esses", "eure", "eures", "ale", "ales", "aux", "ens", "ennes"};

std::string EnMinuscules(std::string_view s) {
    std::string m(s);
    for (char& c : m)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
    return m;
}

// Counts UTF-8 characters by skipping continuation bytes: "né" is three bytes but 2.
size_t Lettres(std::string_view utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

bool EstChiffreRomain(Vue mot) {
    const auto apostrophe = [](char16_t c) { return c == u'\'' || c == u'\u2019'; };
    if (mot.size() > 2 && mot.back() == u's' && apostrophe(mot[mot.size() - 2])) mot.remove_suffix(2);
    while (!mot.empty() && apostrophe(mot.back())) mot.remove_suffix(1);
    // Lower case is accepted for i, v and x only: "dix" would otherwise pass as DIX, 509.
    if (!mot.empty() && mot.find_first_not_of(u"ivx") == Vue::npos) {
        std::u16string haut(mot);
        for (char16_t& c : haut) c = static_cast<char16_t>(c - u'a' + u'A');
        return EstNombreRomain(haut);
    }
    if (EstNombreRomain(mot)) return true;
    const auto ordinal = [&](Vue fin) { return FinitParUnOrdinal(mot, fin); };
    // One ending that matches is not enough to decide: IIIres also ends in "es", which leaves
    // IIIr, and passes with "res".
    return std::any_of(std::begin(ORDINAUX_TAPES), std::end(ORDINAUX_TAPES), ordinal) ||
           std::any_of(std::begin(ORDINAUX_ELEVES), std::end(ORDINAUX_ELEVES), ordinal);
}

bool EstOrdinalDUneLettre(Vue mot) {
    if (mot.size() < 2 || (mot[0] | 0x20) < u'a' || (mot[0] | 0x20) > u'z') return false;
    // The raised endings alone count here; with typed ones, "le" would pass.
    return std::find(std::begin(ORDINAUX_ELEVES), std::end(ORDINAUX_ELEVES), mot.substr(1)) != std::end(ORDINAUX_ELEVES);
}

bool EstEcritureInclusive(std::string_view mot, const std::function<bool(const std::string&)>& connu) {
    constexpr std::string_view POINT = "\xC2\xB7";
    std::vector<std::string_view> parties;
    for (size_t d = 0;;) {
        const size_t f = mot.find(POINT, d);
        parties.push_back(mot.substr(d, f == std::string_view::npos ? std::string_view::npos : f - d));
        if (f == std::string_view::npos) break;
        d = f + POINT.size();
    }
    // Needs a middle dot, with text on both sides of each.
    if (parties.size() < 2 || std::any_of(parties.begin(), parties.end(), [](auto p) { return p.empty(); }))
        return false;
    const bool finales = std::all_of(parties.begin() + 1, parties.end(), [](std::string_view p) {
        return std::find(std::begin(FINALES), std::end(FINALES), EnMinuscules(p)) != std::end(FINALES);
    });
    if (finales) {
        std::string entier(parties.front());
        for (size_t i = 1; i < parties.size(); ++i) entier.append(parties[i]);
        // The stem may be no word by itself: "tou·te·s" passes through "toutes".
        if (connu(std::string(parties.front())) || connu(entier)) return true;
    }
    // Otherwise whole words side by side, as in "ceux·celles"; one-letter pieces are refused.
    return std::all_of(parties.begin(), parties.end(),
                       [&](std::string_view p) { return Lettres(p) >= 2 && connu(std::string(p)); });
}

}  // namespace verification
