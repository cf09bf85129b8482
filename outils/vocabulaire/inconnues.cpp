// DevineLesInconnues: one pass over the body to gather each unknown name's
// uses, then one row per name from what its uses have in common.
#include "vocabulaire/inconnues.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "vocabulaire/recherche.h"

namespace outils {
namespace {

using Argument = Vocabulaire::Argument;

// A letter of a word: ASCII, or Latin and beyond, short of the signs and
// the general punctuation.
bool EstLettre(char16_t c) {
    return EstLettreAscii(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x206F));
}

bool EstBlancDeLigne(char16_t c) { return c == u' ' || c == u'\t'; }

// Between the words of a group: a space, a tie, a line end, or the `>` of
// a path of menus (`Options>Preferences`).
bool EstSeparateur(char16_t c) {
    return EstBlancDeLigne(c) || c == u'~' || c == u'>' || c == u'\n' || c == u'\r';
}

// What a group holds: only words (letters, and digits not followed by
// letters, with spaces, apostrophes, hyphens, ties and `>` between them),
// one or several, or anything else.
enum class Contenu : uint8_t { Autre, UnMot, DesMots };
Contenu Lis(std::u16string_view s) {
    bool lettre = false, blanc = false, plusieurs = false;
    bool debutDeMot = true, chiffreEnTete = false;  // 3em, 0pt: dimensions
    for (char16_t c : s) {
        const bool chiffre = c >= u'0' && c <= u'9';
        if (debutDeMot) chiffreEnTete = chiffre;
        debutDeMot = EstSeparateur(c);
        if (EstLettre(c)) {
            if (chiffreEnTete) return Contenu::Autre;
            plusieurs = plusieurs || blanc;
            lettre = true;
        } else if (EstSeparateur(c)) {
            blanc = lettre;
        } else if (!(chiffre || c == u'\'' || c == u'\u2019' || c == u'-')) {
            return Contenu::Autre;
        }
    }
    return !lettre ? Contenu::Autre : plusieurs ? Contenu::DesMots : Contenu::UnMot;
}

// What the uses of one name have shown.
struct Usages {
    size_t nombre = 0;
    size_t dansLeTexte = 0;  // with text before or after it on its line
    size_t sansArgument = 0; // no group after it but empty braces
    size_t entreMots = 0;    // of those, between words or punctuation
    size_t colles = 0;       // of those, glued to the word before
    size_t dansUnMot = 0;    // of those, within a word (P\smaller LAIN, \x's)
    // Of those, the ones with no word or punctuation on either side (a line
    // of their own, a cell, an item with nothing else): [backslash, past the
    // name and star).
    std::vector<std::pair<size_t, size_t>> seules;
    // Per brace argument: uses where it is only words, where it is several,
    // and where it is not words.
    std::vector<size_t> mots, phrases, autres;
};

class Lecteur {
public:
    explicit Lecteur(std::u16string_view s) : s_(s) {}

    // The first position from d that cannot be in a group of words: a
    // group may go on to the next line, not past a blank line.
    size_t FinDesMots(size_t d) const {
        bool ligneFinie = false;  // a line end since the last word
        for (; d < s_.size(); ++d) {
            const char16_t c = s_[d];
            if (c == u'\n') {
                if (ligneFinie) break;
                ligneFinie = true;
            } else if (EstLettre(c) || EstSeparateur(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'\'' ||
                       c == u'\u2019') {
                ligneFinie = ligneFinie && (EstBlancDeLigne(c) || c == u'\r');
            } else {
                break;
            }
        }
        return d;
    }

    // Whether text stands on the line of i before it (blanks skipped), or
    // on the line of k from it (a comment is no text).
    // Braces around it are no text: `{\x{a b}}` stands on its own line.
    bool TexteAvant(size_t i) const {
        while (i > 0 && (EstBlancDeLigne(s_[i - 1]) || s_[i - 1] == u'{')) --i;
        return i > 0 && s_[i - 1] != u'\n' && s_[i - 1] != u'\r';
    }
    bool TexteApres(size_t k) const {
        while (k < s_.size() && (EstBlancDeLigne(s_[k]) || s_[k] == u'}')) ++k;
        return k < s_.size() && s_[k] != u'\n' && s_[k] != u'\r' && s_[k] != u'%';
    }
    size_t FinDeLigne(size_t i) const { return std::min(s_.find(u'\n', i), s_.size()); }

    // Past the options that open at k, as TeX reads them (up to the first
    // `]` outside braces), or SIZE_MAX when they do not close within a few
    // lines of code units: each use reads a bounded stretch.
    size_t FinDesOptions(size_t k) const {
        constexpr size_t LONGUEUR_MAX = 400;
        size_t accolades = 0;
        for (size_t p = k + 1; p < s_.size() && p - k <= LONGUEUR_MAX; ++p) {
            const char16_t c = s_[p];
            if (c == u'{') {
                ++accolades;
            } else if (c == u'}') {
                if (accolades-- == 0) return SIZE_MAX;
            } else if (c == u']' && accolades == 0) {
                return p + 1;
            } else if (c == u'\\') {
                ++p;  // \] and \} are no closing
            }
        }
        return SIZE_MAX;
    }

    // Whether the name of a command ends just before i.
    bool ApresUnNom(size_t i) const {
        size_t p = i;
        while (p > 0 && EstLettreAscii(s_[p - 1])) --p;
        return p < i && p > 0 && s_[p - 1] == u'\\';
    }

    // A word of the text (not a command's name) or punctuation ends just
    // before i, on its line or at the end of the one before.
    bool MotAvant(size_t i) const {
        size_t p = i;
        while (p > 0 && EstBlancDeLigne(s_[p - 1])) --p;
        if (p > 0 && s_[p - 1] == u'\n') {
            --p;
            while (p > 0 && (EstBlancDeLigne(s_[p - 1]) || s_[p - 1] == u'\r')) --p;
            if (p == 0 || s_[p - 1] == u'\n') return false;
        }
        if (p == 0) return false;
        const char16_t c = s_[p - 1];
        if (std::u16string_view(u",;:)\u00BB\u2019'~").find(c) != std::u16string_view::npos) return true;
        if (!EstLettre(c)) return false;
        const size_t f = p;
        while (p > 0 && EstLettre(s_[p - 1])) --p;
        // Not a command's name, a dimension (4pt) or a keyword of TeX's (width\x).
        if (p > 0 && (s_[p - 1] == u'\\' || (s_[p - 1] >= u'0' && s_[p - 1] <= u'9'))) return false;
        constexpr std::u16string_view MOTS_CLES[] = {u"width", u"height", u"depth", u"to", u"by", u"plus",
                                                     u"minus", u"at", u"scaled", u"spread"};
        return std::find(std::begin(MOTS_CLES), std::end(MOTS_CLES), s_.substr(p, f - p)) == std::end(MOTS_CLES);
    }
    // A word or punctuation follows from k, on its line or the next; the
    // braces that close around the use stepped over (`\enquote{\x{}} ;`).
    bool MotApres(size_t k) const {
        while (k < s_.size() && s_[k] == u'}') ++k;
        if (k + 1 < s_.size() && s_[k] == u'\\' && s_[k + 1] == u' ') k += 2;  // \x\ est
        while (k < s_.size() && EstBlancDeLigne(s_[k])) ++k;
        if (k < s_.size() && s_[k] == u'\n') {
            ++k;
            while (k < s_.size() && EstBlancDeLigne(s_[k])) ++k;
        }
        if (k >= s_.size()) return false;
        const char16_t c = s_[k];
        return EstLettre(c) || std::u16string_view(u".,;:!?)\u00BB\u2019'~").find(c) != std::u16string_view::npos;
    }

    // The end of a sentence just before i, on its line or at the end of the
    // one before: a use there opens the next one.
    bool FinDePhraseAvant(size_t i) const {
        while (i > 0 && (EstBlancDeLigne(s_[i - 1]) || s_[i - 1] == u'\n' || s_[i - 1] == u'\r')) --i;
        return i > 0 && (s_[i - 1] == u'.' || s_[i - 1] == u'!' || s_[i - 1] == u'?');
    }

    // Whether the use [i, k) stands in code: a key or a value of options
    // (`+=` of TikZ's styles).
    bool EstDansDuCode(size_t i, size_t k) const {
        while (i > 0 && EstBlancDeLigne(s_[i - 1])) --i;
        while (k < s_.size() && EstBlancDeLigne(s_[k])) ++k;
        return (i > 0 && (s_[i - 1] == u'[' || s_[i - 1] == u'=')) ||
               (k < s_.size() && (s_[k] == u'=' || s_[k] == u']' || s_[k] == u'+'));
    }

    // Notes the use of the command whose backslash is at i and whose name
    // (and star) ends at e.
    void Note(size_t i, size_t e, Usages& u) const {
        const size_t finNom = e;
        ++u.nombre;
        size_t k = e;
        size_t arguments = 0;
        bool visible = false;
        // Each group read as far as it is words only: the reading is linear
        // however the groups nest.
        for (; k < s_.size() && s_[k] == u'{'; ++arguments) {
            if (u.mots.size() <= arguments)
                for (auto* v : {&u.mots, &u.phrases, &u.autres}) v->resize(arguments + 1);
            const size_t f = FinDesMots(k + 1);
            if (f >= s_.size() || s_[f] != u'}') {
                ++u.autres[arguments];
                return;
            }
            if (f > k + 1) {
                visible = true;
                const Contenu c = Lis(s_.substr(k + 1, f - k - 1));
                ++(c == Contenu::Autre ? u.autres : u.mots)[arguments];
                if (c == Contenu::DesMots) ++u.phrases[arguments];
            }
            k = f + 1;
        }
        if (k < s_.size() && s_[k] == u'[') {
            // Options alone (`\x[43] et`): a use with no argument, the
            // options hidden with the name; before a group, or not closed
            // soon, read no further.
            const size_t f = arguments == 0 ? FinDesOptions(k) : SIZE_MAX;
            if (f == SIZE_MAX || (f < s_.size() && s_[f] == u'{')) return;
            k = f;
        }
        if (TexteAvant(i) || TexteApres(k)) ++u.dansLeTexte;
        if (EstDansDuCode(i, k)) {
            for (size_t a = 0; a < arguments; ++a) ++u.autres[a];
            return;
        }
        if (visible) return;
        ++u.sansArgument;
        const bool avant = MotAvant(i), apres = MotApres(k);
        if (!avant && !apres && !FinDePhraseAvant(i)) u.seules.emplace_back(i, finNom);
        if (!avant || !apres) return;
        const bool colle = i > 0 && EstLettre(s_[i - 1]);
        // Letters right after, or an apostrophe and letters (\x's): in a word.
        const size_t l = k < s_.size() && (s_[k] == u'\'' || s_[k] == u'\u2019') ? k + 1 : k;
        if ((colle || l > k) && l < s_.size() && EstLettre(s_[l])) ++u.dansUnMot;
        ++u.entreMots;
        u.colles += colle;
    }

private:
    std::u16string_view s_;
};

// Where the body starts: after the first \begin{document} that no other
// environment holds (not one in a listing that shows a whole document),
// else at the start.
size_t DebutDuCorps(std::u16string_view s) {
    constexpr std::u16string_view DEBUT = u"\\begin{document}", OUVRE = u"\\begin{", FERME = u"\\end{";
    long ouverts = 0;  // environments open, comments left out
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'%') {
            i = std::min(s.find(u'\n', i), s.size());
        } else if (s[i] == u'\\' && s.compare(i, DEBUT.size(), DEBUT) == 0 && ouverts <= 0) {
            return i + DEBUT.size();
        } else if (s[i] == u'\\') {
            ouverts += s.compare(i, OUVRE.size(), OUVRE) == 0;
            ouverts -= s.compare(i, FERME.size(), FERME) == 0;
            ++i;  // \% opens no comment
        }
    }
    return 0;
}

// The row for one name, or false when its uses ask for none.
bool Devine(const Usages& u, Vocabulaire::Commande& ligne) {
    const bool dansLeTexte = u.dansLeTexte * 2 > u.nombre;
    bool prose = false;
    for (size_t a = 0; a < u.mots.size(); ++a) {
        // One word alone may be a name or a key (\pkg{graphicx}): some use
        // must hold several.
        const bool mots = dansLeTexte && u.phrases[a] > 0 && u.autres[a] == 0;
        ligne.arguments.push_back(mots ? Argument::PROSE : Argument::MASQUE);
        prose = prose || mots;
    }
    if (prose) {
        while (ligne.arguments.back() == Argument::MASQUE) ligne.arguments.pop_back();
        ligne.suivants = Argument::MASQUE;
        return true;
    }
    ligne.arguments.clear();
    // The uses that stand alone are hidden whatever the row: the others
    // decide, between words in most of them, never within a word; most
    // uses in a line of text (not a command set on lines of its own).
    const size_t decident = u.nombre - u.seules.size();
    if (u.sansArgument < u.nombre || u.entreMots * 2 < decident || u.entreMots == 0 || u.dansUnMot > 0 || !dansLeTexte)
        return false;
    ligne.argumentsFinis = true;
    // By append: GCC 12 at -O3 takes the assignment of a literal for an overlapping copy.
    if (u.colles > 0) ligne.remplacement.push_back(u' ');
    ligne.remplacement.append(Substitut(ligne.nom.size() + 1 - ligne.remplacement.size()));
    ligne.styleRemplacement = STYLE_HORS_PROSE;
    return true;
}

}  // namespace

Devinees DevineLesInconnues(std::u16string_view s, const std::function<bool(std::u16string_view)>& connue,
                            const std::vector<DefinitionLue>& definitions, const CodeDuTexte& code) {
    const Lecteur lecteur(s);
    // Each name met: its place among the unknown ones, or CONNUE.
    constexpr size_t CONNUE = SIZE_MAX;
    std::unordered_map<std::u16string_view, size_t> vus;
    std::vector<std::pair<std::u16string_view, Usages>> inconnues;  // in the order first met
    auto definition = definitions.begin();
    auto enLigne = code.enLigne.begin();
    for (size_t i = DebutDuCorps(s); i < s.size(); ++i) {
        i = TrouveUneDeDeux(s, i, u'\\', u'%');  // the next command or comment
        if (i >= s.size()) break;
        while (definition != definitions.end() && definition->fin <= i) ++definition;
        if (definition != definitions.end() && definition->position <= i && i < definition->fin) {
            i = definition->fin - 1;
            continue;
        }
        while (enLigne != code.enLigne.end() && enLigne->fin <= i) ++enLigne;
        if (enLigne != code.enLigne.end() && enLigne->debut <= i) {  // |\x|: code
            i = enLigne->fin;
            continue;
        }
        if (s[i] == u'%') {
            i = lecteur.FinDeLigne(i);
            continue;
        }
        if (i + 1 >= s.size()) continue;
        size_t e = i + 1;
        while (e < s.size() && EstLettreAscii(s[e])) ++e;
        if (e == i + 1) {  // a control symbol: \%, \\, \{
            ++i;
            continue;
        }
        const std::u16string_view nom = s.substr(i + 1, e - i - 1);
        // A name that goes on with @, _ or : is macro code; with a letter
        // beyond ASCII, a name of an engine that reads them (\cpgé).
        const bool code = e < s.size() && (s[e] == u'@' || s[e] == u'_' || s[e] == u':' || EstLettre(s[e]));
        i = e - 1;
        if (code) continue;
        auto [vu, nouveau] = vus.try_emplace(nom, CONNUE);
        if (nouveau && !connue(nom)) {
            vu->second = inconnues.size();
            inconnues.emplace_back(nom, Usages{});
        }
        // Right after a command's name (\def\x, \setlength\x{…}): its argument.
        if (vu->second != CONNUE && !lecteur.ApresUnNom(e - nom.size() - 1))
            lecteur.Note(e - nom.size() - 1, e < s.size() && s[e] == u'*' ? e + 1 : e, inconnues[vu->second].second);
    }
    Devinees d;
    for (const auto& [nom, usages] : inconnues) {
        Vocabulaire::Commande ligne;
        ligne.nom = std::u16string(nom);
        if (!Devine(usages, ligne)) continue;
        if (!ligne.remplacement.empty())
            for (const auto& [debut, fin] : usages.seules) d.seules.push_back({debut, fin, ligne.remplacement});
        d.vocabulaire.Ajoute(std::move(ligne));
    }
    std::sort(d.seules.begin(), d.seules.end(), [](const auto& a, const auto& b) { return a.debut < b.debut; });
    return d;
}

}  // namespace outils
