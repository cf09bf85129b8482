// The rows a document's own definitions give (definitions.h).
#include "vocabulaire/definitions.h"

#include <algorithm>
#include <bitset>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analyser/analyseur_latex.h"
#include "host/tampon.h"
#include "vocabulaire/cles_valeurs.h"
#include "vocabulaire/barres.h"
#include "vocabulaire/chemins_ecrits.h"
#include "vocabulaire/donnees.h"
#include "vocabulaire/recherche.h"

namespace outils {

namespace {

using std::u16string;
using std::u16string_view;
using namespace std::string_view_literals;  // u"…"sv: a literal's length known, not counted at each use
using Argument = Vocabulaire::Argument;
using Commande = Vocabulaire::Commande;
using Environnement = Vocabulaire::Environnement;

// Turns the definitions a LaTeX source makes into vocabulary rows, in two passes. Reperes walks
// the text once, pairs its braces and brackets, steps over verbatim and lists where defining
// commands stand. Lecteur then takes those positions in order, cuts out name, parameters and body
// with the help of the pairs, and hands the body to Corps, whose flags and parameter usages decide
// the row. Contexte looks names up among the rows kept so far before the known ones, so a
// definition read earlier shapes those after it. The glossary reader reuses the first pass and
// Corps to get plain forms.
constexpr size_t NUL = u16string_view::npos;
// Positions in pairs are stored on 32 bits; a source of this length or more is not read at all, so
// the narrowing casts of the first pass lose nothing.
constexpr uint32_t AUCUN = UINT32_MAX;
// The styles a row may hand to its arguments. STYLE_HORS_PROSE is left out because it is no look:
// where a row carries it, the kind of the argument changes from prose to not prose instead.
constexpr unsigned STYLES_PROSE = STYLE_ITALIQUE | STYLE_GRAS | STYLE_EXPOSANT | STYLE_INDICE;
// The longest name read where a name is expected (environments, languages).
constexpr size_t NOM_MAX = 100;

// With @ taken as a letter, `\foo@bar` is read as one name by Corps and Lecteur, and the
// definition of such a name can then be refused as a whole instead of being stored under `foo`.
bool EstLettreDeNom(char16_t c) { return EstLettreAscii(c) || c == u'@'; }
bool EstBlanc(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
bool EstFinDeLigne(char16_t c) { return c == u'\n' || c == u'\r'; }
// Neither a backslash nor a brace belongs here, so a file name read after `\input` stops at the
// next command or group even when no blank separates them.
bool EstDansUnNomDeFichier(char16_t c) {
    return EstLettreAscii(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_' || c == u'/';
}

// ---------------------------------------------------------------------------
// The defining commands, and what reads each.

enum class Lecture : uint8_t {
    NewCommand, RenewCommand, ProvideCommand,  // \newcommand{\nom}[n][défaut]{corps}
    DocumentCommand, ProvideDocumentCommand,   // \NewDocumentCommand{\nom}{signature}{corps}
    // Parameters must follow each other as #1, #2 and so on right up to the opening brace; a
    // delimiter between them makes the definition one that gives no row.
    Def,                                       // \def\nom#1#2{corps}
    Let,                                       // \let\nom\autre, \NewCommandCopy{\nom}{\autre}
    OperateurMaths,                            // \DeclareMathOperator{\nom}{texte}
    NewEnvironment, ProvideEnvironment,        // \newenvironment{nom}[n][défaut]{début}{fin}
    DocumentEnvironment,                       // \NewDocumentEnvironment{nom}{signature}{début}{fin}
    NewEnviron,                                // \NewEnviron{nom}[n][défaut]{code}
    EnvironnementCode,                         // \lstnewenvironment{nom}…, \DefineVerbatimEnvironment{nom}…
    EnvironnementCodeCrochet,                  // \newtcblisting[init]{nom}…
    Minted, MintInline, Mint,                  // \newminted[nom]{langage}{options}…
    BoiteCouleur,                              // \newtcolorbox[init]{nom}[n][défaut]{options}
    BoiteCouleurSignature,                     // \NewTColorBox[init]{nom}{signature}{options}
    Theoreme,                                  // \newtheorem{nom}…, \declaretheorem[…]{nom}
    VerbatimCourt, FinVerbatimCourt,           // \MakeShortVerb{\|}, \DeleteShortVerb{\|}
    VerbatimCourtListings, FinVerbatimCourtListings,  // \lstMakeShortInline[…]|
    Acronyme,                                  // \newacronym[opts]{clé}{court}{long}
    EntreeGlossaire,                           // \newglossaryentry{clé}{name=…, …}
    Acro,                                      // \acro{clé}[court]{long}
    AcronymeCles,                              // \DeclareAcronym{clé}{short=…, long=…}
};

// Built at the first call; its keys are views of literals and stay valid. Keys must be made of
// ASCII letters alone: the second pass reads the name again letter by letter and looks it up with
// at(), which throws when the name it cut is not a key. The filter of PeutDefinir is built from
// this table, so a new entry needs no change there.
const std::unordered_map<u16string_view, Lecture>& Definisseurs() {
    static const std::unordered_map<u16string_view, Lecture> table = {
        {u"newcommand", Lecture::NewCommand},
        {u"renewcommand", Lecture::RenewCommand},
        {u"providecommand", Lecture::ProvideCommand},
        {u"DeclareRobustCommand", Lecture::RenewCommand},
        {u"newrobustcmd", Lecture::NewCommand},
        {u"renewrobustcmd", Lecture::RenewCommand},
        {u"providerobustcmd", Lecture::ProvideCommand},
        {u"NewDocumentCommand", Lecture::DocumentCommand},
        {u"RenewDocumentCommand", Lecture::DocumentCommand},
        {u"DeclareDocumentCommand", Lecture::DocumentCommand},
        {u"ProvideDocumentCommand", Lecture::ProvideDocumentCommand},
        {u"def", Lecture::Def},
        {u"gdef", Lecture::Def},
        {u"edef", Lecture::Def},
        {u"xdef", Lecture::Def},
        {u"let", Lecture::Let},
        {u"NewCommandCopy", Lecture::Let},
        {u"RenewCommandCopy", Lecture::Let},
        {u"DeclareCommandCopy", Lecture::Let},
        {u"LetLtxMacro", Lecture::Let},
        {u"DeclareMathOperator", Lecture::OperateurMaths},
        {u"newenvironment", Lecture::NewEnvironment},
        {u"renewenvironment", Lecture::NewEnvironment},
        {u"provideenvironment", Lecture::ProvideEnvironment},
        {u"NewDocumentEnvironment", Lecture::DocumentEnvironment},
        {u"RenewDocumentEnvironment", Lecture::DocumentEnvironment},
        {u"DeclareDocumentEnvironment", Lecture::DocumentEnvironment},
        {u"ProvideDocumentEnvironment", Lecture::DocumentEnvironment},
        {u"NewEnviron", Lecture::NewEnviron},
        {u"RenewEnviron", Lecture::NewEnviron},
        {u"lstnewenvironment", Lecture::EnvironnementCode},
        {u"DefineVerbatimEnvironment", Lecture::EnvironnementCode},
        {u"newtcblisting", Lecture::EnvironnementCodeCrochet},
        {u"renewtcblisting", Lecture::EnvironnementCodeCrochet},
        {u"DeclareTCBListing", Lecture::EnvironnementCodeCrochet},
        {u"NewTCBListing", Lecture::EnvironnementCodeCrochet},
        {u"RenewTCBListing", Lecture::EnvironnementCodeCrochet},
        {u"ProvideTCBListing", Lecture::EnvironnementCodeCrochet},
        {u"newminted", Lecture::Minted},
        {u"newmintinline", Lecture::MintInline},
        {u"newmint", Lecture::Mint},
        {u"newtcolorbox", Lecture::BoiteCouleur},
        {u"renewtcolorbox", Lecture::BoiteCouleur},
        {u"NewTColorBox", Lecture::BoiteCouleurSignature},
        {u"RenewTColorBox", Lecture::BoiteCouleurSignature},
        {u"DeclareTColorBox", Lecture::BoiteCouleurSignature},
        {u"ProvideTColorBox", Lecture::BoiteCouleurSignature},
        {u"newtheorem", Lecture::Theoreme},
        {u"declaretheorem", Lecture::Theoreme},
        {u"MakeShortVerb", Lecture::VerbatimCourt},
        {u"DefineShortVerb", Lecture::VerbatimCourt},
        {u"DeleteShortVerb", Lecture::FinVerbatimCourt},
        {u"UndefineShortVerb", Lecture::FinVerbatimCourt},
        {u"lstMakeShortInline", Lecture::VerbatimCourtListings},
        {u"lstDeleteShortInline", Lecture::FinVerbatimCourtListings},
        {u"newacronym", Lecture::Acronyme},
        {u"newabbreviation", Lecture::Acronyme},
        {u"newglossaryentry", Lecture::EntreeGlossaire},
        {u"longnewglossaryentry", Lecture::EntreeGlossaire},
        {u"acro", Lecture::Acro},
        {u"acrodef", Lecture::Acro},
        {u"newacro", Lecture::Acro},
        {u"DeclareAcronym", Lecture::AcronymeCles},
    };
    return table;
}

// Whether nom, a name of letters (and @), may be one of Definisseurs(): its
// length with its first letter, and with its last, are those of one of them.
// Most names of a text fail it, and are never hashed.
bool PeutDefinir(u16string_view nom) {
    constexpr size_t LONGUEURS = 32, LETTRES = 64;
    // One row of 64 bits per length, one column per letter. `def` has length 3: its first letter d
    // gives 3 * 64 + 3 = 195 in premieres, its last letter f gives 3 * 64 + 5 = 197 in dernieres.
    // Lengths from 31 up share a row, and whatever is no ASCII letter shares column 52.
    const auto place = [](size_t longueur, char16_t c) {
        const size_t lettre = c >= u'a' && c <= u'z' ? c - u'a' : c >= u'A' && c <= u'Z' ? 26 + (c - u'A') : 52;
        return std::min(longueur, LONGUEURS - 1) * LETTRES + lettre;
    };
    struct Filtre {
        std::bitset<LONGUEURS * LETTRES> premieres, dernieres;
    };
    static const Filtre filtre = [&] {
        Filtre f;
        for (const auto& [definisseur, lecture] : Definisseurs()) {
            f.premieres.set(place(definisseur.size(), definisseur.front()));
            f.dernieres.set(place(definisseur.size(), definisseur.back()));
        }
        return f;
    }();
    // A name may pass without being a definer, since the two tests are independent and the table
    // is looked up afterwards; a definer cannot fail. `section`, of length 7, is refused at once:
    // the definers of that length start with n or a.
    return !nom.empty() && filtre.premieres.test(place(nom.size(), nom.front())) &&
           filtre.dernieres.test(place(nom.size(), nom.back()));
}

// These entries give no row to the vocabulary. Lecteur passes over their groups so that nothing
// inside is taken for a definition, and LisLesSigles reads their forms separately.
bool EstUnSigle(Lecture l) {
    return l == Lecture::Acronyme || l == Lecture::EntreeGlossaire || l == Lecture::Acro || l == Lecture::AcronymeCles;
}

// ---------------------------------------------------------------------------
// Pass one: the groups of the text paired, verbatim stepped over.

// For each `{` its `}`; for each `[` the first `]` after it at the same brace
// level, as TeX reads an optional argument. Comments, \verb, \lstinline,
// verbatim environments (those of the document too) and short verbatim are
// stepped over; the defining commands met are listed. Linear but for the
// sort of the pairs found: each bracket waits in one list and leaves it
// once. Only the brackets that close are kept, eight bytes a pair, and
// nested braces at equal intervals wait as one run: memory grows with the
// pairs of the text, not with its length or its unclosed openings.
class Reperes {
public:
    // The whole pass runs here, and the object is only read afterwards. It keeps a view of s, not
    // a copy, so the text must outlive it.
    explicit Reperes(u16string_view s);
    // The closing of the `{` or `[` at i, or NUL.
    size_t Fermant(size_t i) const {
        // A binary search, which holds because the constructor sorts the pairs before it ends.
        // Asking for a brace that was escaped, commented out, inside verbatim or left unclosed
        // finds no pair and gives NUL.
        const auto p = std::lower_bound(paires_.begin(), paires_.end(), i,
                                        [](const Paire& a, size_t k) { return a.ouvrant < k; });
        return p != paires_.end() && p->ouvrant == i ? p->fermant : NUL;
    }
    // In ascending order, since the pass moves forward; LisLesDefinitions counts on this to let
    // earlier definitions serve later ones.
    std::vector<size_t> definitions;  // backslashes of the defining commands
    // Each delimiter once, in the order of its first use. One that the text cancels later stays in
    // this list, while courtActif_ says what is in force at the current position.
    u16string verbatimsCourts;
    std::vector<DefinitionLue> courts;  // the \MakeShortVerb met
    CodeDuTexte code;

private:
    size_t Dollar(size_t i);
    size_t Controle(size_t i);
    size_t LisVerbatimEnLigne(size_t i, bool masque = false);
    size_t SauteVerbatimEnLigne(size_t i) const;
    size_t SauteBlancs(size_t i) const;
    size_t FinDeQuantite(size_t i) const;
    size_t SauteCrochetBorne(size_t i) const;
    bool NomBorne(size_t& i, u16string& nom) const;
    bool CaractereCourt(size_t& i, bool listings, char16_t& c) const;
    void MarqueCourt(char16_t c, bool actif);

    using Paire = PaireDeGroupes;
    // The `{` still open, from the outermost: runs of them at equal
    // intervals, with no `[` waiting between.
    struct Niveaux {
        struct Suite {
            // The openings of a run are computed, not stored: number m, from 0, stands at premiere
            // + m * pas. Braces at 10, 12 and 14 make the single run {10, 2, 3}.
            uint32_t premiere, pas, nombre;
            uint32_t crochets;  // where its waiting brackets start in crochets
            uint32_t Derniere() const { return premiere + (nombre - 1) * pas; }
        };
        kvo::TamponPlat<Suite> suites;
        bool Vide() const { return suites.empty(); }
        void Empile(uint32_t accolade, uint32_t crochets) {
            // A brace may join the last run when no bracket was opened since: both then have the
            // same start in crochets, and the one value kept for the run is right for each of its
            // braces.
            if (!suites.empty() && suites.back().crochets == crochets) {
                Suite& s = suites.back();
                // A run of one brace has no interval yet, or has shrunk back to one, so the
                // newcomer sets it. After 10, a brace at 12 sets pas to 2 and joins; 14 joins as
                // well; 20 stands 6 further and starts a run of its own.
                if (s.nombre == 1) s.pas = accolade - s.premiere;
                if (accolade - s.Derniere() == s.pas) {
                    ++s.nombre;
                    return;
                }
            }
            suites.push_back({accolade, 0, 1, crochets});
        }
        // This accessor, Crochets and Depile all read the last run, so they need at least one open
        // brace: callers test Vide first.
        uint32_t Accolade() const { return suites.back().Derniere(); }
        uint32_t Crochets() const { return suites.back().crochets; }
        void Depile() {
            if (--suites.back().nombre == 0) suites.pop_back();
        }
    };

    u16string_view s_;
    kvo::TamponPlat<Paire> paires_;  // by opening, once the text is read
    std::unordered_set<u16string> verbatims_;
    u16string nomLu_;  // the name after \begin, its buffer kept from one to the next
    // Indexed by code unit, as arrets_ is: c must be below 128. The main loop tests that first,
    // and MarqueCourt ignores anything above.
    bool courtActif_[128] = {};
    // The characters the pass stops at: those of the switch, and those
    // short verbatim makes (or made) delimiters. Any other is passed over at once.
    bool arrets_[128] = {};
    bool mathsEnLigne_ = false;     // after an opening $
    size_t ouvertureDouble_ = NUL;  // the $$ of display maths still open
};

Reperes::Reperes(u16string_view s) : s_(s) {
    // All lists stay empty and Fermant answers NUL for each position, so the second pass finds no
    // definition to read.
    if (s.size() >= AUCUN) return;  // no pairing: nothing is read
    for (char16_t c : u"%$&\n{}[]\\"sv) arrets_[c] = true;
    // The environments whose inside is skipped from the start. Those the document defines are
    // added when the pass meets their definition, so they count from there on and not before.
    verbatims_ = {u"verbatim", u"verbatim*", u"Verbatim", u"Verbatim*", u"BVerbatim", u"LVerbatim",
                  u"lstlisting", u"minted", u"comment", u"filecontents", u"filecontents*", u"tcblisting",
                  u"spverbatim"};
    // Short verbatim set up outside the text, by a manual's class (barres.h).
    if (EcritDuCodeEntreBarres(s)) MarqueCourt(u'|', true);
    // Ranges go into masquees from here, from the register assignments met by Controle, and later
    // from the written-out paths. Nothing in this file sorts them into one order.
    MetsLesLignesDeDonnees(s, code.masquees);
    Niveaux niveaux;
    // The waiting brackets of all levels share this list. Each open brace remembers the size it
    // had at its opening, so the brackets of the innermost group are the tail from that index on.
    std::vector<uint32_t> crochets;
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const char16_t c = s[i];
        if (c >= 128 || !arrets_[c]) {
            ++i;
            continue;
        }
        // Tested before the switch, so a character made a delimiter by the document opens verbatim
        // even if it has another meaning there, as `$` or `&` would.
        if (courtActif_[c]) {
            i = LisVerbatimEnLigne(i);
            continue;
        }
        switch (c) {
        // The line end itself is left in place, so that the newline case still sees it and can
        // recognise a blank line after a comment.
        case u'%':
            while (i < n && !EstFinDeLigne(s[i])) ++i;
            break;
        case u'$':
            i = Dollar(i);
            break;
        case u'&':
            code.esperluettes.push_back(i++);
            break;
        // Without this reset, one stray dollar would swap the inside and the outside of maths for
        // the rest of the text.
        case u'\n':
            // A blank line ends any maths left open.
            if (i + 1 < n && s[i + 1] == u'\n') mathsEnLigne_ = false, ouvertureDouble_ = NUL;
            ++i;
            break;
        case u'{':
            niveaux.Empile(static_cast<uint32_t>(i), static_cast<uint32_t>(crochets.size()));
            ++i;
            break;
        case u'}':
            if (!niveaux.Vide()) {
                // The order of these three steps counts. The pair and the cut of crochets both
                // read the innermost level, which Depile then removes. The cut drops the brackets
                // opened inside the group and never closed there: in `{a [b}` the bracket gets no
                // pair, and a later `]` cannot reach it.
                paires_.push_back({niveaux.Accolade(), static_cast<uint32_t>(i)});
                crochets.resize(niveaux.Crochets());
                niveaux.Depile();
            }
            ++i;
            break;
        case u'[':
            crochets.push_back(static_cast<uint32_t>(i));
            ++i;
            break;
        case u']': {
            // One closing serves all the brackets waiting at its level. In `[a[b]c]` the `]` at 4
            // closes those at 0 and 2, and the `]` at 6 finds none left. Brackets below base
            // belong to outer groups and keep waiting.
            const size_t base = niveaux.Vide() ? 0 : niveaux.Crochets();
            for (size_t k = base; k < crochets.size(); ++k) paires_.push_back({crochets[k], static_cast<uint32_t>(i)});
            crochets.resize(base);
            ++i;
            break;
        }
        case u'\\':
            i = Controle(i);
            break;
        default:
            ++i;
        }
    }
    // Braces close innermost first, and the brackets after them: pairs one
    // after the other, the most common, come in order already.
    const auto avant = [](const Paire& a, const Paire& b) { return a.ouvrant < b.ouvrant; };
    // Fermant and TrouveListesDeCles both need the order of the openings, while pairs are added as
    // they close: `{a{b}}` gives the inner one first. The check saves the sort for texts without
    // nesting.
    if (!std::is_sorted(paires_.begin(), paires_.end(), avant)) std::sort(paires_.begin(), paires_.end(), avant);
    code.listesDeCles = TrouveListesDeCles(s, paires_);
}

// Past a quantity of TeX at i, after blanks: a number, then a unit or
// nothing (`1cm`, `-.5 pt`, `3`), or a register (`\yunit`); i itself when
// there is none.
size_t Reperes::FinDeQuantite(size_t i) const {
    const size_t n = s_.size();
    size_t k = i;
    while (k < n && (s_[k] == u' ' || s_[k] == u'\t')) ++k;
    // A register counts as a quantity when at least one letter follows the backslash; otherwise i
    // comes back, which callers read as no quantity.
    if (k < n && s_[k] == u'\\') {
        const size_t d = k + 1;
        for (++k; k < n && EstLettreAscii(s_[k]);) ++k;
        return k > d ? k : i;
    }
    if (k < n && (s_[k] == u'-' || s_[k] == u'+')) ++k;
    const size_t chiffres = k;
    while (k < n && ((s_[k] >= u'0' && s_[k] <= u'9') || s_[k] == u'.' || s_[k] == u',')) ++k;
    if (k == chiffres) return i;
    // A second cursor looks for the unit, so that the blanks before a word that is no unit are not
    // swallowed. On `-.5 pt` k stops at 3, u goes to 4 and the result is 6; on `3 fois` the result
    // is 1, just past the digit.
    size_t u = k;
    while (u < n && s_[u] == u' ') ++u;
    if (s_.substr(u, 4) == u"true") u += 4;  // 6.3truein
    static constexpr std::u16string_view UNITES[] = {u"pt", u"cm", u"mm", u"in", u"ex", u"em", u"bp",
                                                     u"pc", u"dd", u"cc", u"sp", u"mu"};
    // The letter test after the two characters keeps words apart from units: `3 inches` starts
    // with `in`, but c follows, so the quantity ends at the 3.
    for (u16string_view unite : UNITES)
        if (s_.substr(u, 2) == unite && (u + 2 >= n || !EstLettreAscii(s_[u + 2]))) return u + 2;
    return k;
}

size_t Reperes::SauteBlancs(size_t i) const {
    while (i < s_.size() && EstBlanc(s_[i])) ++i;
    return i;
}

// From a delimiter at i: past the same delimiter further on the line (past
// the first `}` for a `{`), or to the end of the line.
size_t Reperes::SauteVerbatimEnLigne(size_t i) const {
    if (i >= s_.size()) return i;
    // Braces are not counted here: for `{` the first `}` ends the code, whatever was opened
    // between.
    const char16_t ferme = s_[i] == u'{' ? u'}' : s_[i];
    ++i;
    while (i < s_.size() && !EstFinDeLigne(s_[i])) {
        if (s_[i++] == ferme) return i;
    }
    // Unclosed on its line: the line end is not consumed. Callers tell this case from a closed one
    // by looking at the unit before the returned position.
    return i;
}

// At a $, as TeX reads it: the end of inline maths, else $$ opening or
// closing display maths, else the start of inline maths. Past it.
size_t Reperes::Dollar(size_t i) {
    // Tested before `$$`, because inside inline maths the first dollar closes it. In `$a$$b$` the
    // second dollar ends one formula and the third starts another; testing for a double one first
    // would read display maths in the middle.
    if (mathsEnLigne_) {
        mathsEnLigne_ = false;
        return i + 1;
    }
    if (i + 1 < s_.size() && s_[i + 1] == u'$') {
        if (ouvertureDouble_ == NUL) {
            ouvertureDouble_ = i;
        } else {
            // The range takes in both pairs of dollars: for `$$x$$` starting at 0 the closing
            // stands at 3 and the range is 0 to 5. A `$$` never closed gives no range.
            code.dollarsDoubles.push_back({ouvertureDouble_, i + 2});
            ouvertureDouble_ = NUL;
        }
        return i + 2;
    }
    // A lone dollar while display maths is open changes nothing, so that it cannot hide the `$$`
    // that closes it.
    if (ouvertureDouble_ == NUL) mathsEnLigne_ = true;
    return i + 1;
}

// SauteVerbatimEnLigne, the inside kept in enLigne when it is closed on
// its line and not empty.
size_t Reperes::LisVerbatimEnLigne(size_t i, bool masque) {
    const size_t fin = SauteVerbatimEnLigne(i);
    // fin > i + 2 leaves out an empty inside: `|a|` at 0 ends at 3 and keeps 1 to 2, while `||`
    // ends at 2 and keeps nothing. The test on the last unit leaves out code cut by the end of its
    // line.
    if (i < s_.size() && fin > i + 2 && s_[fin - 1] == (s_[i] == u'{' ? u'}' : s_[i]))
        code.enLigne.push_back({i + 1, fin - 1, masque});
    return fin;
}

// Past a bracket group at i (braces inside it balanced), looking no further
// than a few lines; i itself when there is none.
size_t Reperes::SauteCrochetBorne(size_t i) const {
    if (i >= s_.size() || s_[i] != u'[') return i;
    int profondeur = 0;
    // The limit of 4000 units bounds what an unclosed bracket costs, for each caller would
    // otherwise read to the end of the text. A `]` inside braces is passed over: `[a={b]c}]` ends
    // at its last unit.
    for (size_t k = i + 1; k < s_.size() && k < i + 4000; ++k) {
        const char16_t c = s_[k];
        if (c == u'{') ++profondeur;
        else if (c == u'}' && --profondeur < 0) return i;
        else if (c == u']' && profondeur == 0) return k + 1;
    }
    return i;
}

// A short name in braces at i (after blanks): an environment or a language.
bool Reperes::NomBorne(size_t& i, u16string& nom) const {
    size_t k = SauteBlancs(i);
    if (k >= s_.size() || s_[k] != u'{') return false;
    const size_t debut = ++k;
    // i and nom are written once the closing brace is found, so a failed reading leaves the
    // caller's position as it was. A blank, a comment, a command or an inner brace makes the group
    // something else than a name.
    while (k < s_.size() && k - debut <= NOM_MAX && s_[k] != u'}') {
        if (s_[k] == u'{' || s_[k] == u'\\' || s_[k] == u'%' || EstBlanc(s_[k])) return false;
        ++k;
    }
    if (k >= s_.size() || s_[k] != u'}' || k == debut) return false;
    nom.assign(s_.substr(debut, k - debut));
    i = k + 1;
    return true;
}

// The character of \MakeShortVerb{\|} (\MakeShortVerb\|, with a star or
// not), or of \lstMakeShortInline[…]| (or {|}).
bool Reperes::CaractereCourt(size_t& i, bool listings, char16_t& c) const {
    // k does the reading and i moves at the very end, so a form that is not recognised changes
    // nothing. On `{\|}` the brace sets accolade, the backslash is skipped, c becomes `|` and i
    // ends past the closing brace.
    size_t k = i;
    if (!listings && k < s_.size() && s_[k] == u'*') ++k;
    if (listings) k = SauteCrochetBorne(SauteBlancs(k));
    k = SauteBlancs(k);
    bool accolade = false;
    if (k < s_.size() && s_[k] == u'{') {
        accolade = true;
        k = SauteBlancs(k + 1);
    }
    // The listings command gives its delimiter bare; the others write it as a control symbol, so
    // the backslash is required there.
    if (!listings) {
        if (k >= s_.size() || s_[k] != u'\\') return false;
        ++k;
    }
    if (k >= s_.size() || EstLettreAscii(s_[k]) || EstBlanc(s_[k])) return false;
    c = s_[k++];
    if (accolade) {
        k = SauteBlancs(k);
        if (k >= s_.size() || s_[k] != u'}') return false;
        ++k;
    }
    i = k;
    return true;
}

void Reperes::MarqueCourt(char16_t c, bool actif) {
    if (c >= 128) return;
    courtActif_[c] = actif;
    // The stop is never taken back when the delimiter is cancelled, because the character may also
    // be one of those the switch handles. courtActif_ alone decides whether it opens verbatim; a
    // stop with no case of its own goes through the default.
    if (actif) arrets_[c] = true;
    if (actif && verbatimsCourts.find(c) == NUL) verbatimsCourts.push_back(c);
}

// At a backslash: past the control sequence, and past what it makes verbatim.
size_t Reperes::Controle(size_t i) {
    const size_t n = s_.size();
    const size_t j = i + 1;
    if (j >= n) return n;
    // Handled before names, or the second backslash of `\\begin` would be taken for the start of a
    // command. The second position of a `\\` just before a `}` is recorded as well.
    if (s_[j] == u'\\') {  // \\, \\*, \\[2pt]: a line break and its spacing
        size_t k = j + 1;
        if (k < n && s_[k] == u'}') code.barresAvantAccolade.push_back(j);
        if (k < n && s_[k] == u'*') ++k;
        k = SauteCrochetBorne(k);
        // A range is kept when a star or a spacing follows the break: `\\*[2pt]` at 0 gives 2 to
        // 8. A bare `\\` adds nothing.
        if (k > j + 1) code.suitesDeSauts.push_back({j + 1, k});
        return k;
    }
    // A name goes on through an @ that letters follow (\define@key,
    // \@ifundefined): macro code, read as a package or \makeatletter has it.
    size_t k = j;
    for (;;) {
        while (k < n && EstLettreAscii(s_[k])) ++k;
        // a looks past the run of @ and k follows only if a letter comes next. In `\define@key`
        // the name is `define@key` and the position of its @ is recorded; in `\foo@ ` the name
        // stops before the @.
        size_t a = k;
        while (a < n && s_[a] == u'@') ++a;
        if (a == k || a >= n || !EstLettreAscii(s_[a])) break;
        for (; k < a; ++k) code.arobases.push_back(k);
    }
    // A control symbol: the unit after the backslash is passed with it. This is what keeps `\{`,
    // `\[`, `\$` and `\%` from counting as a group, a formula or a comment.
    if (k == j) return j + 1;
    const u16string_view nom = s_.substr(j, k - j);
    if (nom == u"verb"sv) {
        if (k < n && s_[k] == u'*') ++k;
        return LisVerbatimEnLigne(k);
    }
    if (nom == u"lstinline"sv) return LisVerbatimEnLigne(SauteCrochetBorne(k));
    // Without a readable language the text is read on as usual from the end of the name. Otherwise
    // the delimiter is taken after the language group, so that the braces of that group are not
    // mistaken for the code.
    if (nom == u"mintinline"sv) {
        size_t m = SauteCrochetBorne(k);
        u16string langage;
        if (!NomBorne(m, langage)) return k;
        return LisVerbatimEnLigne(m);
    }
    // \url|…|: any delimiter but a brace.
    if (nom == u"url"sv && k < n && s_[k] != u'{' && !EstBlanc(s_[k]) && s_[k] != u'\\') return LisVerbatimEnLigne(k, true);
    // TeX's \input name, which a blank ends (\input fmacros): a file name.
    if (nom == u"input"sv && k < n && (s_[k] == u' ' || s_[k] == u'\t')) {
        size_t d = k;
        while (d < n && (s_[d] == u' ' || s_[d] == u'\t')) ++d;
        size_t f = d;
        while (f < n && EstDansUnNomDeFichier(s_[f])) ++f;
        // The filter would otherwise see the name as words of the text. The form in braces does
        // not come here: its group is paired by the main loop like another.
        if (f > d) code.fichiers.push_back({d, f});
        return f;
    }
    if (nom == u"documentclass"sv) {
        size_t m = SauteCrochetBorne(SauteBlancs(k));
        u16string classe;
        if (NomBorne(m, classe) && (classe == u"ltxdoc" || classe == u"l3doc" || classe == u"ltxguide"))
            MarqueCourt(u'|', true);
        // Like most ends of this method, it returns just past the name and not past what was
        // looked at: the main loop must still meet the groups after it, or they would have no pair
        // for the second pass.
        return k;
    }
    if (nom == u"begin"sv) {
        size_t m = k;
        if (!NomBorne(m, nomLu_)) return k;
        // An ordinary environment is read on from its name, so its groups are paired. A verbatim
        // one is left whole, past its `\end`; nothing inside is paired or listed, so a definition
        // shown as an example defines nothing.
        if (verbatims_.count(nomLu_) == 0) return k;
        const u16string fin = u"\\end{" + nomLu_ + u"}";
        for (size_t f = TrouveUnite(s_, m, u'\\'); f != NUL; f = TrouveUnite(s_, f + 1, u'\\'))
            if (s_.substr(f, fin.size()) == fin) return f + fin.size();
        // No `\end` with that name: the rest of the text is verbatim.
        return n;
    }
    // A register set in the text (\xunit=1cm, \parindent=0pt): the value is
    // code, as the assignment is.
    size_t egal = k;
    while (egal < n && s_[egal] == u' ') ++egal;
    // On `\xunit=1cm` at 0 the name ends at 6 and the value at 10, so 6 to 10 is masked, equals
    // sign included. With no quantity after the sign nothing is. The method goes on in either
    // case, because the name may still be that of a definer.
    if (egal < n && s_[egal] == u'=') {
        const size_t f = FinDeQuantite(egal + 1);
        if (f > egal + 1) code.masquees.push_back({k, f});
    }
    if (!PeutDefinir(nom)) return k;
    const auto it = Definisseurs().find(nom);
    if (it == Definisseurs().end()) return k;
    // The position of the backslash is kept, not that of the name: it is what the second pass
    // starts from, compares with the end of the last definition, and reports.
    definitions.push_back(i);
    // What changes what this pass steps over is taken at once.
    size_t m = k;
    u16string env;
    char16_t c = 0;
    switch (it->second) {
    case Lecture::EnvironnementCode:
        // The name counts at once for the `\begin` that follow in this same pass; the row itself
        // is made by the second pass. The groups are not stepped over, since that pass needs their
        // pairs.
        if (NomBorne(m, env)) verbatims_.insert(env);
        break;
    case Lecture::EnvironnementCodeCrochet:
        m = SauteCrochetBorne(SauteBlancs(m));
        if (NomBorne(m, env)) verbatims_.insert(env);
        break;
    case Lecture::Minted: {
        m = SauteBlancs(m);
        if (m < n && s_[m] == u'[') {
            const size_t f = SauteCrochetBorne(m);
            // A bracket that holds at least one unit: for `[x]`, f is m + 3 and one unit is
            // copied. Without a name the language gives it, so `{python}` defines `pythoncode`,
            // and its starred form with it.
            if (f > m + 2) env.assign(s_.substr(m + 1, f - m - 2));
            m = f;
        }
        u16string langage;
        if (NomBorne(m, langage)) {
            if (env.empty()) env = langage + u"code";
            verbatims_.insert(env);
            verbatims_.insert(env + u"*");
        }
        break;
    }
    case Lecture::VerbatimCourt:
    case Lecture::VerbatimCourtListings:
    case Lecture::FinVerbatimCourt:
    case Lecture::FinVerbatimCourtListings: {
        const bool listings = it->second == Lecture::VerbatimCourtListings ||
                              it->second == Lecture::FinVerbatimCourtListings;
        const bool actif = it->second == Lecture::VerbatimCourt || it->second == Lecture::VerbatimCourtListings;
        if (!CaractereCourt(m, listings, c)) break;
        MarqueCourt(c, actif);
        // Cancelling a delimiter gives no entry; making one does. These entries are complete here,
        // with position, command, character and outcome, and are merged later with those of the
        // second pass.
        if (actif) courts.push_back({i, u16string(nom), u16string(1, c), Issue::VerbatimCourt});
        // The return is past the delimiter, unlike for the other definers: left at k, the main
        // loop would meet the character just made active and take it for the start of verbatim.
        return m;
    }
    default:
        break;
    }
    return k;
}

// ---------------------------------------------------------------------------
// What these rules know of commands the rows may not hold.

enum : uint8_t {
    S_MATHS = 1,         // only in maths: outside it, the body is maths
    S_PARAGRAPHE = 2,    // ends a paragraph
    S_OUVRE_MASQUE = 4,  // begins hidden material (\verbatim, \tikzpicture)
    S_ESPACE = 8,        // shows a space
    S_MESURE = 16,       // TeX reads what follows as a dimension, a number or a test, not text
    S_MOTS = 32,         // the same, after keywords only: \vrule width…, \hbox to…
};

struct Savoir {
    // One letter per brace argument: p prose, h not prose, m hidden, x maths.
    u16string_view arguments;
    u16string_view texte;  // what it shows, as text
    uint8_t drapeaux = 0;
};

// What these rules know without a row. An entry with a text does more than give that text:
// EstReserve refuses to let a document redefine its name. A name assigned twice below keeps its
// last value.
const std::unordered_map<u16string_view, Savoir>& Savoirs() {
    static const std::unordered_map<u16string_view, Savoir> table = [] {
        std::unordered_map<u16string_view, Savoir> t;
        // Maths only.
        for (u16string_view nom :
             {u"mathbb", u"mathcal", u"mathrm", u"mathbf", u"mathit", u"mathsf", u"mathtt", u"mathfrak", u"mathscr",
              u"mathnormal", u"boldsymbol", u"bm", u"operatorname", u"mathop", u"mathbin", u"mathrel", u"mathord",
              u"sqrt", u"overline", u"overbrace", u"underbrace", u"hat", u"widehat", u"tilde", u"widetilde", u"bar",
              u"vec", u"dot", u"ddot", u"check", u"breve", u"acute", u"grave", u"overrightarrow", u"overleftarrow"})
            t[nom] = {u"x", {}, S_MATHS};
        for (u16string_view nom : {u"frac", u"dfrac", u"tfrac", u"cfrac", u"binom"}) t[nom] = {u"xx", {}, S_MATHS};
        for (u16string_view nom :
             {u"left", u"right", u"middle", u"big", u"Big", u"bigg", u"Bigg", u"bigl", u"bigr", u"Bigl", u"Bigr",
              u"lvert", u"rvert", u"lVert", u"rVert", u"vert", u"Vert", u"langle", u"rangle", u"lfloor", u"rfloor",
              u"lceil", u"rceil", u"infty", u"leq", u"le", u"geq", u"ge", u"neq", u"ne", u"in", u"notin", u"ni",
              u"subset", u"subseteq", u"supset", u"supseteq", u"cup", u"cap", u"bigcup", u"bigcap", u"setminus",
              u"times", u"cdot", u"cdots", u"vdots", u"ddots", u"to", u"rightarrow", u"Rightarrow", u"leftarrow",
              u"Leftarrow", u"leftrightarrow", u"Leftrightarrow", u"longrightarrow", u"Longrightarrow", u"iff",
              u"implies", u"mapsto", u"forall", u"exists", u"nexists", u"partial", u"nabla", u"sum", u"prod", u"int",
              u"iint", u"oint", u"lim", u"limsup", u"liminf", u"sup", u"inf", u"max", u"min", u"log", u"ln", u"exp",
              u"sin", u"cos", u"tan", u"det", u"dim", u"ker", u"mid", u"pm", u"mp", u"approx", u"equiv", u"sim",
              u"simeq", u"cong", u"propto", u"emptyset", u"varnothing", u"circ", u"ast", u"star", u"oplus",
              u"otimes", u"wedge", u"vee", u"neg", u"lnot", u"land", u"lor", u"perp", u"parallel", u"ell", u"hbar",
              u"aleph", u"prime", u"colon", u"displaystyle", u"textstyle", u"scriptstyle", u"limits", u"nolimits",
              u"alpha", u"beta", u"gamma", u"delta", u"epsilon", u"varepsilon", u"zeta", u"eta", u"theta",
              u"vartheta", u"iota", u"kappa", u"lambda", u"mu", u"nu", u"xi", u"pi", u"varpi", u"rho", u"varrho",
              u"sigma", u"varsigma", u"tau", u"upsilon", u"phi", u"varphi", u"chi", u"psi", u"omega", u"Gamma",
              u"Delta", u"Theta", u"Lambda", u"Xi", u"Pi", u"Sigma", u"Upsilon", u"Phi", u"Psi", u"Omega"})
            t[nom] = {{}, {}, S_MATHS};
        // No S_MATHS, because this command is used in text: its argument is maths shown
        // explicitly, and it does not turn the whole body into maths as a bare `\mathbb` does.
        t[u"ensuremath"] = {u"x", {}, 0};
        // Hidden arguments: keys, lengths, files, colours, counters.
        for (u16string_view nom :
             {u"label", u"index", u"hspace", u"vspace", u"addvspace", u"includegraphics", u"ref", u"pageref",
              u"eqref", u"cref", u"Cref", u"vref", u"autoref", u"nameref", u"input", u"include", u"phantom",
              u"hphantom", u"vphantom", u"stepcounter", u"refstepcounter", u"color", u"pagestyle", u"thispagestyle",
              u"markright", u"bibliography", u"bibliographystyle", u"selectlanguage", u"ding", u"tikz",
              u"includepdf", u"usetikzlibrary", u"glsadd"})
            t[nom] = {u"m", {}, 0};
        for (u16string_view nom : {u"setlength", u"addtolength", u"setcounter", u"addtocounter", u"rule",
                                   u"markboth"})
            t[nom] = {u"mm", {}, 0};
        t[u"addcontentsline"] = {u"mmm", {}, 0};
        for (u16string_view nom : {u"fontsize", u"usefont"}) t[nom] = {u"mmmm", {}, 0};
        for (u16string_view nom : {u"fontfamily", u"fontseries", u"fontshape", u"fontencoding"}) t[nom] = {u"m", {}, 0};
        for (u16string_view nom :
             {u"hskip", u"vskip", u"kern", u"mkern", u"mskip", u"penalty", u"raise", u"lower", u"moveleft",
              u"moveright", u"advance", u"multiply", u"divide", u"setbox", u"count", u"dimen", u"skip", u"ifnum",
              u"ifdim", u"ifx", u"ifodd", u"ifcase", u"if"})
            t[nom] = {{}, {}, S_MESURE};
        for (u16string_view nom : {u"vrule", u"hrule", u"vbox", u"vtop"}) t[nom] = {{}, {}, S_MOTS};
        // The keywords and their dimension are passed first, then the group is prose: in `\hbox to
        // 2cm{texte}`, `to 2cm` is skipped and `texte` is shown.
        t[u"hbox"] = {u"p", {}, S_MOTS};
        // Two letters for two groups: in `\parbox{3cm}{texte}` the width is hidden and the text
        // shown. A third group would be an ordinary one.
        for (u16string_view nom : {u"hyperlink", u"hypertarget", u"raisebox", u"parbox", u"foreignlanguage"})
            t[nom] = {u"mp", {}, 0};
        for (u16string_view nom : {u"makebox", u"framebox", u"fbox", u"underline", u"uline", u"sout",
                                   u"marginpar", u"enquote", u"textup"})
            t[nom] = {u"p", {}, 0};
        // Nothing shown.
        for (u16string_view nom :
             {u"relax", u"xspace", u"ignorespaces", u"unskip", u"leavevmode", u"protect", u"nobreak", u"noindent",
              u"indent", u"null", u"vfill", u"vfil", u"break", u"nolinebreak", u"smallskip", u"medskip", u"bigskip",
              u"centering", u"raggedright", u"raggedleft", u"nopagebreak", u"bgroup", u"egroup", u"begingroup",
              u"endgroup", u"strut", u"sloppy", u"frenchspacing", u"nonfrenchspacing", u"selectfont", u"sc", u"rm",
              u"sf", u"fi", u"else"})
            t[nom] = {};
        for (u16string_view nom : {u"hfill", u"hfil", u"newline", u"linebreak", u"quad", u"qquad", u"enspace",
                                   u"thinspace", u"space"})
            t[nom] = {{}, {}, S_ESPACE};
        for (u16string_view nom : {u"par", u"clearpage", u"newpage", u"pagebreak", u"cleardoublepage"})
            t[nom] = {{}, {}, S_PARAGRAPHE};
        // The beginnings of hidden material, in an environment's begin code.
        for (u16string_view nom : {u"verbatim", u"Verbatim", u"BVerbatim", u"LVerbatim", u"lstlisting", u"comment",
                                   u"tikzpicture", u"picture", u"displaymath", u"equation", u"spverbatim"})
            t[nom] = {{}, {}, S_OUVRE_MASQUE};
        t[u"minted"] = {u"m", {}, S_OUVRE_MASQUE};
        // Symbols, as the filter writes them.
        const std::pair<u16string_view, u16string_view> symboles[] = {
            {u"ldots", u"\u2026"}, {u"dots", u"\u2026"}, {u"textellipsis", u"\u2026"},
            {u"og", u"\u00AB\u2009"}, {u"fg", u"\u2009\u00BB"}, {u"guillemotleft", u"\u00AB"},
            {u"guillemotright", u"\u00BB"}, {u"guillemetleft", u"\u00AB"}, {u"guillemetright", u"\u00BB"},
            {u"oe", u"\u0153"}, {u"OE", u"\u0152"}, {u"ae", u"\u00E6"}, {u"AE", u"\u00C6"}, {u"ss", u"\u00DF"},
            {u"o", u"\u00F8"}, {u"O", u"\u00D8"}, {u"aa", u"\u00E5"}, {u"AA", u"\u00C5"}, {u"i", u"\u0131"},
            {u"S", u"\u00A7"}, {u"P", u"\u00B6"}, {u"textendash", u"\u2013"}, {u"textemdash", u"\u2014"},
            {u"textquoteright", u"\u2019"}, {u"textquoteleft", u"\u2018"}, {u"textquotedblleft", u"\u201C"},
            {u"textquotedblright", u"\u201D"}, {u"euro", u"\u20AC"},
            {u"texteuro", u"\u20AC"}, {u"textdegree", u"\u00B0"}, {u"textbackslash", u"\\"}, {u"slash", u"/"},
            {u"textasciitilde", u"~"}, {u"textunderscore", u"_"}, {u"textbar", u"|"}, {u"textless", u"<"},
            {u"textgreater", u">"}, {u"dag", u"\u2020"}, {u"ddag", u"\u2021"}, {u"copyright", u"\u00A9"},
            {u"textregistered", u"\u00AE"}, {u"texttrademark", u"\u2122"}, {u"TeX", u"TeX"}, {u"LaTeX", u"LaTeX"},
            {u"LaTeXe", u"LaTeXe"}, {u"BibTeX", u"BibTeX"}, {u"nobreakspace", u"\u00A0"},
        };
        // With no letters for arguments, a group after the symbol is not taken by it: in
        // `\LaTeX{}` the braces are read as an empty group of the body.
        for (const auto& [nom, texte] : symboles) t[nom] = {{}, texte, 0};
        return t;
    }();
    return table;
}

// Accented letters: accent, letter, result.
constexpr u16string_view ACCENTS =
    u"'e\u00E9'E\u00C9'a\u00E1'i\u00ED'o\u00F3'u\u00FA'y\u00FD"
    u"`e\u00E8`E\u00C8`a\u00E0`A\u00C0`u\u00F9`U\u00D9"
    u"^e\u00EA^E\u00CA^a\u00E2^A\u00C2^i\u00EE^I\u00CE^o\u00F4^O\u00D4^u\u00FB^U\u00DB"
    u"\"e\u00EB\"E\u00CB\"i\u00EF\"I\u00CF\"u\u00FC\"U\u00DC\"o\u00F6\"O\u00D6\"a\u00E4\"A\u00C4\"y\u00FF"
    u"~n\u00F1~N\u00D1~a\u00E3~o\u00F5cc\u00E7cC\u00C7";

char16_t Accentue(char16_t accent, char16_t lettre) {
    // Entries are triples, so the search steps by three: accent `'` with letter e matches the
    // first one and gives its third unit. Zero means the pair is not in the table, and the caller
    // falls back on the plain letter.
    for (size_t k = 0; k + 2 < ACCENTS.size(); k += 3)
        if (ACCENTS[k] == accent && ACCENTS[k + 1] == lettre) return ACCENTS[k + 2];
    return 0;
}

// A command of the body, resolved once: what its brace arguments show.
struct Prise {
    // The fields are tried in this order by both methods below: a row, then what the rules know,
    // then the flags. ligne may point into the rows the document defined so far, so it must not be
    // used once a new row has been stored.
    const Commande* ligne = nullptr;
    const Savoir* savoir = nullptr;
    bool inconnue = false;      // nothing known: every group hidden, as the filter does
    bool environnement = false; // \begin{nom}: its first argumentsEnv groups hidden
    bool environnementConnu = false;
    unsigned argumentsEnv = 0;

    bool PrendDesArguments() const {
        if (ligne != nullptr) return !ligne->arguments.empty() || !ligne->argumentsFinis;
        if (savoir != nullptr) return !savoir->arguments.empty();
        // An unknown command may take groups, and so may an environment without a row; a known
        // environment does when it hides at least one.
        return inconnue || (environnement && (!environnementConnu || argumentsEnv > 0));
    }
    // The kind of brace argument k, false when the group there is none of its.
    bool Genre(size_t k, Argument& genre, bool& maths, unsigned& style) const {
        maths = false;
        style = 0;
        if (ligne != nullptr) {
            if (k < ligne->arguments.size()) genre = ligne->arguments[k];
            else if (!ligne->argumentsFinis) genre = ligne->suivants;
            else return false;
            if (genre == Argument::PROSE) {
                // The style goes with prose arguments. When the row says its text is not prose,
                // the kind is changed here, after the style was read, so that it keeps its look
                // all the same.
                style = ligne->style & STYLES_PROSE;
                if (ligne->style & STYLE_HORS_PROSE) genre = Argument::HORS_PROSE;
            }
            return true;
        }
        if (savoir != nullptr) {
            // `xx` for `\frac` gives maths for groups 0 and 1, then false for group 2: that group
            // is no argument and is read as part of the body.
            if (k >= savoir->arguments.size()) return false;
            switch (savoir->arguments[k]) {
            case u'p': genre = Argument::PROSE; break;
            case u'h': genre = Argument::HORS_PROSE; break;
            case u'x': genre = Argument::HORS_PROSE; maths = true; break;
            default: genre = Argument::MASQUE;
            }
            return true;
        }
        // An environment with a row takes its argumentsEnv first groups and leaves the next ones
        // visible. One without a row hides each group that follows its name directly.
        if (environnement && environnementConnu && k >= argumentsEnv) return false;
        genre = Argument::MASQUE;
        return inconnue || environnement;
    }
};

// Names the filter reads itself, whatever a row says: a document that
// redefines them (plain TeX logos, \end in a book on TeX) does not change
// what the filter must do with them.
bool EstReserve(u16string_view nom) {
    static const u16string_view reserves[] = {u"begin", u"end", u"verb"};
    for (u16string_view r : reserves)
        if (r == nom) return true;
    if (Definisseurs().count(nom) != 0) return true;
    const auto s = Savoirs().find(nom);
    // A symbol of the table has its text written by the filter, so a row from the document would
    // contradict it. Names known here without a text may be redefined.
    return s != Savoirs().end() && !s->second.texte.empty();
}

Argument Combine(Argument parent, Argument enfant) {
    // The stricter of the two wins, hidden before not prose before prose, so a group never shows
    // more than the one around it. The order of the arguments does not matter.
    if (parent == Argument::MASQUE || enfant == Argument::MASQUE) return Argument::MASQUE;
    if (parent == Argument::HORS_PROSE || enfant == Argument::HORS_PROSE) return Argument::HORS_PROSE;
    return Argument::PROSE;
}

// How the uses of one parameter show it.
struct Usage {
    bool prose = false, horsProse = false, masque = false;
    // All bits set is the neutral start for the `&=` of each prose use. With no such use the value
    // stays so and means nothing: readers look at prose first and mask the result.
    unsigned style = ~0u;  // the styles every prose use shares
};

// The names the document defined so far, then the known rows.
class Contexte {
public:
    // d is kept for reading, and must be the same object later given to Garde, since the maps hold
    // indexes into its vectors.
    Contexte(const Connus& connus, const Definitions& d) : connus_(connus), d_(d) {}
    const Commande* TrouveCommande(u16string_view nom) const {
        // The maps give an index and not a pointer because the vectors grow. The pointer returned
        // is good until the next Garde, which may move the rows.
        const auto it = commandes_.find(u16string(nom));
        if (it != commandes_.end()) return &d_.commandes[it->second];
        return connus_.Commande(nom);
    }
    const Environnement* TrouveEnvironnement(u16string_view nom) const {
        const auto it = environnements_.find(u16string(nom));
        if (it != environnements_.end()) return &d_.environnements[it->second];
        return connus_.Environnement(nom);
    }
    // Local rows first, then the maths this file knows, then the known rows,
    // then the rest of what it knows.
    Prise Resous(u16string_view nom) const {
        Prise p;
        const auto it = commandes_.find(u16string(nom));
        if (it != commandes_.end()) {
            p.ligne = &d_.commandes[it->second];
            return p;
        }
        const auto s = Savoirs().find(nom);
        // Looked at before the known rows because a row cannot say that a command needs maths.
        // That fact is what makes the body of `\newcommand{\R}{\mathbb{R}}` a formula.
        if (s != Savoirs().end() && (s->second.drapeaux & S_MATHS)) {
            p.savoir = &s->second;
            return p;
        }
        if ((p.ligne = connus_.Commande(nom)) != nullptr) return p;
        if (s != Savoirs().end()) p.savoir = &s->second;
        else p.inconnue = true;
        return p;
    }
    void Garde(Definitions& d, Commande c) {
        // The index given to emplace is the one the row will have if it is new. A name defined
        // again keeps its first place in the vector and gets the new row, so the last definition
        // wins and each name appears once.
        const auto [it, nouveau] = commandes_.emplace(c.nom, d.commandes.size());
        if (nouveau) d.commandes.push_back(std::move(c));
        else d.commandes[it->second] = std::move(c);
    }
    void Garde(Definitions& d, Environnement e) {
        const auto [it, nouveau] = environnements_.emplace(e.nom, d.environnements.size());
        if (nouveau) d.environnements.push_back(std::move(e));
        else d.environnements[it->second] = std::move(e);
    }

private:
    const Connus& connus_;
    const Definitions& d_;
    std::unordered_map<u16string, size_t> commandes_, environnements_;
};

// ---------------------------------------------------------------------------
// Pass two: one body read, with an explicit stack of its open groups.

class Corps {
public:
    // Good for one body: Analyse starts from the initial values of the flags and does not reset
    // them. The text and the context are referred to, not copied.
    Corps(u16string_view b, const Contexte& ctx) : b_(b), ctx_(ctx) {}
    void Analyse();

    // Indexed by the digit of the parameter, 1 to 9; place 0 is not used.
    Usage usages[10];
    bool sur = true;               // every command known
    bool mathsAuTexte = false;     // maths-only material outside maths: the body is maths
    bool mathsExplicites = false;  // $…$, \(…\), \ensuremath
    bool texteHorsMaths = false;   // text or a parameter shown outside maths
    bool paragraphe = false;
    bool ouvreMasque = false;      // ends inside hidden material (an environment's begin code)
    // The text shown, for a body with no parameter; texteSimple when it is
    // that text alone (no maths, no line break, no command of unknown output).
    u16string texte;
    bool espaceInitial = false;  // an explicit space (`\ `) before that text
    bool texteSimple = true;
    unsigned styleTexte = ~0u;
    unsigned declaration = 0;  // styles still in force at the end of the body
    // The body's top level: how many items, the first one's row.
    unsigned elements = 0;
    // Stays null when the first item is text, a group, or a command known without a row.
    const Commande* premier = nullptr;
    // The body ends with a command waiting for arguments it does not get
    // there: the macro's user gives them.
    bool attendSuite = false;
    Prise suite;

private:
    enum class Type : uint8_t { Racine, Accolade, Crochet, Dollar, DoubleDollar, Parenthese, CrochetMaths, Env };
    struct Cadre {
        Type type = Type::Racine;
        Argument genre = Argument::PROSE;
        bool maths = false;
        unsigned style = 0;
        bool argument = false;  // an argument of prise, whose next argument is suivant
        bool groupePris = false;
        Prise prise;
        size_t suivant = 0;
        size_t debutNom = 0, longueurNom = 0;  // Env
    };

    Cadre& Haut() { return pile_.back(); }
    bool Visible() const { return pile_.back().genre != Argument::MASQUE; }
    // At i: a dot and an extension of two to four letters, as in #1.sty.
    bool SuiviDUneExtension(size_t i) const {
        if (i >= b_.size() || b_[i] != u'.') return false;
        size_t k = i + 1;
        while (k < b_.size() && k - i <= 5 && EstLettreAscii(b_[k])) ++k;
        // k - i counts the dot too: `.sty` gives 4 and is accepted, `.c` gives 2 and `.latex` 6,
        // both refused. The last test keeps a longer word from passing for an extension.
        return k - i >= 3 && k - i <= 5 && (k == b_.size() || !EstLettreAscii(b_[k]));
    }
    void Element() {
        // Any item that comes after a waiting command shows that the command is not the end of the
        // body. Blanks do not call this method, so they leave the command waiting.
        attendSuite = false;
        if (pile_.size() == 1) ++elements;
    }
    void Texte(char16_t c);
    void Texte(u16string_view t, unsigned style);
    void Blanc();
    void Ouvre(Type type, Argument genre, bool maths);
    void PrendsArguments(const Prise& p, size_t k, bool groupePris);
    void FermeAccolade();
    void Controle();
    void Accent(char16_t accent, size_t j);
    void Debut(size_t k);
    void Fin(size_t k);
    void SauteMesure(bool valeurDAbord);
    bool NomEnAccolades(size_t& k, size_t& debut, size_t& longueur) const;

    u16string_view b_;
    const Contexte& ctx_;
    std::vector<Cadre> pile_;
    size_t i_ = 0;
};

void Corps::Texte(char16_t c) {
    Element();
    if (!Visible()) return;
    if (Haut().maths) {
        // Maths adds nothing to texte, so that text is no longer all that the body shows, and it
        // cannot serve as an exact replacement.
        texteSimple = false;
        return;
    }
    texteHorsMaths = true;
    texte.push_back(c);
    // An intersection over all the text shown: bold for `ab` then plain for `c` leaves no bold.
    // The not-prose bit, too, survives when each piece carries it.
    styleTexte &= Haut().style | (Haut().genre == Argument::HORS_PROSE ? STYLE_HORS_PROSE : 0);
}

void Corps::Texte(u16string_view t, unsigned style) {
    Element();
    if (!Visible()) return;
    if (Haut().maths) {
        texteSimple = false;
        return;
    }
    texteHorsMaths = true;
    texte.append(t);
    styleTexte &= Haut().style | style | (Haut().genre == Argument::HORS_PROSE ? STYLE_HORS_PROSE : 0);
}

void Corps::Blanc() {
    // Runs of blanks become one, and none is put first, so texte never starts with a space from
    // here; an explicit one at the start is remembered apart in espaceInitial.
    if (Visible() && !Haut().maths && !texte.empty() && texte.back() != u' ') texte.push_back(u' ');
}

void Corps::Ouvre(Type type, Argument genre, bool maths) {
    Cadre c;
    c.type = type;
    // The new group takes the kind, maths and style of the one around it and can only add
    // restrictions. mathsExplicites is set on the way from text into maths, not for a formula
    // inside another.
    c.genre = Combine(Haut().genre, genre);
    c.maths = Haut().maths || maths;
    if (maths && !Haut().maths) mathsExplicites = true;
    c.style = Haut().style;
    pile_.push_back(c);
}

// The groups after a command, from its argument k: each brace group it takes
// opens a frame that comes back here when it closes; a bracket group is an
// option, hidden unless the row shows options. With no group taken, a
// declaration styles the rest of the group, as in the filter.
void Corps::PrendsArguments(const Prise& p, size_t k, bool groupePris) {
    // j looks ahead and i_ moves when a group is taken. If none is, the blanks stay to be read as
    // a space of the body.
    size_t j = i_;
    bool finDeLigne = false;
    while (j < b_.size() && EstBlanc(b_[j])) {
        if (EstFinDeLigne(b_[j])) {
            // A second line-end character stops the search: arguments are not looked for across a
            // paragraph.
            if (finDeLigne) break;
            finDeLigne = true;
        }
        ++j;
    }
    if (j < b_.size() && (b_[j] == u'{' || b_[j] == u'[')) {
        Argument genre = Argument::MASQUE;
        bool maths = false;
        unsigned style = 0;
        // k is not advanced for a bracket, so an option between two arguments does not shift their
        // kinds.
        if (b_[j] == u'[') {
            const bool visibles = p.ligne != nullptr && p.ligne->optionsVisibles;
            Ouvre(Type::Crochet, visibles ? Argument::PROSE : Argument::MASQUE, false);
        } else if (p.Genre(k, genre, maths, style)) {
            Ouvre(Type::Accolade, genre, maths);
            Haut().style |= style;
            ++k;
        } else {
            // NUL serves as a mark that the brace does not belong to the command. It is left
            // unread, and the main loop opens it as an ordinary group.
            j = NUL;  // an ordinary group: the arguments end here
        }
        if (j != NUL) {
            // The new frame remembers the command and the next argument, which lets the reading
            // resume at the closing brace without recursion, however long the list of arguments.
            Haut().argument = true;
            Haut().groupePris = true;
            Haut().prise = p;
            Haut().suivant = k;
            i_ = j + 1;
            return;
        }
    }
    // No more arguments.
    if (p.ligne != nullptr && p.ligne->verbatim) {
        // Code in a body: stepped over, its parameters shown as its argument.
        j = i_;
        while (j < b_.size() && b_[j] == u' ') ++j;
        if (j < b_.size() && b_[j] == u'{') {
            // Its frame has no argument mark: once this group closes, the command is finished and
            // looks for nothing more.
            Ouvre(Type::Accolade, p.ligne->argumentVerbatim, false);
            i_ = j + 1;
        }
        return;
    }
    // Reached at the end of the groups. The argument tells whether at least one was taken: if so,
    // the command neither styles the rest of the group nor waits for arguments.
    if (!groupePris) {
        if (p.ligne != nullptr && p.ligne->declaration != 0) {
            Haut().style |= p.ligne->declaration & STYLES_PROSE;
            if (p.ligne->declaration & STYLE_HORS_PROSE) Haut().genre = Combine(Haut().genre, Argument::HORS_PROSE);
        }
        // At the top level alone, since the closing of an inner group would separate the command
        // from what the user writes next. In the body `\textbf` the command is left waiting, and
        // its arguments become those of the macro.
        if (pile_.size() == 1 && p.PrendDesArguments()) {
            attendSuite = true;
            suite = p;
        }
    }
}

void Corps::FermeAccolade() {
    while (pile_.size() > 1) {
        // A copy and not a reference: PrendsArguments pushes on pile_, which may move its frames,
        // while it still reads the command it was given.
        const Cadre c = pile_.back();
        pile_.pop_back();
        // Brackets, formulas and environments left open inside the group fall with it: in `{a $b}`
        // the brace ends the formula too. The root frame is kept whatever happens, so an extra `}`
        // does no more than unwind the others.
        if (c.type != Type::Accolade) continue;
        if (c.argument) PrendsArguments(c.prise, c.suivant, true);
        return;
    }
}

bool Corps::NomEnAccolades(size_t& k, size_t& debut, size_t& longueur) const {
    size_t j = k;
    while (j < b_.size() && EstBlanc(b_[j])) ++j;
    if (j >= b_.size() || b_[j] != u'{') return false;
    debut = ++j;
    while (j < b_.size() && j - debut <= NOM_MAX && b_[j] != u'}') {
        // A `#` refuses the group: in `\begin{#1}` the name depends on the use of the macro, and
        // Debut then treats the body as unknown.
        if (b_[j] == u'{' || b_[j] == u'\\' || b_[j] == u'#' || EstBlanc(b_[j])) return false;
        ++j;
    }
    if (j >= b_.size() || b_[j] != u'}' || j == debut) return false;
    longueur = j - debut;
    k = j + 1;
    return true;
}

// After \kern, \ifnum, \vrule…: what TeX reads as dimensions, numbers,
// comparisons and their keywords (`-.5em`, `width 0pt height#1`, `#1>0`) is
// not text, and a parameter there is hidden. A value ends at its unit; only a
// keyword or a comparison goes on.
void Corps::SauteMesure(bool valeurDAbord) {
    static const u16string_view motsCles[] = {u"width", u"height", u"depth", u"to", u"spread",
                                              u"plus", u"minus", u"by", u"true"};
    static const u16string_view unites[] = {u"pt", u"pc", u"in", u"bp", u"cm", u"mm", u"dd",
                                            u"cc", u"sp", u"em", u"ex", u"mu", u"px"};
    const size_t n = b_.size();
    auto blancs = [&] {
        while (i_ < n && (b_[i_] == u' ' || b_[i_] == u'\t')) ++i_;
    };
    auto chiffre = [&](size_t k) {
        return k < n && ((b_[k] >= u'0' && b_[k] <= u'9') || b_[k] == u'.' || b_[k] == u',');
    };
    // Tells whether a value or a keyword is expected. `width 0pt height#1` goes keyword, value
    // 0pt, keyword, value #1; the parameter is marked hidden and the reading ends with the body.
    // After `\ifnum` a value comes first, so `#1>0` is taken whole.
    bool valeur = valeurDAbord;
    for (;;) {
        blancs();
        if (i_ >= n) return;
        const char16_t c = b_[i_];
        if (c == u'=' || c == u'<' || c == u'>') {
            ++i_;
            valeur = true;
            continue;
        }
        if (valeur) {
            if (c == u'#' && i_ + 1 < n && b_[i_ + 1] >= u'1' && b_[i_ + 1] <= u'9') {
                usages[b_[i_ + 1] - u'0'].masque = true;
                i_ += 2;
                valeur = false;
                continue;
            }
            // The test ensures that at least one unit is consumed by the loops that follow, so the
            // outer loop advances. The unit is optional: after `\penalty 100` the number stands
            // alone.
            if (c == u'+' || c == u'-' || chiffre(i_)) {
                while (i_ < n && (b_[i_] == u'+' || b_[i_] == u'-')) ++i_;
                while (chiffre(i_)) ++i_;
                blancs();
                if (i_ + 1 < n) {
                    for (u16string_view u : unites)
                        if (b_.substr(i_, 2) == u) {
                            i_ += 2;
                            break;
                        }
                }
                // The stretch units of TeX, with one l or more: `fil`, `fill`, `filll`.
                if (b_.substr(i_, 3) == u"fil")
                    for (i_ += 3; i_ < n && b_[i_] == u'l';) ++i_;
                valeur = false;
                continue;
            }
            // A value was expected and something else stands there, such as a length command: it
            // is left to the main loop, which knows how to read a command.
            return;
        }
        size_t k = i_;
        while (k < n && EstLettreAscii(b_[k])) ++k;
        bool motCle = false;
        // The whole word must be a keyword, so text that merely starts like one, as `total` with
        // `to`, ends the skipping with nothing consumed.
        for (u16string_view m : motsCles) motCle = motCle || b_.substr(i_, k - i_) == m;
        if (!motCle) return;
        i_ = k;
        valeur = true;
    }
}

// \begin{nom} in a body: an environment frame, closed by its \end.
void Corps::Debut(size_t k) {
    size_t debut = 0, longueur = 0;
    Element();
    if (!NomEnAccolades(k, debut, longueur)) {
        // Without a name nothing tells what the environment does with its content, so the body
        // counts as unknown.
        sur = false;
        i_ = k;
        return;
    }
    i_ = k;
    if (Visible()) {
        paragraphe = true;
        texteSimple = false;
    }
    const u16string_view nom = b_.substr(debut, longueur);
    static const u16string_view maths[] = {u"equation", u"equation*", u"align", u"align*", u"gather", u"gather*",
                                           u"multline", u"multline*", u"eqnarray", u"eqnarray*", u"flalign",
                                           u"flalign*", u"alignat", u"alignat*", u"displaymath", u"math"};
    static const u16string_view masques[] = {u"tikzpicture", u"picture", u"lstlisting", u"verbatim", u"verbatim*",
                                             u"Verbatim", u"BVerbatim", u"minted", u"comment", u"algorithm",
                                             u"algorithmic", u"program", u"filecontents"};
    Prise p;
    p.environnement = true;
    Argument genre = Argument::PROSE;
    bool enMaths = false;
    // A row, of the document or known, has the last word. The two lists serve the names without
    // one, and a name in neither is prose with its first groups hidden.
    if (const Environnement* e = ctx_.TrouveEnvironnement(nom)) {
        genre = e->masque ? Argument::MASQUE : Argument::PROSE;
        p.environnementConnu = true;
        p.argumentsEnv = e->argumentsMasques;
    } else {
        for (u16string_view m : maths)
            if (m == nom) enMaths = true;
        for (u16string_view m : masques)
            if (m == nom) genre = Argument::MASQUE;
    }
    // The frame of the environment comes first and its arguments open on top of it, so a hidden
    // environment hides them as well, and closing them leaves the environment open.
    Ouvre(Type::Env, enMaths ? Argument::HORS_PROSE : genre, enMaths);
    Haut().debutNom = debut;
    Haut().longueurNom = longueur;
    PrendsArguments(p, 0, false);
    attendSuite = false;
}

void Corps::Fin(size_t k) {
    size_t debut = 0, longueur = 0;
    Element();
    if (!NomEnAccolades(k, debut, longueur)) {
        i_ = k;
        return;
    }
    i_ = k;
    const Cadre& h = Haut();
    // Closes the environment when it is the innermost open frame and bears the same name;
    // otherwise the `\end` is passed over. Visible is asked afterwards and so tells about the
    // surroundings of the environment, not its inside.
    if (h.type == Type::Env && b_.substr(h.debutNom, h.longueurNom) == b_.substr(debut, longueur)) pile_.pop_back();
    if (Visible()) paragraphe = true;
}

// \'e, \'{e}, \c c, \c{c}: the accented letter when the table has it.
void Corps::Accent(char16_t accent, size_t j) {
    char16_t lettre = 0;
    if (j < b_.size() && b_[j] == u'{') {
        size_t k = j + 1;
        if (k + 1 < b_.size() && b_[k] == u'\\' && b_[k + 1] == u'i') {
            lettre = u'i';
            k += 2;
        } else if (k < b_.size() && EstLettreAscii(b_[k])) lettre = b_[k++];
        // One letter and then the closing brace, or nothing is accepted: j stays on the `{`, and
        // the group is read as an ordinary one. `\'{\i}` gives the letter i.
        if (lettre != 0 && k < b_.size() && b_[k] == u'}') j = k + 1;
        else lettre = 0;
    } else {
        // An accent named by a letter needs a blank before its base, as in `\c c`, and the blank
        // is dropped. One named by a sign has its letter right after it.
        if (EstLettreAscii(accent))
            while (j < b_.size() && b_[j] == u' ') ++j;
        if (j < b_.size() && EstLettreAscii(b_[j])) lettre = b_[j++];
    }
    i_ = j;
    if (lettre == 0) {
        Element();
        return;
    }
    const char16_t c = Accentue(accent, lettre);
    // The pair is not in the table: the bare letter stands in, which keeps the length of the text
    // about right, but the text is no longer exact and will not be used as a replacement.
    if (c == 0) texteSimple = false;
    Texte(c == 0 ? lettre : c);
}

// At a backslash.
void Corps::Controle() {
    const size_t j = i_ + 1;
    if (j >= b_.size()) {
        i_ = j;
        return;
    }
    const char16_t c = b_[j];
    if (!EstLettreDeNom(c)) {
        // Moved before the cases, as the groups and formulas opened there start just past the
        // symbol.
        i_ = j + 1;
        switch (c) {
        case u'(': Element(); Ouvre(Type::Parenthese, Argument::HORS_PROSE, true); return;
        case u'[': Element(); Ouvre(Type::CrochetMaths, Argument::HORS_PROSE, true); return;
        case u')':
            // Closes the formula when it is the innermost frame. Otherwise the sign is dropped, so
            // an unmatched one cannot remove a group or the root.
            if (Haut().type == Type::Parenthese) pile_.pop_back();
            return;
        case u']':
            if (Haut().type == Type::CrochetMaths) pile_.pop_back();
            return;
        case u'%': case u'&': case u'#': case u'$': case u'_': case u'{': case u'}':
            Texte(c);
            return;
        case u',': Texte(u'\u2009'); return;
        case u' ':
            // `\ ` before any text: the replacement keeps it (\unskip\ \textemdash).
            if (texte.empty() && Visible() && !Haut().maths) espaceInitial = true;
            Blanc();
            return;
        case u';': case u':': Blanc(); return;
        case u'\'': case u'`': case u'^': case u'"': case u'~': case u'=': case u'.':
            // Four units are passed, from the backslash to the coded character. It must be tested
            // before the accent, which the first `^` would otherwise be.
            if (c == u'^' && j + 2 < b_.size() && b_[j + 1] == u'^') {
                // \^^I: the control symbol of a character written by its code.
                Element();
                texteSimple = false;
                i_ = j + 3;
                return;
            }
            Accent(c, j + 1);
            return;
        case u'|':
            Element();
            if (!Haut().maths) mathsAuTexte = true;
            return;
        case u'\\': {
            Element();
            texteSimple = false;
            // No arguments and no text, so a brace after the break is an ordinary group while the
            // spacing of `\\[2pt]` is opened as a hidden option. It is static because the frame
            // keeps its address.
            static const Savoir saut;
            Prise p;
            p.savoir = &saut;
            PrendsArguments(p, 0, false);
            return;
        }
        default:
            return;  // \- \/ \@ \! …: nothing shown
        }
    }
    size_t k = j;
    while (k < b_.size() && EstLettreDeNom(b_[k])) ++k;
    const u16string_view nom = b_.substr(j, k - j);
    // These names are accents when a brace or a space follows; elsewhere they go through the usual
    // lookup.
    if (nom.size() == 1 && (nom[0] == u'c' || nom[0] == u'v' || nom[0] == u'u' || nom[0] == u'H' ||
                            nom[0] == u'k' || nom[0] == u'r') &&
        k < b_.size() && (b_[k] == u'{' || b_[k] == u' ')) {
        Accent(nom[0], k);
        return;
    }
    if (k < b_.size() && b_[k] == u'*') ++k;
    if (nom == u"begin") return Debut(k);
    if (nom == u"end") return Fin(k);
    i_ = k;
    const Prise p = ctx_.Resous(nom);
    const bool visible = Visible();
    // Read before Element counts this command, while elements is still zero for the first item of
    // the body.
    if (pile_.size() == 1 && elements == 0) premier = p.ligne;
    if (p.ligne != nullptr) {
        const Commande& l = *p.ligne;
        if (visible && l.paragraphe) paragraphe = true;
        // A replacement stands for the command when the command takes nothing. With arguments, the
        // arguments are what is shown, and the command is counted as an item.
        if (!l.remplacement.empty() && l.arguments.empty() && l.argumentsFinis) Texte(l.remplacement, l.styleRemplacement);
        else Element();
    } else if (p.savoir != nullptr) {
        const Savoir& s = *p.savoir;
        if ((s.drapeaux & S_MATHS) && !Haut().maths) mathsAuTexte = true;
        if ((s.drapeaux & S_PARAGRAPHE) && visible) {
            paragraphe = true;
            texteSimple = false;
        }
        if (s.drapeaux & S_OUVRE_MASQUE) ouvreMasque = true;
        // Done before the arguments are looked for: the dimension sits between the command and its
        // group, and its parameters must be marked hidden rather than read as text.
        if (s.drapeaux & (S_MESURE | S_MOTS)) SauteMesure((s.drapeaux & S_MESURE) != 0);
        if (!s.texte.empty()) {
            Texte(s.texte, 0);
        } else {
            Element();
            if (s.drapeaux & S_ESPACE) Blanc();
        }
    } else {
        Element();
        // Unknown even in a hidden group, since the command may do anything to what follows. The
        // text stops being simple when the command stands where it would show.
        sur = false;
        if (visible) texteSimple = false;
    }
    PrendsArguments(p, 0, false);
}

void Corps::Analyse() {
    // The root frame is never popped by the methods of this class: each of them checks the size or
    // the type of the top frame first.
    pile_.assign(1, Cadre{});
    const size_t n = b_.size();
    while (i_ < n) {
        const char16_t c = b_[i_];
        switch (c) {
        case u'%':
            while (i_ < n && !EstFinDeLigne(b_[i_])) ++i_;
            break;
        case u' ': case u'\t':
            Blanc();
            ++i_;
            break;
        case u'\n': case u'\r': {
            // A blank line ends a paragraph.
            size_t k = i_ + 1;
            // A carriage return and its line feed make one line end, so a plain line break is not
            // taken for a blank line. i_ then goes past the indentation of the next line, for
            // which one space was already written.
            if (c == u'\r' && k < n && b_[k] == u'\n') ++k;
            while (k < n && (b_[k] == u' ' || b_[k] == u'\t')) ++k;
            if (k < n && EstFinDeLigne(b_[k]) && Visible()) {
                paragraphe = true;
                texteSimple = false;
            }
            Blanc();
            i_ = k;
            break;
        }
        case u'{':
            Element();
            Ouvre(Type::Accolade, Argument::PROSE, false);
            ++i_;
            break;
        case u'}':
            attendSuite = false;
            ++i_;
            FermeAccolade();
            break;
        case u']':
            // A `]` counts as the end of an option when the bracket is the innermost frame. In
            // `[{]}]` the first one is inside braces and is text.
            if (Haut().type == Type::Crochet) {
                // Copied before the pop, for the command and its next argument are needed once the
                // frame is gone.
                const Cadre f = Haut();
                pile_.pop_back();
                ++i_;
                PrendsArguments(f.prise, f.suivant, f.groupePris);
            } else {
                Texte(c);
                ++i_;
            }
            break;
        case u'$': {
            const bool double_ = i_ + 1 < n && b_[i_ + 1] == u'$';
            const Type t = double_ ? Type::DoubleDollar : Type::Dollar;
            // The same sign opens and closes, so the innermost frame decides. Single and double
            // dollars have their own types, and one does not close the other.
            if (Haut().type == t) {
                pile_.pop_back();
            } else {
                Element();
                Ouvre(t, Argument::HORS_PROSE, true);
            }
            i_ += double_ ? 2 : 1;
            break;
        }
        case u'#':
            // `##1` belongs to a definition made by the body when it runs, not to this macro, so
            // it marks no usage.
            if (i_ + 1 < n && b_[i_ + 1] == u'#') {
                i_ += 2;  // a parameter of a definition inside the body
                while (i_ < n && b_[i_] == u'#') ++i_;
                if (i_ < n && b_[i_] >= u'1' && b_[i_] <= u'9') ++i_;
            } else if (i_ + 1 < n && b_[i_ + 1] >= u'1' && b_[i_ + 1] <= u'9') {
                Element();
                texteSimple = false;
                Usage& u = usages[b_[i_ + 1] - u'0'];
                const Cadre& h = Haut();
                // The kind of the innermost group decides, and each use is added to those before:
                // a parameter written to a label and then shown has both masque and prose set.
                if (h.genre == Argument::MASQUE) {
                    u.masque = true;
                } else if (h.genre == Argument::HORS_PROSE || h.maths) {
                    u.horsProse = true;
                    // Not prose, but outside a formula, so the body still shows text and its
                    // explicit maths do not make it a formula.
                    if (!h.maths) texteHorsMaths = true;
                } else if (SuiviDUneExtension(i_ + 2)) {
                    u.horsProse = true;  // #1.sty: a file name
                    texteHorsMaths = true;
                } else {
                    u.prose = true;
                    u.style &= h.style;
                    texteHorsMaths = true;
                }
                i_ += 2;
            } else {
                ++i_;
            }
            break;
        case u'^': case u'_':
            Element();
            if (c == u'^' && i_ + 2 < n && b_[i_ + 1] == u'^') {
                // ^^I, ^^M: one character written by its code, not a superscript.
                texteSimple = false;
                i_ += 3;
                break;
            }
            // A superscript or a subscript has no meaning in text, so the user must be writing
            // this macro inside a formula.
            if (!Haut().maths) mathsAuTexte = true;
            ++i_;
            break;
        case u'&':
            Element();
            texteSimple = false;
            ++i_;
            break;
        case u'~':
            Texte(u'\u00A0');
            ++i_;
            break;
        case u'\\':
            Controle();
            break;
        default:
            Texte(c);
            ++i_;
        }
    }
    // What is still open when the body ends covers what the user writes after it: begin code such
    // as `\begin{lstlisting}` or a lone `$` makes the environment hidden.
    for (size_t k = 1; k < pile_.size(); ++k)
        if (pile_[k].genre == Argument::MASQUE || pile_[k].maths) ouvreMasque = true;
    while (!texte.empty() && texte.back() == u' ') texte.pop_back();
    // Declarations made at the top level changed the root frame and hold after the macro; those
    // inside braces changed a frame that is gone.
    declaration = pile_[0].style;
}

// ---------------------------------------------------------------------------
// Pass two: each definition read from the text.

// What a parameter is, in a signature.
enum class Role : uint8_t { Option, Obligatoire, Etoile, Verbatim, Corps };

// An xparse signature: m, o, O{…}, s, v, b, with + ! and >{…} prefixes.
// Any other specifier (delimited, embellishments, t) is not read.
bool LisSignature(u16string_view sig, std::vector<Role>& roles) {
    size_t i = 0;
    // Past the balanced group at k, blanks before it allowed; false if there is none or it does
    // not close.
    auto sauteGroupe = [&](size_t& k) {
        while (k < sig.size() && EstBlanc(sig[k])) ++k;
        if (k >= sig.size() || sig[k] != u'{') return false;
        int profondeur = 0;
        for (; k < sig.size(); ++k) {
            if (sig[k] == u'{') ++profondeur;
            else if (sig[k] == u'}' && --profondeur == 0) {
                ++k;
                return true;
            }
        }
        return false;
    };
    while (i < sig.size()) {
        const char16_t c = sig[i++];
        switch (c) {
        case u' ': case u'\t': case u'\n': case u'\r': case u'+': case u'!':
            break;
        case u'>': case u'=':
            // A processor or an option before an argument changes how the value is read, not how
            // many groups the user writes, so it is skipped with its braces.
            if (!sauteGroupe(i)) return false;
            break;
        case u'm': roles.push_back(Role::Obligatoire); break;
        case u'o': roles.push_back(Role::Option); break;
        case u'O':
            if (!sauteGroupe(i)) return false;
            roles.push_back(Role::Option);
            break;
        case u's':
            // A star counts as the first parameter, which shifts the numbers of the others: `s
            // O{x} m` gives star, option, mandatory, and the mandatory one is #3 in the body.
            if (!roles.empty()) return false;  // the filter takes a star only after the name
            roles.push_back(Role::Etoile);
            break;
        case u'v': roles.push_back(Role::Verbatim); break;
        case u'b': roles.push_back(Role::Corps); break;
        default:
            return false;
        }
    }
    bool verbatim = false;
    for (Role r : roles) {
        // A row holds a single verbatim argument and reads it after the others, so `m v` can be
        // described, while `v m` and `v v` cannot.
        if (verbatim && (r == Role::Obligatoire || r == Role::Verbatim)) return false;
        if (r == Role::Verbatim) verbatim = true;
    }
    // TeX numbers parameters from 1 to 9, and Usage has room for no more.
    return roles.size() <= 9;
}

// The names documentation macros are given, whatever their case: what they
// set is the name of a package, a class, an option, a file or a command,
// not prose, even when their body sets it as text (\newcommand{\Paket}[1]
// {\textsf{#1}}).
bool EstNomDeCode(u16string_view nom) {
    static constexpr std::u16string_view NOMS[] = {
        u"pkg",  u"package", u"paket", u"paquet", u"paquetage", u"extension", u"cls", u"class", u"klasse",
        u"classe", u"option", u"file",   u"fichier",   u"datei",     u"env", u"cmd",   u"cs",
        u"macro", u"doku",   u"prog", u"program", u"programme", u"key",       u"cle", u"bib",   u"engine"};
    // Bounds the copy into bas; no name of the list is longer, so nothing is lost.
    if (nom.size() > 12) return false;
    char16_t bas[12];
    // ASCII capitals are lowered, so `Paket` and `PAKET` both meet `paket`. The whole name must
    // match: `paketname` does not.
    for (size_t k = 0; k < nom.size(); ++k) bas[k] = nom[k] >= u'A' && nom[k] <= u'Z' ? nom[k] + (u'a' - u'A') : nom[k];
    const u16string_view n(bas, nom.size());
    return std::find(std::begin(NOMS), std::end(NOMS), n) != std::end(NOMS);
}

bool EstNomEnvironnement(u16string_view nom) {
    if (nom.empty() || nom.size() > NOM_MAX) return false;
    for (char16_t c : nom)
        if (c == u'\\' || c == u'{' || c == u'}' || c == u'%' || c == u'#' || EstBlanc(c)) return false;
    return true;
}

Argument GenreDe(const Usage& u, bool maths) {
    // One prose use is enough to show the argument, even if others hide it, because the reader
    // sees it as text. In a body that is maths it falls to not prose.
    if (u.prose) return maths ? Argument::HORS_PROSE : Argument::PROSE;
    if (u.horsProse) return Argument::HORS_PROSE;
    // Hidden uses alone, or none at all: a parameter the body ignores shows nothing.
    return Argument::MASQUE;
}

class Lecteur {
public:
    // r must come from the same text as s, since its positions are used in it. d receives the rows
    // and the reports, and is the one the context reads.
    Lecteur(u16string_view s, const Reperes& r, const Connus& connus, Definitions& d)
        : s_(s), r_(r), d_(d), ctx_(connus, d) {}
    void Lis(size_t position);

private:
    size_t Saute(size_t i) const;
    bool Groupe(size_t& i, u16string_view& contenu) const;
    bool Crochet(size_t& i, u16string_view& contenu) const;
    bool Entre(char16_t ouvrant, size_t& i, u16string_view& contenu) const;
    bool Etoile(size_t& i) const;
    bool NomCommande(size_t& i, u16string& nom) const;
    bool NomEnvironnement(size_t& i, u16string& nom) const;
    bool LisCorps(size_t& i, u16string_view& corps) const;
    bool NombreEtDefaut(size_t& i, std::vector<Role>& roles) const;
    void Consomme(size_t i, unsigned accolades);

    void LisCommande(size_t i, Lecture l, DefinitionLue& lue);
    void LisEnvironnement(size_t i, Lecture l, DefinitionLue& lue);
    void DefinisCommande(const u16string& nom, const std::vector<Role>& roles, u16string_view corps,
                         bool fournie, DefinitionLue& lue);
    void DefinisEnvironnement(const u16string& nom, const std::vector<Role>& roles, u16string_view debut,
                              bool fournie, DefinitionLue& lue);
    void GardeEnvironnement(const u16string& nom, bool masque, unsigned arguments, DefinitionLue& lue);

    u16string_view s_;
    const Reperes& r_;
    Definitions& d_;
    Contexte ctx_;
    size_t lu_ = 0;  // the end of the last definition read: definitions inside it are its own
};

size_t Lecteur::Saute(size_t i) const {
    // The loop comes back after a comment to take its line end and the blanks of the next line, so
    // several commented lines in a row are passed at once.
    while (i < s_.size()) {
        if (EstBlanc(s_[i])) {
            ++i;
        } else if (s_[i] == u'%') {
            while (i < s_.size() && !EstFinDeLigne(s_[i])) ++i;
        } else {
            break;
        }
    }
    return i;
}

bool Lecteur::Groupe(size_t& i, u16string_view& contenu) const { return Entre(u'{', i, contenu); }

bool Lecteur::Crochet(size_t& i, u16string_view& contenu) const { return Entre(u'[', i, contenu); }

// The group opened by ouvrant after the spaces and comments from i: its
// inside in contenu, i past its closing.
bool Lecteur::Entre(char16_t ouvrant, size_t& i, u16string_view& contenu) const {
    const size_t k = Saute(i);
    if (k >= s_.size() || s_[k] != ouvrant) return false;
    // The closing comes from the first pass and not from a count made here, so a brace in a
    // comment or in verbatim does not upset it. i and contenu change on success alone, and a
    // caller can try another form from the same place.
    const size_t f = r_.Fermant(k);
    if (f == NUL) return false;
    contenu = s_.substr(k + 1, f - k - 1);
    i = f + 1;
    return true;
}

bool Lecteur::Etoile(size_t& i) const {
    const size_t k = Saute(i);
    if (k < s_.size() && s_[k] == u'*') {
        i = k + 1;
        return true;
    }
    return false;
}

// `\nom` or `{\nom}`; the name of letters (and @), or one other character.
bool Lecteur::NomCommande(size_t& i, u16string& nom) const {
    size_t k = Saute(i);
    const bool accolade = k < s_.size() && s_[k] == u'{';
    if (accolade) k = Saute(k + 1);
    if (k + 1 >= s_.size() || s_[k] != u'\\') return false;
    const size_t debut = ++k;
    // In `{\nom}` the name must be followed by the closing brace, blanks and comments aside; a
    // longer group is no name and leaves i unmoved.
    if (EstLettreDeNom(s_[k])) {
        while (k < s_.size() && EstLettreDeNom(s_[k])) ++k;
    } else {
        ++k;
    }
    nom.assign(s_.substr(debut, k - debut));
    if (accolade) {
        k = Saute(k);
        if (k >= s_.size() || s_[k] != u'}') return false;
        ++k;
    }
    i = k;
    return true;
}

bool Lecteur::NomEnvironnement(size_t& i, u16string& nom) const {
    u16string_view contenu;
    size_t k = i;
    if (!Groupe(k, contenu)) return false;
    while (!contenu.empty() && EstBlanc(contenu.front())) contenu.remove_prefix(1);
    while (!contenu.empty() && EstBlanc(contenu.back())) contenu.remove_suffix(1);
    if (!EstNomEnvironnement(contenu)) return false;
    nom.assign(contenu);
    i = k;
    return true;
}

// A body in braces, or one token: \newcommand\mycite\cite.
bool Lecteur::LisCorps(size_t& i, u16string_view& corps) const {
    if (Groupe(i, corps)) return true;
    size_t k = Saute(i);
    // A single token cannot be a brace here, since a paired group was tried first, nor a parameter
    // or a bracket. For `\newcommand\mycite\cite` the body is `\cite`, the backslash included.
    if (k >= s_.size() || s_[k] == u'{' || s_[k] == u'}' || s_[k] == u'[' || s_[k] == u'#') return false;
    size_t f = k + 1;
    if (s_[k] == u'\\' && f < s_.size()) {
        if (EstLettreDeNom(s_[f])) {
            while (f < s_.size() && EstLettreDeNom(s_[f])) ++f;
        } else {
            ++f;
        }
    }
    corps = s_.substr(k, f - k);
    i = f;
    return true;
}

// The rest of a definition whose parts are not read: its bracket groups and
// up to accolades brace groups, so that the definition ends past them.
void Lecteur::Consomme(size_t i, unsigned accolades) {
    u16string_view ignore;
    while (Crochet(i, ignore) || (accolades > 0 && Groupe(i, ignore))) {
        // The last unit passed tells which kind of group was read. Brackets are free, braces are
        // counted, and the test above stops asking for braces at zero, so the counter does not
        // wrap.
        if (s_[i - 1] == u'}') --accolades;
    }
    // Set even when nothing was consumed, as the name before i has been read. The definers inside
    // the passed groups lie before lu_ and are not read on their own.
    lu_ = i;
}

// [n][défaut] after a name: n parameters, the first optional with a default.
bool Lecteur::NombreEtDefaut(size_t& i, std::vector<Role>& roles) const {
    u16string_view nombre;
    // No bracket means no parameters, which is a valid form; false is kept for a bracket that
    // holds something else than one digit, or for a default without a parameter.
    if (!Crochet(i, nombre)) return true;
    while (!nombre.empty() && EstBlanc(nombre.front())) nombre.remove_prefix(1);
    while (!nombre.empty() && EstBlanc(nombre.back())) nombre.remove_suffix(1);
    if (nombre.size() != 1 || nombre[0] < u'0' || nombre[0] > u'9') return false;
    const int n = nombre[0] - u'0';
    u16string_view defaut;
    const bool option = Crochet(i, defaut);
    if (option && n == 0) return false;
    // `[2][x]` gives an option then a mandatory parameter: #1 is written in brackets by the user
    // and #2 in braces. `[2]` alone gives two mandatory ones.
    for (int k = 0; k < n; ++k) roles.push_back(k == 0 && option ? Role::Option : Role::Obligatoire);
    return true;
}

// The row of a command definition (definitions.h gives the rules).
void Lecteur::DefinisCommande(const u16string& nom, const std::vector<Role>& roles, u16string_view corps,
                              bool fournie, DefinitionLue& lue) {
    lue.nom = nom;
    // The refusals come before the body is read. Each one leaves without a row, so what was known
    // of the name before stays in force.
    if (nom.find(u'@') != NUL) {
        lue.issue = Issue::NomArobase;
        return;
    }
    if (nom.empty() || !EstLettreAscii(nom[0])) return;  // \newcommand{\|}: not a name the filter reads
    if (EstReserve(nom)) {
        lue.issue = Issue::NomReserve;
        return;
    }
    const Commande* deja = ctx_.TrouveCommande(nom);
    // The providing forms do nothing in LaTeX when the name exists; the row already there
    // describes what will run.
    if (fournie && deja != nullptr) {
        lue.issue = Issue::DejaDefinie;
        return;
    }
    // An alias: the body is one known command.
    if (roles.empty()) {
        u16string_view seul = corps;
        while (!seul.empty() && EstBlanc(seul.front())) seul.remove_prefix(1);
        while (!seul.empty() && EstBlanc(seul.back())) seul.remove_suffix(1);
        if (seul.size() > 1 && seul[0] == u'\\') {
            size_t k = 1;
            while (k < seul.size() && EstLettreAscii(seul[k])) ++k;
            // The letters must run to the end of the body: `\cite` is an alias, `\cite{a}` and
            // `\cite x` are not. If the command has no row, the body goes through the full
            // analysis instead.
            if (k == seul.size()) {
                if (const Commande* c = ctx_.TrouveCommande(seul.substr(1))) {
                    // Copied before Garde, which may move the rows that c points into. The alias
                    // keeps the row as it is now and does not follow later changes.
                    Commande copie = *c;
                    copie.nom = nom;
                    ctx_.Garde(d_, std::move(copie));
                    lue.issue = Issue::Alias;
                    return;
                }
            }
        }
    }
    Corps a(corps, ctx_);
    a.Analyse();
    // An unknown command in the body makes the analysis a guess; the row that exists, written for
    // that name, is kept instead.
    if (!a.sur && deja != nullptr) {
        lue.issue = Issue::RedefinitionInconnue;
        return;
    }
    // Either the body cannot stand outside maths, or all it shows is a formula it opens itself.
    // `$n$-uplet` has text outside its formula, so it is not maths.
    const bool maths = a.mathsAuTexte || (a.mathsExplicites && !a.texteHorsMaths);
    Commande ligne;
    ligne.nom = nom;
    ligne.argumentsFinis = true;
    ligne.paragraphe = a.paragraphe;
    unsigned styles = ~0u;
    bool prose = false;
    for (size_t k = 0; k < roles.size(); ++k) {
        // Roles count from 0 and parameters from 1. Stars and options take a number but add
        // nothing to the row, where the arguments are the brace groups.
        const Usage& u = a.usages[k + 1];
        if (roles[k] == Role::Obligatoire) {
            Argument g = GenreDe(u, maths);
            if (g == Argument::PROSE && EstNomDeCode(nom)) g = Argument::HORS_PROSE;
            ligne.arguments.push_back(g);
            if (g == Argument::PROSE) {
                prose = true;
                styles &= u.style;
            }
        } else if (roles[k] == Role::Verbatim) {
            ligne.verbatim = true;
            // Code is at best not prose, even where the body shows the parameter as text. Hidden
            // stays hidden.
            ligne.argumentVerbatim = GenreDe(u, maths) == Argument::MASQUE ? Argument::MASQUE : Argument::HORS_PROSE;
        }
    }
    // A body that ends in a command waiting for arguments: the user's next
    // groups are that command's.
    if (a.attendSuite) {
        const Prise& p = a.suite;
        if (p.ligne != nullptr) {
            // They come after the macro's own: a macro of one parameter whose body ends in
            // `\textbf` takes its own group, then that of `\textbf`.
            for (Argument g : p.ligne->arguments) ligne.arguments.push_back(maths ? Combine(g, Argument::HORS_PROSE) : g);
            ligne.argumentsFinis = p.ligne->argumentsFinis;
            ligne.suivants = p.ligne->suivants;
            const unsigned s = p.ligne->style & STYLES_PROSE;
            // One style serves all the prose arguments of a row, so what the macro's own arguments
            // share is reduced to what the last command gives too.
            styles = prose ? (styles & s) : s;
            prose = true;
        } else if (p.savoir != nullptr) {
            Argument g;
            bool m;
            unsigned s;
            // Genre turns false past the last letter of the entry, which ends the loop.
            for (size_t k = 0; p.Genre(k, g, m, s); ++k) ligne.arguments.push_back(m || maths ? Combine(g, Argument::HORS_PROSE) : g);
        } else if (ligne.arguments.empty() && !ligne.verbatim) {
            // Every group after it hidden, the name too: as with no row.
            lue.issue = Issue::CorpsInconnu;
            return;
        } else {
            // The macro's own arguments are understood, so the row is worth keeping; what follows
            // belongs to the unknown command and is hidden.
            ligne.argumentsFinis = false;
            ligne.suivants = Argument::MASQUE;
        }
    }
    ligne.style = prose ? (styles & STYLES_PROSE) : 0;
    ligne.declaration = a.declaration & STYLES_PROSE;
    const bool avecArguments = !ligne.arguments.empty() || ligne.verbatim || !ligne.argumentsFinis;
    if (avecArguments) {
        // TeX reads a macro's parameters past blanks and one line end.
        ligne.blancsAvantArguments = !ligne.verbatim;
        bool visible = ligne.verbatim ? ligne.argumentVerbatim != Argument::MASQUE
                                      : !ligne.argumentsFinis && ligne.suivants != Argument::MASQUE;
        for (Argument g : ligne.arguments) visible = visible || g != Argument::MASQUE;
        // With nothing visible in its arguments the macro would leave a hole in the sentence. A
        // body that is one command, such as a reference around #1, borrows what the filter writes
        // for that command.
        if (!visible && a.elements == 1 && a.premier != nullptr) {
            // A wrapper of one command that shows nothing: its placeholder.
            ligne.remplacement = a.premier->remplacement;
            ligne.styleRemplacement = a.premier->styleRemplacement;
        }
        lue.issue = maths ? Issue::Maths
                    : ligne.verbatim ? Issue::Verbatim
                    : visible ? Issue::Arguments : Issue::ArgumentsMasques;
        // Kept before the test on unknown commands below: with arguments the row is still useful,
        // because groups given to an unknown command already count as hidden.
        ctx_.Garde(d_, std::move(ligne));
        return;
    }
    // A macro without arguments is described by its text alone, and an unknown command may add any
    // text to it, so no row is made.
    if (!a.sur) {
        lue.issue = Issue::CorpsInconnu;
        return;
    }
    // The row then carries the styles and no replacement: the macro shows nothing itself but
    // changes what follows in the group.
    if (ligne.declaration != 0 && a.texte.empty()) {
        lue.issue = Issue::Declaration;
    } else if (maths) {
        // Maths in a sentence reads as a symbol: a one-letter not-prose
        // placeholder keeps the sentence whole ("pour tout x de"), as inline
        // maths shows as not prose.
        ligne.remplacement = u"x";
        ligne.styleRemplacement = STYLE_HORS_PROSE;
        lue.issue = Issue::Maths;
    } else if (a.texte.empty()) {
        lue.issue = Issue::Masquee;
    } else if (a.texteSimple && a.texte.size() + a.espaceInitial <= nom.size() + 1) {
        // Written over `\nom`, the shortest use of the command.
        ligne.remplacement = a.espaceInitial ? u" " + a.texte : a.texte;
        ligne.styleRemplacement = a.styleTexte & (STYLES_PROSE | STYLE_HORS_PROSE);
        // Reached when the text, with its leading space if there is one, fits in the room of the
        // name and its backslash: `PME` under `\PME` is 3 units for 4.
        lue.issue = Issue::Remplacement;
    } else if (a.texte.back() == u'.') {
        // An abbreviation (i.e., etc., et al.): a sentence reads as well
        // without it as with a stand-in word, which would not be an adverb.
        lue.issue = Issue::Masquee;
    } else {
        // Mostly a name (of a tool, a project, a person) too long for the
        // command's: a stand-in noun in French and English alike, not prose
        // so that no checker takes it for a word.
        ligne.remplacement = Substitut(nom.size() + 1);
        ligne.styleRemplacement = STYLE_HORS_PROSE;
        lue.issue = Issue::Substitut;
    }
    // Common to all the branches above, the hidden ones included: a row without replacement says
    // that the command is known and shows nothing.
    ctx_.Garde(d_, std::move(ligne));
}

void Lecteur::GardeEnvironnement(const u16string& nom, bool masque, unsigned arguments, DefinitionLue& lue) {
    lue.nom = nom;
    Environnement e;
    e.nom = nom;
    e.masque = masque;
    // A hidden environment hides its arguments with the rest, so their number is not needed.
    e.argumentsMasques = masque ? 0 : arguments;
    ctx_.Garde(d_, std::move(e));
    lue.issue = masque ? Issue::EnvironnementMasque : Issue::EnvironnementProse;
}

void Lecteur::DefinisEnvironnement(const u16string& nom, const std::vector<Role>& roles, u16string_view debut,
                                   bool fournie, DefinitionLue& lue) {
    lue.nom = nom;
    const Environnement* deja = ctx_.TrouveEnvironnement(nom);
    if (fournie && deja != nullptr) {
        lue.issue = Issue::DejaDefinie;
        return;
    }
    // The begin code alone is analysed: it decides whether the content starts inside hidden
    // material. The end code closes what this one opened and tells nothing more.
    Corps a(debut, ctx_);
    a.Analyse();
    if (!a.sur && deja != nullptr) {
        lue.issue = Issue::RedefinitionInconnue;
        return;
    }
    unsigned obligatoires = 0;
    // Options are not counted: the row gives a number of brace groups. With `[2][x]` one group is
    // hidden.
    for (Role r : roles) obligatoires += r == Role::Obligatoire ? 1 : 0;
    GardeEnvironnement(nom, a.ouvreMasque, obligatoires, lue);
}

void Lecteur::LisCommande(size_t i, Lecture l, DefinitionLue& lue) {
    u16string nom;
    std::vector<Role> roles;
    u16string_view corps;
    switch (l) {
    case Lecture::NewCommand:
    case Lecture::RenewCommand:
    case Lecture::ProvideCommand:
        Etoile(i);
        if (!NomCommande(i, nom)) return;
        // Set as soon as it is known, so that a definition whose rest cannot be read is still
        // reported under its name.
        lue.nom = nom;
        if (!NombreEtDefaut(i, roles) || !LisCorps(i, corps)) return;
        // Moved before the body is analysed, here and in the other forms: definitions nested in
        // the body run when the macro is used and must not be taken as the document's own.
        lu_ = i;
        return DefinisCommande(nom, roles, corps, l == Lecture::ProvideCommand, lue);
    case Lecture::DocumentCommand:
    case Lecture::ProvideDocumentCommand: {
        u16string_view signature;
        if (!NomCommande(i, nom)) return;
        lue.nom = nom;
        if (!Groupe(i, signature) || !Groupe(i, corps)) return;
        lu_ = i;
        // The extent is already recorded, so a signature that is not understood costs the row but
        // does not let the inner definitions through.
        if (!LisSignature(signature, roles)) return;
        for (Role r : roles)
            if (r == Role::Corps) return;
        return DefinisCommande(nom, roles, corps, l == Lecture::ProvideDocumentCommand, lue);
    }
    case Lecture::Def: {
        // \def\nom#1#2{…}: the parameters undelimited, in order.
        size_t k = Saute(i);
        if (k >= s_.size() || s_[k] != u'\\' || !NomCommande(k, nom)) return;
        lue.nom = nom;
        while (k < s_.size() && s_[k] == u' ') ++k;  // TeX skips them after a name
        int n = 0;
        // `u'1' + n` requires the numbers in order: #1 then #2. k ends on the first unit that does
        // not continue the series, which must be the opening brace.
        while (k + 1 < s_.size() && s_[k] == u'#' && s_[k + 1] == u'1' + n && n < 9) {
            k += 2;
            ++n;
        }
        if (k >= s_.size() || s_[k] != u'{') {
            // \def\foo#1.{…}, \def\tikz/{…}: read up to a delimiter.
            if (k < s_.size() && !EstBlanc(s_[k])) lue.issue = Issue::ParametresDelimites;
            return;
        }
        if (!Groupe(k, corps)) return;
        lu_ = k;
        roles.assign(n, Role::Obligatoire);
        return DefinisCommande(nom, roles, corps, false, lue);
    }
    case Lecture::Let: {
        // \let\nom\autre, \let\nom=\autre, \NewCommandCopy{\nom}{\autre}
        u16string autre;
        if (!NomCommande(i, nom)) return;
        lue.nom = nom;
        size_t k = Saute(i);
        // The equals sign is optional in `\let`, and blanks or comments are passed on either side
        // of it.
        if (k < s_.size() && s_[k] == u'=') ++k;
        if (!NomCommande(k, autre)) return;
        lu_ = k;
        if (nom.find(u'@') != NUL) {
            lue.issue = Issue::NomArobase;
            return;
        }
        if (!EstLettreAscii(nom[0])) return;
        if (EstReserve(nom)) {
            lue.issue = Issue::NomReserve;
            return;
        }
        const Commande* c = ctx_.TrouveCommande(autre);
        // Nothing is known of the source command, so nothing can be said of the copy.
        if (c == nullptr) return;
        // A copy of the present state, as `\let` makes one in TeX: if `\autre` is redefined later,
        // `\nom` keeps this row. It also has to be made before Garde may move the rows.
        Commande copie = *c;
        copie.nom = nom;
        ctx_.Garde(d_, std::move(copie));
        lue.issue = Issue::Alias;
        return;
    }
    case Lecture::OperateurMaths: {
        Etoile(i);
        if (!NomCommande(i, nom)) return;
        lue.nom = nom;
        if (!Groupe(i, corps)) return;
        lu_ = i;
        if (nom.find(u'@') != NUL || !EstLettreAscii(nom[0]) || EstReserve(nom)) return;
        Commande ligne;
        ligne.nom = nom;
        ligne.argumentsFinis = true;
        ligne.remplacement = u"x";
        ligne.styleRemplacement = STYLE_HORS_PROSE;
        ctx_.Garde(d_, std::move(ligne));
        lue.issue = Issue::Maths;
        return;
    }
    case Lecture::MintInline:
    case Lecture::Mint: {
        // \newmintinline[nom]{langage}{options}: \langageinline|code|.
        u16string_view choisi, langage;
        const bool avecNom = Crochet(i, choisi);
        if (!Groupe(i, langage)) return;
        nom.assign(avecNom ? choisi : langage);
        // Without a chosen name the inline form adds a suffix to the language, so `{python}`
        // defines `\pythoninline`; the other form takes the language as it is.
        if (!avecNom && l == Lecture::MintInline) nom += u"inline";
        lue.nom = nom;
        // A language such as `c++` cannot name a command, so it gives no row.
        for (char16_t c : nom)
            if (!EstLettreAscii(c)) return;
        if (nom.empty()) return;
        Commande ligne;
        ligne.nom = nom;
        ligne.argumentsFinis = true;
        ligne.verbatim = true;
        ligne.argumentVerbatim = Argument::HORS_PROSE;
        ctx_.Garde(d_, std::move(ligne));
        lue.issue = Issue::Verbatim;
        return Consomme(i, 1);
    }
    default:
        return;
    }
}

void Lecteur::LisEnvironnement(size_t i, Lecture l, DefinitionLue& lue) {
    u16string nom;
    std::vector<Role> roles;
    u16string_view debut, fin, ignore;
    switch (l) {
    case Lecture::NewEnvironment:
    case Lecture::ProvideEnvironment:
        Etoile(i);
        if (!NomEnvironnement(i, nom)) return;
        lue.nom = nom;
        // The end code is not analysed but must be there and be passed, or lu_ would stop before
        // it and its definitions would be read as the document's.
        if (!NombreEtDefaut(i, roles) || !Groupe(i, debut) || !Groupe(i, fin)) return;
        lu_ = i;
        return DefinisEnvironnement(nom, roles, debut, l == Lecture::ProvideEnvironment, lue);
    case Lecture::DocumentEnvironment: {
        u16string_view signature;
        if (!NomEnvironnement(i, nom)) return;
        lue.nom = nom;
        if (!Groupe(i, signature) || !Groupe(i, debut) || !Groupe(i, fin)) return;
        lu_ = i;
        if (!LisSignature(signature, roles)) return;
        return DefinisEnvironnement(nom, roles, debut, false, lue);
    }
    case Lecture::NewEnviron:
        if (!NomEnvironnement(i, nom)) return;
        lue.nom = nom;
        if (!NombreEtDefaut(i, roles) || !Groupe(i, debut)) return;
        lu_ = i;
        return DefinisEnvironnement(nom, roles, debut, false, lue);
    case Lecture::EnvironnementCode:
        if (!NomEnvironnement(i, nom)) return;
        // Up to two groups after the name are skipped, with the brackets around them: they hold
        // options and code, not text. The environment is hidden whatever they say.
        Consomme(i, 2);
        return GardeEnvironnement(nom, true, 0, lue);
    case Lecture::EnvironnementCodeCrochet:
        Crochet(i, ignore);
        if (!NomEnvironnement(i, nom)) return;
        Consomme(i, 2);
        return GardeEnvironnement(nom, true, 0, lue);
    case Lecture::Minted: {
        u16string_view choisi, langage;
        const bool avecNom = Crochet(i, choisi);
        if (!Groupe(i, langage)) return;
        nom.assign(avecNom ? choisi : langage);
        if (!avecNom) nom += u"code";
        if (!EstNomEnvironnement(nom)) return;
        Consomme(i, 1);
        // The starred form first: each call writes its name into lue, and the plain name must be
        // the one that stays in the report.
        GardeEnvironnement(nom + u"*", true, 0, lue);
        return GardeEnvironnement(nom, true, 0, lue);
    }
    case Lecture::BoiteCouleur: {
        Crochet(i, ignore);
        if (!NomEnvironnement(i, nom)) return;
        lue.nom = nom;
        if (!NombreEtDefaut(i, roles)) return;
        Consomme(i, 1);
        unsigned obligatoires = 0;
        for (Role r : roles) obligatoires += r == Role::Obligatoire ? 1 : 0;
        // A box frames text, so its content is prose; the groups the user must give after its name
        // are hidden.
        return GardeEnvironnement(nom, false, obligatoires, lue);
    }
    case Lecture::BoiteCouleurSignature: {
        u16string_view signature;
        Crochet(i, ignore);
        if (!NomEnvironnement(i, nom)) return;
        lue.nom = nom;
        if (!Groupe(i, signature) || !LisSignature(signature, roles)) return;
        Consomme(i, 1);
        unsigned obligatoires = 0;
        for (Role r : roles) obligatoires += r == Role::Obligatoire ? 1 : 0;
        return GardeEnvironnement(nom, false, obligatoires, lue);
    }
    case Lecture::Theoreme:
        Etoile(i);
        Crochet(i, ignore);
        if (!NomEnvironnement(i, nom)) return;
        // `\newtheorem` has its title in braces after the name, with an optional counter on either
        // side; `\declaretheorem` has its options in the bracket read before the name.
        Consomme(i, lue.commande == u"newtheorem" ? 1 : 0);
        return GardeEnvironnement(nom, false, 0, lue);
    default:
        return;
    }
}

void Lecteur::Lis(size_t position) {
    // Nested in a definition already read, so it is part of that body and gives neither a row nor
    // a report.
    if (position < lu_) return;
    size_t i = position + 1;
    while (i < s_.size() && EstLettreAscii(s_[i])) ++i;
    const u16string_view commande = s_.substr(position + 1, i - position - 1);
    // at() relies on the first pass having listed only names of the table, and on these being
    // plain letters, which the loop above reads again in full.
    const Lecture l = Definisseurs().at(commande);
    if (l == Lecture::VerbatimCourt || l == Lecture::FinVerbatimCourt || l == Lecture::VerbatimCourtListings ||
        l == Lecture::FinVerbatimCourtListings)
        return;  // taken by the first pass
    DefinitionLue lue;
    lue.position = position;
    lue.commande.assign(commande);
    if (EstUnSigle(l)) {
        u16string_view cle, ignore;
        Crochet(i, ignore);
        if (Groupe(i, cle)) {
            lue.nom.assign(cle);
            // After the key, an acronym has its short and long forms; the other kinds have one
            // group to pass. What they hold is read by LisLesSigles.
            Consomme(i, l == Lecture::Acronyme ? 2 : 1);
        }
        lue.issue = Issue::Sigle;
    } else {
        switch (l) {
        case Lecture::NewEnvironment: case Lecture::ProvideEnvironment: case Lecture::DocumentEnvironment:
        case Lecture::NewEnviron: case Lecture::EnvironnementCode: case Lecture::EnvironnementCodeCrochet:
        case Lecture::Minted: case Lecture::BoiteCouleur: case Lecture::BoiteCouleurSignature:
        case Lecture::Theoreme:
            LisEnvironnement(i, l, lue);
            break;
        default:
            LisCommande(i, l, lue);
        }
    }
    // lu_ moves when the definition could be followed to an end. If it did not, fin keeps its
    // initial value and the definitions that follow are read as usual.
    if (lu_ > position) lue.fin = lu_;
    d_.lues.push_back(std::move(lue));
}

// ---------------------------------------------------------------------------
// Glossaries and acronyms.

class AucunConnu : public Connus {
public:
    // With no rows at all, a form is judged by what these rules know themselves, so the result
    // does not depend on a vocabulary.
    const Vocabulaire::Commande* Commande(u16string_view) const override { return nullptr; }
    const Vocabulaire::Environnement* Environnement(u16string_view) const override { return nullptr; }
};

// A form as plain text, or nothing.
bool TexteSimple(u16string_view source, const Contexte& ctx, u16string& texte) {
    Corps a(source, ctx);
    a.Analyse();
    // Each condition drops a form whose text would be incomplete: an unknown command, a formula or
    // a line break, maths out of place, or nothing shown.
    if (!a.sur || !a.texteSimple || a.mathsAuTexte || a.texte.empty()) return false;
    texte = std::move(a.texte);
    return true;
}

u16string_view Rogne(u16string_view v) {
    while (!v.empty() && EstBlanc(v.front())) v.remove_prefix(1);
    while (!v.empty() && EstBlanc(v.back())) v.remove_suffix(1);
    return v;
}

// The value of cle in a key=value list (values may be braced), or nothing.
bool Valeur(u16string_view liste, u16string_view cle, u16string_view& valeur) {
    size_t debut = 0;
    int profondeur = 0;
    for (size_t k = 0; k <= liste.size(); ++k) {
        // A comma is supposed after the end, so the last item is handled like the others and needs
        // no code of its own. Commas inside braces are passed: `name={a, b}, sort=x` has two
        // items.
        const char16_t c = k < liste.size() ? liste[k] : u',';
        if (c == u'{') ++profondeur;
        else if (c == u'}') --profondeur;
        else if (c == u',' && profondeur == 0) {
            const u16string_view paire = liste.substr(debut, k - debut);
            debut = k + 1;
            const size_t egal = paire.find(u'=');
            // The key must match whole, blanks aside, and the first item that matches gives the
            // value; `shortplural` is not taken for `short`.
            if (egal == NUL || Rogne(paire.substr(0, egal)) != cle) continue;
            valeur = Rogne(paire.substr(egal + 1));
            if (valeur.size() >= 2 && valeur.front() == u'{' && valeur.back() == u'}') {
                // Braces around the whole value only.
                int p = 0;
                bool entier = true;
                // The last brace is left out of the loop, so a count back at zero means that the
                // first one closed earlier. `{a}{b}` is then kept as it is, while `{abc}` loses
                // its braces.
                for (size_t m = 0; m + 1 < valeur.size(); ++m) {
                    if (valeur[m] == u'{') ++p;
                    else if (valeur[m] == u'}' && --p == 0) entier = false;
                }
                if (entier) valeur = valeur.substr(1, valeur.size() - 2);
            }
            return true;
        }
    }
    return false;
}

}  // namespace

// Depends on the order of the enumeration: the outcomes that give a row are declared first, up to
// this one. A new outcome must be placed on the right side of it.
bool DonneUneLigne(Issue issue) { return issue <= Issue::EnvironnementMasque; }

const char* NomIssue(Issue issue) {
    switch (issue) {
    case Issue::Arguments: return "arguments";
    case Issue::ArgumentsMasques: return "hidden arguments";
    case Issue::Alias: return "alias";
    case Issue::Remplacement: return "replacement";
    case Issue::Substitut: return "placeholder";
    case Issue::Maths: return "maths";
    case Issue::Declaration: return "declaration";
    case Issue::Masquee: return "hidden";
    case Issue::Verbatim: return "verbatim";
    case Issue::EnvironnementProse: return "prose environment";
    case Issue::EnvironnementMasque: return "hidden environment";
    case Issue::Illisible: return "not read";
    case Issue::ParametresDelimites: return "delimited parameters";
    case Issue::NomArobase: return "name with @";
    case Issue::NomReserve: return "name the filter reads itself";
    case Issue::CorpsInconnu: return "unknown body";
    case Issue::RedefinitionInconnue: return "known name, unknown body";
    case Issue::DejaDefinie: return "already defined";
    case Issue::VerbatimCourt: return "short verbatim";
    case Issue::Sigle: return "glossary entry";
    }
    return "";
}

Definitions LisLesDefinitions(u16string_view source, const Connus& connus) {
    Definitions d;
    // The first pass must be complete before anything is read, because Lecteur asks it for
    // closings well ahead of its own position.
    const Reperes r(source);
    d.verbatimsCourts = r.verbatimsCourts;
    d.code = r.code;
    // Tells a path command by the known rows alone; those the document defines are not made yet.
    const auto chemin = [&](u16string_view nom) {
        const Vocabulaire::Commande* c = connus.Commande(nom);
        return c != nullptr && c->chemin;
    };
    MetsLesCheminsEcrits(source, chemin, d.code.masquees);
    Lecteur lecteur(source, r, connus, d);
    // Both lists are sorted by position, so they are merged on the way: each short verbatim goes
    // in before the first definition that follows it, and the loop after takes those left. The
    // reports thus follow the text.
    auto court = r.courts.begin();
    for (size_t position : r.definitions) {
        while (court != r.courts.end() && court->position < position) d.lues.push_back(*court++);
        lecteur.Lis(position);
    }
    while (court != r.courts.end()) d.lues.push_back(*court++);
    return d;
}

namespace {

// The rows of ajout, then those of connu.
class ConnusDeDeux : public Connus {
public:
    // Both vocabularies are referred to and must outlive the object. On the same name the first
    // one wins.
    ConnusDeDeux(const Vocabulaire& premier, const Vocabulaire& second) : premier_(premier), second_(second) {}
    const Vocabulaire::Commande* Commande(u16string_view nom) const override {
        const Vocabulaire::Commande* c = premier_.TrouveCommande(nom);
        return c != nullptr ? c : second_.TrouveCommande(nom);
    }
    const Vocabulaire::Environnement* Environnement(u16string_view nom) const override {
        const Vocabulaire::Environnement* e = premier_.TrouveEnvironnement(nom);
        return e != nullptr ? e : second_.TrouveEnvironnement(nom);
    }

private:
    const Vocabulaire& premier_;
    const Vocabulaire& second_;
};

}  // namespace

u16string_view Substitut(size_t place) { return place >= 3 ? u"XYZ" : u"X"; }

u16string AjouteLesDefinitions(u16string_view source, const Vocabulaire& connu, Vocabulaire& ajout) {
    Definitions d;
    {
        // Rows from a source read earlier are in ajout and count as known here. Nothing is added
        // to it during the reading, so the pointers the lookups return hold; the rows are moved in
        // once it is over.
        const ConnusDeDeux connus(ajout, connu);
        d = LisLesDefinitions(source, connus);
    }
    for (Vocabulaire::Commande& c : d.commandes) ajout.Ajoute(std::move(c));
    for (Vocabulaire::Environnement& e : d.environnements) ajout.Ajoute(std::move(e));
    return d.verbatimsCourts;
}

bool EstConnuDesDefinitions(u16string_view nom) { return Savoirs().count(nom) != 0; }

Sigles LisLesSigles(u16string_view source) {
    Sigles sigles;
    const Reperes r(source);
    const AucunConnu aucun;
    // No macro of the document is taken into account: a form that uses one has an unknown command
    // and is left out.
    const Definitions vide;
    const Contexte ctx(aucun, vide);
    auto groupe = [&](size_t& i, u16string_view& contenu) {
        while (i < source.size() && EstBlanc(source[i])) ++i;
        if (i >= source.size() || source[i] != u'{') return false;
        const size_t f = r.Fermant(i);
        if (f == NUL) return false;
        contenu = source.substr(i + 1, f - i - 1);
        i = f + 1;
        return true;
    };
    auto crochet = [&](size_t& i, u16string_view& contenu) {
        size_t k = i;
        while (k < source.size() && EstBlanc(source[k])) ++k;
        if (k >= source.size() || source[k] != u'[') return false;
        const size_t f = r.Fermant(k);
        if (f == NUL) return false;
        contenu = source.substr(k + 1, f - k - 1);
        i = f + 1;
        return true;
    };
    auto garde = [&](std::map<u16string, u16string>& table, u16string_view cle, u16string_view forme) {
        u16string texte;
        cle = Rogne(cle);
        // A form that is not plain text is dropped without a trace, as is an empty key. For a key
        // given twice the last readable form stays.
        if (!cle.empty() && TexteSimple(forme, ctx, texte)) table[u16string(cle)] = std::move(texte);
    };
    for (size_t position : r.definitions) {
        size_t i = position + 1;
        while (i < source.size() && EstLettreAscii(source[i])) ++i;
        const Lecture l = Definisseurs().at(source.substr(position + 1, i - position - 1));
        u16string_view cle, court, longue, options;
        switch (l) {
        case Lecture::Acronyme:
            crochet(i, options);
            // The calls advance i one after the other, so their order is that of the source. If
            // one group is missing, neither form is kept.
            if (groupe(i, cle) && groupe(i, court) && groupe(i, longue)) {
                garde(sigles.courtes, cle, court);
                garde(sigles.longues, cle, longue);
            }
            break;
        case Lecture::Acro:
            if (!groupe(i, cle)) break;
            // The short form is optional for these commands, and the key then serves as the form
            // shown.
            if (!crochet(i, court)) court = cle;
            if (groupe(i, longue)) {
                garde(sigles.courtes, cle, court);
                garde(sigles.longues, cle, longue);
            }
            break;
        case Lecture::EntreeGlossaire:
            // The first group is the key, the second the list of settings; without a `name` in it
            // the entry gives nothing.
            if (groupe(i, cle) && groupe(i, options) && Valeur(options, u"name", court))
                garde(sigles.courtes, cle, court);
            break;
        case Lecture::AcronymeCles:
            if (!groupe(i, cle) || !groupe(i, options)) break;
            // The two forms are independent: an entry with a short form alone is kept in one table
            // and missing from the other.
            if (Valeur(options, u"short", court)) garde(sigles.courtes, cle, court);
            if (Valeur(options, u"long", longue)) garde(sigles.longues, cle, longue);
            break;
        default:
            break;
        }
    }
    return sigles;
}

}  // namespace outils
