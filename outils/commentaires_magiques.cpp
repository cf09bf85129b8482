// The `% filtre-latex:` directives of a document, and the masking of the
// regions it asks to ignore.
#include "commentaires_magiques.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "host/utf.h"

namespace outils {
namespace {

// One code unit replaces one code unit, so masking leaves every index where it was.
constexpr char16_t MASQUE = 0x0007;

// The carriage return counts as blank so that lines ending in CR LF trim like the others. The line
// feed does not: lines are already cut there.
bool EstBlanc(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r'; }

std::u16string_view Rogne(std::u16string_view s) {
    while (!s.empty() && EstBlanc(s.front())) s.remove_prefix(1);
    while (!s.empty() && EstBlanc(s.back())) s.remove_suffix(1);
    return s;
}

constexpr std::u16string_view MARQUE = u"filtre-latex:";

// The first MARQUE at or after depuis (Horspool's search: most code units
// are never looked at); npos when there is none.
size_t TrouveMarque(std::u16string_view s, size_t depuis) {
    constexpr size_t N = MARQUE.size();
    // How far the window may move, by its last code unit: the distance from that letter's last
    // place in MARQUE to the end. N is 13, so `x` at index 11 gives 1, `e` at 5 and 10 gives 2,
    // and a letter not in the mark gives 13. The final `:` is left out of the loop, as it would
    // give 0 and the search would stand still.
    static const auto sauts = [] {
        std::array<uint8_t, 128> t;
        t.fill(static_cast<uint8_t>(N));
        for (size_t i = 0; i + 1 < N; ++i) t[MARQUE[i]] = static_cast<uint8_t>(N - 1 - i);
        return t;
    }();
    for (size_t i = depuis; i + N <= s.size();) {
        const char16_t dernier = s[i + N - 1];
        if (dernier == MARQUE[N - 1] && s.substr(i, N) == MARQUE) return i;
        // MARQUE is all ASCII, so a code unit of 128 or more cannot be part of it and the whole
        // window is skipped. The test also keeps the index inside the table.
        i += dernier < 128 ? sauts[dernier] : N;
    }
    return std::u16string_view::npos;
}

// The directive of one line, after `filtre-latex:`, trimmed; false when the
// line is no directive.
bool Directive(std::u16string_view ligne, std::u16string_view& directive) {
    ligne = Rogne(ligne);
    // Text before the `%` rules the line out, even if the mark follows later in it.
    if (ligne.empty() || ligne.front() != u'%') return false;
    while (!ligne.empty() && ligne.front() == u'%') ligne.remove_prefix(1);
    ligne = Rogne(ligne);
    if (ligne.substr(0, MARQUE.size()) != MARQUE) return false;
    // May be empty, for a line with nothing after the mark; the caller then reports it as unknown.
    directive = Rogne(ligne.substr(MARQUE.size()));
    return true;
}

// The words of s, cut at spaces, tabs and commas.
std::vector<std::u16string_view> Mots(std::u16string_view s) {
    std::vector<std::u16string_view> mots;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (EstBlanc(s[i]) || s[i] == u',')) ++i;
        const size_t debut = i;
        while (i < s.size() && !EstBlanc(s[i]) && s[i] != u',') ++i;
        // Trailing separators leave i equal to debut, so no empty word is added: `disable A, B`
        // gives three words.
        if (i > debut) mots.push_back(s.substr(debut, i - debut));
    }
    return mots;
}

}  // namespace

CommentairesMagiques LisCommentairesMagiques(std::u16string_view source, const std::string& nom) {
    CommentairesMagiques c;
    bool ouverte = false;
    size_t ligneOuverte = 0;
    const auto avertis = [&](size_t ligne, const std::string& message) {
        c.avertissements.push_back(nom + ":" + std::to_string(ligne) + ": " + message);
    };
    // Only the lines that hold the mark are read: it is searched for with
    // skips, and the lines counted up to each one found.
    size_t numero = 1, compte = 0;  // the line number of the code unit at compte
    for (size_t fin = 0; fin < source.size();) {
        const size_t marque = TrouveMarque(source, fin);
        if (marque == std::u16string_view::npos) break;
        const size_t avant = source.rfind(u'\n', marque);
        const size_t debut = avant == std::u16string_view::npos ? 0 : avant + 1;
        // The last line may have no line feed: npos is brought down to the end of the text.
        const size_t saut = std::min(source.find(u'\n', marque), source.size());
        // The next search starts after this line, so a line holding the mark twice is read once.
        fin = std::min(saut + 1, source.size());
        numero += static_cast<size_t>(std::count(source.begin() + static_cast<std::ptrdiff_t>(compte),
                                                 source.begin() + static_cast<std::ptrdiff_t>(debut), u'\n'));
        compte = debut;
        std::u16string_view directive;
        if (Directive(source.substr(debut, saut - debut), directive)) {
            const std::vector<std::u16string_view> mots = Mots(directive);
            const std::string texte = kvo::EncodeUtf8(directive);
            if (mots.size() == 2 && mots[0] == u"ignore" && mots[1] == u"begin") {
                if (ouverte) {
                    // A nested begin opens nothing, so the first `ignore end` closes the outer
                    // region.
                    avertis(numero, "'ignore begin' inside the region ignored from line " + std::to_string(ligneOuverte));
                } else {
                    ouverte = true;
                    ligneOuverte = numero;
                    // Open to the end of the text until an `ignore end` sets fin; without one,
                    // this is already the right span.
                    c.ignorees.push_back({debut, source.size(), false});
                }
            } else if (mots.size() == 2 && mots[0] == u"ignore" && mots[1] == u"end") {
                if (!ouverte) {
                    avertis(numero, "'ignore end' without 'ignore begin'");
                } else {
                    ouverte = false;
                    c.ignorees.back().fin = fin;
                    c.ignorees.back().fermee = true;
                }
            } else if (!mots.empty() && mots[0] == u"disable") {
                if (mots.size() == 1) avertis(numero, "'disable' names no rule");
                for (size_t i = 1; i < mots.size(); ++i) c.reglesCoupees.push_back(kvo::EncodeUtf8(mots[i]));
            } else {
                avertis(numero, "unknown filtre-latex directive '" + texte +
                                    "' (known: ignore begin, ignore end, disable RULE)");
            }
        }
    }
    if (ouverte)
        avertis(ligneOuverte, "'ignore begin' without 'ignore end': ignored to the end of the file");
    return c;
}

// Expects the regions in order and without overlap, as LisCommentairesMagiques builds them.
void MasqueRegionsIgnorees(kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>& filtre,
                           const std::vector<CommentairesMagiques::Region>& regions) {
    if (regions.empty()) return;
    std::u16string unites = filtre.Unites();
    const size_t n = unites.size();
    for (const auto& r : regions) {
        const size_t debut = std::min(r.debut, n), fin = std::min(r.fin, n);
        for (size_t i = debut; i < fin; ++i) unites[i] = MASQUE;
        for (size_t i = debut; i < std::min(debut + 2, fin); ++i) unites[i] = u'\n';
        // Four units are the least that hold both breaks: for [10, 14), 10 and 11 open the region,
        // 12 and 13 close it. A shorter one keeps only the first.
        if (r.fermee && fin >= debut + 4)
            for (size_t i = fin - 2; i < fin; ++i) unites[i] = u'\n';
    }
    // Attributes only add up: the text is built anew, with the style runs
    // outside the regions.
    std::vector<kvo::ChaineTemplateAvecAttributs<kvo::ChaineN>::Pose> poses;
    // k never goes back, which relies on the style runs coming in order of their start.
    size_t k = 0;
    for (const kvo::PlageAttribut& p : filtre.DonnePlagesAttributs()) {
        size_t debut = p.debut;
        // Cuts the regions out of one run. A run [0, 100) with a region [20, 50) gives 20 units at
        // 0, then 50 units at 50; a run wholly inside a region gives nothing, as debut jumps past
        // its end.
        while (debut < p.fin) {
            while (k < regions.size() && regions[k].fin <= debut) ++k;
            if (k == regions.size() || regions[k].debut >= p.fin) {
                poses.push_back({debut, p.fin - debut, p.bits});
                break;
            }
            if (regions[k].debut > debut) poses.push_back({debut, regions[k].debut - debut, p.bits});
            debut = regions[k].fin;
        }
    }
    kvo::ChaineTemplateAvecAttributs<kvo::ChaineN> nouveau(std::move(unites));
    nouveau.MetsAttributs(std::move(poses));
    filtre = std::move(nouveau);
}

}  // namespace outils
