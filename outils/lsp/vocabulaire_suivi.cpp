// VocabulaireSuivi: whether an edit can change a document's vocabulary,
// decided from the lines it touches and those around them.
//
// The vocabulary reads the markup of the text: the definitions, the code
// within a line, the brace groups, and around each use of a command nothing
// defines, its own line, the end of the line before and the start of the one
// after, back over blank lines to the end of the sentence before. An edit is
// without effect, its positions aside, when no brace group nor options that
// may still be read hold it, and either it stands in one line before its
// first markup, a word away from it, or the lines it touches hold no markup,
// no use stands on the line before them nor on the next line with text
// after them, and, in a text that may be a table of data, it leaves as many
// lines of text. When in doubt, it has one.
#include "vocabulaire_suivi.h"

#include <algorithm>
#include <vector>

#include "texte.h"

namespace lsp {
namespace {

constexpr size_t NUL = std::u16string_view::npos;
// What starts markup, or code, or is read within it.
constexpr std::u16string_view BALISAGE = u"\\{}[]%$&#^_~|@";
// How far options after a command are read (inconnues.cpp reads 400 code units).
constexpr size_t PORTEE_DES_OPTIONS = 512;

size_t DebutDeLigne(std::u16string_view s, size_t p) {
    const size_t n = s.substr(0, p).rfind(u'\n');
    return n == NUL ? 0 : n + 1;
}
size_t FinDeLigne(std::u16string_view s, size_t p) { return std::min(s.find(u'\n', p), s.size()); }

bool EstBlanche(std::u16string_view ligne) {
    return ligne.find_first_not_of(u" \t\r") == NUL;
}

// The lines of s that [d, f) touches, whole, when neither they nor the
// line before them nor the next line with text after them have markup that
// reads them; with the number of those lines that have text.
bool LignesInertes(std::u16string_view s, size_t d, size_t f, std::u16string_view balisage, size_t& avecTexte) {
    const size_t a = DebutDeLigne(s, d), b = FinDeLigne(s, f);
    const std::u16string_view lignes = s.substr(a, b - a);
    if (lignes.find_first_of(balisage) != NUL) return false;
    avecTexte = 0;
    for (size_t p = 0; p <= lignes.size();) {
        const size_t q = std::min(lignes.find(u'\n', p), lignes.size());
        avecTexte += !EstBlanche(lignes.substr(p, q - p));
        p = q + 1;
    }
    // The end of a use on the line before reads the start of these (MotApres).
    if (a > 0) {
        const size_t avant = DebutDeLigne(s, a - 1);
        if (s.substr(avant, a - 1 - avant).find(u'\\') != NUL) return false;
    }
    // A use on the next line with text reads back to their end.
    for (size_t p = b; p < s.size();) {
        const size_t q = FinDeLigne(s, p + 1);
        const std::u16string_view ligne = s.substr(p + 1, q - p - 1);
        if (!EstBlanche(ligne)) return ligne.find(u'\\') == NUL;
        p = q;
    }
    return true;
}

// Whether no use may end the line whose line feed is at n: the end of a
// use there reads the start of the next line (MotApres, the file name of
// `\input`). Its last word is read: a command's name or group may end it.
bool FinSansCommande(std::u16string_view s, size_t n) {
    size_t p = n;
    while (p > 0 && (s[p - 1] == u' ' || s[p - 1] == u'\t' || s[p - 1] == u'\r')) --p;
    if (p == 0 || s[p - 1] == u'\n') return true;  // a blank line
    if (s[p - 1] == u'}' || s[p - 1] == u']') return false;
    const size_t mot = s.substr(0, p).find_last_of(u" \t\n") + 1;  // 0 when none
    return s.substr(mot, p - mot).find(u'\\') == NUL;
}

// Whether [d, f) of s lies within one line, before its first markup, with
// a word and a blank between it and that markup (or the line's end): what
// reads back from there (MotAvant, TexteAvant, FinDePhraseAvant) reads
// blanks, a word and the character before it. The line opens with text
// and has no `%` (a line of formulas or of data is read whole), and no use
// ends the line before.
bool AvantLeBalisage(std::u16string_view s, size_t d, size_t f, std::u16string_view balisage) {
    const size_t a = DebutDeLigne(s, d), b = FinDeLigne(s, d);
    if (f > b) return false;
    const std::u16string_view ligne = s.substr(a, b - a);
    const size_t premier = ligne.find_first_not_of(u" \t\r");
    if (ligne.find(u'%') != NUL || premier == NUL || balisage.find(ligne[premier]) != NUL) return false;
    const size_t m = a + std::min(ligne.find_first_of(balisage), ligne.size());
    if (m < f) return false;
    size_t p = m;
    while (p > f && (s[p - 1] == u' ' || s[p - 1] == u'\t' || s[p - 1] == u'\r')) --p;
    const size_t finDuMot = p;
    while (p > f && s[p - 1] != u' ' && s[p - 1] != u'\t') --p;
    if (p == f || p == finDuMot) return false;
    return a == 0 || FinSansCommande(s, a - 1);
}

// Whether position a of s stands outside every brace group, and beyond the
// reach of any options still open, as far as a reading of [0, a) that
// leaves out comments, escaped characters and the code within a line can
// tell: a group closed that it did not see open is a doubt.
bool HorsDesGroupes(std::u16string_view s, size_t a, const outils::CodeDuTexte& code) {
    size_t accolades = 0;
    struct Crochet {
        size_t position, accolades;
    };
    std::vector<Crochet> crochets;  // open, none closed: the last may still be read
    auto enLigne = code.enLigne.begin();
    for (size_t i = 0; i < a; ++i) {
        const char16_t c = s[i];
        if (c != u'\\' && c != u'%' && c != u'{' && c != u'}' && c != u'[' && c != u']') continue;
        while (enLigne != code.enLigne.end() && enLigne->fin <= i) ++enLigne;
        if (enLigne != code.enLigne.end() && enLigne->debut <= i) {
            i = enLigne->fin - 1;
            continue;
        }
        if (c == u'\\') {
            ++i;
        } else if (c == u'%') {
            i = FinDeLigne(s, i);
        } else if (c == u'{') {
            ++accolades;
        } else if (c == u'}') {
            if (accolades-- == 0) return false;
            while (!crochets.empty() && crochets.back().accolades > accolades) crochets.pop_back();
        } else if (c == u'[') {
            crochets.push_back({i, accolades});
        } else {
            while (!crochets.empty() && crochets.back().accolades == accolades) crochets.pop_back();
        }
    }
    return accolades == 0 && (crochets.empty() || crochets.back().position + PORTEE_DES_OPTIONS < a);
}

// Whether the edit that replaced [debut, finAncienne) of ancien by
// [debut, finNeuve) of neuf leaves the vocabulary v of ancien as it is, but
// for its positions.
bool SansEffet(std::u16string_view ancien, std::u16string_view neuf, size_t debut, size_t finAncienne,
               size_t finNeuve, const outils::VocabulaireDocument& v) {
    std::u16string balisage(BALISAGE);
    balisage.append(v.VerbatimsCourts());
    if (ancien.substr(debut, finAncienne - debut).find_first_of(balisage) != NUL ||
        neuf.substr(debut, finNeuve - debut).find_first_of(balisage) != NUL ||
        !HorsDesGroupes(ancien, DebutDeLigne(ancien, debut), v.Code()))
        return false;
    if (AvantLeBalisage(ancien, debut, finAncienne, balisage) && AvantLeBalisage(neuf, debut, finNeuve, balisage))
        return true;
    size_t lignesAvant = 0, lignesApres = 0;
    if (!LignesInertes(ancien, debut, finAncienne, balisage, lignesAvant) ||
        !LignesInertes(neuf, debut, finNeuve, balisage, lignesApres))
        return false;
    // A table of data is told by the share of its lines that are data,
    // each ended by a %: ten of them at least.
    return lignesAvant == lignesApres || std::count(ancien.begin(), ancien.end(), u'%') < 10;
}

}  // namespace

const outils::VocabulaireDocument& VocabulaireSuivi::Donne(std::u16string_view source, const std::string& nom,
                                                           const outils::Projet* projet, const Vocabulaire* herite,
                                                           const outils::Sigles* sigles,
                                                           std::shared_ptr<const void> tenue) {
    garde_ = vocabulaire_ && nom == nom_ && projet == projet_ && herite == herite_ && sigles == sigles_ &&
             Deplace(source);
    if (!garde_) {
        vocabulaire_ = std::make_unique<outils::VocabulaireDocument>(source, nom, projet, herite, sigles);
        nom_ = nom;
        projet_ = projet;
        herite_ = herite;
        sigles_ = sigles;
    }
    texte_.assign(source);
    tenue_ = std::move(tenue);
    return *vocabulaire_;
}

bool VocabulaireSuivi::Deplace(std::u16string_view neuf) {
    const auto [debut, finAncienne, finNeuve] = TrouveEdition(texte_, neuf);
    if (debut == finAncienne && debut == finNeuve) return true;
    return SansEffet(texte_, neuf, debut, finAncienne, finNeuve, *vocabulaire_) &&
           vocabulaire_->Decale(debut, finAncienne, finNeuve);
}

}  // namespace lsp
