// The project file: found from the document's folder upwards, read with toml++.
#include "projet.h"
#include "code_protege.h"
#include "sigles.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <optional>
#include <ostream>
#include <system_error>
#include <tuple>
#include <unordered_set>

#include "filtrage.h"
#include "lecture.h"
#include "vocabulaire/definitions.h"
#include "vocabulaire/environnements_code.h"
#include "vocabulaire/fourni.h"
#include "vocabulaire/inconnues.h"
#include "vocabulaire/lecture.h"
#include "vocabulaire/lecture_toml.h"
#include "vocabulaire/recherche.h"

namespace outils {
namespace {

// Carries no position of its own: ChoisisVerificateurs returns it bare, and LisVerificateurs has
// Echoue put the place in the file before it.
constexpr const char* ATTENDU_VERIFICATEURS = "checkers: \"grammalecte\", \"harper\", \"hunspell\", \"all\" or a list of them";

bool EstVerificateur(std::string_view s) {
    return s == "grammalecte" || s == "harper" || s == "hunspell" || s == "all";
}

namespace fs = std::filesystem;

// Returns false whatever it is given, so that a reader can report a fault and give up in one
// statement: return Echoue(...).
bool Echoue(std::string& erreur, const std::string& fichier, const toml::source_region& r, const std::string& message) {
    erreur = Situe(fichier, r) + message;
    return false;
}

// "grammalecte", "harper", "hunspell" or "all", from a string or a list of
// them.
bool LisVerificateurs(const toml::node& n, const std::string& fichier, std::string& choix, std::string& erreur) {
    // A string gives one name, not checked here. Each item of a list is checked at once, so that
    // the error points at the item and not at the whole list. A value of another type, like an
    // empty list, leaves noms empty, which ChoisisVerificateurs refuses.
    std::vector<std::string> noms;
    if (const auto* s = n.as_string()) noms.push_back(s->get());
    if (const auto* liste = n.as_array()) {
        for (const toml::node& e : *liste) {
            const auto* s = e.as_string();
            if (!s || !EstVerificateur(s->get())) return Echoue(erreur, fichier, e.source(), ATTENDU_VERIFICATEURS);
            noms.push_back(s->get());
        }
    }
    // An empty choix means failure. ["harper", "hunspell"] gives "all"; ["grammalecte", "harper"]
    // gives nothing, and the reason is then written again with the position of the value before
    // it.
    choix = ChoisisVerificateurs(noms, erreur);
    const std::string raison = erreur;
    return !choix.empty() || Echoue(erreur, fichier, n.source(), raison);
}

// Appends to regles without checking that a rule exists. An empty list is accepted, an empty name
// is not; on failure, the names read before the bad one stay in regles.
bool LisRegles(const toml::node& n, const std::string& fichier, std::vector<std::string>& regles, std::string& erreur) {
    constexpr const char* ATTENDU = "disable: a list of rule names (RULE or CHECKER/RULE)";
    const auto* liste = n.as_array();
    if (!liste) return Echoue(erreur, fichier, n.source(), ATTENDU);
    for (const toml::node& e : *liste) {
        const auto* s = e.as_string();
        if (!s || s->get().empty()) return Echoue(erreur, fichier, e.source(), ATTENDU);
        regles.push_back(s->get());
    }
    return true;
}

// [[hide]]: tables of a rule and a sentence.
bool LisMasquees(const toml::node& n, const std::string& fichier, std::vector<std::pair<std::string, std::string>>& m,
                 std::string& erreur) {
    constexpr const char* ATTENDU = "hide: tables of a rule and a sentence ([[hide]] rule = \"…\" sentence = \"…\")";
    // [[hide]] gives an array of tables, even when it is written once. A single [hide] gives a
    // table, not an array, and is refused here.
    const auto* liste = n.as_array();
    if (!liste) return Echoue(erreur, fichier, n.source(), ATTENDU);
    for (const toml::node& e : *liste) {
        const auto* t = e.as_table();
        const auto* regle = t ? t->get_as<std::string>("rule") : nullptr;
        const auto* phrase = t ? t->get_as<std::string>("sentence") : nullptr;
        // The order of the tests matters: when e is not a table, regle is null and t->size() is
        // never reached. The size of 2 refuses a table with a third key, such as a misspelt
        // option. The sentence may be empty, the rule may not.
        if (!regle || !phrase || regle->get().empty() || t->size() != 2)
            return Echoue(erreur, fichier, e.source(), ATTENDU);
        m.emplace_back(regle->get(), phrase->get());
    }
    return true;
}

// Tells a group that can change something from one that is merely there: a project file that sets
// only the language has no rows.
bool ADesLignes(const Vocabulaire& v) { return !v.Commandes().empty() || !v.Environnements().empty(); }

// The rows of groupe that no later group of plus tard replaces.
Vocabulaire SansLesRemplacees(const Vocabulaire& groupe, const std::vector<const Vocabulaire*>& plusTard) {
    Vocabulaire reste;
    // trouve is given each later group and looks up one name of one kind, so that a command never
    // hides an environment of the same name. The pointers of plusTard must not be null.
    const auto remplacee = [&](auto trouve) {
        for (const Vocabulaire* v : plusTard)
            if (trouve(*v)) return true;
        return false;
    };
    for (const Vocabulaire::Commande& c : groupe.Commandes())
        if (!remplacee([&](const Vocabulaire& v) { return v.TrouveCommande(c.nom) != nullptr; })) reste.Ajoute(c);
    for (const Vocabulaire::Environnement& e : groupe.Environnements())
        if (!remplacee([&](const Vocabulaire& v) { return v.TrouveEnvironnement(e.nom) != nullptr; })) reste.Ajoute(e);
    return reste;
}

// Built at the first call, then kept until the program ends, so that the pointers to rows handed
// out by ConnusHorsDocument stay valid. The initialisation of a local static is also guarded when
// several threads come first at once.
const Vocabulaire& Integre() {
    static const Vocabulaire integre = Vocabulaire::Integre();
    return integre;
}

// What the bodies of a document's macros are read in: the project file's
// rows, then the bundled ones, then the built-in tables.
class ConnusHorsDocument : public Connus {
public:
    // Keeps the addresses and copies nothing: both vocabularies must outlive the object. projet
    // may be null, fourni may not.
    ConnusHorsDocument(const Vocabulaire* projet, const Vocabulaire& fourni) : projet_(projet), fourni_(fourni) {}
    const Vocabulaire::Commande* Commande(std::u16string_view nom) const override {
        // The first group that has the name wins: a row of the project file for \foo hides the
        // bundled row for \foo, and the built-in table is asked only when both others know
        // nothing.
        const Vocabulaire::Commande* c = projet_ ? projet_->TrouveCommande(nom) : nullptr;
        if (!c) c = fourni_.TrouveCommande(nom);
        return c ? c : Integre().TrouveCommande(nom);
    }
    const Vocabulaire::Environnement* Environnement(std::u16string_view nom) const override {
        const Vocabulaire::Environnement* e = projet_ ? projet_->TrouveEnvironnement(nom) : nullptr;
        if (!e) e = fourni_.TrouveEnvironnement(nom);
        return e ? e : Integre().TrouveEnvironnement(nom);
    }

private:
    const Vocabulaire* projet_;
    const Vocabulaire& fourni_;
};

// The names the filter can look up in a text, as it reads them: after each
// backslash the ASCII letters that follow, or the one code unit that is not
// one; the names in the braces right after \begin and \end (a star between).
// Each is given to commande or environnement, as often as it is met.
template <typename FCommande, typename FEnvironnement>
void PourLesNomsCherches(std::u16string_view s, FCommande commande, FEnvironnement environnement) {
    using namespace std::string_view_literals;  // a literal's length known, not counted at each name
    const auto lettre = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    // i is on a backslash at each turn. One that ends the text names nothing, and stops the loop.
    for (size_t i = TrouveUnite(s, 0, u'\\'); i != std::u16string_view::npos && i + 1 < s.size();
         i = TrouveUnite(s, i, u'\\')) {
        size_t j = i + 1;
        if (!lettre(s[j])) {
            // Both units are passed over together. In \\begin{x}, the first backslash takes the
            // second as its name, so that "begin" is then plain text and x is not looked up as an
            // environment.
            commande(s.substr(j, 1));
            i = j + 1;
            continue;
        }
        while (j < s.size() && lettre(s[j])) ++j;
        const std::u16string_view nom = s.substr(i + 1, j - i - 1);
        commande(nom);
        // The search goes on right after the name, not after the braces, so that a command written
        // inside them is met too, and an unclosed brace hides nothing of what follows.
        i = j;
        if (nom != u"begin"sv && nom != u"end"sv) continue;
        // \begin*{foo} gives the command "begin", then the environment "foo". No blank is skipped:
        // \begin {foo} gives the command alone.
        if (j < s.size() && s[j] == u'*') ++j;
        if (j >= s.size() || s[j] != u'{') continue;
        const size_t f = s.find(u'}', j);
        if (f != std::u16string_view::npos) environnement(s.substr(j + 1, f - j - 1));
    }
}

// Checks the form only, not that the language exists: "fr", "en_US" and "de-DE" pass, "" and "fr
// FR" do not. The cast is needed because std::isalnum is undefined for a negative char, which a
// byte of UTF-8 can be.
bool EstCodeLangue(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

// Brings any list of names down to one word. An empty result means failure, with the reason in
// erreur; on success erreur is left as it was. Flags rather than counts make order and repeats
// indifferent: harper given twice is still "harper".
std::string ChoisisVerificateurs(const std::vector<std::string>& noms, std::string& erreur) {
    bool grammalecte = false, harper = false, hunspell = false;
    for (const std::string& nom : noms) {
        if (!EstVerificateur(nom)) {
            erreur = ATTENDU_VERIFICATEURS;
            return {};
        }
        const bool tous = nom == "all";
        grammalecte = grammalecte || tous || nom == "grammalecte";
        harper = harper || tous || nom == "harper";
        hunspell = hunspell || tous || nom == "hunspell";
    }
    if (noms.empty()) {
        erreur = ATTENDU_VERIFICATEURS;
        return {};
    }
    // The result is a single word, and none of those returned below stands for these two without
    // hunspell, so the pair is refused rather than widened silently.
    if (grammalecte && harper && !hunspell) {
        erreur = "checkers: grammalecte and harper go with hunspell (or \"all\")";
        return {};
    }
    if (noms.size() == 1) return noms[0];
    // At least one flag is set by now, so the last branch can only be harper. With hunspell, any
    // companion gives "all": grammalecte and hunspell make "all", hunspell named twice stays
    // "hunspell".
    return hunspell ? (grammalecte || harper ? "all" : "hunspell") : grammalecte ? "grammalecte" : "harper";
}

// Fills projet key by key. On failure it keeps what was read before the fault, so the caller must
// drop it.
bool LisProjet(std::string_view texte, const std::string& fichier, Projet& projet, std::string& erreur) {
    toml::parse_result lu = toml::parse(texte, fichier);
    if (!lu) return Echoue(erreur, fichier, lu.error().source(), std::string(lu.error().description()));
    const toml::table& table = lu.table();
    projet.fichier = fichier;
    // In the order of the file, so that the first fault is the one reported.
    std::vector<std::pair<const toml::key*, const toml::node*>> cles;
    // Pointers into the table owned by lu, which lives until the function returns. toml++ walks a
    // table in the order of its keys' names: without the sort, a fault in checkers would be
    // reported before one in words written higher up.
    for (const auto& [cle, valeur] : table) cles.emplace_back(&cle, &valeur);
    std::sort(cles.begin(), cles.end(), [](const auto& a, const auto& b) {
        const toml::source_position &pa = a.first->source().begin, &pb = b.first->source().begin;
        return std::tie(pa.line, pa.column) < std::tie(pb.line, pb.column);
    });
    for (const auto& [c, v] : cles) {
        const toml::key& cle = *c;
        const toml::node& valeur = *v;
        const std::string_view nom = cle.str();
        if (nom == "language") {
            const auto* s = valeur.as_string();
            if (!s || !EstCodeLangue(s->get()))
                return Echoue(erreur, fichier, valeur.source(), "language: a language code such as \"fr\" or \"en_US\"");
            projet.langue = s->get();
        } else if (nom == "checkers") {
            if (!LisVerificateurs(valeur, fichier, projet.verificateurs, erreur)) return false;
        } else if (nom == "disable") {
            if (!LisRegles(valeur, fichier, projet.reglesCoupees, erreur)) return false;
        } else if (nom == "hide") {
            if (!LisMasquees(valeur, fichier, projet.masquees, erreur)) return false;
        } else if (nom == "words") {
            const auto* s = valeur.as_string();
            if (!s || s->get().empty())
                return Echoue(erreur, fichier, valeur.source(), "words: the path of a word list, one word a line");
            // A relative path starts from the folder of the project file, not from the current
            // one: in /these/projet.toml, "mots/fr.txt" becomes /these/mots/fr.txt. Whether the
            // list exists is not checked here.
            const fs::path chemin(s->get());
            projet.fichierMots = chemin.is_absolute() ? chemin.string() : (fs::path(fichier).parent_path() / chemin).string();
        } else if (nom == "guess_commands") {
            const auto* b = valeur.as_boolean();
            if (!b) return Echoue(erreur, fichier, valeur.source(), "guess_commands: true or false");
            projet.devine = b->get();
        } else if (nom != "command" && nom != "environment") {
            // An unknown key is an error, so that a misspelt one is not silently without effect.
            // The position is that of the key, since the value is not at fault.
            return Echoue(erreur, fichier, cle.source(),
                          "unknown key '" + std::string(nom) +
                              "' (known: language, checkers, disable, words, guess_commands, [[hide]], "
                              "[command.NAME], [environment.NAME])");
        }
    }
    // The loop only let command and environment through; their rows are read here from the whole
    // table. A fault in a row is thus reported only once every other key has passed, wherever it
    // stands in the file.
    return LisLignesVocabulaire(table, fichier, projet.vocabulaire, erreur);
}

bool ChargeProjet(const std::string& chemin, Projet& projet, std::string& erreur) {
    std::string octets;
    if (!LisOctets(chemin, octets, erreur)) return false;
    return LisProjet(octets, chemin, projet, erreur);
}

// The nearest file wins: the search stops at the first one met on the way up, and files higher up
// are neither read nor merged.
std::optional<fs::path> TrouveFichierProjet(const fs::path& dossier) {
    std::error_code ec;
    // Each ".." must be resolved before climbing, since parent_path only cuts the last part: from
    // /a/b/.. it would give /a/b, which is further down. The path is resolved as text, without
    // following symbolic links.
    fs::path d = fs::absolute(dossier, ec).lexically_normal();
    if (ec) return std::nullopt;
    for (;;) {
        const fs::path candidat = d / NOM_FICHIER_PROJET;
        // A missing file, a folder of that name or a place that cannot be read all give false, and
        // the search goes on one folder up.
        if (fs::is_regular_file(candidat, ec)) return candidat;
        if (!d.has_relative_path()) return std::nullopt;  // the root
        fs::path parent = d.parent_path();
        // Guards against a path that is its own parent, on which the loop would never end.
        if (parent == d) return std::nullopt;
        d = std::move(parent);
    }
}

// sansConfig wins over a named file, which wins over the search. A document left without a project
// is no error: it simply gets no entry, and Pour gives null for it.
bool Projets::Charge(const std::vector<std::string>& documents, std::string& erreur) {
    if (options_.sansConfig) return true;
    const auto lis = [&](const std::string& chemin) -> const Projet* {
        // Each file is read once and shared by its documents. The project sits behind a
        // unique_ptr, so its address, kept in parDocument_, does not move when parFichier_ grows.
        auto& p = parFichier_[chemin];
        if (!p) {
            p = std::make_unique<Projet>();
            if (!ChargeProjet(chemin, *p, erreur)) {
                // Without this, the half-read project would stay in the map and a later call would
                // take it for a loaded one. p refers to the erased entry and must not be used
                // afterwards.
                parFichier_.erase(chemin);
                return nullptr;
            }
        }
        return p.get();
    };
    if (!options_.config.empty()) {
        const Projet* p = lis(options_.config);
        if (!p) return false;
        for (const std::string& d : documents) parDocument_[d] = p;
        return true;
    }
    // Remembers the search for each folder, an empty optional meaning that nothing was found: a
    // hundred chapters in one folder cost one climb.
    std::map<fs::path, std::optional<fs::path>> parDossier;
    for (const std::string& d : documents) {
        if (parDocument_.count(d)) continue;
        std::error_code ec;
        // Standard input has no folder, so its search starts from the current one. The folder is
        // not normalised here: x and x/../x are searched separately, but lead to the same path and
        // so to one shared project.
        const fs::path dossier = d == "-" ? fs::current_path(ec) : fs::absolute(d, ec).parent_path();
        auto [it, nouveau] = parDossier.try_emplace(dossier);
        if (nouveau) it->second = TrouveFichierProjet(dossier);
        if (!it->second) continue;
        const Projet* p = lis(it->second->string());
        if (!p) return false;
        parDocument_[d] = p;
    }
    return true;
}

// The order of the steps matters: the definitions are read first, the guesses need to know them,
// the composition needs both, and the acronyms are looked for with the vocabulary in force. projet
// is kept by address and must outlive the object; projet, herite and siglesHerites may be null.
VocabulaireDocument::VocabulaireDocument(std::u16string_view source, std::string nom, const Projet* projet,
                                         const Vocabulaire* herite, const outils::Sigles* siglesHerites)
    : nom_(std::move(nom)), projet_(projet), fourni_(&VocabulaireFourni()) {
    // An inherited vocabulary without rows counts as none, so that it does not cause a composition
    // that would change nothing.
    if (herite && !ADesLignes(*herite)) herite = nullptr;
    const Vocabulaire* duProjet = projet_ && ADesLignes(projet_->vocabulaire) ? &projet_->vocabulaire : nullptr;
    Definitions lues = LisLesDefinitions(source, ConnusHorsDocument(duProjet, *fourni_));
    code_ = std::move(lues.code);
    verbatimsCourts_ = std::move(lues.verbatimsCourts);
    for (const DefinitionLue& d : lues.lues) {
        // An empty range hides nothing and is dropped. The others are merged when they overlap:
        // [10, 30) then [20, 40) become [10, 40), and [20, 25) inside [10, 30) leaves it as it is.
        // Only the last range is compared, so this relies on lues coming in order of position.
        if (d.fin <= d.position) continue;
        if (!definitionsLues_.empty() && d.position < definitionsLues_.back().fin)
            definitionsLues_.back().fin = std::max(definitionsLues_.back().fin, d.fin);
        else
            definitionsLues_.push_back({d.position, d.fin, true});
    }
    for (Vocabulaire::Commande& c : lues.commandes) definitions_.Ajoute(std::move(c));
    for (Vocabulaire::Environnement& e : lues.environnements) definitions_.Ajoute(std::move(e));
    std::vector<Devinees::Seule> seules;
    // Guessing is on unless a project file turns it off.
    if (!projet_ || projet_->devine) {
        // Known: a row of any group, a name the document defines even in a
        // way not read, a name of the built-in tables or of the definitions' rules.
        std::unordered_set<std::u16string_view> definis;
        for (const DefinitionLue& d : lues.lues)
            if (d.issue != Issue::Sigle) definis.insert(d.nom);  // an entry's key names no command
        // herite and duProjet may be null here, hence the test in both lookups below.
        const Vocabulaire* groupes[] = {herite, &definitions_, duProjet, fourni_};
        const auto connue = [&](std::u16string_view nom) {
            for (const Vocabulaire* v : groupes)
                if (v && v->TrouveCommande(nom)) return true;
            return definis.count(nom) != 0 || Vocabulaire::EstIntegre(nom) || EstConnuDesDefinitions(nom);
        };
        Devinees d = DevineLesInconnues(source, connue, lues.lues, code_);
        devinees_ = std::move(d.vocabulaire);
        seules = std::move(d.seules);
        // definis holds the names of commands and environments alike, so a name the document
        // defines as one is not guessed as the other.
        const auto environnementConnu = [&](std::u16string_view nom) {
            for (const Vocabulaire* v : groupes)
                if (v && v->TrouveEnvironnement(nom)) return true;
            return definis.count(nom) != 0 || Integre().TrouveEnvironnement(nom) != nullptr;
        };
        const Vocabulaire deCode = DevineLesEnvironnementsDeCode(source, environnementConnu);
        // Added to the guessed commands, so that Compose and Ecris treat both as one group.
        for (const Vocabulaire::Environnement& e : deCode.Environnements()) devinees_.Ajoute(e);
    }
    // When no group adds a row to the bundled ones, nothing is composed and compose_ stays empty.
    // This must be settled before EnVigueur() is called for the acronyms.
    if (duProjet || herite || ADesLignes(definitions_) || ADesLignes(devinees_)) Compose(source, herite, duProjet);
    const auto sigle = [](const DefinitionLue& d) { return d.issue == Issue::Sigle; };
    if (std::any_of(lues.lues.begin(), lues.lues.end(), sigle) || siglesHerites)
        sigles_ = TrouveLesSigles(source, AvecLesHerites(LisLesSigles(source), siglesHerites), EnVigueur());
    // The guessed placeholders of the uses that stand alone, hidden again.
    for (Devinees::Seule& u : seules) sigles_.push_back({u.debut, u.fin, std::move(u.substitut), {}});
}

void VocabulaireDocument::Compose(std::u16string_view source, const Vocabulaire* herite, const Vocabulaire* duProjet) {
    // Of the bundled rows, those the text can look up: the others change
    // nothing, and adding them all is most of the cost of a document.
    // Each name met is looked up in the bundled table itself, and its row
    // marked; the rows are added in the table's order.
    const std::vector<Vocabulaire::Commande>& commandes = fourni_->Commandes();
    const std::vector<Vocabulaire::Environnement>& environnements = fourni_->Environnements();
    // One mark for each bundled row: a name met a hundred times is still added once.
    std::vector<bool> commandesCherchees(commandes.size()), environnementsCherches(environnements.size());
    PourLesNomsCherches(
        source,
        [&](std::u16string_view nom) {
            // The subtraction gives the row's index only because TrouveCommande returns a pointer
            // into the very vector that Commandes() gives. A lookup returning a copy or a row held
            // elsewhere would break it, and likewise for environments.
            if (const Vocabulaire::Commande* c = fourni_->TrouveCommande(nom))
                commandesCherchees[static_cast<size_t>(c - commandes.data())] = true;
        },
        [&](std::u16string_view nom) {
            if (const Vocabulaire::Environnement* e = fourni_->TrouveEnvironnement(nom))
                environnementsCherches[static_cast<size_t>(e - environnements.data())] = true;
        });
    compose_ = std::make_unique<Vocabulaire>();
    for (size_t k = 0; k < commandes.size(); ++k)
        if (commandesCherchees[k]) compose_->Ajoute(commandes[k]);
    for (size_t k = 0; k < environnements.size(); ++k)
        if (environnementsCherches[k]) compose_->Ajoute(environnements[k]);
    // From the weakest to the strongest, after the bundled rows, since a later row replaces an
    // earlier one of the same name: the document's own definition of \foo wins over an inherited
    // one, and the project file's over both.
    const Vocabulaire* groupes[] = {herite, &definitions_, &devinees_, duProjet};
    for (const Vocabulaire* v : groupes) {
        if (!v) continue;
        for (const Vocabulaire::Commande& c : v->Commandes()) compose_->Ajoute(c);
        for (const Vocabulaire::Environnement& e : v->Environnements()) compose_->Ajoute(e);
    }
}

// Writes the groups in rising order of precedence, each without the rows a later one replaces, so
// that a name appears under the group that decides it. Inherited rows are not written.
void VocabulaireDocument::Ecris(std::ostream& flux) const {
    const Vocabulaire aucun;
    const Vocabulaire& duProjet = projet_ ? projet_->vocabulaire : aucun;
    flux << "# " << nom_ << ": the bundled package files\n";
    // The guesses are not among the later groups: a name with a bundled row counts as known, and
    // so is not guessed.
    EcrisVocabulaire(SansLesRemplacees(*fourni_, {&definitions_, &duProjet}), flux);
    flux << "# " << nom_ << ": the document's definitions\n";
    EcrisVocabulaire(SansLesRemplacees(definitions_, {&duProjet}), flux);
    flux << "# " << nom_ << ": commands nothing defines, guessed from their uses\n";
    EcrisVocabulaire(SansLesRemplacees(devinees_, {&duProjet}), flux);
    if (projet_) {
        flux << "# " << nom_ << ": the project file " << projet_->fichier << "\n";
        EcrisVocabulaire(duProjet, flux);
    }
}

// False means that the text was not filtered to the end, or that memory ran out; texte may then be
// partly changed and is not to be used as a result. directives is filled before the filtering
// starts. When pret is given, projet, herite and siglesHerites are not used.
bool FiltreAvecVocabulaire(AnalyseurLatex::Texte& texte, const std::string& nom, const OptionsVocabulaire& options,
                           const Projet* projet, unsigned libres, CommentairesMagiques& directives,
                           std::vector<AnalyseurLatex::Ouverture>* nonFermees, const Vocabulaire* herite,
                           const Sigles* siglesHerites, const VocabulaireDocument* pret) {
    try {
        // Must come first: the directives are comments of the source, and the steps below rewrite
        // texte in place.
        directives = LisCommentairesMagiques(texte.Vue(), nom);
        bool complet;
        if (options.aucun) {
            complet = FiltreDocument(texte, nullptr, libres, nonFermees);
        } else {
            // Declared outside the expression that fills it, so that the vocabulary built here
            // lives as long as the reference to it. It stays empty when pret is given.
            std::optional<VocabulaireDocument> construit;
            const VocabulaireDocument& vocabulaire =
                pret ? *pret : construit.emplace(texte.Vue(), nom, projet, herite, siglesHerites);
            CodeProtege code(vocabulaire.Code());
            // The code is hidden from the filter, then put back by Rends before complete is looked
            // at, so that it returns even after a filtering cut short.
            code.Cache(texte);
            complet = FiltreDocument(texte, &vocabulaire.EnVigueur(), libres, nonFermees);
            code.Rends(texte);
            if (complet) {
                // These positions were taken in the source and are used on the filtered text, so
                // the steps before must not shift anything.
                EcrisLesSigles(vocabulaire.Sigles(), texte);
                MasqueRegions(texte, vocabulaire.DefinitionsLues(), false);
            }
        }
        // Comes last, so that a region to ignore also covers what EcrisLesSigles has just written
        // in it. It applies with the built-in tables alone too.
        if (complet) MasqueRegionsIgnorees(texte, directives.ignorees);
        return complet;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Stops at the first document that cannot be read; what was written for those before it stays in
// flux.
bool EcrisVocabulaires(const std::vector<std::string>& documents, Codage codage, const OptionsVocabulaire& options,
                       const Projets& projets, std::ostream& flux, std::string& erreur) {
    for (const std::string& nom : documents) {
        // The document is not even opened, so a missing one is no error in this case.
        if (options.aucun) {
            flux << "# " << nom << ": the built-in tables alone (--vocabulary none)\n";
            continue;
        }
        Document document;
        if (!LisDocument(nom, document, erreur, codage)) return false;
        VocabulaireDocument(document.texte.Vue(), nom, projets.Pour(nom)).Ecris(flux);
    }
    return true;
}

// Looks the name up exactly as it was given to Charge. The result belongs to this object and is
// null when the document has no project file or when Charge was told to read none.
const Projet* Projets::Pour(const std::string& document) const {
    const auto it = parDocument_.find(document);
    return it == parDocument_.end() ? nullptr : it->second;
}

}  // namespace outils
