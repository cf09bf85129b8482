// `filtre-latex check`: options, then read, filter, check, map back, report.
#include "verification.h"

#include <CLI/CLI.hpp>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "analyser/analyseur_latex.h"
#include "grammalecte.h"
#include "host/utf.h"
#include "hunspell.h"
#include "langue.h"
#include "outils/filtrage.h"
#include "outils/lecture.h"
#include "outils/lot.h"
#include "outils/projet.h"
#include "rapport.h"

namespace verification {
namespace {

using Options = OptionsVerification;

// The settings files are checked with: the command line's, completed by
// those of their project file.
struct Reglages {
    Options o;
    std::vector<std::string> mots;
};

// One file read, filtered and cut into paragraphs.
struct Source {
    std::string nom;
    std::u16string texte;
    std::vector<Paragraphe> paragraphes;
    std::string langue;
    const Reglages* reglages = nullptr;
    std::vector<std::string> reglesCoupees;  // by its `% filtre-latex: disable` lines
};

// The one place where files are read and decoded.
bool LisSource(const std::string& nom, const Options& o, const outils::Projet* projet, Source& source,
               std::string& erreur) {
    outils::Document document;
    if (!outils::LisDocument(nom, document, erreur, o.entrees.codage)) return false;
    source.nom = nom;
    source.texte = document.texte.Unites();
    outils::CommentairesMagiques directives;
    if (!outils::FiltreAvecVocabulaire(document.texte, nom, o.entrees.vocabulaire, projet,
                                       std::max(1u, std::thread::hardware_concurrency()), directives)) {
        erreur = "out of memory while filtering " + nom;
        return false;
    }
    for (const std::string& a : directives.avertissements) std::fprintf(stderr, "filtre-latex: warning: %s\n", a.c_str());
    source.reglesCoupees = std::move(directives.reglesCoupees);
    source.paragraphes = DecoupeEnParagraphes(source.texte, document.texte);
    return true;
}

bool LisMots(const std::string& chemin, std::vector<std::string>& mots) {
    std::ifstream flux(chemin);
    if (!flux) return false;
    for (std::string ligne; std::getline(flux, ligne);) {
        while (!ligne.empty() && (ligne.back() == '\r' || ligne.back() == ' ' || ligne.back() == '\t')) ligne.pop_back();
        const size_t d = ligne.find_first_not_of(" \t");
        if (d != std::string::npos) mots.push_back(ligne.substr(d));
    }
    return !flux.bad();
}

bool EstFrancais(const std::string& langue) { return langue == "fr" || langue.rfind("fr_", 0) == 0; }

// --python, else /usr/bin/python3, then python3 in each folder of PATH
// (an empty entry is the current folder), each tried once.
std::vector<std::string> Pythons(const Options& o) {
    if (!o.python.empty()) return {o.python};
    std::vector<std::string> pythons = {"/usr/bin/python3"};
    if (const char* chemin = std::getenv("PATH")) {
        const std::string_view s = chemin;
        for (size_t d = 0; d <= s.size();) {
            const size_t f = std::min(s.find(':', d), s.size());
            const std::string_view dossier = s.substr(d, f - d);
            std::string python = (dossier.empty() ? std::string(".") : std::string(dossier)) + "/python3";
            if (std::find(pythons.begin(), pythons.end(), python) == pythons.end()) pythons.push_back(std::move(python));
            d = f + 1;
        }
    }
    return pythons;
}

// The checkers for one language, started once and shared by its files.
class Verificateurs {
public:
    Verificateurs(const Options& o, const std::vector<std::string>& mots) : o_(o), mots_(mots) {}

    // Throws ErreurVerificateur when a checker asked for cannot start.
    std::vector<Verificateur*> Pour(const std::string& langue, size_t nbParagraphes) {
        auto& v = parLangue_[langue];
        if (!v.empty()) return Pointeurs(v);
        const bool francais = EstFrancais(langue);
        const std::string choix = o_.verificateur.empty() ? (francais ? "all" : "hunspell") : o_.verificateur;
        if (choix != "hunspell" && francais) {
            try {
                v.push_back(Grammalecte(nbParagraphes));
            } catch (const ErreurVerificateur& e) {
                if (!o_.verificateur.empty()) throw;
                std::fprintf(stderr, "filtre-latex: check: %s; checking spelling with Hunspell only\n", e.what());
            }
        }
        if (choix != "grammalecte") v.push_back(Hunspell(langue));
        return Pointeurs(v);
    }

private:
    std::unique_ptr<Verificateur> Grammalecte(size_t nbParagraphes) {
        OptionsGrammalecte og;
        og.pythons = Pythons(o_);
        og.script = TrouveScriptGrammalecte();
        const unsigned j = o_.travailleurs ? o_.travailleurs : std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
        og.travailleurs = static_cast<unsigned>(std::clamp<size_t>(nbParagraphes, 1, j));
        return CreeVerificateurGrammalecte(og);
    }

    std::unique_ptr<Verificateur> Hunspell(const std::string& langue) {
        const std::vector<std::string> noms = o_.dictionnaire.empty() ? DictionnairesPour(langue)
                                                                      : std::vector<std::string>{o_.dictionnaire};
        std::string aff, dic, erreur, toutes;
        for (const std::string& nom : noms) {
            if (TrouveDictionnaire(nom, o_.dossiersDictionnaires, aff, dic, erreur))
                return CreeVerificateurHunspell(aff, dic, mots_);
            toutes += (toutes.empty() ? "" : "; ") + erreur;
        }
        throw ErreurVerificateur(toutes + "; install the Hunspell dictionary package of the language (hunspell-fr, "
                                 "hunspell-en-us, hunspell-de-de…), or give --dict-path, --dict or --lang");
    }

    static std::vector<Verificateur*> Pointeurs(const std::vector<std::unique_ptr<Verificateur>>& v) {
        std::vector<Verificateur*> p;
        for (const auto& u : v) p.push_back(u.get());
        return p;
    }

    const Options& o_;
    const std::vector<std::string>& mots_;
    std::map<std::string, std::vector<std::unique_ptr<Verificateur>>> parLangue_;
};

bool EstCoupee(const Options& o, const Source& s, const Constatation& c) {
    for (const auto* regles : {&o.reglesCoupees, &s.reglesCoupees})
        for (const std::string& r : *regles)
            if (r == c.regle || r == c.verificateur + "/" + c.regle) return true;
    return false;
}

// Maps the findings back to the source and keeps those to show.
std::vector<Constatation> Garde(const Options& o, const std::set<std::string>& mots, const Source& s,
                                std::vector<Constatation> constatations) {
    std::vector<Constatation> gardees;
    for (Constatation& c : constatations) {
        if (!RameneALaSource(s.paragraphes[c.paragraphe], c.debutProse, c.finProse, c.source)) continue;
        if (EstCoupee(o, s, c) || (!c.mot.empty() && mots.count(c.mot))) continue;
        gardees.push_back(std::move(c));
    }
    return gardees;
}

// Sorted by position; a word that two checkers find unknown is shown once,
// as the first checker reports it.
void TrieSansDoublons(std::vector<Constatation>& constatations) {
    std::stable_sort(constatations.begin(), constatations.end(), [](const Constatation& a, const Constatation& b) {
        return std::tie(a.source.debut, a.source.fin) < std::tie(b.source.debut, b.source.fin);
    });
    std::set<std::pair<size_t, size_t>> motsSignales;
    std::erase_if(constatations, [&](const Constatation& c) {
        return !c.mot.empty() && !motsSignales.insert({c.source.debut, c.source.fin}).second;
    });
}

// Suggestions are asked last, only for the unknown words that are shown.
std::vector<Constatation> VerifieSource(const Options& o, const std::set<std::string>& mots, const Source& s,
                                        const std::vector<Verificateur*>& verificateurs) {
    std::vector<Constatation> toutes;
    for (Verificateur* v : verificateurs) {
        std::vector<Constatation> trouvees = Garde(o, mots, s, v->Verifie(s.paragraphes));
        toutes.insert(toutes.end(), std::make_move_iterator(trouvees.begin()), std::make_move_iterator(trouvees.end()));
    }
    TrieSansDoublons(toutes);
    for (Verificateur* v : verificateurs) {
        std::vector<Constatation*> sansSuggestion;
        for (Constatation& c : toutes)
            if (!c.mot.empty() && c.suggestions.empty() && c.verificateur == v->Nom()) sansSuggestion.push_back(&c);
        v->Suggere(sansSuggestion);
    }
    return toutes;
}

bool Ecris(const std::string& s) { return std::fwrite(s.data(), 1, s.size(), stdout) == s.size(); }

// The command line's settings, completed by those of projet: the command
// line wins, but for the rules it disables, which add to the file's. Gives
// false when the word list cannot be read.
bool Complete(const Options& o, const outils::Projet* projet, Reglages& r) {
    r.o = o;
    if (projet) {
        if (r.o.langue.empty()) r.o.langue = projet->langue;
        if (r.o.verificateur.empty()) r.o.verificateur = projet->verificateurs;
        if (r.o.fichierMots.empty()) r.o.fichierMots = projet->fichierMots;
        r.o.reglesCoupees.insert(r.o.reglesCoupees.begin(), projet->reglesCoupees.begin(), projet->reglesCoupees.end());
    }
    if (!r.o.fichierMots.empty() && !LisMots(r.o.fichierMots, r.mots)) {
        std::fprintf(stderr, "filtre-latex: check: cannot read the word list %s\n", r.o.fichierMots.c_str());
        return false;
    }
    return true;
}

// Reads every file first, so that the workers are started once for all.
// Gives the exit status of a run that must stop, nothing otherwise.
std::optional<int> LisSources(const Options& o, std::map<std::string, Reglages>& reglages,
                              std::vector<Source>& sources) {
    std::vector<std::string> erreurs;
    const std::vector<std::string> fichiers = outils::ListeEntrees(o.entrees.fichiers, o.entrees.recursif, erreurs);
    for (const std::string& e : erreurs) std::fprintf(stderr, "filtre-latex: check: %s\n", e.c_str());
    if (!erreurs.empty()) return 2;
    outils::Projets projets(o.entrees.vocabulaire.projet);
    std::string erreur;
    if (!projets.Charge(fichiers, erreur)) {
        std::fprintf(stderr, "filtre-latex: check: %s\n", erreur.c_str());
        return 2;
    }
    if (o.entrees.vocabulaire.imprime) {
        if (!outils::EcrisVocabulaires(fichiers, o.entrees.codage, o.entrees.vocabulaire, projets, std::cout, erreur)) {
            std::fprintf(stderr, "filtre-latex: check: %s\n", erreur.c_str());
            return 2;
        }
        return std::cout.flush() ? 0 : 2;
    }
    sources.resize(fichiers.size());
    for (size_t i = 0; i < fichiers.size(); ++i) {
        const outils::Projet* projet = projets.Pour(fichiers[i]);
        auto [r, nouveau] = reglages.try_emplace(projet ? projet->fichier : std::string());  // by project file
        if (nouveau && !Complete(o, projet, r->second)) return 2;
        const Options& ro = r->second.o;
        Source& s = sources[i];
        bool lue = false;
        try {
            lue = LisSource(fichiers[i], ro, projet, s, erreur);
        } catch (const std::exception&) {  // memory, most often
            erreur = outils::MessageException(std::current_exception(), fichiers[i]);
        }
        if (!lue) {
            std::fprintf(stderr, "filtre-latex: check: %s\n", erreur.c_str());
            return 2;
        }
        s.reglages = &r->second;
        const std::string detectee = DetecteLangue(kvo::EncodeUtf8(s.texte));
        s.langue = !ro.langue.empty() ? ro.langue : !detectee.empty() ? detectee : "fr";
        if (ro.verificateur == "grammalecte" && !EstFrancais(s.langue)) {
            std::fprintf(stderr, "filtre-latex: check: %s: Grammalecte checks French only, not %s\n",
                         s.nom.c_str(), s.langue.c_str());
            return 2;
        }
    }
    return std::nullopt;
}

// Checks and reports every source, in order; gives the number of findings
// shown. The checkers are started once for each language and settings.
size_t Rapporte(const std::vector<Source>& sources) {
    std::map<std::pair<const Reglages*, std::string>, size_t> paragraphesParLangue;
    for (const Source& s : sources) paragraphesParLangue[{s.reglages, s.langue}] += s.paragraphes.size();
    std::map<const Reglages*, std::pair<std::set<std::string>, std::unique_ptr<Verificateurs>>> parReglages;
    size_t total = 0;
    for (const Source& s : sources) {
        const Options& o = s.reglages->o;
        auto& [ensembleMots, verificateurs] = parReglages[s.reglages];
        if (!verificateurs) {
            ensembleMots.insert(s.reglages->mots.begin(), s.reglages->mots.end());
            verificateurs = std::make_unique<Verificateurs>(o, s.reglages->mots);
        }
        const Positions positions(s.texte);
        const auto v = verificateurs->Pour(s.langue, paragraphesParLangue[{s.reglages, s.langue}]);
        for (const Constatation& c : VerifieSource(o, ensembleMots, s, v)) {
            Ecris(o.format == "json" ? FormateJson(s.nom, positions, c) : FormateTexte(s.nom, positions, c));
            ++total;
        }
    }
    return total;
}

}  // namespace

int LanceVerification(const OptionsVerification& o) {
    signal(SIGPIPE, SIG_IGN);  // a worker that dies is an error, not a signal
    if (outils::SortieStandardFermee()) {
        std::fputs("filtre-latex: check: standard output is closed\n", stderr);
        return 2;
    }
    std::map<std::string, Reglages> reglages;
    std::vector<Source> sources;
    if (auto code = LisSources(o, reglages, sources)) return *code;
    if (o.prose) {
        for (const Source& s : sources)
            for (const Paragraphe& p : s.paragraphes) Ecris(kvo::EncodeUtf8(p.prose) + "\n");
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    size_t total = 0;
    try {
        total = Rapporte(sources);
    } catch (const ErreurVerificateur& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "filtre-latex: check: %s\n", e.what());
        return 3;
    }
    if (std::fflush(stdout) != 0) {
        std::fputs("filtre-latex: check: error writing standard output\n", stderr);
        return 2;
    }
    return total ? 1 : 0;
}

CLI::App* AjouteVerification(CLI::App& app, OptionsVerification& o) {
    CLI::App* check = app.add_subcommand(
        "check",
        "Checks the prose of LaTeX files with Grammalecte and Hunspell; each finding is reported at its line and "
        "column in the source.");
    check->footer("Exit status: 0 no finding, 1 findings, 2 usage error or unreadable file, 3 a checker could not "
                  "be started.");
    outils::AjouteOptionsEntrees(*check, o.entrees);
    check->get_option("FILE")->required();
    check->add_option("--checker", o.verificateur,
                      "grammalecte, hunspell or all (default: all for French when Grammalecte is there, else hunspell)")
        ->check(CLI::IsMember({"grammalecte", "hunspell", "all"}));
    check->add_option("--lang", o.langue, "fr, en_US… (default: from babel or polyglossia in the document, else fr)");
    check->add_option("--dict", o.dictionnaire, "Hunspell dictionary name (default: from the language)");
    check->add_option("--dict-path", o.dossiersDictionnaires, "a folder to look for Hunspell dictionaries in first")
        ->allow_extra_args(false);
    check->add_option("--python", o.python,
                      "the Python that can import grammalecte (default: /usr/bin/python3, then PATH)");
    check->add_option("--words", o.fichierMots, "personal word list, one word a line, known to every checker");
    check->add_option("--disable", o.reglesCoupees, "do not report this rule (RULE or CHECKER/RULE); repeatable")
        ->allow_extra_args(false);
    check->add_option("-j,--jobs", o.travailleurs, "Grammalecte worker processes (default: one per core, at most 8)")
        ->check(CLI::Range(1u, 256u));
    check->add_option("--format", o.format, "text (FILE:LINE:COLUMN: …) or json (one object per line)")
        ->check(CLI::IsMember({"text", "json"}));
    check->add_flag("--print-prose", o.prose, "print each paragraph as the checkers read it, one a line, and stop");
    return check;
}

}  // namespace verification
