// The vocabulary a document gives itself: rows read from its own definitions.
//
// A macro the document defines (\newcommand, \def, \NewDocumentCommand,
// \let, \newenvironment, \lstnewenvironment…) becomes a row that shows what
// the reader of the typeset document sees of it: an argument the body sets as
// text is prose, with the body's style; one it passes to a key or code
// command is not prose; one it only hides (\label, \index, an unknown
// command) is hidden. A macro with no argument whose body is plain text
// writes that text over its name when it fits. A definition these rules
// cannot read gives no row: the name keeps the behaviour it has without one.
//
// The reading is one linear pass over the text to pair its braces and
// brackets, then one over each definition; nothing recurses on the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "analyser/vocabulaire.h"

namespace outils {

// The rows already in force, to resolve what a body's commands do: the
// built-in table and the bundled or project rows.
class Connus {
public:
    virtual ~Connus() = default;
    virtual const Vocabulaire::Commande* Commande(std::u16string_view nom) const = 0;
    virtual const Vocabulaire::Environnement* Environnement(std::u16string_view nom) const = 0;
};

// What became of one definition.
enum class Issue : uint8_t {
    // A row:
    Arguments,            // with arguments, some of them visible
    ArgumentsMasques,     // with arguments, all hidden
    Alias,                // the row of the command it names, renamed
    Remplacement,         // no argument: its text written over its name
    Substitut,            // no argument, its text too long for its name: a neutral word
    Maths,                // maths: a not-prose placeholder, or not-prose arguments
    Declaration,          // a style to the end of the group, like \bfseries
    Masquee,              // shows nothing: hidden, nothing written
    Verbatim,             // code in delimiters, like \verb
    EnvironnementProse,   // an environment whose text is prose
    EnvironnementMasque,  // an environment hidden whole (code, drawings)
    // No row:
    Illisible,            // a form these rules do not read
    ParametresDelimites,  // \def\foo#1.{…}
    NomArobase,           // a name with @, which the text cannot name
    NomReserve,           // a name the filter reads itself: \begin, \end, \verb, a symbol or logo it writes
    CorpsInconnu,         // no argument, and a body with a command nothing knows
    RedefinitionInconnue, // a known name redefined with a body not understood
    DejaDefinie,          // \providecommand of a name already defined
    // Not a row at all, reported apart:
    VerbatimCourt,        // \MakeShortVerb: a character that delimits verbatim
    Sigle,                // \newacronym, \newglossaryentry, \acro…
};
bool DonneUneLigne(Issue issue);
const char* NomIssue(Issue issue);

struct DefinitionLue {
    size_t position = 0;      // of the backslash of the defining command
    std::u16string commande;  // the defining command, without the backslash
    std::u16string nom;       // what it defines (empty when not read that far)
    Issue issue = Issue::Illisible;
    // Past its last group when it was read whole, else 0: [position, fin)
    // is the definition, which a filter may hide whole.
    size_t fin = 0;
};

// What of a document's text the filter must not read as it reads markup,
// found in the pass that pairs its brackets (code_protege.h hides it from
// the filter and gives it back). A position added here is to be moved by
// VocabulaireDocument::Decale too.
struct CodeDuTexte {
    // The code read verbatim within a line, in the order of the text: the
    // insides of \verb|…|, \lstinline|…|, \url|…| and the like, and of
    // `|…|` once a character delimits short verbatim (\MakeShortVerb, or the
    // classes ltxdoc, l3doc and ltxguide, which make `|` one). Only those
    // closed on their line.
    struct EnLigne {
        size_t debut = 0;  // [debut, fin): the inside, delimiters excluded
        size_t fin = 0;
        bool masque = false;  // hidden, not shown as code: \url|…|, as \url{…} is
    };
    std::vector<EnLigne> enLigne;
    // The positions of the @ within command names (\define@key,
    // \@ifundefined), in order: macro code, whose names LaTeX reads with
    // their @ in a package or after \makeatletter.
    std::vector<size_t> arobases;
    // Display maths written $$…$$, dollars included, in order. The filter
    // reads $$ as empty inline maths, and would leave the formula as prose.
    struct Etendue {
        size_t debut = 0;
        size_t fin = 0;
    };
    std::vector<Etendue> dollarsDoubles;
    // The brace groups whose inside is a list of key=value settings, braces
    // included (cles_valeurs.h), in order: code, hidden.
    std::vector<Etendue> listesDeCles;
    // The star and the spacing of a line break (\\*, \\[2pt]), after its
    // backslashes; and the positions of the alignment tabs & of tables.
    std::vector<Etendue> suitesDeSauts;
    // What the filter would read as words and is none, masked after it: the
    // lines of a table of data (donnees.h) and the values of registers set
    // in the text (`\xunit=1cm`); and the file name of TeX's `\input name`,
    // which a blank ends.
    std::vector<Etendue> masquees;
    std::vector<Etendue> fichiers;
    std::vector<size_t> esperluettes;
    // The second backslash of each \\ a } follows (\newcommand{\x}{\\}):
    // the filter's searches take that brace for an escaped one.
    std::vector<size_t> barresAvantAccolade;
};

struct Definitions {
    // One row per name, a later definition replacing an earlier one.
    std::vector<Vocabulaire::Commande> commandes;
    std::vector<Vocabulaire::Environnement> environnements;
    // The characters \MakeShortVerb (or \DefineShortVerb,
    // \lstMakeShortInline) makes delimit verbatim, in the order met. A row
    // cannot express them: `|…|` needs its own handling in the filter.
    std::u16string verbatimsCourts;
    std::vector<DefinitionLue> lues;  // every definition, in the order of the text
    CodeDuTexte code;  // found in the same pass as the definitions
};

// Reads every definition of source (the document as read, UTF-16, before
// any filtering), wherever it stands, outside comments and verbatim.
Definitions LisLesDefinitions(std::u16string_view source, const Connus& connus);

// The rows of the document's definitions added to ajout, the commands of
// their bodies resolved in ajout, then in connu. Returns the short verbatim
// characters (see Definitions::verbatimsCourts).
std::u16string AjouteLesDefinitions(std::u16string_view source, const Vocabulaire& connu, Vocabulaire& ajout);

// The stand-in word for a command whose text cannot be shown, in a span
// of place code units: "XYZ", a word no dictionary holds, with no gender
// for the grammar to agree with ("la X" is an error of agreement, "la XYZ"
// none); "X" where it does not fit.
std::u16string_view Substitut(size_t place);

// Whether the reading of definitions knows the command nom (maths, hidden
// arguments, layout, symbols) though no row may hold it.
bool EstConnuDesDefinitions(std::u16string_view nom);

// The glossary and acronym entries of a document, by key: what \gls{key} or
// \ac{key} shows. Rows are per command name and cannot hold them; a filter
// that knows the key of such a command can write the short form over it.
// Forms that are not plain text (after the accents and a few symbols are
// converted) are left out.
struct Sigles {
    std::map<std::u16string, std::u16string> courtes;  // \newacronym's short form, an entry's name
    std::map<std::u16string, std::u16string> longues;  // \newacronym's long form
};
Sigles LisLesSigles(std::u16string_view source);

}  // namespace outils
