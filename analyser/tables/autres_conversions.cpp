// The typographic runs of ASCII punctuation: dashes, TeX quotes, guillemets, the tie.
//
// Rows are tried in this order and the first that applies wins, so a longer
// run always comes before the shorter run it begins with.
#include <array>
#include <iterator>
#include <string_view>

#include "analyser/analyseur.h"
#include "analyser/porte_typographie.h"

namespace {

struct Paire {
    std::u16string_view source;
    std::u16string_view cible;
};

constexpr Paire PAIRES[] = {
    {u"---", u"\u2014"},
    {u"--",  u"\u2013"},
    {u"``",  u"\u201C"},
    {u"''",  u"\u201D"},
    {u"`",   u"\u2018"},
    {u"'",   u"\u2019"},
    {u"<<",  u"\u00AB"},
    {u">>",  u"\u00BB"},
    {u"~",   u"\u00A0"},
};

// Whether the first code units of the sources are exactly the openers the
// scanner's gate lets through: one it missed would never be converted, and
// one too many would stop the skip over prose for nothing.
constexpr bool OuvreursDesSources() {
    for (const Paire& paire : PAIRES)
        if (paire.source.empty() || OUVREURS_DE_CONVERSION.find(paire.source[0]) == OUVREURS_DE_CONVERSION.npos)
            return false;
    for (char16_t c : OUVREURS_DE_CONVERSION) {
        bool ouvre = false;
        for (const Paire& paire : PAIRES) ouvre = ouvre || paire.source[0] == c;
        if (!ouvre) return false;
    }
    return true;
}
static_assert(OuvreursDesSources(), "OUVREURS_DE_CONVERSION is not the set of the first code units of the sources");

const std::array<Analyseur::ConversionDirecte, std::size(PAIRES)> LIGNES = [] {
    std::array<Analyseur::ConversionDirecte, std::size(PAIRES)> t;
    for (size_t i = 0; i < t.size(); ++i) t[i] = {ChaineN(PAIRES[i].source), ChaineN(PAIRES[i].cible)};
    return t;
}();

}  // namespace

constinit const std::span<const Analyseur::ConversionDirecte> Analyseur::AUTRES_CONVERSIONS = LIGNES;

// The first code units of the sources above, tested before any row is tried.
const ChaineN Analyseur::CARS_AUTRES_CONVERSIONS(OUVREURS_DE_CONVERSION);
