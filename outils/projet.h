// The project file, `.filtre-latex.toml`: the settings and the rows of
// vocabulary shared by the documents of a folder and of the folders below.
//
//   language = "fr"                    # as check's --lang
//   checkers = ["grammalecte", "hunspell"]   # or "grammalecte", "harper", "hunspell", "all"
//   disable = ["nbsp_avant_deux_points"]     # as check's --disable
//   words = "mots.txt"                 # as check's --words, relative to this file's folder
//   guess_commands = false             # no rows guessed for the commands nothing defines
//   [[hide]]                           # one finding hidden: that rule in that sentence
//   rule = "grammalecte/RULE"
//   sentence = "The sentence as the checkers read it."
//   [command.foo]                      # rows, in the form of the bundled package files
//   args = ["prose"]
//
// A document takes the nearest such file in its folder or above it (the
// current folder for standard input); the command line can name one, or
// none, and its options win over the file's.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyser/analyseur_latex.h"
#include "analyser/vocabulaire.h"
#include "commentaires_magiques.h"
#include "lecture.h"
#include "sigles.h"
#include "vocabulaire/definitions.h"

namespace outils {

inline constexpr const char* NOM_FICHIER_PROJET = ".filtre-latex.toml";

struct Projet {
    std::string fichier;                     // the path it was read from
    std::string langue;                      // empty: not given
    std::string verificateurs;               // "grammalecte", "harper", "hunspell" or "all"; empty: not given
    std::vector<std::string> reglesCoupees;  // RULE or CHECKER/RULE
    std::string fichierMots;                 // path of the word list, resolved; empty: not given
    std::vector<std::pair<std::string, std::string>> masquees;  // [[hide]]: (rule, sentence)
    Vocabulaire vocabulaire;                 // its [command.NAME] and [environment.NAME] rows
    bool devine = true;                      // guess_commands: rows guessed for the commands nothing defines
};

// The checkers chosen by a list of names, each "grammalecte", "harper",
// "hunspell" or "all", as --checker takes one: a grammar checker with
// Hunspell is "all" (the grammar checker of each language, and Hunspell);
// the two grammar checkers without it cannot be chosen. Empty, with the
// reason in erreur, when the list cannot be read.
std::string ChoisisVerificateurs(const std::vector<std::string>& noms, std::string& erreur);

// Reads the project file whose text is texte; fichier names it in the
// messages and is the folder words is relative to. On error gives false
// with "FILE:LINE:COLUMN: …" in erreur.
bool LisProjet(std::string_view texte, const std::string& fichier, Projet& projet, std::string& erreur);

// Reads the file at chemin as a project file.
bool ChargeProjet(const std::string& chemin, Projet& projet, std::string& erreur);

// The nearest project file in dossier or in a folder above it, up to the
// root of the filesystem.
std::optional<std::filesystem::path> TrouveFichierProjet(const std::filesystem::path& dossier);

// Where the project files of a run come from.
struct OptionsProjet {
    std::string config;       // --config FILE: this file for every document, no search
    bool sansConfig = false;  // --no-config: no project file at all
};

// The project files of the documents of one run, each read once. Charge
// is called on one thread before the documents are filtered; Pour may then
// be called from any number of threads.
class Projets {
public:
    explicit Projets(OptionsProjet options = {}) : options_(std::move(options)) {}

    // Finds and reads the project file of every document ("-" for standard
    // input). False at the first file that cannot be read, with its message.
    bool Charge(const std::vector<std::string>& documents, std::string& erreur);

    // The project of a document given to Charge; null when it has none.
    const Projet* Pour(const std::string& document) const;

private:
    OptionsProjet options_;
    std::map<std::string, std::unique_ptr<Projet>> parFichier_;  // read once, by path
    std::map<std::string, const Projet*> parDocument_;
};

// The rows one document is filtered with, by where they come from, in the
// order they apply, a later row winning over an earlier one of the same
// name: the bundled package files, the definitions of the other files of
// its document (its root's preamble, its chapters), its own definitions,
// the rows guessed for the commands none of those name, the project file's
// rows. The built-in tables come after all of them.
class VocabulaireDocument {
public:
    // source: the document as read, before filtering; nom names it;
    // herite: the rows of its document's definitions, or null;
    // siglesHerites: the glossary entries its document's files define (its
    // own win), or null.
    VocabulaireDocument(std::u16string_view source, std::string nom, const Projet* projet,
                        const Vocabulaire* herite = nullptr, const outils::Sigles* siglesHerites = nullptr);

    const Vocabulaire& EnVigueur() const { return compose_ ? *compose_ : *fourni_; }
    // The definitions read whole, in order and none within another: never
    // prose, they are masked after the filtering (a body after
    // `\newcommand\foo[1]` would otherwise be read as an argument of \foo).
    const std::vector<CommentairesMagiques::Region>& DefinitionsLues() const { return definitionsLues_; }
    // What of the document's code the filter must not read (code_protege.h).
    const CodeDuTexte& Code() const { return code_; }
    // The glossary and acronym commands to give their forms after the
    // filtering (sigles.h), and the guessed placeholders of the uses that
    // stand alone, hidden again (vocabulaire/inconnues.h).
    const std::vector<SigleEcrit>& Sigles() const { return sigles_; }

    // The characters the document makes delimit short verbatim (\MakeShortVerb).
    const std::u16string& VerbatimsCourts() const { return verbatimsCourts_; }

    // The rows in force in TOML, each group under a comment line that says
    // where it comes from; a row that a later group replaces is left out.
    void Ecris(std::ostream& flux) const;

    // Moves every position held to the text an edit made, which replaced
    // [debut, finAncienne) by what is now [debut, finNeuve): a position
    // before the edit stays, one after it moves by the change of length, a
    // region that holds the edit grows or shrinks at its end. False, with
    // nothing changed, when a position or a boundary lies within what the
    // edit replaced or a definition meets it: the vocabulary is to be built
    // afresh. The caller knows the edit leaves the rows as they are.
    bool Decale(size_t debut, size_t finAncienne, size_t finNeuve);

private:
    std::string nom_;
    const Projet* projet_;
    const Vocabulaire* fourni_;
    Vocabulaire definitions_;
    Vocabulaire devinees_;  // the commands nothing defines (vocabulaire/inconnues.h)
    std::vector<CommentairesMagiques::Region> definitionsLues_;
    CodeDuTexte code_;
    std::vector<SigleEcrit> sigles_;
    std::u16string verbatimsCourts_;
    std::unique_ptr<Vocabulaire> compose_;  // null: the bundled rows alone are in force

    // The rows in force when any group adds to the bundled ones.
    void Compose(std::u16string_view source, const Vocabulaire* herite, const Vocabulaire* duProjet);
};

// How a document is filtered: with the vocabulary in force (the default),
// or with the built-in tables alone.
struct OptionsVocabulaire {
    bool aucun = false;    // --vocabulary none
    bool imprime = false;  // --print-vocabulary
    OptionsProjet projet;
};

// Filters texte, the source of the document nom, as FiltreDocument does on
// up to libres threads, with the vocabulary in force (or none, as options
// say), then masks the regions its directives ignore; what they ask goes to
// directives, and, when nonFermees is given, the openings that run to the
// end of the text (FiltreDocument). herite, siglesHerites: as
// VocabulaireDocument takes them; pret, when given, the vocabulary of texte
// already built (and then projet, herite and siglesHerites are not read).
// False when the filtering could not be completed (memory).
bool FiltreAvecVocabulaire(AnalyseurLatex::Texte& texte, const std::string& nom, const OptionsVocabulaire& options,
                           const Projet* projet, unsigned libres, CommentairesMagiques& directives,
                           std::vector<AnalyseurLatex::Ouverture>* nonFermees = nullptr,
                           const Vocabulaire* herite = nullptr, const Sigles* siglesHerites = nullptr,
                           const VocabulaireDocument* pret = nullptr);

// --print-vocabulary: the rows in force for each document of documents
// (read with codage), one after the other. False, with erreur, when a
// document cannot be read.
bool EcrisVocabulaires(const std::vector<std::string>& documents, Codage codage, const OptionsVocabulaire& options,
                       const Projets& projets, std::ostream& flux, std::string& erreur);

}  // namespace outils
