// `filtre-latex check`: options, then read, filter, check, map back, report.
#include "verification.h"

#include <CLI/CLI.hpp>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <system_error>

#include "bilan.h"
#include "documents.h"
#include "host/utf.h"
#include "langues_source.h"
#include "outils/lecture.h"
#include "outils/lot.h"
#include "outils/projet.h"
#include "parlangue.h"
#include "rapport.h"
#include "sources.h"
#include "verificateurs.h"

namespace verification {
namespace {

using Options = OptionsVerification;

// True only when standard output took every byte; Lance hands this function to CreeRapport as the
// report's way out.
bool Ecris(std::string_view s) { return std::fwrite(s.data(), 1, s.size(), stdout) == s.size(); }

// The long stretches of a document guessed in one language that are in the
// other, each said on standard error at its first line.
void DitPassages(const Source& s, const std::vector<Passage>& passages) {
    // With no passage, Positions is not built over the text.
    if (passages.empty()) return;
    const Positions positions(s.texte);
    // A paragraph without origins is placed at offset 0, the start of the text, instead of reading
    // the front of an empty list.
    const auto ligne = [&](size_t p) {
        const Paragraphe& q = s.paragraphes[p];
        return positions.Donne(q.origines.empty() ? 0 : q.origines.front().debut).ligne;
    };
    for (const Passage& p : passages) {
        // Both ends are included: paragraphs 4 to 6 make 3.
        const size_t n = p.dernier - p.premier + 1;
        std::fprintf(stderr,
                     "filtre-latex: check: %s:%zu: %s guessed from the prose of %zu paragraph%s (to line %zu)\n",
                     s.nom.c_str(), ligne(p.premier), p.langue == "fr" ? "French" : "English", n, n > 1 ? "s" : "",
                     ligne(p.dernier));
    }
}

// The languages of s's paragraphs, its main one when it has none.
std::vector<std::string> LanguesDe(const Source& s) {
    std::vector<std::string> langues;
    // Order of first appearance is kept: fr, en_US, fr gives fr, en_US. The main language stands
    // in only when the list is empty.
    for (const std::string& l : s.langues)
        if (std::find(langues.begin(), langues.end(), l) == langues.end()) langues.push_back(l);
    if (langues.empty()) langues.push_back(s.langue);
    return langues;
}

// Whether every paragraph of s in langue is a piece of a sentence, which
// Hunspell alone reads.
bool EnMorceauxSeulement(const Source& s, const std::string& langue) {
    // Stays true when no paragraph is in langue, and the answer is then false: the main language
    // of a source without paragraphs is not taken for one made of pieces.
    bool aucun = true;
    for (size_t i = 0; i < s.langues.size(); ++i)
        if (s.langues[i] == langue) {
            // enPhrase runs parallel to langues, so one index serves both. A single paragraph that
            // is not a piece settles the answer.
            if (!s.enPhrase[i]) return false;
            aucun = false;
        }
    return !aucun;
}

// Reads every file first, so that the workers are started once for all.
// Gives the exit status of a run that must stop, nothing otherwise.
std::optional<int> LisSources(const Options& o, std::map<std::string, Reglages>& reglages,
                              std::vector<Source>& sources) {
    std::vector<std::string> erreurs;
    const std::vector<std::string> fichiers = outils::ListeEntrees(o.entrees.fichiers, o.entrees.recursif, erreurs);
    // Every bad entry is listed before the run stops, so that one run shows them all.
    for (const std::string& e : erreurs) std::fprintf(stderr, "filtre-latex: check: %s\n", e.c_str());
    if (!erreurs.empty()) return 2;
    outils::Projets projets(o.entrees.vocabulaire.projet);
    std::string erreur;
    if (!projets.Charge(fichiers, erreur)) {
        std::fprintf(stderr, "filtre-latex: check: %s\n", erreur.c_str());
        return 2;
    }
    // Printing the vocabulary is a whole run of its own: the value returned, 0 or 2, makes Lance
    // stop before any source is read or checked.
    if (o.entrees.vocabulaire.imprime) {
        if (!outils::EcrisVocabulaires(fichiers, o.entrees.codage, o.entrees.vocabulaire, projets, std::cout, erreur)) {
            std::fprintf(stderr, "filtre-latex: check: %s\n", erreur.c_str());
            return 2;
        }
        // The flush brings out a failed write while the exit status can still tell it.
        return std::cout.flush() ? 0 : 2;
    }
    std::vector<FichierDeDocument> lus;
    if (!RassembleFichiers(fichiers, o, projets, lus, erreur)) {
        std::fprintf(stderr, "filtre-latex: check: %s\n", erreur.c_str());
        return 2;
    }
    // From here sources[i] and lus[i] are the same file; the loops below rely on the shared index.
    sources.resize(lus.size());
    for (size_t i = 0; i < lus.size(); ++i) {
        const outils::Projet* projet = projets.Pour(lus[i].nom);
        // Files of one project share one Reglages, and those without a project share the one under
        // the empty key. Complete runs only when the entry is new. A std::map never moves its
        // elements, so the address kept in each source stays good while later projects are added;
        // Rapporte also uses that address as the identity of the settings.
        auto [r, nouveau] = reglages.try_emplace(projet ? projet->fichier : std::string());  // by project file
        if (nouveau && !Complete(o, projet, r->second)) return 2;
        sources[i].reglages = &r->second;
    }
    if (!PrepareSources(lus, projets, o.travailleurs, sources, erreur)) {
        std::fprintf(stderr, "filtre-latex: check: %s\n", erreur.c_str());
        return 2;
    }
    for (size_t i = 0; i < lus.size(); ++i) {
        Source& s = sources[i];
        const Options& ro = s.reglages->o;
        std::vector<Passage> passages;
        // The string is empty when the main language was not guessed; passages receives the
        // stretches found to be in the other language, which DitPassages then tells.
        const std::string devinee = AttribueLangues(s, ro.langue, lus[i].langue, DevineLangue, &passages);
        if (!devinee.empty())
            std::fprintf(stderr, "filtre-latex: check: %s: no language declared, %s guessed from its prose (--lang "
                         "sets it)\n", s.nom.c_str(), devinee == "fr" ? "French" : "English");
        DitPassages(s, passages);
        // Only the main language is held against the checker asked for: grammalecte on a source
        // whose main language is en_US ends the run with 2, before any checker has been started.
        if ((ro.verificateur == "grammalecte" && !EstFrancais(s.langue)) ||
            (ro.verificateur == "harper" && !EstAnglais(s.langue))) {
            std::fprintf(stderr, "filtre-latex: check: %s: %s checks %s only, not %s\n", s.nom.c_str(),
                         ro.verificateur == "harper" ? "Harper" : "Grammalecte",
                         ro.verificateur == "harper" ? "English" : "French", s.langue.c_str());
            return 2;
        }
    }
    return std::nullopt;
}

// Tells on standard error what the checkers left out of s, at the line of
// each paragraph; true when they left something. Throws
// ErreurVerificateur when a checker stopped.
bool Signale(const Source& s, const Positions& positions, const Incidents& incidents) {
    // Each paragraph left out is told before the throw below, so a checker that stops does not
    // hide them.
    for (const NonVerifie& n : incidents.nonVerifies) {
        const Paragraphe& p = s.paragraphes[n.paragraphe];
        const size_t ligne = positions.Donne(p.origines.empty() ? 0 : p.origines.front().debut).ligne;
        std::fprintf(stderr, "filtre-latex: check: %s:%zu: %s\n", s.nom.c_str(), ligne, n.raison.c_str());
    }
    if (!incidents.arret.empty()) throw ErreurVerificateur(s.nom + ": " + incidents.arret + "; the check stops here");
    return !incidents.nonVerifies.empty();
}

// Checks every source, in order, and hands its findings to the report;
// gives the number of findings reported, and in incomplet whether
// something was left unchecked. The checkers are started once for each
// language and settings; one that cannot be kept alive stops the run once
// the findings made are reported.
size_t Rapporte(const std::vector<Source>& sources, Rapport& rapport, Bilan& bilan, bool& incomplet) {
    // Counted over all sources before the first check, because checkers are started once and their
    // number of workers is bounded by this count. Two files of 30 and 50 French paragraphs under
    // the same settings give 80, not 30.
    std::map<std::pair<const Reglages*, std::string>, size_t> paragraphesParLangue;
    for (const Source& s : sources)
        for (const std::string& l : s.langues) ++paragraphesParLangue[{s.reglages, l}];
    // Verificateurs keeps references to the options and the word list inside Reglages, so the map
    // Lance owns must outlive this one. The set holds the same words as the list, for lookup.
    std::map<const Reglages*, std::pair<std::set<std::string>, std::unique_ptr<Verificateurs>>> parReglages;
    std::set<std::string> signalees;
    size_t total = 0;
    for (const Source& s : sources) {
        const Options& o = s.reglages->o;
        auto& [ensembleMots, verificateurs] = parReglages[s.reglages];
        // An empty pointer marks the first source seen with these settings; later ones reuse the
        // checkers and the set of words.
        if (!verificateurs) {
            ensembleMots.insert(s.reglages->mots.begin(), s.reglages->mots.end());
            verificateurs = std::make_unique<Verificateurs>(o, s.reglages->mots);
        }
        const auto nb = [&](const std::string& l) { return paragraphesParLangue[{s.reglages, l}]; };
        Incidents incidents;
        Verificateurs& lesVerificateurs = *verificateurs;  // clang before 16 captures no structured binding
        // Pieces of a sentence go to Hunspell alone, so a language met only in pieces never starts
        // its grammar checker.
        const auto pour = [&](const std::string& l, bool enPhrase) {
            return enPhrase ? lesVerificateurs.PourOrthographe(l) : lesVerificateurs.Pour(l, nb(l));
        };
        std::vector<Constatation> trouvees = VerifieChaqueLangue(o, ensembleMots, s, pour, signalees, incidents);
        // Passe comes before the count and the report, so both see the list as it leaves it. The
        // size must also be read before Ajoute, which takes the list by move.
        bilan.Passe(s.nom, s.texte, s.paragraphes.size(), trouvees);
        total += trouvees.size();
        std::vector<std::string> noms;
        // The checkers are asked for again, by the same choice as above, only to name them in the
        // report. Hunspell serving both fr and en_US is named once; a language whose checkers
        // cannot start leaves v empty and adds no name.
        for (const std::string& l : LanguesDe(s)) {
            std::vector<Verificateur*> v;
            try {
                v = EnMorceauxSeulement(s, l) ? verificateurs->PourOrthographe(l) : verificateurs->Pour(l, nb(l));
            } catch (const ErreurVerificateur&) {  // a language left unchecked, said already
            }
            for (const Verificateur* u : v)
                if (std::find(noms.begin(), noms.end(), u->Nom()) == noms.end()) noms.emplace_back(u->Nom());
        }
        rapport.Ajoute({s.nom, s.texte, &s.masques, std::move(trouvees), std::move(noms)});
        // Findings go out before Signale writes to standard error or throws, so they come ahead of
        // the message and are not held back by a stop.
        std::fflush(stdout);
        // Signale stands on the left of the || on purpose: the other way round, once incomplet is
        // true it would be skipped, and with it the messages and the throw for every later source.
        incomplet = Signale(s, Positions(s.texte), incidents) || incomplet;
    }
    return total;
}

// Each paragraph of s as the checkers read it, one a line, after its
// language and a tab: "en_US\tThe cat sleeps."
void EcrisProse(const Source& s) {
    for (size_t i = 0; i < s.paragraphes.size(); ++i) {
        // A paragraph beyond the end of langues takes the main language.
        std::string ligne = i < s.langues.size() ? s.langues[i] : s.langue;
        ligne.append("\t").append(kvo::EncodeUtf8(s.paragraphes[i].prose)).append("\n");
        Ecris(ligne);
    }
}

// LanceVerification, its errors of resources aside.
int Lance(const OptionsVerification& o) {
    if (outils::SortieStandardFermee()) {  // the findings would be lost, or go to a worker's pipe
        std::fputs("filtre-latex: check: standard output is closed\n", stderr);
        return 2;
    }
    Bilan bilan;
    // Declared before sources, which point into it, and so destroyed after them.
    std::map<std::string, Reglages> reglages;
    std::vector<Source> sources;
    if (auto code = LisSources(o, reglages, sources)) return *code;
    // Stops before the report is created or any checker is asked for; the status tells only
    // whether the output could be written.
    if (o.prose) {
        for (const Source& s : sources) EcrisProse(s);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    size_t paragraphes = 0;
    for (const Source& s : sources) paragraphes += s.paragraphes.size();
    std::string erreur;
    // A failure here ends the run before any checking, with nothing yet written to the report.
    if (!bilan.Commence(o, sources.size(), paragraphes, erreur)) {
        std::fprintf(stderr, "filtre-latex: check: %s\n", erreur.c_str());
        return 2;
    }
    const std::unique_ptr<Rapport> rapport = CreeRapport(o.format, Ecris);
    size_t total = 0;
    bool incomplet = false;
    try {
        total = Rapporte(sources, *rapport, bilan, incomplet);
        rapport->Termine();
    } catch (const ErreurVerificateur& e) {
        rapport->Termine();  // the findings made, in the formats written at the end
        std::fflush(stdout);
        bilan.Efface();
        std::fprintf(stderr, "filtre-latex: check: %s\n", e.what());
        return 3;
    }
    // Comes before total is looked at and before bilan.Termine: a run that left something
    // unchecked gives 3 with or without findings, or 2 when the output cannot be flushed.
    if (incomplet) return std::fflush(stdout) == 0 ? 3 : 2;
    if (std::fflush(stdout) != 0) {
        bilan.Efface();
        std::fputs("filtre-latex: check: error writing standard output\n", stderr);
        return 2;
    }
    if (!bilan.Termine(erreur)) {
        std::fprintf(stderr, "filtre-latex: check: %s\n", erreur.c_str());
        return 2;
    }
    // With 3 findings the status is 1, but 0 when they went to a new baseline; with none it is 0
    // either way.
    return total && o.nouvelleBase.empty() ? 1 : 0;
}

}  // namespace

int LanceVerification(const OptionsVerification& o) {
    // The setting holds for the whole process: a reader that closes our standard output also shows
    // up as a failed write, which the tests on fflush turn into status 2, instead of killing the
    // program.
    signal(SIGPIPE, SIG_IGN);  // a worker that dies is an error, not a signal
    try {
        return Lance(o);
    } catch (const std::bad_alloc&) {
        // What was already written to the buffer is pushed out ahead of the message; both handlers
        // then fall through to status 2.
        std::fflush(stdout);
        std::fputs("filtre-latex: check: out of memory\n", stderr);
    } catch (const std::system_error& e) {  // no more threads or processes
        std::fflush(stdout);
        std::fprintf(stderr, "filtre-latex: check: %s\n", e.what());
    }
    return 2;
}

// CLI11 keeps references to the fields of o and fills them while parsing, so o must outlive the
// parse and is read only after it.
CLI::App* AjouteVerification(CLI::App& app, OptionsVerification& o) {
    CLI::App* check = app.add_subcommand(
        "check",
        "Checks the prose of LaTeX files with Grammalecte, Harper and Hunspell; each finding is reported at its line and "
        "column in the source.");
    check->footer("A root FILE is checked with every file its \\input, \\include, \\subfile and \\import reach; "
                  "a part of a document with its root's language and definitions.\n"
                  "Exit status: 0 no finding (none beyond the baseline, or a baseline written), 1 findings, 2 usage "
                  "error, unreadable FILE or baseline, or out of memory, 3 a checker could not be started or did not "
                  "check every paragraph (the findings made are shown). An input not found is a warning only.");
    outils::AjouteOptionsEntrees(*check, o.entrees);
    // The option is looked up by name, so this must follow AjouteOptionsEntrees, which adds it;
    // CLI11 throws when the name is unknown.
    check->get_option("FILE")->required();
    check->add_option("--checker", o.verificateur,
                      "grammalecte (French), harper (English), hunspell or all (default: all for French and English "
                      "when their grammar checker is there, else hunspell)")
        ->check(CLI::IsMember({"grammalecte", "harper", "hunspell", "all"}));
    check->add_option("--lang", o.langue, "fr, en_US… (default: from babel or polyglossia in the document, else fr)");
    check->add_option("--dict", o.dictionnaire, "Hunspell dictionary name (default: from the language)");
    // An option bound to a vector would otherwise take the arguments that follow as further
    // values, FILE among them. With one value per use, several folders need the option repeated;
    // --disable and --enable follow the same rule.
    check->add_option("--dict-path", o.dossiersDictionnaires, "a folder to look for Hunspell dictionaries in first")
        ->allow_extra_args(false);
    check->add_option("--python", o.python,
                      "the Python that can import grammalecte (default: /usr/bin/python3, then PATH)");
    check->add_option("--words", o.fichierMots, "personal word list, one word a line, known to every checker");
    check->add_option("--disable", o.reglesCoupees, "do not report this rule (RULE or CHECKER/RULE); repeatable")
        ->allow_extra_args(false);
    check->add_option("--enable", o.reglesActivees,
                      "report this rule that is off by default: the French spacing babel adds itself; repeatable")
        ->allow_extra_args(false);
    // Zero is refused on the command line, so the field holds 0 only when the option is not given.
    check->add_option("-j,--jobs", o.travailleurs,
                      "Grammalecte and Harper worker processes, and processes for Hunspell's suggestions (default: "
                      "one per core, at most 8)")
        ->check(CLI::Range(1u, 256u));
    check->add_option("--timeout", o.delai,
                      "seconds a Grammalecte worker may take on one paragraph before it is killed (default: 60)")
        ->check(CLI::Range(0.001, 1e6));
    // The names accepted come from FORMATS, so a format added there is accepted here without a
    // second list to keep.
    check->add_option("--format", o.format,
                      "text (FILE:LINE:COLUMN: …), json (one object per line), html (one page), sarif (SARIF 2.1.0) "
                      "or github (GitHub Actions annotations)")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(FORMATS), std::end(FORMATS))));
    check->add_option("--baseline", o.base, "report only the findings not in this baseline (file, rule and covered "
                                            "text compared, not lines)")
        ->type_name("FILE");
    check->add_option("--write-baseline", o.nouvelleBase, "write every finding of the run to FILE as a baseline; exit 0")
        ->type_name("FILE");
    check->add_flag("-q,--quiet", o.silencieux, "no progress line nor summary on standard error");
    check->add_flag("--print-prose", o.prose,
                    "print each paragraph as the checkers read it, one a line after its language and a tab (fr, "
                    "en_US…), and stop");
    // The option is kept in a variable so that --no-root can exclude it: giving both is an error
    // at parsing.
    CLI::Option* racine = check->add_option(
        "--root", o.racine, "the root of every FILE: FILE is read with its preamble (default: % !TEX root, else found)");
    check->add_flag("--no-root", o.sansRacine, "read each FILE alone: no root, no input followed")->excludes(racine);
    return check;
}

}  // namespace verification
