/*
 * Chooses the checkers for a language, runs them on a source's paragraphs and reduces their
 * findings to those worth showing. Pour and PourOrthographe build a checker when its language is
 * first asked for and keep the outcome, a null included, for later calls. VerifieSource passes
 * each checker's findings through Garde, which maps them to the source and filters them, then
 * merges them in TrieSansDoublons. Suggestions are asked for only after that, for the unknown
 * words that remain.
 */
#include "verificateurs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "adresses.h"
#include "formes.h"
#include "grammalecte.h"
#include "harper.h"
#include "hunspell.h"
#include "langue.h"
#include "masquees.h"
#include "non_fermees.h"
#include "repos.h"
#include "typographie.h"

namespace verification {
namespace {

// --python, else /usr/bin/python3, then python3 in each folder of PATH
// (an empty entry is the current folder), each tried once.
std::vector<std::string> Pythons(const OptionsVerification& o) {
    // A Python given by the user is the only candidate: there is no falling back to the others.
    if (!o.python.empty()) return {o.python};
    std::vector<std::string> pythons = {"/usr/bin/python3"};
    if (const char* chemin = std::getenv("PATH")) {
        const std::string_view s = chemin;
        for (size_t d = 0; d <= s.size();) {
            // "/a::/b" gives /a/python3, ./python3 and /b/python3. The min() ends the last entry
            // at the end of PATH, and d = f + 1 then leaves the loop; a PATH set but empty counts
            // as one empty entry.
            const size_t f = std::min(s.find(':', d), s.size());
            const std::string_view dossier = s.substr(d, f - d);
            std::string python = (dossier.empty() ? std::string(".") : std::string(dossier)) + "/python3";
            if (std::find(pythons.begin(), pythons.end(), python) == pythons.end()) pythons.push_back(std::move(python));
            d = f + 1;
        }
    }
    return pythons;
}

// -j, else one per core, at most 8.
unsigned Travailleurs(const OptionsVerification& o) {
    // hardware_concurrency() may give 0 when the count is unknown, hence the max with 1; 16 cores
    // give 8.
    return o.travailleurs ? o.travailleurs : std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
}

bool Nomme(const std::vector<std::string>& regles, const Constatation& c) {
    // A rule is named alone, for whichever checker has it, or with its checker:
    // "harper/Capitalization".
    for (const std::string& r : regles)
        if (r == c.regle || r == c.verificateur + "/" + c.regle) return true;
    return false;
}

// Disabled, or one of the French spacing rules where babel spaces itself
// and the rule is not enabled.
bool EstCoupee(const OptionsVerification& o, const Source& s, const Constatation& c) {
    // Tested before the enabled rules, so that a rule both disabled and enabled stays off.
    if (Nomme(o.reglesCoupees, c) || Nomme(s.reglesCoupees, c)) return true;
    return c.verificateur == "grammalecte" && EstRegleEspacementFrancais(c.regle, s.espacementFrancais) &&
           !Nomme(o.reglesActivees, c);
}

using Adresses = std::vector<std::vector<Etendue>>;  // per paragraph

// A finding wholly on a URL, a path, an e-mail address or an identifier,
// the blanks at its ends aside (" ." before ".tex").
bool SurUneAdresse(const Paragraphe& p, const std::vector<Etendue>& adresses, const Constatation& c) {
    // A finding may end past the prose; it is cut there before the prose is read.
    size_t debut = c.debutProse, fin = std::min(c.finProse, p.prose.size());
    while (debut < fin && p.prose[debut] == u' ') ++debut;
    while (fin > debut && p.prose[fin - 1] == u' ') --fin;
    // The finding must lie within a single address: one that merely overlaps it, or runs on into
    // the next word, is kept.
    for (const Etendue& a : adresses)
        if (a.debut <= debut && fin <= a.fin) return true;
    return false;
}

// A spelling finding on a roman numeral or a letter's ordinal; or, when
// Hunspell reads the paragraph too, another checker's on a word of
// inclusive writing or a piece of one: Hunspell judges such a word whole,
// by its parts.
bool SurUneFormeAdmise(const Paragraphe& p, const Constatation& c, bool hunspell) {
    // An empty mot marks a finding that is not about an unknown word. The bound on finProse keeps
    // the reads below inside the prose.
    if (c.mot.empty() || c.finProse > p.prose.size()) return false;
    const std::u16string_view mot = std::u16string_view(p.prose).substr(c.debutProse, c.finProse - c.debutProse);
    if (EstChiffreRomain(mot) || EstOrdinalDUneLettre(mot)) return true;
    if (!hunspell || c.verificateur == "hunspell") return false;
    // A checker may cut the word at POINT_MEDIAN, so the units next to the finding count as well.
    // In "étudiant·e" the dot is unit 8: a finding on [0, 8) has it just after, one on [9, 10)
    // just before.
    const bool avant = c.debutProse > 0 && p.prose[c.debutProse - 1] == POINT_MEDIAN;
    const bool apres = c.finProse < p.prose.size() && p.prose[c.finProse] == POINT_MEDIAN;
    return avant || apres || mot.find(POINT_MEDIAN) != mot.npos;
}

// The capital asked for at the start of a paragraph that is a list item
// (Grammalecte's rule, Harper's at the item's first word): an item may go
// on its list's lead-in ("sont :" then "les formats…").
bool MajusculeDItem(const Paragraphe& p, const Constatation& c) {
    if (!p.item) return false;
    return (c.verificateur == "grammalecte" && c.regle == "majuscule_début_paragraphe") ||
           (c.verificateur == "harper" && c.regle == "Capitalization" && c.debutProse == 0);
}

}  // namespace

// Needs only the paragraph, its own addresses and the finding's place in the prose, neither the
// options nor c.source, so it can run before the finding is mapped to the source.
bool EstEcartee(const Paragraphe& p, const std::vector<Etendue>& adresses, const Constatation& c, bool hunspell) {
    return SurUneAdresse(p, adresses, c) || SurUneFormeAdmise(p, c, hunspell) || MajusculeDItem(p, c);
}

namespace {

// Maps the findings back to the source and keeps those to show.
std::vector<Constatation> Garde(const OptionsVerification& o, const std::set<std::string>& mots, const Source& s,
                                const Adresses& adresses, bool hunspell, std::vector<Constatation> constatations) {
    std::vector<Constatation> gardees;
    for (Constatation& c : constatations) {
        if (EstEcartee(s.paragraphes[c.paragraphe], adresses[c.paragraphe], c, hunspell)) continue;
        // Sets c.source, on which the sorting and the search for duplicates rest; a finding that
        // cannot be mapped is dropped.
        if (!RameneALaSource(s.paragraphes[c.paragraphe], c.debutProse, c.finProse, c.source)) continue;
        // The word must be in mots exactly as the checker reported it; a finding without a word is
        // not concerned.
        if (EstCoupee(o, s, c) || (!c.mot.empty() && mots.count(c.mot))) continue;
        // Last, so that the sentence is looked up only when something is masked and the finding
        // has passed the other tests.
        if (!o.masquees.empty() &&
            EstMasquee(o.masquees, c, PhraseDe(s.paragraphes[c.paragraphe].prose, c.debutProse, c.finProse)))
            continue;
        gardees.push_back(std::move(c));
    }
    return gardees;
}

// Ranges are half-open: [3, 5) and [5, 8) touch without overlapping, while [0, 8) for l’écolle and
// [2, 8) for écolle overlap.
bool SeChevauchent(const Etendue& a, const Etendue& b) { return a.debut < b.fin && b.debut < a.fin; }

// An unknown word already reported at the same span, or by another
// checker as an unknown word on a span that overlaps it (l’écolle and
// écolle), is the same finding.
bool EstDoublon(const Constatation& deja, const Constatation& c) {
    // Not symmetric: c must be an unknown word, but at the same span deja may be a finding of any
    // kind. A grammar finding is thus never dropped as a duplicate, even where a spelling one is
    // already kept.
    if (c.mot.empty() || deja.paragraphe != c.paragraphe) return false;
    if (deja.source == c.source) return true;
    return !deja.mot.empty() && deja.verificateur != c.verificateur && SeChevauchent(deja.source, c.source);
}

}  // namespace

void TrieSansDoublons(std::vector<Constatation>& constatations) {
    // The first finding of a pair is the one kept, so the order decides: the earlier start wins
    // (l’écolle before écolle), then the shorter span. For equal spans the stable sort keeps the
    // order of arrival, that of the checkers in VerifieSource.
    std::stable_sort(constatations.begin(), constatations.end(), [](const Constatation& a, const Constatation& b) {
        return std::tie(a.source.debut, a.source.fin) < std::tie(b.source.debut, b.source.fin);
    });
    std::vector<Constatation> gardees;
    for (Constatation& c : constatations) {
        bool doublon = false;
        // A paragraph's findings on one word are together: those of a note
        // inside its sentence lie outside the word.
        for (size_t k = gardees.size(); !doublon && k > 0 && gardees[k - 1].paragraphe == c.paragraphe; --k)
            doublon = EstDoublon(gardees[k - 1], c);
        if (!doublon) gardees.push_back(std::move(c));
    }
    constatations = std::move(gardees);
}

// The underscore is part of the test so that "fr_CA" is French but a code such as "frr" is not.
bool EstFrancais(const std::string& langue) { return langue == "fr" || langue.rfind("fr_", 0) == 0; }

bool EstAnglais(const std::string& langue) { return langue == "en" || langue.rfind("en_", 0) == 0; }

std::string Verificateurs::Choix(const std::string& langue) const {
    // The user's choice holds for every language, even one that the checker chosen does not read;
    // Pour sorts that out.
    if (!o_.verificateur.empty()) return o_.verificateur;
    return EstFrancais(langue) || EstAnglais(langue) ? "all" : "hunspell";
}

// The pointers returned belong to the two maps, not to the caller. nbParagraphes matters only in
// the first call for a language, when it bounds the number of workers.
std::vector<Verificateur*> Verificateurs::Pour(const std::string& langue, size_t nbParagraphes) {
    auto it = grammaire_.find(langue);
    if (it == grammaire_.end()) {
        const bool francais = EstFrancais(langue), anglais = EstAnglais(langue);
        const std::string choix = Choix(langue);
        std::unique_ptr<Verificateur> g;
        // The checker must fit the language as well as the choice: "harper" for "fr" starts
        // nothing here, and no Hunspell either, so the list comes back empty.
        if ((choix == "all" || choix == (francais ? "grammalecte" : "harper")) && (francais || anglais)) {
            try {
                g = francais ? Grammalecte(nbParagraphes) : Harper(langue, nbParagraphes);
            } catch (const ErreurVerificateur& e) {
                // With a checker asked for by name the failure goes to the caller, and nothing is
                // stored. Otherwise the null is stored below, so that the message is printed once
                // per language and the start is not tried again.
                if (!o_.verificateur.empty()) throw;
                std::fprintf(stderr, "filtre-latex: check: %s; checking spelling with Hunspell only\n", e.what());
            }
        }
        it = grammaire_.emplace(langue, std::move(g)).first;
    }
    std::vector<Verificateur*> v = PourOrthographe(langue);
    // In front of Hunspell: when both report the same span, TrieSansDoublons then keeps the
    // grammar checker's finding.
    if (it->second) v.insert(v.begin(), it->second.get());
    return v;
}

std::vector<Verificateur*> Verificateurs::PourOrthographe(const std::string& langue) {
    auto it = orthographe_.find(langue);
    if (it == orthographe_.end()) {
        const std::string choix = Choix(langue);
        // A null records that the choice leaves Hunspell out. When Hunspell() throws, nothing is
        // stored and a later call tries again.
        it = orthographe_.emplace(langue, choix == "all" || choix == "hunspell" ? Hunspell(langue) : nullptr).first;
    }
    if (!it->second) return {};
    return {it->second.get()};
}

std::unique_ptr<Verificateur> Verificateurs::Grammalecte(size_t nbParagraphes) {
    OptionsGrammalecte og;
    og.pythons = Pythons(o_);
    og.script = TrouveScriptGrammalecte();
    // No more workers than paragraphs, and at least one: with 8 allowed, 3 paragraphs give 3, 500
    // give 8 and none gives 1. Travailleurs() is never 0, as clamp needs its upper bound not below
    // the lower.
    og.travailleurs = static_cast<unsigned>(std::clamp<size_t>(nbParagraphes, 1, Travailleurs(o_)));
    // Seconds to milliseconds, multiplied before the cast so that a fraction is not lost: 0.25
    // gives 250.
    og.delai = std::chrono::milliseconds(static_cast<long long>(o_.delai * 1000));
    return CreeVerificateurGrammalecte(og);
}

std::unique_ptr<Verificateur> Verificateurs::Harper(const std::string& langue, size_t nbParagraphes) {
    OptionsHarper oh;
    oh.node = TrouveNode();
    oh.script = TrouveScriptHarper();
    oh.dossier = TrouveDossierHarper();
    oh.dialecte = DialecteHarper(langue);
    oh.travailleurs = static_cast<unsigned>(std::clamp<size_t>(nbParagraphes, 1, Travailleurs(o_)));
    oh.delai = std::chrono::milliseconds(static_cast<long long>(o_.delai * 1000));
    if (!o_.reposHarper) return CreeVerificateurHarper(oh);
    // The lambda holds its own copy of oh, as it may be called after this function has returned.
    return MetsAuRepos([oh] { return CreeVerificateurHarper(oh); }, std::chrono::seconds(o_.reposHarper));
}

std::unique_ptr<Verificateur> Verificateurs::Hunspell(const std::string& langue) {
    // A dictionary given by the user replaces the language's list, whatever the language.
    const std::vector<std::string> noms = o_.dictionnaire.empty() ? DictionnairesPour(langue)
                                                                  : std::vector<std::string>{o_.dictionnaire};
    std::string aff, dic, erreur, toutes;
    for (const std::string& nom : noms) {
        // The first dictionary found is used. The errors of those before it are shown only when
        // none is found, joined by "; ".
        if (TrouveDictionnaire(nom, o_.dossiersDictionnaires, aff, dic, erreur))
            return CreeVerificateurHunspell(aff, dic, mots_, Travailleurs(o_));
        toutes += (toutes.empty() ? "" : "; ") + erreur;
    }
    throw ErreurVerificateur(toutes + "; install the Hunspell dictionary package of the language (hunspell-fr, "
                             "hunspell-en-us, hunspell-de-de…), or give --dict-path, --dict or --lang");
}

// With incidents null, a paragraph left unchecked or a checker that stopped becomes an exception
// and the findings are lost; otherwise both are reported there and the findings returned.
std::vector<Constatation> VerifieSource(const OptionsVerification& o, const std::set<std::string>& mots, const Source& s,
                                        const std::vector<Verificateur*>& verificateurs, Incidents* incidents) {
    // One entry per paragraph, empty ones included, since Garde looks them up by the paragraph's
    // index.
    Adresses adresses;
    for (const Paragraphe& p : s.paragraphes) adresses.push_back(TrouveAdresses(p.prose));
    // Settled before any checker runs, since Hunspell's presence changes which findings of the
    // others are kept, and the others may come before it.
    const bool hunspell = std::any_of(verificateurs.begin(), verificateurs.end(),
                                      [](const Verificateur* v) { return std::string_view(v->Nom()) == "hunspell"; });
    std::vector<Constatation> toutes;
    for (Verificateur* v : verificateurs) {
        std::vector<Constatation> trouvees = Garde(o, mots, s, adresses, hunspell, v->Verifie(s.paragraphes));
        toutes.insert(toutes.end(), std::make_move_iterator(trouvees.begin()), std::make_move_iterator(trouvees.end()));
    }
    TrieSansDoublons(toutes);
    Incidents tous;
    for (Verificateur* v : verificateurs) {
        // Pointers into toutes, which must not grow or be reordered until Suggere has filled them
        // in.
        std::vector<Constatation*> sansSuggestion;
        for (Constatation& c : toutes)
            if (!c.mot.empty() && c.suggestions.empty() && c.verificateur == v->Nom()) sansSuggestion.push_back(&c);
        v->Suggere(sansSuggestion);
        // Read once both Verifie and Suggere have run.
        const Incidents& i = v->DonneIncidents();
        tous.nonVerifies.insert(tous.nonVerifies.end(), i.nonVerifies.begin(), i.nonVerifies.end());
        // The first checker in the list that stopped gives the reason.
        if (tous.arret.empty()) tous.arret = i.arret;
    }
    // Brings the checkers' lists together by paragraph; for the same paragraph the checkers' order
    // stays.
    std::stable_sort(tous.nonVerifies.begin(), tous.nonVerifies.end(),
                     [](const NonVerifie& a, const NonVerifie& b) { return a.paragraphe < b.paragraphe; });
    if (!incidents && !tous.nonVerifies.empty()) throw ErreurVerificateur(tous.nonVerifies.front().raison);
    if (!incidents && !tous.arret.empty()) throw ErreurVerificateur(tous.arret);
    if (incidents) *incidents = std::move(tous);
    // Added last: these pass through neither the filters nor the search for duplicates, and toutes
    // may now grow, as the pointers into it are no longer used.
    AjouteNonFermees(s.texte, s.nonFermees, toutes);
    return toutes;
}

}  // namespace verification
